#pragma once

#include <QString>

#include "data/HoursQuery.h"

namespace vt::data {

// The command behind the month reports: the staff members (the parent
// select) and their blocks of hours of the open period with the code
// descriptions (the detail select, in date order), which the program groups
// by area description and staff member, each group with the sum of its hours
// (SumaHoras), and relates to the staff member by FunCedula. A block whose
// activity, area, destination or hour type is missing from its table is not
// among the blocks.
struct MonthReportCommand {
    BoundQuery staff;
    BoundQuery blocks;

    // The command written in the data-shaping grammar, as the reports show
    // their Source (values stand as "?").
    QString text() const;
};

// Every staff member, all open blocks.
MonthReportCommand monthReportCommand();
// Every staff member, only the blocks of the area.
MonthReportCommand monthReportCommandOfArea(const QString& area);
// Only the staff member with this FunCedula (compared as given), all blocks.
MonthReportCommand monthReportCommandOfStaff(const QString& cedula);

// Field names of the grouping level.
inline const QString kGroupArea = QStringLiteral("AREDESCRIPCION");
inline const QString kGroupStaff = QStringLiteral("FUNCEDULA");
inline const QString kGroupHours = QStringLiteral("SumaHoras");

}  // namespace vt::data

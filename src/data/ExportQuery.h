#pragma once

#include <QString>

#include "data/HoursQuery.h"

namespace vt::data {

// The area head's export: every open block of hours of the area (of every
// staff member), with its code descriptions, in date order. Its first column
// is the staff member's name as surnames, a comma, a blank and given names;
// it has no name of its own and is read by position. Then FUNCEDULA,
// HORFECHA, HORSEMANA, HORVALORHORA, HORHORAS, TIPDESCRIPCION,
// DESDESCRIPCION, ACTDESCRIPCION, AREID, AREDESCRIPCION, HORID. The area is
// compared exactly as given.
BoundQuery areaHoursExportQuery(const QString& area);

}  // namespace vt::data

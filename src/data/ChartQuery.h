#pragma once

#include <QDate>
#include <QString>

#include "data/HoursQuery.h"

namespace vt::data {

// The columns of the chart query: the four descriptions that can name a
// chart's categories, and the summed hours.
inline const QString kCampoActividad = QStringLiteral("ActDescripcion");
inline const QString kCampoArea = QStringLiteral("AreDescripcion");
inline const QString kCampoDestino = QStringLiteral("DesDescripcion");
inline const QString kCampoTipoHora = QStringLiteral("TipDescripcion");
inline const QString kCampoHoras = QStringLiteral("HorHoras");

// The archived hours (HHORAS, never the open period) summed per distinct
// area, activity, destination and hour type: one row per combination with
// AreDescripcion, ActDescripcion, DesDescripcion, TipDescripcion and
// HorHoras. A block whose area, activity, destination or hour type has no
// row in its code table is left out. Rows come in the order in which their
// combination first occurs among the archived blocks.
BoundQuery chartQuery();
// Only the blocks of teaching activities, or only those of the others.
BoundQuery chartQueryTeaching(bool teaching);
// Only the blocks dated from `from` to `to`, both included.
BoundQuery chartQueryPeriod(const QDate& from, const QDate& to);
// Only the blocks of one area, or of one staff member, compared exactly.
BoundQuery chartQueryArea(const QString& areId);
BoundQuery chartQueryStaffMember(const QString& cedula);

}  // namespace vt::data

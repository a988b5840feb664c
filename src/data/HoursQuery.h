#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace vt::data {

// A query text with its bound parameters, ready for a data control.
struct BoundQuery {
    QString sql;
    QVariantList params;
};

// The two tables the hours query runs over.
inline const QString kHorasAbiertas = QStringLiteral("HORAS");
inline const QString kHorasArchivadas = QStringLiteral("HHORAS");

// The default order of the hours lists.
inline const QString kOrdenPorFecha = QStringLiteral("ORDER BY H.HORFECHA");

// Removes leading and trailing blanks (spaces only), as the queries compare
// CedulaActual and AreaActual.
QString trimBlanks(const QString& text);

// One staff member's blocks of hours from HORAS or HHORAS, with their code
// descriptions: HORFECHA, HORSEMANA, HORVALORHORA, HORHORAS, TIPDESCRIPCION,
// DESDESCRIPCION, ACTDESCRIPCION, AREDESCRIPCION, HORID. A block whose hour
// type, destination, activity or area has no row in its code table is not
// listed. The staff member is compared trimmed.
BoundQuery hoursQuery(const QString& table, const QString& cedula,
                      const QString& orderBy = kOrdenPorFecha);

// The hours of one day (fromDay false) or of that day and every later one,
// in the database's own order.
BoundQuery hoursOfDateQuery(const QString& table, const QDate& day, bool fromDay,
                            const QString& cedula);

// Every contract row, with its staff member's columns, of the staff members
// that hold at least one contract in the area (compared trimmed).
BoundQuery staffListQuery(const QString& area);

}  // namespace vt::data

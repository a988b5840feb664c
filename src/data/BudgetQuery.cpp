/*
 * Builds the budget query as text with question marks, plus a parallel list of values. budgetQuery
 * picks the table, lets the helpers append their terms and joins everything with spaces. The
 * values match the question marks by position, so a helper must append both in the same order.
 */
#include "data/BudgetQuery.h"

#include "platform/db/Connection.h"

namespace vt::data {

namespace {

using Choices = BudgetChoices;

// %1 takes the table name. A rate of 100, 2 hours and a factor of 1.5 add 100*(2*1.5) = 300 to
// Expr1001.
const QString kSelect = QStringLiteral(
    "SELECT SUM(H.HORHORAS) AS Expr1000, SUM(H.HORVALORHORA*(H.HORHORAS*T.TIPPORCENTAJE)) AS "
    "Expr1001, H.HORMONEDA, T.TIPDESCRIPCION, D.DESDESCRIPCION, ACT.ACTDESCRIPCION FROM "
    "TIPOHORAS T, %1 H, ACTIVIDADES ACT, AREAS ARE, DESTINOS D WHERE H.ACTID=ACT.ACTID AND "
    "H.AREID=ARE.AREID AND H.DESID=D.DESID AND H.TIPID=T.TIPID");
const QString kGroupBy =
    QStringLiteral("GROUP BY H.HORMONEDA, T.TIPDESCRIPCION, D.DESDESCRIPCION, ACT.ACTDESCRIPCION");

void periodTerm(const Choices& c, QStringList& terms, QVariantList& params) {
    switch (c.period) {
        case Choices::Period::CurrentMonth:
            break;
        case Choices::Period::CurrentYear:
            // The year of the database's date, as the first and last day of
            // that year: both databases compare those alike.
            terms << QStringLiteral("AND H.HORFECHA BETWEEN ? AND ?");
            params << QDate(c.today.year(), 1, 1) << QDate(c.today.year(), 12, 31);
            break;
        case Choices::Period::Range:
            terms << QStringLiteral("AND H.HORFECHA BETWEEN ? AND ?");
            params << c.from << c.to;
            break;
    }
}

void teachingTerm(const Choices& c, QStringList& terms) {
    if (c.teaching == Choices::Teaching::TeachingOnly)
        terms << QStringLiteral("AND ACT.ACTESDOCENTE");
    else if (c.teaching == Choices::Teaching::NonTeachingOnly)
        terms << QStringLiteral("AND NOT ACT.ACTESDOCENTE");
}

void areaTerm(const Choices& c, QStringList& terms, QVariantList& params) {
    // Without an area no term is added, and the sums run across all areas.
    if (!c.area) return;
    terms << QStringLiteral("AND H.AREID=?");
    params << *c.area;
}

}  // namespace

BoundQuery budgetQuery(const BudgetChoices& c) {
    const QString table =
        c.period == Choices::Period::CurrentMonth ? kHorasAbiertas : kHorasArchivadas;
    QStringList terms{kSelect.arg(table)};
    QVariantList params;
    periodTerm(c, terms, params);
    // The teaching term carries no value, so either order yields the same parameters: the period's
    // dates, then the area.
    if (c.order == Choices::Order::PeriodTeachingArea) {
        teachingTerm(c, terms);
        areaTerm(c, terms, params);
    } else {
        areaTerm(c, terms, params);
        teachingTerm(c, terms);
    }
    terms << kGroupBy;
    return {terms.join(QLatin1Char(' ')), params};
}

// The result may arrive as a date, a date with time, or text. From text the first ten characters
// are read: "2024-03-05 10:20:00" gives 2024-03-05, and unreadable text gives an invalid date.
QDate databaseToday(vt::db::Connection& connection) {
    const QVariant today = connection.scalar(connection.dialect().currentDateQuery());
    if (today.typeId() == QMetaType::QDate) return today.toDate();
    if (today.typeId() == QMetaType::QDateTime) return today.toDateTime().date();
    return QDate::fromString(today.toString().left(10), Qt::ISODate);
}

}  // namespace vt::data

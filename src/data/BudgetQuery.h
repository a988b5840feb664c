#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "data/HoursQuery.h"

namespace vt::db {
class Connection;
}

namespace vt::data {

// What the budget tab of a console asks for.
struct BudgetChoices {
    enum class Period { CurrentMonth, CurrentYear, Range };
    enum class Teaching { All, TeachingOnly, NonTeachingOnly };
    // The order of the filter terms in the text: the super user's console
    // writes the area term last, the area head's right after the period.
    enum class Order { PeriodTeachingArea, PeriodAreaTeaching };

    Period period = Period::CurrentMonth;
    QDate from, to;  // Range: both days included
    QDate today;     // CurrentYear: the database's current date
    Teaching teaching = Teaching::All;
    std::optional<QString> area;  // none: every area
    Order order = Order::PeriodTeachingArea;
};

// The grouped budget query: per currency, hour type, destination and
// activity, the sum of the hours (Expr1000) and of the amounts, rate x
// (hours x pay factor) (Expr1001), with HORMONEDA, TIPDESCRIPCION,
// DESDESCRIPCION and ACTDESCRIPCION. "Mes en curso" reads every open row of
// HORAS whatever its date; the current year and a chosen period read only
// the archive HHORAS. No order: groups come as the database returns them.
BoundQuery budgetQuery(const BudgetChoices& choices);

// The database's own current date.
QDate databaseToday(vt::db::Connection& connection);

}  // namespace vt::data

/*
 * Keeps the fixed texts and small calculations shared by the program; only installLocale changes
 * any state, the default locale.
 */
#include "data/Values.h"

#include <QLocale>

namespace vt::data {

QStringList currencyItems() {
    return {kPesosUruguayos, kDolares};
}

bool isDollars(const QString& currency) {
    return currency == kDolares;
}

QStringList shiftItems() {
    return {QStringLiteral("Mañana"), QStringLiteral("Tarde"), QStringLiteral("Noche")};
}

int weekOfBlock(const QDate& day) {
    if (!day.isValid()) return 0;
    // 4 January is always in ISO week 1 and gives 0; 1 January 2021 belongs to week 53 of 2020 and
    // gives 52.
    return day.weekNumber() - 1;
}

double amountOf(double ratePerHour, double hours, double payFactor) {
    return ratePerHour * (hours * payFactor);
}

QString flagText(bool value) {
    return value ? QStringLiteral("Si") : QStringLiteral("No");
}

void installLocale() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Uruguay));
}

}  // namespace vt::data

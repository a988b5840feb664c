#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace vt::data {

// Currency texts, in the order of the currency lists.
inline const QString kPesosUruguayos = QStringLiteral("Pesos Uruguayos");
inline const QString kDolares = QStringLiteral("Dolares");
QStringList currencyItems();
// The budget counts exactly "Dolares" as dollars, every other text as pesos.
bool isDollars(const QString& currency);

// Shift texts, in the order of the shift lists.
QStringList shiftItems();  // "Mañana", "Tarde", "Noche"

// Week of a block of hours: the week number our month calendar shows for the
// date (ISO 8601, as QCalendarWidget numbers weeks), minus 1.
int weekOfBlock(const QDate& day);

// Amount of a block: rate x (hours x pay factor).
double amountOf(double ratePerHour, double hours, double payFactor);

// Flags as grids show them.
QString flagText(bool value);  // "Si" / "No"

// Display formats used across the windows.
namespace DisplayFormat {
inline const QString Date = QStringLiteral("d-MMM-yy");
inline const QString GridDay = QStringLiteral("dd-MMM-yyyy");
inline const QString ContractDate = QStringLiteral("d-M-yy");
inline const QString Time = QStringLiteral("H:mm");
inline const QString ContractStart = QStringLiteral("HH:mm");
inline const QString Amount = QStringLiteral("0,00");
inline const QString PayFactor = QStringLiteral("0,0000");
}  // namespace DisplayFormat

// Sets the Spanish (Uruguay) locale as the program's default, once at start.
void installLocale();

}  // namespace vt::data

#pragma once

#include <QString>
#include <QVariant>

namespace vt::forms {

// Display formats of bound text boxes and grid columns: "0,00", "0,0000",
// dates "d-MMM-yy", "dd-MMM-yyyy", "d-M-yy", times "H:mm", "HH:mm", and flags
// as "Si"/"No". Numbers are written with a decimal comma and that many
// decimals; month abbreviations come from the default QLocale (set once by
// the data layer). An empty format writes the value as plain text: numbers
// with a decimal comma and no grouping, dates "dd/MM/yyyy", times "H:mm:ss".
QString formatValue(const QVariant& value, const QString& format);

// The flag format: true (or a non-zero number, as flags come back from
// databases without a Boolean type) shows "Si", false and no value "No".
// Boolean values read without a format show the same words.
inline const QString FlagFormat = QStringLiteral("Si/No");

// Reads text typed into a bound box back into a value of the column's type.
// Numbers accept a decimal comma or point, times "H:mm" or "H:mm:ss", dates
// ISO, "d-M-yy", "d/M/yyyy" or with the month's name ("5-ene-26"), two-digit
// years 00-29 meaning 20xx; flags "Si"/"No", "True"/"False", 1/0. Numbers
// are written as people write them (db::numberFromText): no exponent, no
// "nan" or "inf". An empty text gives a null value; text that does not parse
// is returned unchanged (a QString), so that the caller can tell it from a
// parsed value. A number too large for the column's type (99999999999 for a
// 32-bit integer) raises the overflow run-time error, kOverflow.
QVariant parseValue(const QString& text, QMetaType columnType);

// Number of the run-time error of a typed number too large for its column.
inline constexpr long kOverflow = 6;

}  // namespace vt::forms

#pragma once

#include <QMetaType>
#include <QVariant>
#include <optional>

namespace vt::db {

// What kind of value a column or a value holds, as the driver types it. The
// recordset, the bound controls and the display formats all decide by these,
// so that a column counts as a number, a text or a flag the same everywhere.
bool isIntegerType(QMetaType type);
bool isNumericType(QMetaType type);  // integer or floating point
// Texts, and columns whose type the driver did not tell.
bool isTextType(QMetaType type);

// A number as people write it: digits with an optional sign and at most one
// decimal separator, a comma or a point (with both, the points group
// thousands: "1.234,5"); blanks around it are ignored. Exponents, "nan" and
// "inf" are no numbers a user means, so they give nothing, as any other text
// does. Digits too many for a double give an infinite value, for the caller
// to refuse as an overflow.
std::optional<double> numberFromText(const QString& text);

// Whether a whole number fits a column of an integer type (a 32-bit INTEGER
// takes no 99999999999, an unsigned one no negative number).
bool integerFits(qlonglong value, QMetaType type);

// A value read as a flag: a Boolean, a number (non-zero is true, as flags come
// back from databases without a Boolean type), or a text such as "Si"/"No",
// "True"/"False", "1"/"0". Nothing when it reads as neither, or is null.
std::optional<bool> flagValue(const QVariant& value);

// Whether a flag is set, by the rule above; a missing or unreadable value
// counts as false. Every check box, grid and check of a flag reads it so,
// so that a row is never shown as set and treated as not set.
bool flagSet(const QVariant& value);

}  // namespace vt::db

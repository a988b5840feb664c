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

// A value read as a flag: a Boolean, a number (non-zero is true, as flags come
// back from databases without a Boolean type), or a text such as "Si"/"No",
// "True"/"False", "1"/"0". Nothing when it reads as neither, or is null.
std::optional<bool> flagValue(const QVariant& value);

}  // namespace vt::db

/*
 * Builds the exception, passing its description as UTF-8 to the base class for what().
 */
#include "platform/spreadsheet/SheetError.h"

namespace vt::sheet {

SheetError::SheetError(long number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

}  // namespace vt::sheet

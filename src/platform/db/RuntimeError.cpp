#include "platform/db/RuntimeError.h"

namespace vt::db {

RuntimeError::RuntimeError(long number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

}  // namespace vt::db

/*
 * Builds the error with its description held twice: as the UTF-8 bytes what() returns and as the
 * unchanged QString.
 */
#include "platform/db/RuntimeError.h"

namespace vt::db {

RuntimeError::RuntimeError(long number, const QString& description, Failure failure,
                           const QString& nativeCode)
    : std::runtime_error(description.toStdString()),
      number_(number),
      description_(description),
      failure_(failure),
      nativeCode_(nativeCode) {}

}  // namespace vt::db

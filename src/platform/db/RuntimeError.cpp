#include "platform/db/RuntimeError.h"

namespace vt::db {

RuntimeError::RuntimeError(long number, const QString& description, Refusal refusal)
    : std::runtime_error(description.toStdString()),
      number_(number),
      description_(description),
      refusal_(refusal) {}

}  // namespace vt::db

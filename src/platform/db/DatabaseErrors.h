#pragma once

#include <QString>

#include "platform/db/RuntimeError.h"

namespace vt::db {

// The error of a statement that the database refused. The usual refusals of
// the data (a key in use, a code that does not exist, a row that others
// refer to, a missing or unfit value) get one Spanish description each and
// their Refusal, the same on both databases; anything else keeps the
// driver's own message.
//   sqlState    the statement's SQLSTATE (PostgreSQL tells refusals by it;
//               the SQLite driver gives S1000 for all of them)
//   driverText  the driver's message (SQLite tells them by its words)
//   sql         the statement, for what the SQLite message leaves open
RuntimeError statementError(const QString& sqlState, const QString& driverText, const QString& sql);

}  // namespace vt::db

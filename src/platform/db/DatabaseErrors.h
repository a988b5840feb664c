#pragma once

#include <QString>

#include "platform/db/RuntimeError.h"

class QSqlError;

namespace vt::db {

// The one table of the layer's messages for database failures: a Spanish
// description of what happened and what to do, naming the field where the
// database names it. The error keeps the layer's number (DatabaseError, or
// RowChangedByOtherUser) and the database's own code.
RuntimeError databaseError(const QSqlError& error);
// The same from a driver's message alone (what a fetch reports).
RuntimeError databaseError(const QString& databaseText, const QString& nativeCode = {});
// A row that changed or vanished since it was read (optimistic locking, or
// a row that a command expected and no longer finds).
RuntimeError rowChangedError();

// Which case a driver's message is, and the field it names (empty when none).
Failure classify(const QString& databaseText, QString* field = nullptr);

// Drops the warnings that the ODBC driver of Qt prints for every statement
// the database refuses: the layer raises each of them as a RuntimeError,
// which the program reports itself. Other messages pass on. Idempotent.
void quietDriverWarnings();

}  // namespace vt::db

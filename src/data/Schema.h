#pragma once

#include <QStringList>

#include "platform/db/Connection.h"

namespace vt::data {

// Creates every table, key and index of the system on the connection's
// database (the DDL of schema/sqlite.sql or schema/postgresql.sql, chosen by
// the connection's dialect). Fails if a table already exists.
void createSchema(db::Connection& connection);

// Removes every table of the system (tests start each case from nothing).
void dropSchema(db::Connection& connection);

// Loads the demo data: every role, one user per role, master data, open and
// archived hours and a pending closing request. Expects an empty schema.
void loadDemoData(db::Connection& connection);

// The system's tables, in an order that satisfies the foreign keys.
QStringList tableNames();

}  // namespace vt::data

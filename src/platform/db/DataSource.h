#pragma once

#include <QString>

namespace vt::db {

// What the ODBC configuration (the user's data sources, then the system's)
// says of a data source, read without connecting to it.
namespace DataSource {

// The database file of a data source of the embedded SQLite driver, as the
// data source names it; empty when the data source is not defined or uses
// another driver.
QString embeddedDatabaseFile(const QString& name);

// Where the database tool sets up the embedded database and the user data
// source that points at it: veltrano/veltrano.db in the user's data folder.
QString defaultEmbeddedDatabaseFile();

}  // namespace DataSource

}  // namespace vt::db

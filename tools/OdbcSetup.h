#pragma once

#include <QString>
#include <memory>

#include "platform/db/Connection.h"

namespace vt::tools {

// The ODBC set-up that the database tool and the benchmark generator need:
// reaching a SQLite file that has no data source yet, and registering one.
class OdbcSetup {
  public:
    // True when a user or a system data source of that name is defined.
    static bool dataSourceExists(const QString& name);

    // The file in which unixODBC keeps the user's data sources: $ODBCINI when
    // set, .odbc.ini in the user's home folder otherwise.
    static QString userDsnFile();

    // The DSN entry of the embedded database: SQLite3 driver, foreign keys
    // enforced, writers wait up to 10 s for a lock, and a missing file is an
    // error rather than a new empty database.
    static QString sqliteDsnEntry(const QString& name, const QString& databasePath);

    // Adds the entry to the user DSN file (created when missing), leaving
    // everything already in it as it was.
    static void registerSqliteDsn(const QString& name, const QString& databasePath);

    // Opens a SQLite file (created when missing) through a data source of
    // this process only; the user's data sources are not touched.
    static std::shared_ptr<db::Connection> openSqliteFile(
        const QString& path, const db::Connection::Options& options = {});
};

}  // namespace vt::tools

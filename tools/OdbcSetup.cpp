/*
 * Looks up, writes and temporarily substitutes ODBC data source definitions, so that a SQLite file
 * can be reached by name through unixODBC. The ODBCINI environment variable is the state the
 * functions share: it decides which file userDsnFile names, and openSqliteFile swaps it for the
 * length of one connect. Both the permanent and the temporary entry come from sqliteEntry and
 * differ only in whether the driver may create the file. Failures of the set-up itself are thrown
 * as db::RuntimeError through fail.
 */
#include "OdbcSetup.h"

#include <pwd.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/db/RuntimeError.h"

namespace vt::tools {

namespace {

[[noreturn]] void fail(const QString& description) {
    throw db::RuntimeError(db::ErrorNumber::InvalidArgument, description);
}

}  // namespace

bool OdbcSetup::dataSourceExists(const QString& name) {
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        fail(QStringLiteral("No se pudo iniciar el administrador ODBC."));
    // The version must be declared before the environment is used further; the driver manager
    // refuses SQLDataSources without it.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    bool found = false;
    SQLCHAR dsn[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[512];
    SQLSMALLINT dsnLength = 0;
    SQLSMALLINT descriptionLength = 0;
    // SQL_FETCH_FIRST lists the user's and the system's data sources.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // A description cut to fit its buffer still counts as success, so it does not end the search.
    // The end of the list and an error both do, and then the answer is false.
    while (SQL_SUCCEEDED(SQLDataSources(env, direction, dsn, sizeof dsn, &dsnLength, description,
                                        sizeof description, &descriptionLength))) {
        direction = SQL_FETCH_NEXT;
        if (QString::fromUtf8(reinterpret_cast<const char*>(dsn))
                .compare(name, Qt::CaseInsensitive) == 0) {
            found = true;
            break;
        }
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return found;
}

QString OdbcSetup::userDsnFile() {
    const QString fromEnvironment = qEnvironmentVariable("ODBCINI");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    // unixODBC takes the home folder from the password database, not from
    // $HOME; so must we, or we would write where it never reads.
    const passwd* account = getpwuid(getuid());
    const QString home =
        account && account->pw_dir ? QFile::decodeName(account->pw_dir) : QDir::homePath();
    return home + QStringLiteral("/.odbc.ini");
}

namespace {

QString sqliteEntry(const QString& name, const QString& databasePath, bool mayCreate) {
    // The three values go in with one arg call, so a path that itself contains "%3" is not
    // substituted again.
    return QStringLiteral(
               "[%1]\n"
               "Description = Veltrano\n"
               "Driver = SQLite3\n"
               "Database = %2\n"
               "FKSupport = 1\n"
               "Timeout = 10000\n"
               "NoCreat = %3\n")
        .arg(name, databasePath, mayCreate ? QStringLiteral("0") : QStringLiteral("1"));
}

}  // namespace

QString OdbcSetup::sqliteDsnEntry(const QString& name, const QString& databasePath) {
    return sqliteEntry(name, databasePath, false);
}

// Appends without looking for a section of the same name, so callers check dataSourceExists first,
// as initEmbedded does.
void OdbcSetup::registerSqliteDsn(const QString& name, const QString& databasePath) {
    const QString path = userDsnFile();
    QFile file(path);
    QByteArray existing;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("No se puede leer %1: %2").arg(path, file.errorString()));
        existing = file.readAll();
        file.close();
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        fail(QStringLiteral("No se puede escribir %1: %2").arg(path, file.errorString()));
    QByteArray entry;
    // Leaves one blank line before the new section: text ending in "\n" gets one more, text
    // without it gets two, the first ending its last line.
    if (!existing.isEmpty()) entry += existing.endsWith('\n') ? "\n" : "\n\n";
    entry += sqliteDsnEntry(name, databasePath).toUtf8();
    // The write is buffered; flushing here brings out a full disk as an error instead of losing it
    // when the file closes.
    if (file.write(entry) != entry.size() || !file.flush())
        fail(QStringLiteral("No se puede escribir %1: %2").arg(path, file.errorString()));
}

std::shared_ptr<db::Connection> OdbcSetup::openSqliteFile(const QString& path,
                                                          const db::Connection::Options& options) {
    // Lives until the function returns or throws, then deletes the folder with its odbc.ini.
    QTemporaryDir folder;
    if (!folder.isValid()) fail(QStringLiteral("No se puede crear una carpeta temporal."));
    const QString ini = folder.filePath(QStringLiteral("odbc.ini"));
    QFile file(ini);
    const QString name = QStringLiteral("VeltranoArchivo");
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(sqliteEntry(name, QFileInfo(path).absoluteFilePath(), true).toUtf8()) < 0)
        fail(QStringLiteral("No se puede escribir %1.").arg(ini));
    // Closing puts the buffered entry on disk before the driver manager looks for it.
    file.close();

    // The driver reads the data source when connecting; afterwards the
    // process's own data sources are those of the user again.
    const bool hadIni = qEnvironmentVariableIsSet("ODBCINI");
    // An unset and an empty variable both read as empty here; hadIni tells them apart for the
    // restore.
    const QByteArray previous = qgetenv("ODBCINI");
    qputenv("ODBCINI", QFile::encodeName(ini));
    std::shared_ptr<db::Connection> connection;
    try {
        connection = db::Connection::open(QStringLiteral("DSN=") + name, options);
    } catch (...) {
        hadIni ? qputenv("ODBCINI", previous) : qunsetenv("ODBCINI");
        throw;
    }
    hadIni ? qputenv("ODBCINI", previous) : qunsetenv("ODBCINI");
    return connection;
}

}  // namespace vt::tools

#include "platform/db/DataSource.h"

#include <odbcinst.h>

#include <QFileInfo>
#include <QStandardPaths>

namespace vt::db::DataSource {

namespace {

QString setting(const QString& section, const char* key, const char* file) {
    char value[4096] = {};
    const QByteArray name = section.toUtf8();
    SQLGetPrivateProfileString(name.constData(), key, "", value, sizeof value, file);
    return QString::fromUtf8(value).trimmed();
}

}  // namespace

QString embeddedDatabaseFile(const QString& name) {
    // Both the user's and the system's data sources, the user's first, as
    // the driver manager looks them up when connecting.
    UWORD previousMode = ODBC_BOTH_DSN;
    SQLGetConfigMode(&previousMode);
    SQLSetConfigMode(ODBC_BOTH_DSN);
    const QString driver = setting(name, "Driver", "odbc.ini");
    const QString database = setting(name, "Database", "odbc.ini");
    SQLSetConfigMode(previousMode);
    if (driver.isEmpty()) return {};
    // The data source names the driver by its entry in the driver list or
    // by the path of its library.
    QString library = driver;
    if (!driver.contains(QLatin1Char('/'))) {
        library = setting(driver, "Driver", "odbcinst.ini");
        if (library.isEmpty()) return {};
    }
    if (!QFileInfo(library).fileName().startsWith(QLatin1String("libsqlite3odbc"))) return {};
    return database;
}

QString defaultEmbeddedDatabaseFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/veltrano/veltrano.db");
}

}  // namespace vt::db::DataSource

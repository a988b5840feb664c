// veltrano-db: creates the Veltrano schema (optionally with demo data) on a
// data source or a SQLite file, and sets up the embedded database with its
// data source "RRHHODBC" on first use.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdio>
#include <exception>

#include "OdbcSetup.h"
#include "data/Schema.h"
#include "platform/db/RuntimeError.h"

namespace {

const QString kDataSource = QStringLiteral("RRHHODBC");

void say(const QString& text) {
    std::printf("%s\n", qPrintable(text));
}
void complain(const QString& text) {
    std::fprintf(stderr, "veltrano-db: %s\n", qPrintable(text));
}

int usage() {
    std::fprintf(
        stderr,
        "Uso:\n"
        "  veltrano-db create --dsn NOMBRE [--demo]   crea las tablas en el origen de datos "
        "NOMBRE\n"
        "  veltrano-db create --file ARCHIVO [--demo] crea un archivo SQLite nuevo con las tablas\n"
        "  veltrano-db init-embedded                  crea la base incorporada y el origen "
        "RRHHODBC\n"
        "                                             si no existen\n"
        "--demo carga además los datos de demostración.\n");
    return 2;
}

void fill(vt::db::Connection& connection, bool demo) {
    vt::data::createSchema(connection);
    if (demo) vt::data::loadDemoData(connection);
}

// Builds the database in a temporary file beside the target and moves it into
// place only when complete, so that a failure leaves no half-made database
// and an existing file is never replaced.
void createSqliteFile(const QString& target, bool demo) {
    const QFileInfo info(target);
    if (info.exists())
        throw vt::db::RuntimeError(
            vt::db::ErrorNumber::InvalidArgument,
            QStringLiteral("El archivo %1 ya existe; no se modifica.").arg(target));
    QTemporaryFile temporary(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        throw vt::db::RuntimeError(
            vt::db::ErrorNumber::InvalidArgument,
            QStringLiteral("No se puede crear %1: %2").arg(target, temporary.errorString()));
    temporary.close();
    {
        auto connection = vt::tools::OdbcSetup::openSqliteFile(temporary.fileName());
        fill(*connection, demo);
    }
    // The data holds password hashes: only the owner reads it.
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!temporary.rename(info.absoluteFilePath()))
        throw vt::db::RuntimeError(
            vt::db::ErrorNumber::InvalidArgument,
            QStringLiteral("No se puede crear %1: %2").arg(target, temporary.errorString()));
    temporary.setAutoRemove(false);
}

int create(const QStringList& args) {
    QString dsn, file;
    bool demo = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--demo"))
            demo = true;
        else if (args[i] == QLatin1String("--dsn") && i + 1 < args.size())
            dsn = args[++i];
        else if (args[i] == QLatin1String("--file") && i + 1 < args.size())
            file = args[++i];
        else
            return usage();
    }
    if (dsn.isEmpty() == file.isEmpty()) return usage();
    if (!file.isEmpty()) {
        createSqliteFile(file, demo);
        say(QStringLiteral("Base de datos creada en %1.").arg(QFileInfo(file).absoluteFilePath()));
        return 0;
    }
    if (dsn.contains(QLatin1Char(';')) || dsn.contains(QLatin1Char('='))) return usage();
    auto connection = vt::db::Connection::open(QStringLiteral("DSN=") + dsn);
    fill(*connection, demo);
    say(QStringLiteral("Tablas creadas en el origen de datos %1%2.")
            .arg(dsn, demo ? QStringLiteral(", con los datos de demostración") : QString()));
    return 0;
}

int initEmbedded() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/veltrano");
    const QString database = folder + QStringLiteral("/veltrano.db");
    if (QFileInfo::exists(database)) {
        say(QStringLiteral("La base de datos %1 ya existe; no se modifica.").arg(database));
    } else {
        if (!QDir().mkpath(folder))
            throw vt::db::RuntimeError(
                vt::db::ErrorNumber::InvalidArgument,
                QStringLiteral("No se puede crear la carpeta %1.").arg(folder));
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        createSqliteFile(database, true);
        say(QStringLiteral("Base de datos creada en %1, con los datos de demostración.")
                .arg(database));
    }
    if (vt::tools::OdbcSetup::dataSourceExists(kDataSource)) {
        say(QStringLiteral("El origen de datos %1 ya está definido; no se modifica.")
                .arg(kDataSource));
    } else {
        vt::tools::OdbcSetup::registerSqliteDsn(kDataSource, database);
        say(QStringLiteral("Origen de datos %1 registrado en %2.")
                .arg(kDataSource, vt::tools::OdbcSetup::userDsnFile()));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage();
    const QString command = args.takeFirst();
    try {
        if (command == QLatin1String("create")) return create(args);
        if (command == QLatin1String("init-embedded") && args.isEmpty()) return initEmbedded();
        return usage();
    } catch (const vt::db::RuntimeError& error) {
        complain(error.description());
    } catch (const std::exception& error) {
        complain(QString::fromLocal8Bit(error.what()));
    }
    return 1;
}

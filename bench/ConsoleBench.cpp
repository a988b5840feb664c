/*
 * Refuses a foreign data source name before changing anything, then sets up the locale and the
 * message handler, and last, if a file was given, writes an odbc.ini and points ODBCINI at it. It
 * has to run before the first connection is opened, and the folder must live as long as
 * connections are made by that name.
 */
#include "ConsoleBench.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "OdbcSetup.h"
#include "data/Values.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/MessageBox.h"

namespace vt::bench {

bool prepareConsoleBench(const char* program, const QString& file, const QString& dsn,
                         const QTemporaryDir& folder) {
    if (!dsn.isEmpty() && dsn != QLatin1String("RRHHODBC")) {
        std::fprintf(stderr, "%s: la consola usa siempre \"RRHHODBC\".\n", program);
        return false;
    }
    vt::data::installLocale();
    vt::forms::MessageSeam::setHandler([](const vt::forms::BoxRecord& box, QString*) {
        std::fprintf(stderr, "mensaje: %s\n", qPrintable(box.text));
        return vt::forms::Msg::OK;
    });
    // With --dsn the existing definition of the data source stays in force.
    if (file.isEmpty()) return true;
    if (!QFileInfo::exists(file))
        throw vt::db::RuntimeError(vt::db::ErrorNumber::InvalidArgument,
                                   QStringLiteral("No existe el archivo %1.").arg(file));
    const QString ini = folder.filePath(QStringLiteral("odbc.ini"));
    QFile out(ini);
    if (!out.open(QIODevice::WriteOnly))
        throw vt::db::RuntimeError(vt::db::ErrorNumber::InvalidArgument,
                                   QStringLiteral("No se puede escribir %1.").arg(ini));
    out.write(vt::tools::OdbcSetup::sqliteDsnEntry(QStringLiteral("RRHHODBC"),
                                                   QFileInfo(file).absoluteFilePath())
                  .toUtf8());
    // Closing flushes the entry to disk before ODBCINI names the file.
    out.close();
    qputenv("ODBCINI", QFile::encodeName(ini));
    return true;
}

}  // namespace vt::bench

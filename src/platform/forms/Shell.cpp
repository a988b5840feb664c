#include "platform/forms/Shell.h"

#include <QFileInfo>
#include <QProcess>

#include "platform/db/RuntimeError.h"

namespace vt::forms {

namespace {

constexpr long kFileNotFound = 53;

// Paths that come from the system's registry separate folders with "\";
// here "/" does, and a "\" in a file name is never what they mean.
QString localPath(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

}  // namespace

bool fileExists(const QString& path) {
    const QFileInfo info(localPath(path));
    return info.exists() && info.isFile();
}

void Shell(const QString& path) {
    const QString program = localPath(path);
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        throw db::RuntimeError(
            kFileNotFound,
            QStringLiteral("No se encontró el archivo o no se pudo ejecutar: %1").arg(path));
}

}  // namespace vt::forms

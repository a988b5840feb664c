/*
 * Loads Wine's Tahoma files into Qt and points Arial Black at Liberation Sans, once per process.
 */
#include "platform/forms/Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace vt::forms {

namespace {

const char* const kWineFaces[] = {"tahoma.ttf", "tahomabd.ttf"};
const QString kWineFolder = QStringLiteral("/usr/share/wine/fonts/");

}  // namespace

void installFonts() {
    static bool done = false;
    // A call made before the application exists returns with done still false, so a later call can
    // do the work.
    if (done || !QGuiApplication::instance()) return;
    done = true;
    for (const char* face : kWineFaces) {
        const QString path = kWineFolder + QLatin1String(face);
        if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
    }
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"));
}

}  // namespace vt::forms

/*
 * Supplies the program's fixed identity texts and carries out its shutdown. End() raises a flag,
 * destroys the forms, and then either calls the installed handler or tells Qt's event loop to
 * quit. The flag stays up until resetEndRequested() lowers it.
 */
#include "platform/forms/Application.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QTranslator>

#include "platform/forms/Form.h"

namespace vt::forms {

namespace {
bool g_endRequested = false;
// A static inside the function is built on first use, so a handler can be set whatever the order
// of static initialization.
std::function<void()>& endHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

QString Application::Title() {
    return QStringLiteral("Veltrano");
}
int Application::Major() {
    return 1;
}
int Application::Minor() {
    return 0;
}
int Application::Revision() {
    return 0;
}
QString Application::CompanyName() {
    return QStringLiteral("Nembrio");
}

QString Application::LegalCopyright() {
    return QStringLiteral("Copyright © 2026 Nembrio");
}

QString Application::FileDescription() {
    return QStringLiteral(
        "Registro de las horas trabajadas por el personal de los institutos de enseñanza");
}

void Application::End() {
    // Raised before the forms go, so code that runs during their destruction already sees
    // endRequested() as true.
    g_endRequested = true;
    Form::endAll();
    // A handler replaces both quit calls below; an empty function restores them.
    if (endHandler()) {
        endHandler()();
        return;
    }
    // exit() stops a running event loop at once; the queued call also stops
    // one that is only started after End() (the start procedure may end the
    // program before it enters the loop).
    QCoreApplication::exit(0);
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool Application::endRequested() {
    return g_endRequested;
}
void Application::resetEndRequested() {
    g_endRequested = false;
}
void Application::setEndHandler(std::function<void()> handler) {
    endHandler() = std::move(handler);
}

bool installTranslations() {
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_es"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The application object is the parent and would otherwise keep the unused translator
        // until it is destroyed.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace vt::forms

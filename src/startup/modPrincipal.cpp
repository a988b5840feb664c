#include "startup/modPrincipal.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "admin/frmAdministrador.h"
#include "consoles/frmJefeArea.h"
#include "consoles/frmSuperUsuario.h"
#include "consoles/frmUsuarioComun.h"
#include "data/Values.h"
#include "platform/forms/Application.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Form.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "session/Session.h"
#include "startup/frmLogin.h"
#include "startup/frmPresentacion.h"

namespace vt::startup {

namespace {

using forms::DefaultInstance;

template <typename Ventana>
void mostrarPrincipal() {
    DefaultInstance<Ventana>::get().Show();
}

// A core dump of a session holds the data source's password and whatever the
// windows read; like a password manager, the program never leaves one. Not
// dumpable also covers a dump piped to a crash collector, which the size limit
// does not stop.
void sinVolcadosDeMemoria() {
    const rlimit nada{0, 0};
    setrlimit(RLIMIT_CORE, &nada);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

bool hayVentanaVisible() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) return true;
    }
    return false;
}

}  // namespace

void Main() {
    {
        // The dialog is private to this procedure: nothing else can reach it,
        // and it is gone (unloaded) before anything else opens.
        auto login = std::make_unique<frmLogin>();
        login->exec();
        if (!login->LoginSucceeded) {
            forms::Application::End();
            return;
        }
    }

    auto& presentacion = DefaultInstance<frmPresentacion>::get();
    presentacion.Show();
    // Mapped and painted now, so that it is on the screen while the main
    // window loads; no input is taken meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    presentacion.repaint();

    forms::Screen::setMousePointer(forms::MousePointer::Default);

    switch (PerfilActual) {
        case 5:
            mostrarPrincipal<consoles::frmUsuarioComun>();
            break;
        case 6:
            mostrarPrincipal<consoles::frmJefeArea>();
            break;
        case 7:
            mostrarPrincipal<admin::frmAdministrador>();
            break;
        case 8:
            mostrarPrincipal<consoles::frmSuperUsuario>();
            break;
        default:
            break;  // any other role opens nothing, silently
    }

    // Does nothing when a key press has already closed it.
    DefaultInstance<frmPresentacion>::unload();
}

void ManejarError(const vt::db::RuntimeError& error) {
    forms::Screen::setMousePointer(forms::MousePointer::Default);
    if (error.number() == db::ErrorNumber::NoCurrentRow) {
        forms::MsgBox(QStringLiteral("Seleccione primero una empresa"), forms::Msg::OKOnly);
    } else {
        forms::MsgBox(error.description(), forms::Msg::OKOnly | forms::Msg::Exclamation,
                      forms::Application::Title());
    }
}

int runProgram(int argc, char** argv) {
    sinVolcadosDeMemoria();
    QApplication app(argc, argv);
    QApplication::setApplicationName(forms::Application::Title());
    QApplication::setOrganizationName(forms::Application::CompanyName());
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(forms::Application::Major())
                                            .arg(forms::Application::Minor())
                                            .arg(forms::Application::Revision()));
    vt::data::installLocale();

    // Spanish texts on the buttons of Qt's own dialogs ("Sí", "No").
    forms::installTranslations();
    // The faces the windows and reports name, before the first window.
    forms::installFonts();
    QApplication::setQuitOnLastWindowClosed(true);

    forms::runGuarded([] { Main(); });

    // A cancelled login, or a role that opens no window, ends the program
    // here: there is no window whose closing would end the event loop.
    if (forms::Application::endRequested() || !hayVentanaVisible()) return 0;
    return app.exec();
}

}  // namespace vt::startup

#include <QTimer>
#include <QtTest>
#include <functional>

#include "LoginTestSupport.h"
#include "admin/frmAdministrador.h"
#include "consoles/frmJefeArea.h"
#include "consoles/frmSuperUsuario.h"
#include "consoles/frmUsuarioComun.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "startup/frmPresentacion.h"
#include "startup/modPrincipal.h"

using namespace logintest;
using vt::forms::DefaultInstance;
using vt::startup::frmPresentacion;
using vt::test::Boxes;
namespace Msg = vt::forms::Msg;

namespace {

bool splashVisible() {
    const auto* splash = DefaultInstance<frmPresentacion>::peek();
    return splash && splash->isVisible();
}

// Records the order in which windows appear, and what else was on the
// screen at that moment.
class WindowLog : public QObject {
  public:
    QStringList shown;  // object names of top-level windows, in order
    bool loginGoneAtSplash = false;
    bool splashUpAtMainWindow = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && w && w->isWindow()) {
            const QString name = w->objectName();
            shown << name;
            if (name == QLatin1String("frmPresentacion"))
                loginGoneAtSplash = openLoginDialog() == nullptr;
            if (name.startsWith(QLatin1String("frm")) && name != QLatin1String("frmPresentacion") &&
                name != QLatin1String("frmLogin"))
                splashUpAtMainWindow = splashVisible();
        }
        return false;
    }
};

// Runs Main; 'drive' works the modal login dialog from inside its loop.
void runMain(const std::function<void(LoginControls&)>& drive) {
    bool driven = false;
    QTimer::singleShot(0, [&] {
        vt::startup::frmLogin* dialog = openLoginDialog();
        if (!dialog) qFatal("the login dialog is not open");
        LoginControls controls(dialog);
        drive(controls);
        driven = true;
    });
    vt::startup::Main();
    QVERIFY(driven);
}

void unloadAll() {
    DefaultInstance<vt::consoles::frmUsuarioComun>::unload();
    DefaultInstance<vt::consoles::frmJefeArea>::unload();
    DefaultInstance<vt::admin::frmAdministrador>::unload();
    DefaultInstance<vt::consoles::frmSuperUsuario>::unload();
    DefaultInstance<frmPresentacion>::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList loadedMainWindows() {
    QStringList names;
    if (DefaultInstance<vt::consoles::frmUsuarioComun>::isLoaded()) names << "frmUsuarioComun";
    if (DefaultInstance<vt::consoles::frmJefeArea>::isLoaded()) names << "frmJefeArea";
    if (DefaultInstance<vt::admin::frmAdministrador>::isLoaded()) names << "frmAdministrador";
    if (DefaultInstance<vt::consoles::frmSuperUsuario>::isLoaded()) names << "frmSuperUsuario";
    return names;
}

bool anyWindowVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

}  // namespace

class tst_Main : public QObject {
    Q_OBJECT

    WindowLog log_;

  private slots:
    void initTestCase() {
        // End() must not stop the test's own event loop.
        vt::forms::Application::setEndHandler([] {});
        qApp->installEventFilter(&log_);
    }
    void init() {
        startFresh();
        vt::forms::Application::resetEndRequested();
        log_.shown.clear();
        log_.loginGoneAtSplash = log_.splashUpAtMainWindow = false;
    }
    void cleanup() {
        unloadAll();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // Exactly the window of the role, loaded while the splash is up; the
    // splash is gone once Main returns. Other role ids open nothing, silently.
    void mainWindowOfRole_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("window");
        QTest::newRow("5 common user") << 5 << "frmUsuarioComun";
        QTest::newRow("6 area head") << 6 << "frmJefeArea";
        QTest::newRow("7 administrator") << 7 << "frmAdministrador";
        QTest::newRow("8 super user") << 8 << "frmSuperUsuario";
        QTest::newRow("1 no window") << 1 << "";
        QTest::newRow("9 no window") << 9 << "";
    }
    void mainWindowOfRole() {
        QFETCH(int, role);
        QFETCH(QString, window);
        addUser(QStringLiteral("ana"), vt::data::hashPassword(QStringLiteral("Clave1")),
                QStringLiteral("1111111"), role);
        vt::forms::Screen::setMousePointer(vt::forms::MousePointer::Hourglass);

        runMain([](LoginControls& c) {
            c.type(QStringLiteral("ana"), QStringLiteral("Clave1"));
            vt::test::press(c.cmdOK);
        });

        QVERIFY(!vt::forms::Application::endRequested());
        QCOMPARE(vt::startup::PerfilActual, qint16(role));
        QCOMPARE(vt::forms::Screen::mousePointer(), vt::forms::MousePointer::Default);
        QVERIFY(!DefaultInstance<frmPresentacion>::isLoaded());
        QVERIFY(openLoginDialog() == nullptr);
        QVERIFY(log_.loginGoneAtSplash);
        QVERIFY(Boxes::shown().isEmpty());

        QStringList expectedShown{"frmLogin", "frmPresentacion"};
        if (!window.isEmpty()) expectedShown << window;
        QCOMPARE(log_.shown, expectedShown);
        if (window.isEmpty()) {
            QVERIFY(loadedMainWindows().isEmpty());
            QVERIFY(!anyWindowVisible());  // nothing keeps the program running
        } else {
            QCOMPARE(loadedMainWindows(), QStringList{window});
            QVERIFY(log_.splashUpAtMainWindow);
        }
    }

    // A refused attempt keeps Main waiting in the dialog.
    void refusalThenLogin() {
        addUser(QStringLiteral("ana"), legacyForm(QStringLiteral("Clave1")),
                QStringLiteral("1111111"), 5);
        Boxes::answer(Msg::OK);

        runMain([](LoginControls& c) {
            c.type(QStringLiteral("ana"), QStringLiteral("clave1"));
            vt::test::press(c.cmdOK);
            c.txtPassword->setText(QStringLiteral("Clave1"));
            vt::test::press(c.cmdOK);
        });

        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].text, QStringLiteral("Password incorrecta!"));
        QCOMPARE(loadedMainWindows(), QStringList{"frmUsuarioComun"});
    }

    // Cancel, Esc and the close box end the program before the splash: the
    // user saw the login dialog only, nothing is left on the screen to keep
    // the program running, and the typed password never reached the
    // database (its old stored form was not replaced by a hash).
    void loginAbandoned_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
    }
    void loginAbandoned() {
        QFETCH(QString, how);
        addUser(QStringLiteral("ana"), legacyForm(QStringLiteral("Clave1")),
                QStringLiteral("1111111"), 5);

        runMain([how](LoginControls& c) {
            c.type(QStringLiteral("ana"), QStringLiteral("Clave1"));
            if (how == QLatin1String("cancel"))
                vt::test::press(c.cmdCancel);
            else if (how == QLatin1String("esc"))
                QTest::keyClick(c.txtPassword, Qt::Key_Escape);
            else
                c.dialog->close();
        });

        QCOMPARE(log_.shown, QStringList{"frmLogin"});
        QVERIFY(openLoginDialog() == nullptr);
        QVERIFY(!anyWindowVisible());
        QVERIFY(loadedMainWindows().isEmpty());
        QVERIFY(Boxes::shown().isEmpty());
        QCOMPARE(storedPassword(QStringLiteral("ana")),
                 QVariant(legacyForm(QStringLiteral("Clave1"))));
        QVERIFY(vt::startup::UsuarioLogin.isEmpty());
        QVERIFY(vt::startup::CedulaActual.isEmpty());
    }

    // A login that failed while reading the role leaves LoginSucceeded true;
    // the close box then lets Main go on with PerfilActual 0: the splash, and
    // no main window.
    void closedAfterFailedRoleRead() {
        addUser(QStringLiteral("ana"), legacyForm(QStringLiteral("Clave1")),
                QStringLiteral("1111111"), QVariant());
        Boxes::answer(Msg::OK);

        runMain([](LoginControls& c) {
            c.type(QStringLiteral("ana"), QStringLiteral("Clave1"));
            vt::test::press(c.cmdOK);
            c.dialog->close();
        });

        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].style, Msg::Exclamation);
        QVERIFY(!vt::forms::Application::endRequested());
        QCOMPARE(log_.shown, (QStringList{"frmLogin", "frmPresentacion"}));
        QCOMPARE(vt::startup::CedulaActual, QStringLiteral("1111111"));
        QCOMPARE(vt::startup::PerfilActual, qint16(0));
        QVERIFY(loadedMainWindows().isEmpty());
        QVERIFY(!DefaultInstance<frmPresentacion>::isLoaded());
    }
};

VT_TEST_MAIN(tst_Main)
#include "tst_Main.moc"

// The administrator's menu: its twelve buttons, the windows they show (one
// instance each, loaded afresh after closing), "Salir", and the program
// going on while any window is open.

#include <QApplication>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "AdminFixture.h"
#include "admin/frmAcercaDe.h"
#include "admin/frmAdministrador.h"
#include "admin/frmMantActividades.h"
#include "admin/frmMantAreas.h"
#include "admin/frmMantDestinos.h"
#include "admin/frmMantFuncionarios.h"
#include "admin/frmMantInstitutos.h"
#include "admin/frmMantMaterias.h"
#include "admin/frmMantRubros.h"
#include "admin/frmMantTipoHoras.h"
#include "admin/frmMantUsuarios.h"
#include "platform/forms/Application.h"
#include "support/KeyboardAccess.h"
#include "support/Rows.h"

using namespace vt::test::admin;
using vt::admin::frmAdministrador;
using vt::forms::DefaultInstance;
using vt::forms::Form;

namespace {

// A button of the menu and the window it shows.
struct Boton {
    const char* name;
    const char* caption;
    const char* tip;
    int left, top;
    // Left empty for "Ayuda" and "Salir". An empty function is what keeps those two rows out of
    // buttonShowsItsWindow.
    std::function<Form*()> ventana;  // its default instance, if loaded
};

// Returns a function rather than a pointer because the table is built once, while windows come and
// go: peek() runs at the moment of the call and gives null when no instance is loaded.
template <typename W>
std::function<Form*()> instancia() {
    return [] { return static_cast<Form*>(DefaultInstance<W>::peek()); };
}

// Built on the first call and shared by the tests after that. Test rows refer to a button by its
// index here, so the reference and the order must hold for the whole run.
const QVector<Boton>& botones() {
    using namespace vt::admin;
    // Positions are in twips, three rows of four with a step of 1200 both ways. Buttons are 975
    // wide, so the one at 600 ends at 1575 and leaves 225 before the next at 1800.
    static const QVector<Boton> all = {
        {"cmdActividades", "Actividades", "Mantenimiento de actividades", 600, 360,
         instancia<frmMantActividades>()},
        {"cmdAreas", "Areas", "Mantenimiento de áreas", 1800, 360, instancia<frmMantAreas>()},
        {"cmdDestinos", "Destinos", "Mantenimiento de destinos", 3000, 360,
         instancia<frmMantDestinos>()},
        {"cmdFuncionarios", "Empleados", "Mantenimiento de funcionarios", 4200, 360,
         instancia<frmMantFuncionarios>()},
        {"cmdInstitutos", "Institutos", "Mantenimiento de institutos", 600, 1560,
         instancia<frmMantInstitutos>()},
        {"cmdMaterias", "Materias", "Mantenimiento de materias", 1800, 1560,
         instancia<frmMantMaterias>()},
        {"cmdRubros", "Rubros", "Mantenimiento de rubros", 3000, 1560, instancia<frmMantRubros>()},
        {"cmdTipoHoras", "Tipo Horas", "Mantenimiento de los tipos de horas", 4200, 1560,
         instancia<frmMantTipoHoras>()},
        {"cmdUsuarios", "Usuarios", "Mantenimiento de usuarios", 600, 2760,
         instancia<frmMantUsuarios>()},
        {"cmdAcerca", "Acerca de", "", 1800, 2760, instancia<frmAcercaDe>()},
        {"cmdAyuda", "Ayuda", "Ayuda para el administrador", 3000, 2760, {}},
        {"cmdSalir", "Salir", "", 4200, 2760, {}},
    };
    return all;
}

// Qt lists hidden top-level widgets too, so being in the list is not enough and visibility is
// tested as well.
bool anyWindowVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

}  // namespace

class tst_frmAdministrador : public QObject {
    Q_OBJECT

    frmAdministrador* menu_ = nullptr;

    // Looks the button up in the current menu_, so it may be called only while the menu is loaded.
    QAbstractButton* boton(const QString& name) { return control<QAbstractButton>(menu_, name); }

  private slots:
    void initTestCase() {
        // End() must not stop the test's own event loop.
        vt::forms::Application::setEndHandler([] {});
    }
    void init() {
        TestDatabase::reset();
        vt::test::rows::insertReferenceRows();
        Boxes::clear();
        // salirEndsAtOnce leaves this flag set, and other tests assert that it is clear, so it is
        // reset before the menu opens.
        vt::forms::Application::resetEndRequested();
        menu_ = &open<frmAdministrador>();
        QVERIFY(QTest::qWaitForWindowExposed(menu_));
    }
    void cleanup() {
        // Windows close before the boxes are checked, so a box raised by the closing itself is
        // counted too.
        closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    void design() {
        QCOMPARE(menu_->windowTitle(), QStringLiteral("Administración del sistema"));
        QCOMPARE(menu_->size(), QSize(twips(5775), twips(4110)));
        QVERIFY(menu_->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(menu_->windowFlags() & Qt::WindowMaximizeButtonHint));
        for (const Boton& b : botones()) {
            auto* button = control<QToolButton>(menu_, QLatin1String(b.name));
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->toolTip(), QString::fromUtf8(b.tip));
            QCOMPARE(button->geometry(),
                     QRect(twips(b.left), twips(b.top), twips(975), twips(975)));
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY(!button->icon().isNull());
            // The caption fits beneath the picture.
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        }
        VT_VERIFY_KEYBOARD_ACCESS(menu_);
        // Keyboard focus belongs to the active window, so focusWidget() means nothing here until
        // the activation has arrived.
        menu_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(menu_));
        QCOMPARE(QApplication::focusWidget(), boton("cmdActividades"));
        // Tab order differs from the order on screen: "Acerca de" sits between "Usuarios" and
        // "Ayuda" but is reached last.
        QCOMPARE(vt::test::keyboard::tabWalk(menu_, boton("cmdActividades"), 12),
                 QStringList({"cmdActividades", "cmdAreas", "cmdDestinos", "cmdFuncionarios",
                              "cmdInstitutos", "cmdMaterias", "cmdRubros", "cmdTipoHoras",
                              "cmdUsuarios", "cmdAyuda", "cmdSalir", "cmdAcerca"}));
    }

    // A second press brings the one open window forward; after it was closed
    // a press loads it afresh. The menu stays open, and the windows open side
    // by side.
    void buttonShowsItsWindow_data() {
        QTest::addColumn<int>("boton");
        // Ten of the twelve buttons get a row, named after the button. The row carries the index
        // into botones().
        for (int i = 0; i < botones().size(); ++i)
            if (botones()[i].ventana) QTest::newRow(botones()[i].name) << i;
    }
    void buttonShowsItsWindow() {
        // This local hides the method boton(), hence the this-> in the calls below.
        QFETCH(int, boton);
        const Boton& b = botones()[boton];
        press(this->boton(QLatin1String(b.name)));
        Form* primera = b.ventana();
        QVERIFY(primera);
        QVERIFY(primera->isVisible());
        QCOMPARE(Form::activeForm(), primera);
        // Marks this very object. After the reload the address proves nothing, since a new window
        // may be allocated where the old one was; a missing mark does.
        primera->setProperty("vtPrimera", true);

        // Another window comes to the front, then the second press.
        const bool areas = QLatin1String(b.name) == QLatin1String("cmdAreas");
        // The window in between must be a different one, so the "Areas" row uses "Materias" and
        // the other rows use "Areas".
        press(this->boton(areas ? QStringLiteral("cmdMaterias") : QStringLiteral("cmdAreas")));
        QVERIFY(Form::activeForm() != primera);
        press(this->boton(QLatin1String(b.name)));
        QCOMPARE(b.ventana(), primera);
        QCOMPARE(Form::activeForm(), primera);
        // peek() knows one instance only, so a stray second copy would not show there. Counting
        // visible top-level widgets with the same object name finds it.
        int instancias = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == primera->objectName()) ++instancias;
        QCOMPARE(instancias, 1);
        QVERIFY(menu_->isVisible());

        primera->close();
        // The closed window is deleted later, through the event loop. Without this flush the next
        // check could still find the old instance.
        flushDeferredDeletes();
        QVERIFY(!b.ventana());
        press(this->boton(QLatin1String(b.name)));
        QVERIFY(b.ventana());
        QVERIFY(!b.ventana()->property("vtPrimera").isValid());
        QVERIFY(Boxes::shown().isEmpty());
    }

    // "Salir" ends the program at once, with windows open, asking nothing.
    void salirEndsAtOnce() {
        press(boton("cmdAreas"));
        press(boton("cmdTipoHoras"));
        press(boton("cmdAcerca"));
        press(boton("cmdSalir"));
        QVERIFY(vt::forms::Application::endRequested());
        // The list has to be empty, so a single form left loaded out of the three just opened
        // fails here.
        QVERIFY(Form::loadedForms().isEmpty());
        QVERIFY(Boxes::shown().isEmpty());
    }

    // "Ayuda" opens nothing and says nothing.
    void ayudaDoesNothing() {
        const QList<Form*> antes = Form::loadedForms();
        press(boton("cmdAyuda"));
        // Compares the pointers in order, so a form replaced by another of the same kind would
        // fail as well.
        QCOMPARE(Form::loadedForms(), antes);
        QVERIFY(Boxes::shown().isEmpty());
        QVERIFY(!vt::forms::Application::endRequested());
    }

    // Closing the menu leaves the open windows working; the program ends
    // when the last of them is closed.
    void closingTheMenuLeavesWindowsOpen() {
        press(boton("cmdFuncionarios"));
        // Fetched while the menu is still open and used after it has gone; the pointer holds until
        // staff is closed below.
        auto* staff = DefaultInstance<vt::admin::frmMantFuncionarios>::peek();
        menu_->close();
        flushDeferredDeletes();
        QVERIFY(!isOpen<frmAdministrador>());
        QVERIFY(!vt::forms::Application::endRequested());
        QVERIFY(staff->isVisible());
        // Pressing "Nuevo" shows that the window still reacts without the menu: the button
        // disables itself and the contracts grid empties.
        press(control(staff, "cmdNuevo"));
        QVERIFY(!control(staff, "cmdNuevo")->isEnabled());
        QCOMPARE(control<DataGrid>(staff, "dtgContratos")->rowCount(), 0);
        // Guards the last check of the test, which would prove nothing if no window had been
        // visible before the closing.
        QVERIFY(anyWindowVisible());
        staff->close();
        flushDeferredDeletes();
        QVERIFY(!anyWindowVisible());
    }
};

VT_TEST_MAIN(tst_frmAdministrador)
#include "tst_frmAdministrador.moc"

// The frames of the three consoles (tabs, toolbars), and the area head's and
// super user's staff list with "cambio".

#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "ConsoleFixture.h"
#include "data/HoursQuery.h"
#include "output/frmEstadisticasSuperUsuario.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Application.h"
#include "session/Session.h"
#include "support/Controls.h"
#include "support/KeyboardAccess.h"
#include "support/TestSupport.h"

using namespace vt::test::consoles;
using vt::consoles::ConsoleBase;
using vt::test::Boxes;
using vt::test::TestDatabase;
using Rol = ConsoleBase::Rol;
using vt::forms::DataControl;
using vt::forms::DataGrid;
using vt::forms::PanelStatusBar;
using vt::forms::Toolbar;
using vt::test::control;

// Qt tests that open a console for one of three roles, drive it through its toolbar, tabs, grids
// and keyboard, and compare what the widgets, the data controls and the session then hold. Every
// test starts from a freshly loaded database and a logged-in Ana; tests that need another area or
// profile log in again before they open the console. The role given to openConsole picks the
// console, independently of the profile number in the login. Switching staff is checked through
// the shared session values CedulaActual and AreaActual as well as through the grids. The metatype
// declared here lets the role travel in a test data column.
Q_DECLARE_METATYPE(ConsoleBase::Rol)

namespace {

// Key of the button that makes the chosen staff member the current one. The common user's toolbar
// has no such button, so tests that use this key open one of the other two consoles.
const QString kCambio = QStringLiteral("cambio");

// Keys of the toolbar's buttons from left to right.
QStringList buttonKeys(vt::forms::Toolbar* toolbar) {
    // Going through the toolbar's actions keeps the visible order. An action whose widget is not a
    // tool button, such as a separator, fails the cast and is left out.
    QStringList keys;
    for (QAction* action : toolbar->actions())
        if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action)))
            keys << button->objectName();
    return keys;
}

// Gives each entry as "objectName=text", in menu order. A button without a menu gives an empty
// list, which is what frame() expects of the common user's print button. The key must belong to a
// button on this toolbar, because the button is used without a null check.
QStringList menuEntries(vt::forms::Toolbar* toolbar, const QString& key) {
    QStringList entries;
    QMenu* menu = toolbar->button(key)->menu();
    if (!menu) return entries;
    for (QAction* action : menu->actions()) entries << action->objectName() + "=" + action->text();
    return entries;
}

// Finds a contract row by cédula, with occurrence counted from 0. The decrement runs only on a
// matching row, because && stops at a mismatch. For the rows Ana, Bruno, Bruno and occurrence 1,
// row 1 matches but lowers the count to 0, and row 2 is returned. With too few matches the result
// is -1, so callers must check it before they click.
int rowOf(vt::forms::DataControl* control, const QString& cedula, int occurrence) {
    const QVariantList cedulas = columnValues(control, "FunCedula");
    for (int row = 0; row < cedulas.size(); ++row)
        if (cedulas[row].toString() == cedula && occurrence-- == 0) return row;
    return -1;
}

}  // namespace

// Qt Test runs the private slots by name: initTestCase once, init and cleanup around each data
// row, and a slot ending in _data before its namesake to supply the rows. Renaming one of a pair
// separates a test from its data.
class TestStaffConsoles : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Installed once for the whole run: an end request that reaches this handler does nothing,
        // so the remaining tests still run.
        vt::forms::Application::setEndHandler([] {});
    }

    // The order matters: the fixture is loaded into the reset database, and boxes left by an
    // earlier test are dropped before this one begins. The profile is 6 here; tests that log in
    // again use 6 for the area head and 8 for the super user.
    void init() {
        TestDatabase::reset();
        loadFixture();
        Boxes::clear();
        logIn(QStringLiteral("ana"), kAna, QStringLiteral("A1"), 6);
    }

    // Qt Test calls this after a failed row too. A failing QCOMPARE or QVERIFY leaves the test
    // function at once, so windows are closed here and not at the end of each test. The boxes are
    // checked first, so that what is judged comes from the test and not from closing its windows.
    void cleanup() {
        VT_CHECK_NO_UNEXPECTED_BOXES();
        closeAllWindows();
    }

    // Keyboard only, on each tab of each console: every label names the
    // control beside it, every button and toolbar button its caption, and Tab
    // walks the toolbar, the tabs and then the tab's own controls in order.
    void keyboardAccess_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("order");
        const QStringList comun = {"nuevo",    "modificar",   "eliminar",
                                   "imprimir", "ordenar_asc", "ordenar_des",
                                   "ayuda",    "salir",       "sstPrincipal"};
        // "cambio" waits, disabled, for a staff member to be chosen.
        const QStringList jefe = comun;
        // The super user's toolbar has no buttons to create, modify or delete, so the walk starts
        // at "imprimir" instead of "nuevo".
        const QStringList super = {"imprimir", "estadisticas", "ordenar_asc", "ordenar_des",
                                   "ayuda",    "salir",        "sstPrincipal"};
        const QStringList busqueda = {"calendario", "optFiltro0", "optTipo0", "cmdAplicarFiltro"};
        // Each toolbar list already ends with the tab bar, "sstPrincipal", so a row only has to
        // append the controls of its own tab.
        const struct {
            const char* name;
            Rol rol;
            QStringList toolbar;
        } consolas[] = {{"usuario comun", Rol::UsuarioComun, comun},
                        {"jefe de area", Rol::JefeArea, jefe},
                        {"super usuario", Rol::SuperUsuario, super}};
        // The common user gets three rows and the other two roles five each, 13 in all. The tabs
        // at index 4 and 6 have no row here.
        for (const auto& consola : consolas) {
            const QString name = QLatin1String(consola.name);
            QTest::newRow(qPrintable(name + ", Mes en curso"))
                << consola.rol << 0 << consola.toolbar + QStringList{"dtgMesActual"};
            QTest::newRow(qPrintable(name + ", Mi archivo"))
                << consola.rol << 1 << consola.toolbar + QStringList{"dtgMiArchivo"};
            QTest::newRow(qPrintable(name + ", Búsqueda"))
                << consola.rol << 2 << consola.toolbar + busqueda;
            // The common user's console ends at tab index 2, so the rows below would ask for tabs
            // it does not have.
            if (consola.rol == Rol::UsuarioComun) continue;
            QTest::newRow(qPrintable(name + ", Funcionarios"))
                << consola.rol << 3 << consola.toolbar + QStringList{"dtgFuncionarios"};
            // The period options are one stop; the pickers and the area
            // list wait, disabled, for their option and box.
            QStringList presupuesto = {"optConsulta0", "chkActividadesDocentes",
                                       "chkActividadesNoDocentes"};
            // Only the super user can pick an area, which adds one stop. On this tab the area
            // head's walk has 9 + 6 = 15 stops and the super user's 7 + 7 = 14.
            if (consola.rol == Rol::SuperUsuario) presupuesto << "chkSeleccionarArea";
            presupuesto << "cmdComenzar"
                        << "cmdImprimir"
                        << "dtgPresupuesto";
            QTest::newRow(qPrintable(name + ", Presupuesto"))
                << consola.rol << 5 << consola.toolbar + presupuesto;
        }
    }
    void keyboardAccess() {
        QFETCH(Rol, rol);
        QFETCH(int, tab);
        QFETCH(QStringList, order);
        ConsoleBase* console = openConsole(rol);
        // The tab is brought to the front before the checks, since Tab does not stop at controls
        // on a hidden page.
        showTab(console, tab);
        VT_VERIFY_KEYBOARD_ACCESS(console);
        namespace kb = vt::test::keyboard;
        // The walk starts at the first button of the expected order. Both lists are joined into
        // one string so that a failure prints the two complete orders, not just the first entry
        // that differs.
        QCOMPARE(kb::tabWalk(
                     console,
                     control<Toolbar>(console, "tbrBarraHerramientas")->button(order.first()), 40)
                     .join(QLatin1Char(' ')),
                 order.join(QLatin1Char(' ')));
    }

    // The button lists here include "cambio", unlike the ones in keyboardAccess_data: the button
    // is on the toolbar from the start, but while disabled it is no stop for Tab.
    void frame_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("botones");
        QTest::addColumn<QStringList>("imprimir");
        const QStringList tres = {"Mes en curso", "Mi archivo", "Búsqueda"};
        const QStringList siete =
            tres + QStringList{"Funcionarios", "Cierre de mes", "Presupuesto", "Estadísticas"};
        QTest::newRow("usuario comun")
            << Rol::UsuarioComun << tres
            << QStringList{"nuevo",       "modificar",   "eliminar", "imprimir",
                           "ordenar_asc", "ordenar_des", "ayuda",    "salir"}
            << QStringList{};
        QTest::newRow("jefe de area")
            << Rol::JefeArea << siete
            << QStringList{"nuevo",       "modificar", "eliminar", "imprimir", "ordenar_asc",
                           "ordenar_des", "cambio",    "ayuda",    "salir"}
            << QStringList{"funcionario=El funcionario seleccionado",
                           "area=Todos los funcionarios del área"};
        QTest::newRow("super usuario")
            << Rol::SuperUsuario << siete
            << QStringList{"imprimir", "estadisticas", "ordenar_asc", "ordenar_des",
                           "cambio",   "ayuda",        "salir"}
            << QStringList{"funcionario=El funcionario seleccionado",
                           "area=Todos los funcionarios del área",
                           "todo=Todas las horas realizadas en el mes"};
    }
    void frame() {
        QFETCH(Rol, rol);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, botones);
        QFETCH(QStringList, imprimir);
        ConsoleBase* console = openConsole(rol);
        QCOMPARE(console->windowTitle(), QStringLiteral("Menú Principal"));
        // The count is compared before the titles because the loop visits only the expected tabs
        // and would not notice an extra one.
        QCOMPARE(control<QTabWidget>(console, "sstPrincipal")->count(), tabs.size());
        for (int i = 0; i < tabs.size(); ++i)
            QCOMPARE(control<QTabWidget>(console, "sstPrincipal")->tabText(i), tabs[i]);
        // Index 4 is the fifth tab, "Cierre de mes". Its page is checked by object name because
        // the title alone does not show which page lies behind it.
        if (tabs.size() == 7)
            QCOMPARE(control<QTabWidget>(console, "sstPrincipal")->widget(4)->objectName(),
                     QStringLiteral("tabCierreMes"));

        vt::forms::Toolbar* tbr = control<Toolbar>(console, "tbrBarraHerramientas");
        QCOMPARE(buttonKeys(tbr), botones);
        QCOMPARE(menuEntries(tbr, "imprimir"), imprimir);
        const QStringList orden = {"actividad=Actividad", "destino=Destino", "fecha=Fecha",
                                   "semana=Semana", "tipohora=Tipo de hora"};
        // Both sort buttons must offer the same five fields, whatever the role.
        QCOMPARE(menuEntries(tbr, "ordenar_asc"), orden);
        QCOMPARE(menuEntries(tbr, "ordenar_des"), orden);
        QCOMPARE(tbr->buttonCaption("ordenar_des"), QStringLiteral("Descendete"));
        QCOMPARE(tbr->button("ordenar_asc")->toolTip(),
                 QStringLiteral("Orden ascendente por fecha"));
        QCOMPARE(tbr->button("ordenar_des")->toolTip(),
                 QStringLiteral("Orden descendente por fecha"));
        // button() gives null for a key the toolbar lacks, as it does for "nuevo" in the super
        // user's console, so the tooltips are read only where the row expects the button.
        if (botones.contains("nuevo")) {
            QCOMPARE(tbr->button("nuevo")->toolTip(), QStringLiteral("Nuevo registro de horas"));
            QCOMPARE(tbr->button("modificar")->toolTip(),
                     QStringLiteral("Propiedades de registro de horas"));
        }
        if (botones.contains("estadisticas"))
            QCOMPARE(
                menuEntries(tbr, "estadisticas"),
                (QStringList{"actividades=Actividades con más horas", "areas=Areas con más horas",
                             "destinos=Destinos con más horas", "tipos=Tipos de hora"}));
        for (const QString& key : botones)
            QCOMPARE(tbr->button(key)->accessibleName(), tbr->buttonCaption(key));
    }

    // The area chooses the people, not the rows: for A1 the list holds Ana once and Bruno twice,
    // because his contract in A2 comes along with the one in A1.
    void staffList_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QStringList>("cedulas");
        const QStringList a1 = {kAna, kBruno, kBruno};
        QTest::newRow("jefe de area") << Rol::JefeArea << QStringLiteral("A1") << a1;
        // The session area is " A1  " here and the same three rows are expected, so blanks around
        // it must not affect the match.
        QTest::newRow("super usuario, area con blancos")
            << Rol::SuperUsuario << QStringLiteral(" A1  ") << a1;
        QTest::newRow("jefe de area, area sin contratos")
            << Rol::JefeArea << QStringLiteral("A3") << QStringList{};
        QTest::newRow("super usuario, area sin contratos")
            << Rol::SuperUsuario << QStringLiteral("A3") << QStringList{};
    }
    void staffList() {
        QFETCH(Rol, rol);
        QFETCH(QString, area);
        QFETCH(QStringList, cedulas);
        // Replaces the login made in init. It has to come before openConsole, because the console
        // takes the area for its staff list from the session.
        logIn(QStringLiteral("ana"), kAna, area, rol == Rol::JefeArea ? 6 : 8);
        ConsoleBase* console = openConsole(rol);

        // One row per contract of each staff member with a contract in the
        // area: Bruno's contract in A2 is listed too, Carla (only A2) is not.
        QStringList shown;
        for (const QVariant& v :
             columnValues(control<DataControl>(console, "adcFuncionarios"), "FunCedula"))
            shown << v.toString();
        // Both lists are sorted, so this test demands the right rows, duplicates included, but no
        // particular row order.
        shown.sort();
        QStringList expected = cedulas;
        expected.sort();
        QCOMPARE(shown, expected);
        if (!cedulas.isEmpty()) {
            // Ana gives A1 and Bruno gives A1 and A2. This shows that Bruno's two rows are
            // different contracts and not one contract listed twice, which the cédulas alone could
            // not tell.
            QStringList areas;
            for (const QVariant& v :
                 columnValues(control<DataControl>(console, "adcFuncionarios"), "AreId"))
                areas << v.toString();
            areas.sort();
            QCOMPARE(areas, (QStringList{"A1", "A1", "A2"}));
        }
        vt::forms::DataGrid* grid = control<DataGrid>(console, "dtgFuncionarios");
        QCOMPARE(grid->Caption(), QStringLiteral("LISTA DE FUNCIONARIOS"));
        // The grid must show as many rows as the data control holds. The captions below are
        // expected for an empty list as well.
        QCOMPARE(grid->rowCount(), cedulas.size());
        QCOMPARE(grid->Columns(0).caption, QStringLiteral("Cédula"));
        QCOMPARE(grid->Columns(1).caption, QStringLiteral("Nombres"));
        QCOMPARE(grid->Columns(2).caption, QStringLiteral("Apellidos"));
        // Nobody to switch to before a row is chosen.
        QVERIFY(!control<Toolbar>(console, "tbrBarraHerramientas")->buttonEnabled(kCambio));
    }

    void staffListIsReadAgainOnActivation() {
        ConsoleBase* console = openConsole(Rol::SuperUsuario);
        QCOMPARE(control<DataGrid>(console, "dtgFuncionarios")->rowCount(), 3);
        // The row goes straight into the database while the console is open, so the console can
        // learn of it only by reading the list again when it is activated.
        TestDatabase::exec(QStringLiteral("INSERT INTO FUNCIONARIOS_INSTITUTOS (FUNCEDULA, INSID, "
                                          "AREID) VALUES (?,?,?)"),
                           {kCarla, QStringLiteral("I1"), QStringLiteral("A1")});
        leaveConsole();
        activate(console);
        // Carla's two contracts, the new one in A1 and the old one in A2.
        QCOMPARE(control<DataGrid>(console, "dtgFuncionarios")->rowCount(), 5);
    }

    void cambio_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<int>("occurrence");
        QTest::newRow("jefe de area, primer contrato") << Rol::JefeArea << 0;
        QTest::newRow("jefe de area, segundo contrato") << Rol::JefeArea << 1;
        QTest::newRow("super usuario, primer contrato") << Rol::SuperUsuario << 0;
        QTest::newRow("super usuario, segundo contrato") << Rol::SuperUsuario << 1;
    }
    void cambio() {
        QFETCH(Rol, rol);
        QFETCH(int, occurrence);
        // The blank after "A1" is deliberate: the comparison with AreaActual further down shows
        // that the switch leaves the session's area exactly as it was, even when the chosen
        // contract may belong to another area.
        logIn(QStringLiteral("Ana"), kAna, QStringLiteral("A1 "), rol == Rol::JefeArea ? 6 : 8);
        ConsoleBase* console = openConsole(rol);
        showTab(console, 1);  // Ana's archive is shown
        QCOMPARE(control<DataGrid>(console, "dtgMiArchivo")->rowCount(), 3);
        // The texts are saved before the switch and compared after it: these three panels must not
        // change when another staff member becomes the current one.
        const QStringList panels = {control<PanelStatusBar>(console, "stbPrincipal")->panelText(1),
                                    control<PanelStatusBar>(console, "stbPrincipal")->panelText(2),
                                    control<PanelStatusBar>(console, "stbPrincipal")->panelText(3)};

        showTab(console, 3);
        // The row is looked up in the data control and then clicked in the grid, which works
        // because both number their rows alike. Checking it first keeps a -1 from reaching
        // clickRow.
        const int row = rowOf(control<DataControl>(console, "adcFuncionarios"), kBruno, occurrence);
        QVERIFY(row >= 0);
        control<DataGrid>(console, "dtgFuncionarios")->clickRow(row);
        QVERIFY(control<Toolbar>(console, "tbrBarraHerramientas")->buttonEnabled(kCambio));
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kCambio);

        QCOMPARE(vt::startup::CedulaActual, kBruno);
        QCOMPARE(vt::startup::AreaActual, QStringLiteral("A1 "));
        // The current month is Bruno's at once.
        QCOMPARE(horIds(control<DataControl>(console, "adcMesActual")),
                 (QVector<qlonglong>{horIdOf(kBruno, QDate(2001, 10, 21)),
                                     horIdOf(kBruno, QDate(2001, 11, 5))}));
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 2);
        // The archive query is Bruno's, but the grid shows Ana's until tab 1.
        QCOMPARE(control<DataControl>(console, "adcMiArchivo")->parameters(), QVariantList{kBruno});
        QCOMPARE(control<DataGrid>(console, "dtgMiArchivo")->rowCount(), 3);
        QCOMPARE(control<PanelStatusBar>(console, "stbPrincipal")->panelText(1), panels[0]);
        QCOMPARE(control<PanelStatusBar>(console, "stbPrincipal")->panelText(2), panels[1]);
        QCOMPARE(control<PanelStatusBar>(console, "stbPrincipal")->panelText(3), panels[2]);
        // Showing the tab is what refreshes its grid: Ana's 3 rows give way to Bruno's single
        // archived record.
        showTab(console, 1);
        QCOMPARE(horIds(control<DataControl>(console, "adcMiArchivo")), QVector<qlonglong>{9101});
        QCOMPARE(control<DataGrid>(console, "dtgMiArchivo")->rowCount(), 1);

        // Later activations work on the new staff member.
        leaveConsole();
        activate(console);
        // Two rows are Bruno's. Had the activation gone back to Ana, the grid would show her 4.
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 2);
        QCOMPARE(control<PanelStatusBar>(console, "stbPrincipal")->panelText(1), panels[0]);
    }

    void cambioClickRule_data() {
        QTest::addColumn<Rol>("rol");
        QTest::newRow("jefe de area") << Rol::JefeArea;
        QTest::newRow("super usuario") << Rol::SuperUsuario;
    }
    void cambioClickRule() {
        QFETCH(Rol, rol);
        ConsoleBase* console = openConsole(rol);
        showTab(console, 3);
        QVERIFY(!control<Toolbar>(console, "tbrBarraHerramientas")->buttonEnabled(kCambio));
        // A keyboard user chooses a staff member with the arrow keys.
        QTableView* view = control<DataGrid>(console, "dtgFuncionarios")->view();
        // The view needs the focus so that the arrow key acts as it would for a keyboard user; no
        // mouse click takes part in this choice.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        QVERIFY(control<Toolbar>(console, "tbrBarraHerramientas")->buttonEnabled(kCambio));
        // The grid's current row is also the recordset's current record, so the expected cédula is
        // read from there and the test need not know which row the key reached. It is read before
        // the button is clicked, while the choice is still the one just made.
        const QString elegido = control<DataControl>(console, "adcFuncionarios")
                                    ->Recordset()
                                    .Fields(QStringLiteral("FunCedula"))
                                    .toString();
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kCambio);
        QCOMPARE(vt::startup::CedulaActual, elegido);
    }

    // A staff list without rows (an area without contracts): a click on it
    // chooses nobody, and "cambio" stays disabled.
    void clickOnAnEmptyStaffListEnablesNothing() {
        logIn(QStringLiteral("ana"), kAna, QStringLiteral("A3"), 6);
        ConsoleBase* console = openConsole(Rol::JefeArea);
        showTab(console, 3);
        QCOMPARE(control<DataGrid>(console, "dtgFuncionarios")->rowCount(), 0);
        // The click goes to the viewport because that is the widget which receives a table view's
        // mouse events. Without a position, QTest clicks at its centre.
        QTest::mouseClick(control<DataGrid>(console, "dtgFuncionarios")->view()->viewport(),
                          Qt::LeftButton);
        QVERIFY(!control<Toolbar>(console, "tbrBarraHerramientas")->buttonEnabled(kCambio));
    }

    void cambioWithEmptyStaffListDoesNothing() {
        logIn(QStringLiteral("ana"), kAna, QStringLiteral("A3"), 6);
        ConsoleBase* console = openConsole(Rol::JefeArea);
        // The button is enabled by force, since the console keeps it disabled for an empty list.
        // This tests that the switch itself copes with having no current record, whatever the
        // button's state.
        control<Toolbar>(console, "tbrBarraHerramientas")->setButtonEnabled(kCambio, true);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kCambio);
        QCOMPARE(vt::startup::CedulaActual, kAna);
        // The four rows are still Ana's: the session and the current month both stay with her.
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 4);
        QVERIFY(Boxes::shown().isEmpty());
    }

    void superUserGridChangesNoButton() {
        logIn(QStringLiteral("super"), kAna, QStringLiteral("A1"), 8);
        ConsoleBase* console = openConsole(Rol::SuperUsuario);
        vt::forms::Toolbar* tbr = control<Toolbar>(console, "tbrBarraHerramientas");
        QVERIFY(!tbr->button("nuevo") && !tbr->button("modificar") && !tbr->button("eliminar"));
        // The state of each button is saved by key and compared after every kind of movement
        // below: a click, an arrow key, a jump to the last record and a step beyond it.
        QMap<QString, bool> before;
        for (const QString& key : buttonKeys(tbr)) before[key] = tbr->buttonEnabled(key);
        control<DataGrid>(console, "dtgMesActual")->clickRow(1);
        control<DataGrid>(console, "dtgMesActual")->view()->setFocus();
        QTest::keyClick(control<DataGrid>(console, "dtgMesActual")->view(), Qt::Key_Down);
        vt::db::Recordset& rs = control<DataControl>(console, "adcMesActual")->Recordset();
        rs.MoveLast();
        rs.MoveNext();
        for (const QString& key : buttonKeys(tbr)) QCOMPARE(tbr->buttonEnabled(key), before[key]);
        // Faces of the drop-down buttons act on nothing.
        for (const QString key : {"imprimir", "estadisticas", "ayuda"}) tbr->clickButton(key);
        QVERIFY(Boxes::shown().isEmpty());
        // The console is still the active window, so none of the three clicks opened another one.
        QCOMPARE(QApplication::activeWindow(), console);
    }

    void everyMenuItemRerunsBothGrids_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("item");
        // The window the item leaves active: a print item shows its report.
        QTest::addColumn<QString>("ventana");
        QTest::newRow("jefe de area, imprimir funcionario")
            << Rol::JefeArea << QStringLiteral("imprimir") << QStringLiteral("funcionario")
            << QStringLiteral("dtrReporteMesActualUsuario");
        QTest::newRow("jefe de area, imprimir area")
            << Rol::JefeArea << QStringLiteral("imprimir") << QStringLiteral("area")
            << QStringLiteral("dtrReporteMesActualArea");
        QTest::newRow("super usuario, imprimir todo")
            << Rol::SuperUsuario << QStringLiteral("imprimir") << QStringLiteral("todo")
            << QStringLiteral("dtrReporteMesActualGeneral");
        // For this row the test compares the active window with the form's default instance, so
        // the window name given here is not the value checked.
        QTest::newRow("super usuario, estadisticas")
            << Rol::SuperUsuario << QStringLiteral("estadisticas") << QStringLiteral("tipos")
            << QStringLiteral("frmEstadisticasSuperUsuario");
        // Sorting opens nothing, so the window expected to be active is the console itself.
        QTest::newRow("super usuario, ordenar")
            << Rol::SuperUsuario << QStringLiteral("ordenar_asc") << QStringLiteral("fecha")
            << QStringLiteral("frmSuperUsuario");
    }
    void everyMenuItemRerunsBothGrids() {
        QFETCH(Rol, rol);
        QFETCH(QString, boton);
        QFETCH(QString, item);
        QFETCH(QString, ventana);
        ConsoleBase* console = openConsole(rol);
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 4);
        // Both records are added after the console has loaded its data, so they can appear only if
        // the menu item runs the queries again: the current month goes from 4 rows to 5 and Ana's
        // archive from 3 to 4.
        insertOpen({kAna, QDate(2001, 12, 1), 47, "AC1", "D1", "T1"});
        insertArchived({kAna, QDate(2001, 7, 1), 25, "AC1", "D1", "T1"}, 8000);

        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem(boton, item);
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 5);
        // The archive is counted in the recordset and not in its grid, because the grid takes over
        // new rows only when its tab is shown, as cambio() demonstrates.
        QCOMPARE(control<DataControl>(console, "adcMiArchivo")->Recordset().RecordCount(), 4L);
        // A print entry shows its report, a chart entry its statistics window.
        if (boton == QLatin1String("estadisticas"))
            QCOMPARE(QApplication::activeWindow(),
                     vt::forms::DefaultInstance<vt::output::frmEstadisticasSuperUsuario>::peek());
        else
            QCOMPARE(QApplication::activeWindow()->objectName(), ventana);
        QVERIFY(Boxes::shown().isEmpty());
    }
};

// Supplies the program's entry point for this class. The .moc include after it is needed because a
// Q_OBJECT class defined in a .cpp file gets its meta-object code that way.
VT_TEST_MAIN(TestStaffConsoles)
#include "tst_StaffConsoles.moc"

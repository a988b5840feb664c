// The consoles' tab "Estadísticas" and the super user's chart menu: what
// they hand to the statistics window, seen in the chart it shows.

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "ChartsFixture.h"
#include "output/frmEstadisticasJefeArea.h"
#include "output/frmEstadisticasSuperUsuario.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Application.h"
#include "platform/forms/MessageBox.h"
#include "support/ChartSupport.h"
#include "support/Controls.h"
#include "support/KeyboardAccess.h"
#include "support/TestSupport.h"

using vt::consoles::ConsoleBase;
using vt::forms::DefaultInstance;
using vt::test::Boxes;
using vt::test::choose;
using vt::test::control;
using vt::test::press;
using vt::test::TestDatabase;
using vt::test::charts::pick;
using Rol = ConsoleBase::Rol;
using vt::forms::DataGrid;
using vt::forms::Toolbar;
namespace consoles = vt::test::consoles;
namespace charts = vt::test::charts;

// Lets a role be stored in a QVariant, which the data columns of type Rol and QFETCH need. The
// macro has to stand outside any namespace and before those uses.
Q_DECLARE_METATYPE(ConsoleBase::Rol)

namespace {

// The console of the role, logged in to area "A1", on its tab "Estadísticas".
ConsoleBase* openTab(Rol rol) {
    consoles::logIn(QStringLiteral("usuario"), charts::kAna, QStringLiteral("A1"),
                    rol == Rol::JefeArea ? 6 : 8);
    ConsoleBase* console = consoles::openConsole(rol);
    // Index 6 is the tab whose caption captionsAndStateAtOpen checks to be "Estadísticas".
    vt::test::consoles::showTab(console, 6);
    return console;
}

// The statistics window of the console's role, when loaded.
vt::forms::Form* chartWindow(Rol rol) {
    // peek only looks for a loaded window and never creates one, so a null result tells the tests
    // that the console has not opened its window or that it was closed.
    if (rol == Rol::JefeArea) return DefaultInstance<vt::output::frmEstadisticasJefeArea>::peek();
    return DefaultInstance<vt::output::frmEstadisticasSuperUsuario>::peek();
}

// Gives the series labels on the first line, then a line per category with its label, a semicolon
// and one cell per series; "-" marks a cell without any record. A missing window has a text of its
// own, because an empty chart already gives the empty string.
QString chartGrid(Rol rol) {
    vt::forms::Form* window = chartWindow(rol);
    if (!window) return QStringLiteral("<no window>");
    return vt::test::chart::gridText(
        control<vt::chart::Chart>(window, QStringLiteral("chtReport"))->DataGrid());
}

// Rows are numbered from 1. Unlike chartGrid this has no answer for a missing window, so it may be
// called only once the chart has been opened.
QStringList rowLabels(Rol rol) {
    auto* chart = control<vt::chart::Chart>(chartWindow(rol), QStringLiteral("chtReport"));
    QStringList labels;
    for (int r = 1; r <= chart->DataGrid().RowCount(); ++r)
        labels << chart->DataGrid().RowLabel(r, 1);
    return labels;
}

// enabledInputs reports the names in this order, and the expected lists of the tests follow it.
const QStringList kEntradas = {"dtpEstadisticasDesde", "dtpEstadisticasHasta",
                               "dtcEstadisticasAreas", "dtcEstadisticasFuncionarios"};

// An input that the console does not have is skipped like a disabled one, so the same list of
// names serves the area head's console, which has no combo of areas.
QStringList enabledInputs(QWidget* console) {
    QStringList enabled;
    for (const QString& name : kEntradas)
        if (auto* input = console->findChild<QWidget*>(name); input && input->isEnabled())
            enabled << name;
    return enabled;
}

}  // namespace

class TestEstadisticasTab : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Ending the application does nothing in these tests. One call before the first test is
        // enough for the whole run.
        vt::forms::Application::setEndHandler([] {});
    }

    // Qt Test calls this before every data row, not just once per function, so blocks inserted and
    // windows opened by one row do not reach the next.
    void init() {
        TestDatabase::reset();
        charts::loadChartFixture();
        Boxes::clear();
    }

    // Runs after a failed row too. Closing the windows matters because they are default instances:
    // one left open would be found again by the next row, still with its old chart.
    void cleanup() {
        VT_CHECK_NO_UNEXPECTED_BOXES();
        consoles::closeAllWindows();
    }

    void captionsAndStateAtOpen_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<QStringList>("captions");
        // Each entry is a control's name and its caption, joined by "=". The roles differ in
        // "Tipo" and "Tipos de hora" and in the numbers of the options: the super user's area
        // option takes number 3 and moves the staff member to 4.
        const QStringList comunes = {"fraAgrupar=Como agrupar los datos dentro de la gráfica",
                                     "optAgrupar0=Actividad",
                                     "optAgrupar1=Área",
                                     "optAgrupar2=Destino",
                                     "Frame1=Opciones:",
                                     "optEstadisticas0=Solo actividades docentes",
                                     "optEstadisticas1=Solo actividades NO docentes",
                                     "optEstadisticas2=Seleccionar un período",
                                     "cmdGraficar=Crear la gráfica"};
        QTest::newRow("jefe de area")
            << Rol::JefeArea
            << comunes + QStringList{"optAgrupar3=Tipo de hora",
                                     "optEstadisticas3=Solo horas del funcionario:"};
        QTest::newRow("super usuario")
            << Rol::SuperUsuario
            << comunes + QStringList{"optAgrupar3=Tipos de hora",
                                     "optEstadisticas3=Solo horas realizadas en el área:",
                                     "optEstadisticas4=Solo horas del funcionario:"};
    }
    void captionsAndStateAtOpen() {
        QFETCH(Rol, rol);
        QFETCH(QStringList, captions);
        ConsoleBase* console = openTab(rol);
        QCOMPARE(control<QTabWidget>(console, "sstPrincipal")->tabText(6),
                 QStringLiteral("Estadísticas"));
        for (const QString& entry : captions) {
            // The split is at the first "=" only; the second call takes everything after it, so a
            // caption could itself contain the sign.
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            const QString text = entry.section(QLatin1Char('='), 1);
            QWidget* w = control(console, name);
            // Frames keep their caption as a title. Anything else is cast to a button without a
            // check, so the lists above may name only group boxes and buttons.
            if (auto* frame = qobject_cast<QGroupBox*>(w))
                QCOMPARE(frame->title(), text);
            else
                QCOMPARE(static_cast<QAbstractButton*>(w)->text(), text);
        }
        const bool super = rol == Rol::SuperUsuario;
        // findChild is used here because a missing control is the expected result for the area
        // head.
        QCOMPARE(console->findChild<QWidget*>("optEstadisticas4") != nullptr, super);
        QCOMPARE(console->findChild<QWidget*>("dtcEstadisticasAreas") != nullptr, super);
        QVERIFY(control<QRadioButton>(console, "optAgrupar0")->isChecked());
        QVERIFY(control<QRadioButton>(console, "optEstadisticas0")->isChecked());
        // Option 0 is the one chosen at the start and has no inputs, so all of them must be
        // disabled.
        QCOMPARE(enabledInputs(console), QStringList());
        for (const char* name : {"dtpEstadisticasDesde", "dtpEstadisticasHasta"}) {
            auto* picker = control<QDateEdit>(console, name);
            QCOMPARE(picker->date(), QDate(2001, 11, 8));
            // The display format is checked apart from the date: no leading zero, the Spanish
            // short month and a year of two digits.
            QCOMPARE(picker->text(), QStringLiteral("8-nov.-01"));
        }
        // The combos list the console's staff list and, for the super user,
        // every area.
        auto* funcionarios = control<QComboBox>(console, "dtcEstadisticasFuncionarios");
        QCOMPARE(funcionarios->count(), 3);  // one per contract of the area's staff
        // No entry is chosen in advance. nothingChosenGivesAnEmptyChart builds on this state.
        QCOMPARE(funcionarios->currentIndex(), -1);
        if (super) QCOMPARE(control<QComboBox>(console, "dtcEstadisticasAreas")->count(), 3);
    }

    // Each option enables its own inputs and disables the others'.
    void optionsEnableTheirInputs_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("enabled");
        const QStringList fechas = {"dtpEstadisticasDesde", "dtpEstadisticasHasta"};
        const struct {
            const char* name;
            Rol rol;
            // The position in the list is the number of the option, and its length is the number
            // of options the console has. This gives four rows for the area head and five for the
            // super user.
            QList<QStringList> porOpcion;
        } consolas[] = {
            {"jefe de area", Rol::JefeArea, {{}, {}, fechas, {"dtcEstadisticasFuncionarios"}}},
            {"super usuario",
             Rol::SuperUsuario,
             {{}, {}, fechas, {"dtcEstadisticasAreas"}, {"dtcEstadisticasFuncionarios"}}},
        };
        for (const auto& c : consolas)
            for (int option = 0; option < c.porOpcion.size(); ++option)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(c.name).arg(option)))
                    << c.rol << option << c.porOpcion[option];
    }
    void optionsEnableTheirInputs() {
        QFETCH(Rol, rol);
        QFETCH(int, option);
        QFETCH(QStringList, enabled);
        ConsoleBase* console = openTab(rol);
        // From a state where another option's inputs are on.
        const int other = option == 2 ? 3 : 2;
        // Option 2 is reached from option 3 and every other option from option 2, so the starting
        // option always differs from the tested one and has inputs to switch off.
        pick(control(console, QStringLiteral("optEstadisticas%1").arg(other)));
        // Without this check the rows that expect no enabled input would also pass if the options
        // never enabled anything.
        QVERIFY(!enabledInputs(console).isEmpty());
        pick(control(console, QStringLiteral("optEstadisticas%1").arg(option)));
        QCOMPARE(enabledInputs(console), enabled);
    }

    // "Crear la gráfica" hands the tab's choice over: the window shows the
    // archived hours that the option keeps, grouped by the chosen column;
    // open hours never.
    void crearLaGraficaChartsTheChoice_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<int>("agrupar");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("choice");  // a staff member's surname, an area, a period
        QTest::addColumn<QString>("grid");
        // Blocks 1, 2 and 6 give 4 + 2.5 + 2 = 8.5 in "Docencia" and block 3 gives 3 in
        // "Extension". The query returns "Clases" and "CLASES" separately; the chart joins them in
        // one row.
        QTest::newRow("jefe, as opened: teaching, by activity")
            << Rol::JefeArea << 0 << 0 << QString()
            << QStringLiteral("Docencia Extension\nClases;8.5 3");
        // Block 7 comes before block 8, so their shared series is labelled "DOCENCIA". Its cell is
        // 1 + 2 = 3, with block 9 adding nothing.
        QTest::newRow("jefe, not teaching, by hour type")
            << Rol::JefeArea << 3 << 1 << QString()
            << QStringLiteral("Extension DOCENCIA\nComunes;5 3\nExtras;1.5 -");
        // Blocks 2 to 5 fall in the period. Block 2 comes first, which puts "Biblioteca" above
        // "Alumnos"; the 8 is 3 + 5 from blocks 3 and 4.
        QTest::newRow("jefe, a period, by destination")
            << Rol::JefeArea << 2 << 2 << QStringLiteral("2001-03-06/2001-06-15")
            << QStringLiteral("Docencia Extension\nBiblioteca;2.5 1.5\nAlumnos;- 8");
        // The member's hours in every area, not only the head's.
        QTest::newRow("jefe, a staff member, by area")
            << Rol::JefeArea << 1 << 3 << QStringLiteral("Gomez")
            << QStringLiteral("Extension Docencia\nExtension;8 -\nDocencia;- 2");
        QTest::newRow("super, teaching, by hour type")
            << Rol::SuperUsuario << 3 << 0 << QString()
            << QStringLiteral("Docencia Extension\nComunes;8.5 -\nExtras;- 3");
        // Only the blocks of area "A2" remain, so there is a single series: 3 + 5 for "Alumnos"
        // and 1.5 for "Biblioteca".
        QTest::newRow("super, an area, by destination")
            << Rol::SuperUsuario << 2 << 3 << QStringLiteral("Extension")
            << QStringLiteral("Extension\nAlumnos;8\nBiblioteca;1.5");
        // Block 9 has no hours but is still a record, so its cell shows 0 and not "-". Block 10,
        // also Ana's, has no activity and adds no row.
        QTest::newRow("super, a staff member, by activity")
            << Rol::SuperUsuario << 0 << 4 << QStringLiteral("Perez")
            << QStringLiteral("Docencia\nClases;8.5\nAdministracion;0");
    }
    void crearLaGraficaChartsTheChoice() {
        QFETCH(Rol, rol);
        QFETCH(int, agrupar);
        QFETCH(int, option);
        QFETCH(QString, choice);
        QFETCH(QString, grid);
        ConsoleBase* console = openTab(rol);
        pick(control(console, QStringLiteral("optAgrupar%1").arg(agrupar)));
        pick(control(console, QStringLiteral("optEstadisticas%1").arg(option)));
        // The option is clicked before its inputs are filled, as they are disabled until then. A
        // period is written as two ISO dates with a slash between them.
        if (option == 2) {
            control<QDateEdit>(console, "dtpEstadisticasDesde")
                ->setDate(QDate::fromString(choice.section('/', 0, 0), Qt::ISODate));
            control<QDateEdit>(console, "dtpEstadisticasHasta")
                ->setDate(QDate::fromString(choice.section('/', 1, 1), Qt::ISODate));
        } else if (!choice.isEmpty()) {
            // Option 3 means an area for the super user but a staff member for the area head, so
            // the number alone does not tell which combo to use.
            const bool area = rol == Rol::SuperUsuario && option == 3;
            // A text that is not in the list fails here, and not later as a puzzling difference
            // between charts.
            QVERIFY(choose(control<QComboBox>(console, area ? "dtcEstadisticasAreas"
                                                            : "dtcEstadisticasFuncionarios"),
                           choice));
        }
        press(control(console, "cmdGraficar"));
        // The window is tested for null first, so a chart that never opened fails the test instead
        // of crashing it.
        QVERIFY(chartWindow(rol) && chartWindow(rol)->isVisible());
        QCOMPARE(QApplication::activeWindow(), chartWindow(rol));
        QCOMPARE(chartGrid(rol), grid);
        QVERIFY(Boxes::shown().isEmpty());
    }

    // Nobody chosen: the query finds no rows; the console says nothing, the
    // window reports the empty result and opens with an empty chart.
    void nothingChosenGivesAnEmptyChart() {
        ConsoleBase* console = openTab(Rol::JefeArea);
        pick(control(console, "optEstadisticas3"));
        // The answer has to be ready before the button is pressed, because the message box comes
        // up while the press is still being handled.
        Boxes::answer(vt::forms::Msg::OK);
        press(control(console, "cmdGraficar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(Boxes::shown().first().text.startsWith(QStringLiteral("No hay fila actual")));
        QVERIFY(chartWindow(Rol::JefeArea)->isVisible());
        // The empty string proves that the window is there with an empty grid; without a window
        // the text would be "<no window>".
        QCOMPARE(chartGrid(Rol::JefeArea), QString());
    }

    // An open window keeps the chart it loaded; the next hand-off after it
    // was closed loads it afresh.
    void anOpenWindowKeepsItsChart() {
        ConsoleBase* console = openTab(Rol::JefeArea);
        press(control(console, "cmdGraficar"));
        const QString porActividad = chartGrid(Rol::JefeArea);
        vt::forms::Form* first = chartWindow(Rol::JefeArea);
        // Activation may arrive only with later events, so this waits for it before the second
        // press checks the active window again.
        QTRY_COMPARE(QApplication::activeWindow(), first);

        // Only the grouping changes. If the second press loaded the data again, the chart would
        // show areas as rows and differ from porActividad.
        pick(control(console, "optAgrupar1"));
        press(control(console, "cmdGraficar"));
        QCOMPARE(chartWindow(Rol::JefeArea), first);
        QCOMPARE(QApplication::activeWindow(), first);
        QCOMPARE(chartGrid(Rol::JefeArea), porActividad);

        press(control(first, "cmdClose"));
        QCOMPARE(chartWindow(Rol::JefeArea), nullptr);
        // Carries out the pending deletion now, so that the closed window is really gone before
        // the next one is made. The pointer first must not be used from here on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        press(control(console, "cmdGraficar"));
        // The grouping by area chosen earlier now takes effect. Rows and series are both areas, so
        // the totals of the teaching hours, 8.5 and 3, stand on the diagonal.
        QCOMPARE(chartGrid(Rol::JefeArea),
                 QStringLiteral("Docencia Extension\nDocencia;8.5 -\nExtension;- 3"));
    }

    // Each entry of the super user's menu charts every archived block,
    // grouped by its column, whatever the tab holds; the console's grids are
    // read again.
    void menuChartsAllArchivedHours_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("rows");
        // The empty label belongs to block 8, whose activity has no text.
        QTest::newRow("actividades")
            << QStringLiteral("actividades") << QStringList{"Clases", "Administracion", ""};
        QTest::newRow("areas") << QStringLiteral("areas") << QStringList{"Docencia", "Extension"};
        QTest::newRow("destinos") << QStringLiteral("destinos")
                                  << QStringList{"Alumnos", "Biblioteca"};
        QTest::newRow("tipos") << QStringLiteral("tipos") << QStringList{"Comunes", "Extras"};
    }
    void menuChartsAllArchivedHours() {
        QFETCH(QString, entry);
        QFETCH(QStringList, rows);
        ConsoleBase* console = openTab(Rol::SuperUsuario);
        // A period that holds nothing, grouped by destination.
        pick(control(console, "optAgrupar2"));
        // If the menu followed the tab, this choice would give an empty chart grouped by
        // destination, so the expected rows can come only from the menu entry itself.
        pick(control(console, "optEstadisticas2"));
        control<QDateEdit>(console, "dtpEstadisticasDesde")->setDate(QDate(1990, 1, 1));
        control<QDateEdit>(console, "dtpEstadisticasHasta")->setDate(QDate(1990, 1, 2));
        const int abiertas = control<DataGrid>(console, "dtgMesActual")->rowCount();
        // The block goes straight into the database after the grid was counted. The console can
        // show the extra row only by reading its data again.
        consoles::insertOpen({charts::kAna, QDate(2002, 2, 1), 5, "AC1", "D1", "T1"});

        control<Toolbar>(console, "tbrBarraHerramientas")
            ->clickMenuItem(QStringLiteral("estadisticas"), entry);
        QCOMPARE(rowLabels(Rol::SuperUsuario), rows);
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), abiertas + 1);
        QVERIFY(Boxes::shown().isEmpty());
        // The totals cover every charted block: 4 + 2.5 + 2 + 1 + 2 = 11.5 for "Docencia", with
        // "DOCENCIA" included, and 3 + 5 + 1.5 = 9.5 for "Extension". The open block just inserted
        // must not raise them.
        if (entry == QLatin1String("areas"))
            QCOMPARE(chartGrid(Rol::SuperUsuario),
                     QStringLiteral("Docencia Extension\nDocencia;11.5 -\nExtension;- 9.5"));
    }

    void keyboardAccessAndPicture_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<QString>("order");
        // The tab's controls, then round through the toolbar and the tabs.
        const QString tab = QStringLiteral(
            "optAgrupar0 optEstadisticas2 dtpEstadisticasDesde dtpEstadisticasHasta cmdGraficar ");
        // A group of options is a single stop, at its checked button, which is why only
        // optAgrupar0 and optEstadisticas2 appear. The two roles differ in the buttons of their
        // toolbars.
        QTest::newRow("jefe de area")
            << Rol::JefeArea
            << tab +
                   "nuevo modificar eliminar imprimir ordenar_asc ordenar_des ayuda salir "
                   "sstPrincipal";
        QTest::newRow("super usuario")
            << Rol::SuperUsuario
            << tab + "imprimir estadisticas ordenar_asc ordenar_des ayuda salir sstPrincipal";
    }
    void keyboardAccessAndPicture() {
        QFETCH(Rol, rol);
        QFETCH(QString, order);
        ConsoleBase* console = openTab(rol);
        // Chosen so that both date pickers are enabled; disabled controls take no focus and would
        // be missing from the walk.
        pick(control(console, "optEstadisticas2"));
        VT_VERIFY_KEYBOARD_ACCESS(console);
        namespace kb = vt::test::keyboard;
        // The limit of 20 steps leaves room above the 14 stops of the longer order, so an extra
        // stop would show up as a difference.
        QCOMPARE(kb::tabWalk(console, control(console, "optAgrupar0"), 20).join(QLatin1Char(' ')),
                 order);
        const QString dir = QStringLiteral(VT_SCREENSHOT_DIR);
        // Saving a picture does not create folders, so the directory has to exist first. Each role
        // has its own file name, or the second row would overwrite the first picture.
        QDir().mkpath(dir);
        QVERIFY(console->grab().save(QDir(dir).filePath(
            rol == Rol::JefeArea ? "estadisticas-jefe.png" : "estadisticas-super.png")));
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
VT_TEST_MAIN(TestEstadisticasTab)
#include "tst_EstadisticasTab.moc"

/*
 * Drives the budget tab of the console through its widgets and compares the grid and the two total
 * labels with amounts worked out by hand. Before each test or data row, init() resets the database
 * and loads one fixture of open and archived blocks; the test then opens the console for a role
 * with abrir(), presses controls and reads the results as text. The expected strings are tied to
 * the fixture's hours, rates and factors, so a change to a fixture row means recalculating them.
 * Message boxes and database faults go through shared helpers, which init() and cleanup() put back
 * to rest around each run.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ConsoleFixture.h"
#include "data/BudgetQuery.h"
#include "platform/db/Connection.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/MessageBox.h"
#include "support/Controls.h"
#include "support/Rows.h"
#include "support/TestSupport.h"

using namespace vt::test::consoles;
using vt::consoles::ConsoleBase;
using vt::test::Boxes;
using vt::test::TestDatabase;
using Rol = ConsoleBase::Rol;

// Lets a role travel through the QVariant that QTest::addColumn and QFETCH use for the data
// tables. It stands at global scope, ahead of the first table that uses it.
Q_DECLARE_METATYPE(Rol)

namespace {

using vt::test::control;
using vt::test::press;
namespace rows = vt::test::rows;

// Position of the tab in "sstPrincipal"; design() checks that the tab at this index carries the
// right title, so a reordering of tabs shows up there first.
constexpr int kTabPresupuesto = 5;

// The year of the database's own date.
int anio() {
    // The year cases compare against the server's calendar, so both the fixture and the expected
    // rows take their year from here rather than from the local clock.
    return vt::data::databaseToday(*TestDatabase::connect()).year();
}

// A block of the fixture: who, where, what, when, rate, hours, currency.
rows::Block bloque(const QString& cedula, const QString& area, const QString& actividad,
                   const QString& destino, const QString& tipo, const QDate& fecha, double valor,
                   double horas, const QString& moneda) {
    // Takes the rate before the hours, while rows::block takes the hours by position and the rate
    // by name. A call ending in "100, 2" therefore means 2 hours at 100; swapping them keeps the
    // amount but breaks the hours column.
    return rows::block(cedula, area, actividad, destino, tipo, fecha, horas,
                       {.valorHora = valor, .moneda = moneda});
}

// Areas A1 "Docencia", A2 "Extension", A3 "Sin personal"; AC1 "Clases" and
// AC3 "Tutorias" teaching, AC2 "Administracion" not; hour types T1
// "Comunes" 1, T2 "Extras" 1,5, T3 "Nocturnas" 1,25.
// Open blocks, of dates old and new (every open row counts in the month):
//  - Ana, A1, Clases: 2 h at 100 in "Dolares" and 1 h at 100 in pesos, two
//    groups that differ only in currency;
//  - Bruno, A2, Administracion, Extras: 4 h at 50 in pesos (300);
//  - Carla, A2, Tutorias, Nocturnas: 2 h at 80 in "dolares" (200), which is
//    not "Dolares" and counts as pesos.
// Archived blocks, around the database's current year Y:
//  - Ana, A1: 1 Jan Y Clases 1 h at 10 "Dolares"; 31 Dec Y Administracion
//    Extras 2 h at 10 pesos (30);
//  - Bruno, A2: 31 Dec Y-1 Clases 5 h at 10 "Dolares"; 1 Jan Y+1
//    Administracion 7 h at 10 pesos;
//  - Carla, A2: 15 Jun Y Tutorias Nocturnas 4 h at 8 in "Dolares " (40,
//    pesos: the blank makes it another text).
void cargarPresupuesto() {
    // The blocks further down refer to these rows by code, so the catalogues go in first. The grid
    // shows the names, not the codes: a block of type "T2" is expected back as "Extras".
    rows::insert(rows::Area{"A1", "Docencia"});
    rows::insert(rows::Area{"A2", "Extension"});
    rows::insert(rows::Area{"A3", "Sin personal"});
    rows::insert(rows::Activity{"AC1", "Clases", true});
    rows::insert(rows::Activity{"AC2", "Administracion", false});
    rows::insert(rows::Activity{"AC3", "Tutorias", true});
    rows::insert(rows::Destination{"D1", "Alumnos"});
    rows::insert(rows::Destination{"D2", "Biblioteca"});
    rows::insert(rows::Destination{"D3", "Comunidad"});
    rows::insert(rows::HourType{"T1", "Comunes", 1.0});
    rows::insert(rows::HourType{"T2", "Extras", 1.5});
    rows::insert(rows::HourType{"T3", "Nocturnas", 1.25});
    rows::insert(rows::Staff{.cedula = kAna, .nombres = "Ana", .apellidos = "Perez"});
    rows::insert(rows::Staff{.cedula = kBruno, .nombres = "Bruno", .apellidos = "Gomez"});
    rows::insert(rows::Staff{.cedula = kCarla, .nombres = "Carla", .apellidos = "Ruiz"});
    const QString dolares = QStringLiteral("Dolares");
    const QString pesos = QStringLiteral("Pesos Uruguayos");
    rows::insert(bloque(kAna, "A1", "AC1", "D1", "T1", QDate(2001, 5, 3), 100, 2, dolares));
    rows::insert(bloque(kAna, "A1", "AC1", "D1", "T1", QDate(2002, 1, 1), 100, 1, pesos));
    // Dated today, so it also lies inside the date ranges of the year and period cases. Those
    // cases expect it to be absent, which proves that they read the archive and not the open rows.
    rows::insert(bloque(kBruno, "A2", "AC2", "D2", "T2", QDate::currentDate(), 50, 4, pesos));
    rows::insert(bloque(kCarla, "A2", "AC3", "D3", "T3", QDate(2025, 2, 1), 80, 2, "dolares"));
    // Read once, so that all archived rows sit around the same year even though each date is built
    // separately.
    const int y = anio();
    rows::archive(bloque(kAna, "A1", "AC1", "D1", "T1", QDate(y, 1, 1), 10, 1, dolares), 500);
    rows::archive(bloque(kAna, "A1", "AC2", "D2", "T2", QDate(y, 12, 31), 10, 2, pesos), 501);
    // Shares activity, destination, hour type and currency with Ana's archived row of 1 January.
    // When a range covers both, they must merge into one group: 1 + 5 hours and 10 + 50 make
    // "6|60".
    rows::archive(bloque(kBruno, "A2", "AC1", "D1", "T1", QDate(y - 1, 12, 31), 10, 5, dolares),
                  502);
    rows::archive(bloque(kBruno, "A2", "AC2", "D1", "T1", QDate(y + 1, 1, 1), 10, 7, pesos), 503);
    rows::archive(bloque(kCarla, "A2", "AC3", "D3", "T3", QDate(y, 6, 15), 8, 4, "Dolares "), 504);
}

// The grid's rows as "hours|amount|currency|type|destination|activity",
// sorted: the query has no order of its own.
QStringList filas(vt::forms::DataGrid* grid) {
    // The six columns are joined with bars into one string for each row, so a single list
    // comparison covers hours, amount and texts together. The sort is by text, and a list compared
    // with this result must be in the same order.
    QStringList rows = vt::test::gridRows(grid, 6);
    rows.sort();
    return rows;
}

// Amounts are hours x rate x the factor of the hour type: here 2 x 100 x 1 = 200. The next group
// differs in currency alone, so grouping without the currency would fold the two into "3|300".
const QString kDolaresClases = QStringLiteral("2|200|Dolares|Comunes|Alumnos|Clases");
const QString kPesosClases = QStringLiteral("1|100|Pesos Uruguayos|Comunes|Alumnos|Clases");
// 4 h x 50 x 1,5 = 300.
const QString kAdministracion =
    QStringLiteral("4|300|Pesos Uruguayos|Extras|Biblioteca|Administracion");
// 2 h x 80 x 1,25 = 200. The lower-case currency must come through unchanged, and its amount goes
// to the pesos total.
const QString kTutorias = QStringLiteral("2|200|dolares|Nocturnas|Comunidad|Tutorias");

}  // namespace

// QTest runs the private slots as tests. console_ is set by abrir() and is not reset when
// cleanup() closes the windows, so each test has to call abrir() before it looks up a control.
class TestPresupuesto : public QObject {
    Q_OBJECT

    ConsoleBase* console_ = nullptr;

    // Looks a control up by object name inside the current console. The QWidget default is enough
    // for pressing a control or asking whether it is enabled; name the real type to reach anything
    // more.
    template <typename T = QWidget>
    T* c(const QString& name) {
        return control<T>(console_, name);
    }
    QString total(const char* name) { return c<QLabel>(QLatin1String(name))->text(); }

    void abrir(Rol rol, const QString& area = QStringLiteral("A1")) {
        // The area is handed to the login and not to the console. The own-area cases of JefeArea
        // therefore depend on the session being set up before openConsole().
        logIn(QStringLiteral("usuario"), kAna, area, rol == Rol::SuperUsuario ? 8 : 6);
        console_ = openConsole(rol);
        showTab(console_, kTabPresupuesto);
    }

  private slots:
    void init() {
        // Runs before each data row as well as each plain test, so rows inserted or deleted by one
        // test never reach the next. The reset comes first because the fixture expects empty
        // tables.
        TestDatabase::reset();
        cargarPresupuesto();
        Boxes::clear();
        vt::db::FaultInjection::disarm();
    }
    void cleanup() {
        // QTest calls this after a failed test too. A fault that is still armed is dropped first,
        // so it cannot strike while the windows close.
        vt::db::FaultInjection::disarm();
        VT_CHECK_NO_UNEXPECTED_BOXES();
        closeAllWindows();
    }

    // What the tab shows when the console opens.
    void design_data() {
        QTest::addColumn<Rol>("rol");
        QTest::newRow("super usuario") << Rol::SuperUsuario;
        QTest::newRow("jefe de area") << Rol::JefeArea;
    }
    void design() {
        QFETCH(Rol, rol);
        abrir(rol);
        // The two roles get different widgets, so the checks at the end branch on this flag.
        const bool super = rol == Rol::SuperUsuario;
        QCOMPARE(control<QTabWidget>(console_, "sstPrincipal")->tabText(kTabPresupuesto),
                 QStringLiteral("Presupuesto"));
        QCOMPARE(c<QGroupBox>("fraConsulta")->title(), QStringLiteral("Opciones:"));
        const QStringList opciones = {"Mes en curso", "Año en curso", "Seleccionar período"};
        for (int i = 0; i < 3; ++i) {
            auto* o = c<QRadioButton>(QStringLiteral("optConsulta%1").arg(i));
            QCOMPARE(o->text(), opciones[i]);
            // The current month is the choice at opening; the month cases and the tests that press
            // "Comenzar" straight away rely on it.
            QCOMPARE(o->isChecked(), i == 0);
        }
        for (const char* name : {"dtpDesde", "dtpHasta"}) {
            auto* d = c<QDateEdit>(QLatin1String(name));
            // Both pickers open on a fixed date, not on today. They are disabled because the
            // period option is not the one selected.
            QCOMPARE(d->date(), QDate(2001, 11, 8));
            QCOMPARE(d->displayFormat(), QStringLiteral("d-MMM-yy"));
            QVERIFY(!d->isEnabled());
        }
        QCOMPARE(c<QCheckBox>("chkActividadesDocentes")->text(),
                 QStringLiteral("Solo actividades docentes"));
        QCOMPARE(c<QCheckBox>("chkActividadesNoDocentes")->text(),
                 QStringLiteral("Solo actividades NO docentes"));
        QCOMPARE(c<QPushButton>("cmdComenzar")->text(), QStringLiteral("Comenzar"));
        QCOMPARE(c<QPushButton>("cmdImprimir")->text(), QStringLiteral("Imprimir"));
        auto* grid = c<vt::forms::DataGrid>("dtgPresupuesto");
        QCOMPARE(grid->Caption(), QStringLiteral("RESULTADOS DE LA CONSULTA"));
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(total("lblTotalDolares"), QStringLiteral("0"));
        QCOMPARE(total("lblTotalPesos"), QStringLiteral("0"));
        QCOMPARE(c<QLabel>("lblTotalDolares")->font().bold(), true);
        QCOMPARE(c<QLabel>("lblEtiquetaDolares")->text(), QStringLiteral("Total dólares:"));
        QCOMPARE(c<QLabel>("lblEtiquetaPesos")->text(), QStringLiteral("Total pesos:"));
        // Asks findChild directly because a null result is a valid answer here: the super user has
        // the area box and no explanation, the area head has the reverse.
        QCOMPARE(bool(console_->findChild<QCheckBox*>("chkSeleccionarArea")), super);
        QCOMPARE(bool(console_->findChild<QLabel*>("lblExplicacion")), !super);
        if (super) {
            QCOMPARE(c<QCheckBox>("chkSeleccionarArea")->text(),
                     QStringLiteral("Solo horas realizadas en el área:"));
            auto* areas = c<vt::forms::DataCombo>("dtcSeleccionarArea");
            QVERIFY(!areas->isEnabled());
            // Nothing is preselected, which is the state areaBoxWithoutAreaIsRefused() starts
            // from.
            QCOMPARE(areas->currentIndex(), -1);
            QStringList textos = vt::test::items(areas);
            textos.sort();
            // "Sin personal" has no blocks in the fixture and is still offered, so the list comes
            // from the areas and not from the hours worked.
            QCOMPARE(textos, (QStringList{"Docencia", "Extension", "Sin personal"}));
        } else {
            QCOMPARE(c<QLabel>("lblExplicacion")->text(),
                     QStringLiteral("Por medio de esta consulta puede saber cuanto dinero ha "
                                    "pagado en horas de trabajo."));
        }
        // Every column's caption shows whole at the designed size.
        QTRY_VERIFY(grid->isVisible());
        const QStringList captions = {"Horas", "Importe", "Moneda", "Tipo", "Destino", "Actividad"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(grid->Columns(i).caption, captions[i]);
            // Measures the caption in the header's own font, so the check follows whatever font
            // the platform gives instead of a fixed pixel width.
            QVERIFY(grid->view()->columnWidth(i) >=
                    grid->view()->horizontalHeader()->fontMetrics().horizontalAdvance(captions[i]));
        }
    }

    // The pickers follow "Seleccionar período"; the teaching boxes exclude
    // each other; the area list follows its box.
    void controlsEnableAndExcludeEachOther() {
        abrir(Rol::SuperUsuario);
        auto* desde = c<QDateEdit>("dtpDesde");
        auto* hasta = c<QDateEdit>("dtpHasta");
        press(c("optConsulta2"));
        QVERIFY(desde->isEnabled() && hasta->isEnabled());
        press(c("optConsulta1"));
        QVERIFY(!desde->isEnabled() && !hasta->isEnabled());
        // The pickers are already disabled by option 1 at this point. Going through option 2
        // enables them again, so that option 0 really has something to switch off.
        press(c("optConsulta2"));
        press(c("optConsulta0"));
        QVERIFY(!desde->isEnabled() && !hasta->isEnabled());

        auto* docentes = c<QCheckBox>("chkActividadesDocentes");
        auto* noDocentes = c<QCheckBox>("chkActividadesNoDocentes");
        press(docentes);
        // Pressed while the other box is still ticked: the second press must clear the first box
        // without any further action. The next press checks the opposite direction.
        press(noDocentes);
        QVERIFY(!docentes->isChecked() && noDocentes->isChecked());
        press(docentes);
        QVERIFY(docentes->isChecked() && !noDocentes->isChecked());
        press(docentes);  // clearing one changes nothing else
        QVERIFY(!docentes->isChecked() && !noDocentes->isChecked());

        auto* area = c<QCheckBox>("chkSeleccionarArea");
        auto* areas = c("dtcSeleccionarArea");
        press(area);
        QVERIFY(areas->isEnabled());
        press(area);
        QVERIFY(!areas->isEnabled());
    }

    // "Comenzar" over every kind of choice: the groups in the grid and the
    // two totals, dollars exactly "Dolares" and everything else pesos.
    void comenzar_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<QString>("areaActual");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        // An empty text means that neither teaching box is pressed; comenzar() compares the other
        // two values literally, so a misspelt one would leave the filter off.
        QTest::addColumn<QString>("docencia");  // "", "docentes", "no docentes"
        QTest::addColumn<QString>("area");      // super user's choice
        QTest::addColumn<QStringList>("grupos");
        QTest::addColumn<QString>("dolares");
        QTest::addColumn<QString>("pesos");
        const int y = anio();
        // A null date tells comenzar() to leave the pickers alone; the rows of periods 0 and 1 use
        // it.
        const QDate no;
        // Exactly the dates of Bruno's two archived blocks, so a comparison that left out either
        // end would lose one of them.
        const QDate finAnterior(y - 1, 12, 31), inicioSiguiente(y + 1, 1, 1);
        // Dollars are 200 from Ana's first block; pesos are 100 + 300 + 200 = 600, with Carla's
        // "dolares" counted among them.
        const QStringList mes = {kDolaresClases, kPesosClases, kAdministracion, kTutorias};
        QTest::newRow("mes en curso: every open row, of any date")
            << Rol::SuperUsuario << "A1" << 0 << no << no << ""
            << "" << mes << "200"
            << "600";
        // Drops the 300 of Administracion, leaving 100 + 200 = 300 pesos. The dollars stay, since
        // they come from Clases.
        QTest::newRow("mes, solo docentes")
            << Rol::SuperUsuario << "A1" << 0 << no << no << "docentes"
            << "" << QStringList{kDolaresClases, kPesosClases, kTutorias} << "200"
            << "300";
        QTest::newRow("mes, solo no docentes")
            << Rol::SuperUsuario << "A1" << 0 << no << no << "no docentes"
            << "" << QStringList{kAdministracion} << "0"
            << "300";
        // The user is logged in to A1 but picks A2 by its name, so the choice and not the session
        // decides: 300 + 200 = 500, all pesos.
        QTest::newRow("mes, area elegida")
            << Rol::SuperUsuario << "A1" << 0 << no << no << ""
            << "Extension" << QStringList{kAdministracion, kTutorias} << "0"
            << "500";
        QTest::newRow("mes, area elegida y docentes")
            << Rol::SuperUsuario << "A1" << 0 << no << no << "docentes"
            << "Extension" << QStringList{kTutorias} << "0"
            << "200";
        // The rows of 1 January and 31 December are in, while those one day outside the year are
        // out. Pesos are 30 + 40, the 40 coming from the currency with a trailing blank.
        QTest::newRow("año en curso: only the archive's rows of this year")
            << Rol::SuperUsuario << "A1" << 1 << no << no << ""
            << ""
            << QStringList{"1|10|Dolares|Comunes|Alumnos|Clases",
                           "2|30|Pesos Uruguayos|Extras|Biblioteca|Administracion",
                           "4|40|Dolares |Nocturnas|Comunidad|Tutorias"}
            << "10"
            << "70";
        // Groups run across people, areas and dates: the 6 hours join Ana in A1 with Bruno in A2.
        // Pesos are 30 + 40 + 70 = 140.
        QTest::newRow("periodo: both ends included")
            << Rol::SuperUsuario << "A1" << 2 << finAnterior << inicioSiguiente << ""
            << ""
            << QStringList{"6|60|Dolares|Comunes|Alumnos|Clases",
                           "2|30|Pesos Uruguayos|Extras|Biblioteca|Administracion",
                           "4|40|Dolares |Nocturnas|Comunidad|Tutorias",
                           "7|70|Pesos Uruguayos|Comunes|Alumnos|Administracion"}
            << "60"
            << "140";
        // Starts one day after Ana's first archived block and ends one day before her second, so
        // just the June row is left.
        QTest::newRow("periodo inside the year")
            << Rol::SuperUsuario << "A1" << 2 << QDate(y, 1, 2) << QDate(y, 12, 30) << ""
            << "" << QStringList{"4|40|Dolares |Nocturnas|Comunidad|Tutorias"} << "0"
            << "40";
        QTest::newRow("jefe de area: always the own area")
            << Rol::JefeArea << "A1" << 0 << no << no << ""
            << "" << QStringList{kDolaresClases, kPesosClases} << "200"
            << "100";
        QTest::newRow("jefe de area, año, no docentes")
            << Rol::JefeArea << "A1" << 1 << no << no << "no docentes"
            << "" << QStringList{"2|30|Pesos Uruguayos|Extras|Biblioteca|Administracion"} << "0"
            << "30";
        // Logged in as Ana but with area A2, so the result must follow the session's area and not
        // the user's own blocks, which are in A1. Bruno's 7 hours are in range but fall to the
        // teaching filter.
        QTest::newRow("jefe de area of A2, periodo, docentes")
            << Rol::JefeArea << "A2" << 2 << finAnterior << inicioSiguiente << "docentes"
            << ""
            << QStringList{"4|40|Dolares |Nocturnas|Comunidad|Tutorias",
                           "5|50|Dolares|Comunes|Alumnos|Clases"}
            << "50"
            << "40";
    }
    void comenzar() {
        QFETCH(Rol, rol);
        QFETCH(QString, areaActual);
        QFETCH(int, periodo);
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(QString, docencia);
        QFETCH(QString, area);
        QFETCH(QStringList, grupos);
        QFETCH(QString, dolares);
        QFETCH(QString, pesos);
        abrir(rol, areaActual);
        // The period number in the table is also the suffix of the radio button's name.
        press(c(QStringLiteral("optConsulta%1").arg(periodo)));
        // The option is pressed first, so the pickers are already enabled when the dates go in, as
        // they would be for a user.
        if (desde.isValid()) {
            c<QDateEdit>("dtpDesde")->setDate(desde);
            c<QDateEdit>("dtpHasta")->setDate(hasta);
        }
        if (docencia == QLatin1String("docentes")) press(c("chkActividadesDocentes"));
        if (docencia == QLatin1String("no docentes")) press(c("chkActividadesNoDocentes"));
        if (!area.isEmpty()) {
            press(c("chkSeleccionarArea"));
            auto* areas = c<vt::forms::DataCombo>("dtcSeleccionarArea");
            // Stops the test if the area is not in the list; otherwise the query would run with
            // another selection and fail further on with a misleading difference.
            QVERIFY(vt::test::choose(areas, area));
        }
        press(c("cmdComenzar"));
        auto* grid = c<vt::forms::DataGrid>("dtgPresupuesto");
        // filas() returns sorted rows, so the table may list its groups in any order.
        grupos.sort();
        QCOMPARE(filas(grid), grupos);
        QCOMPARE(total("lblTotalDolares"), dolares);
        QCOMPARE(total("lblTotalPesos"), pesos);
        // The grid stands on its first group.
        QCOMPARE(grid->view()->currentIndex().row(), 0);
        QVERIFY(Boxes::shown().isEmpty());
    }

    // Totals are plain numbers with the regional decimal sign.
    void totalsArePlainNumbers() {
        // Clears the open blocks of the fixture so that each total comes from a single inserted
        // row. Both new rows are in A1, the area abrir() uses by default.
        TestDatabase::exec(QStringLiteral("DELETE FROM HORAS"));
        rows::insert(bloque(kAna, "A1", "AC1", "D1", "T2", QDate(2026, 1, 5), 1234.5, 10.5,
                            QStringLiteral("Dolares")));
        rows::insert(bloque(kAna, "A1", "AC2", "D1", "T3", QDate(2026, 1, 6), 0.1, 0.3,
                            QStringLiteral("Pesos Uruguayos")));
        abrir(Rol::JefeArea);
        press(c("cmdComenzar"));
        // 1234,5 x 10,5 x 1,5 and 0,1 x 0,3 x 1,25.
        QCOMPARE(total("lblTotalDolares"), QStringLiteral("19443,375"));
        // Four decimals survive and no thousands separator appears in the dollars, so the label is
        // neither rounded to cents nor formatted as currency.
        QCOMPARE(total("lblTotalPesos"), QStringLiteral("0,0375"));
    }

    // A run without rows leaves the totals as the last run left them.
    void emptyResultKeepsTheTotals() {
        abrir(Rol::SuperUsuario);
        // Fills the totals with 200 and 600 first; without this run, the later checks could not
        // tell kept totals from the zeros shown at opening.
        press(c("cmdComenzar"));
        press(c("optConsulta2"));
        // A range well before the oldest archived block, so the query succeeds and finds nothing.
        // The grid is emptied while the labels are not touched.
        c<QDateEdit>("dtpDesde")->setDate(QDate(1990, 1, 1));
        c<QDateEdit>("dtpHasta")->setDate(QDate(1990, 12, 31));
        press(c("cmdComenzar"));
        QCOMPARE(c<vt::forms::DataGrid>("dtgPresupuesto")->rowCount(), 0);
        QCOMPARE(total("lblTotalDolares"), QStringLiteral("200"));
        QCOMPARE(total("lblTotalPesos"), QStringLiteral("600"));
    }

    // The area box ticked without an area: the message, then the previous
    // query runs again (it reads the rows as they are now); before any
    // query there is nothing to run.
    void areaBoxWithoutAreaIsRefused() {
        abrir(Rol::SuperUsuario);
        press(c("chkSeleccionarArea"));
        // The answer is queued before the press that raises the box, so it is ready when the box
        // asks for one.
        Boxes::answer(vt::forms::Msg::OK);
        press(c("cmdComenzar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].text, QStringLiteral("Debe seleccionar un área"));
        QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Veltrano"));
        QCOMPARE(Boxes::shown()[0].style, vt::forms::Msg::OKOnly);
        QCOMPARE(c<vt::forms::DataGrid>("dtgPresupuesto")->rowCount(), 0);
        QCOMPARE(total("lblTotalPesos"), QStringLiteral("0"));

        // Unticks the area box so that a valid query can run. Its non-teaching filter is what the
        // refused run must repeat later.
        press(c("chkSeleccionarArea"));
        press(c("chkActividadesNoDocentes"));
        press(c("cmdComenzar"));
        QCOMPARE(filas(c<vt::forms::DataGrid>("dtgPresupuesto")), QStringList{kAdministracion});
        // Falls into the same group as Bruno's open block: 4 + 2 hours and 300 + 10 x 2 x 1,5 =
        // 330. The higher figures prove that the query was run again and not just left on screen.
        rows::insert(bloque(kCarla, "A2", "AC2", "D2", "T2", QDate(2026, 3, 1), 10, 2,
                            QStringLiteral("Pesos Uruguayos")));
        press(c("chkSeleccionarArea"));
        press(c("chkActividadesNoDocentes"));  // cleared: the refused run ignores it
        Boxes::answer(vt::forms::Msg::OK);
        press(c("cmdComenzar"));
        // The recorded boxes add up within a test, so this counts the earlier refusal as well.
        QCOMPARE(Boxes::shown().size(), 2);
        QCOMPARE(filas(c<vt::forms::DataGrid>("dtgPresupuesto")),
                 QStringList{"6|330|Pesos Uruguayos|Extras|Biblioteca|Administracion"});
        QCOMPARE(total("lblTotalPesos"), QStringLiteral("330"));
    }

    // A query that cannot run is reported; the tab keeps what it showed and
    // the console goes on.
    void failingQueryIsReported() {
        abrir(Rol::JefeArea);
        // A good run first, so there are rows on show that the failure could wrongly wipe out.
        press(c("cmdComenzar"));
        // Armed after the console has opened and run once, so the fault meets the second press and
        // not the login or the loading of the controls.
        vt::db::FaultInjection::failStatement(1);
        Boxes::answer(vt::forms::Msg::OK);
        press(c("cmdComenzar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(!Boxes::shown()[0].text.isEmpty());
        // Written in text order, "1|..." before "2|...", because filas() sorts and this list is
        // not sorted again.
        QCOMPARE(filas(c<vt::forms::DataGrid>("dtgPresupuesto")),
                 (QStringList{kPesosClases, kDolaresClases}));
        // Nothing disarms the fault here: it was used up by the failed press, and this run must
        // succeed without a second box.
        press(c("cmdComenzar"));
        QCOMPARE(total("lblTotalDolares"), QStringLiteral("200"));
        QCOMPARE(Boxes::shown().size(), 1);
    }
};

// The class is declared in a source file, so its moc output has to be included below it for the
// Q_OBJECT code to be built.
VT_TEST_MAIN(TestPresupuesto)
#include "tst_Presupuesto.moc"

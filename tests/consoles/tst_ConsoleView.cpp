// The hours view that the consoles share, the date search and the ordering
// menus, and the common user's toolbar actions (shared with the area head).

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "ConsoleFixture.h"
#include "capture/frmModificoHoras.h"
#include "capture/frmRegistroHoras.h"
#include "consoles/frmJefeArea.h"
#include "consoles/frmUsuarioComun.h"
#include "data/HoursQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Application.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "session/Session.h"
#include "support/Controls.h"
#include "support/TestSupport.h"

using namespace vt::test::consoles;
using vt::consoles::ConsoleBase;
using vt::test::Boxes;
using vt::test::TestDatabase;
namespace Msg = vt::forms::Msg;
using Rol = ConsoleBase::Rol;
using vt::forms::DataControl;
using vt::forms::DataGrid;
using vt::forms::PanelStatusBar;
using vt::forms::Toolbar;
using vt::test::control;
using vt::test::press;

// Drives the console windows as a user would, with toolbar clicks, tab changes, calendar days and
// row clicks, and then checks both what the grids show and what the database holds. Each test
// starts from a freshly loaded fixture with Ana logged in, opens a console for a role and reads
// the results through the data controls behind the two grids. Expected lists come from the
// fixture's own blocks, turned into HorIds and put in date order by the helpers below. The order
// in a test matters: log in before opening the console, and queue the answers to message boxes
// before the click that shows them.
Q_DECLARE_METATYPE(ConsoleBase::Rol)

namespace {

// Toolbar keys of the two buttons that act on the current row of the current month's grid; several
// tests check that they are enabled and disabled together.
const QString kModificar = QStringLiteral("modificar");
const QString kEliminar = QStringLiteral("eliminar");

// HorIds of fixture blocks, in the order of the given list. An open block's HorId is generated on
// insert, so it is looked up by staff member and date. Archived blocks have fixed numbers from
// 9001 on by position: three blocks give 9001, 9002, 9003. An archived list must therefore come
// whole and in the fixture's order, or the numbers go to the wrong blocks.
QVector<qlonglong> idsOf(const QVector<Bloque>& bloques, bool archived) {
    QVector<qlonglong> ids;
    qlonglong next = 9001;
    for (const Bloque& b : bloques) ids << (archived ? next++ : horIdOf(b.cedula, b.fecha));
    return ids;
}

// The HorIds a grid should list when it is ordered by date, oldest first.
QVector<qlonglong> sortedByDate(QVector<Bloque> bloques, bool archived) {
    // The ids are taken before any sorting, because archived ids depend on each block's position
    // in the original list.
    const QVector<qlonglong> ids = idsOf(bloques, archived);
    // Sorts positions instead of blocks, so that each id stays with its block. With dates 2001,
    // 1999, 2000 and ids 9001, 9002, 9003 the positions become 1, 2, 0 and the result is 9002,
    // 9003, 9001.
    QVector<int> order(bloques.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return bloques[a].fecha < bloques[b].fecha; });
    QVector<qlonglong> result;
    for (int i : order) result << ids[i];
    return result;
}

// Puts ids in numeric order, so that two lists can be compared as sets when the order among equal
// keys is not fixed.
QVector<qlonglong> sorted(QVector<qlonglong> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Compares two column values by the type of the first one; both are expected to come from the same
// column.
bool lessThan(const QVariant& a, const QVariant& b) {
    if (a.metaType().id() == QMetaType::QDate) return a.toDate() < b.toDate();
    // A text variant also claims to convert to a number, so text is kept out of this branch.
    // Otherwise descriptions such as "Clases" would all compare as 0 and any order would pass.
    if (a.canConvert<qlonglong>() && a.metaType().id() != QMetaType::QString)
        return a.toLongLong() < b.toLongLong();
    return a.toString() < b.toString();
}

// Checks neighbouring pairs only, which is enough for a whole list. Equal neighbours are accepted
// in both directions, so 0, 41, 44, 44 is ascending, and a list with no values or a single one
// counts as ordered.
bool isOrdered(const QVariantList& values, bool descending) {
    for (int i = 1; i < values.size(); ++i) {
        const bool wrong =
            descending ? lessThan(values[i - 1], values[i]) : lessThan(values[i], values[i - 1]);
        if (wrong) return false;
    }
    return true;
}

vt::forms::MousePointer pointer() {
    return vt::forms::Screen::mousePointer();
}

}  // namespace

// Tests run one by one on a database that init() loads anew, so a test may delete or insert blocks
// without disturbing the next. The row counts in the checks follow from the fixture: seven open
// blocks in HORAS, five of them Ana's, and four of those listed.
class TestConsoleView : public QObject {
    Q_OBJECT

    // The consoles whose toolbar enters, changes and deletes hours.
    static void rolesQueEditanHoras() {
        // The super user is left out here. The function stands outside the private slots, so Qt
        // Test does not run it as a test; the _data slots call it to fill their tables.
        QTest::addColumn<Rol>("rol");
        QTest::newRow("usuario comun") << Rol::UsuarioComun;
        QTest::newRow("jefe de area") << Rol::JefeArea;
    }

  private slots:
    void initTestCase() {
        // A handler that does nothing stands in for the end of the program during the whole run.
        // The test of "salir" puts its own in place and then restores this one.
        vt::forms::Application::setEndHandler([] {});
    }

    // The login has to be in place before a test opens its console, since activation builds the
    // queries and the status bar from it. A test that needs another user calls logIn again before
    // openConsole.
    void init() {
        TestDatabase::reset();
        loadFixture();
        Boxes::clear();
        logIn(QStringLiteral("Ana.Perez"), kAna, QStringLiteral("A1"), 5);
        // The pointer belongs to the whole application and outlives a test: the one that answers
        // No to a delete leaves the hourglass behind.
        vt::forms::Screen::setMousePointer(vt::forms::MousePointer::Default);
    }

    // Boxes are checked before the windows are closed, so the check covers what the test itself
    // caused. Disarming the fault injection keeps a planned failure from reaching the statements
    // of the next init().
    void cleanup() {
        VT_CHECK_NO_UNEXPECTED_BOXES();
        closeAllWindows();
        vt::db::FaultInjection::disarm();
    }

    // Each role is paired with its own perfil number, which the status bar is expected to show
    // after "Tipo: ".
    void activationFillsStatusBarAndCurrentMonth_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<qint16>("perfil");
        QTest::newRow("usuario comun") << Rol::UsuarioComun << qint16(5);
        QTest::newRow("jefe de area") << Rol::JefeArea << qint16(6);
        QTest::newRow("super usuario") << Rol::SuperUsuario << qint16(8);
    }
    void activationFillsStatusBarAndCurrentMonth() {
        QFETCH(Rol, rol);
        QFETCH(qint16, perfil);
        // Blanks around the staff member and the area: the queries trim them,
        // the status bar shows the area as it is.
        logIn(QStringLiteral(" Ana.Perez"), QStringLiteral(" ") + kAna + QStringLiteral("  "),
              QStringLiteral("A1 "), perfil);
        // openConsole shows and activates the window, so everything checked below was filled in by
        // its activation, without a click.
        ConsoleBase* console = openConsole(rol);

        QCOMPARE(console->windowTitle(), QStringLiteral("Menú Principal"));
        QCOMPARE(control<QTabWidget>(console, "sstPrincipal")->currentIndex(), 0);
        // Panels are numbered from 1, unlike the grid's rows and columns, which count from 0.
        QCOMPARE(control<PanelStatusBar>(console, "stbPrincipal")->panelCount(), 5);
        // Of the two blanks after the colon, one belongs to the label and the other is the leading
        // blank of the login, which is shown untrimmed.
        QCOMPARE(control<PanelStatusBar>(console, "stbPrincipal")->panelText(1),
                 QStringLiteral("Usuario:  Ana.Perez"));
        // The blank at the end is the one passed to logIn for the area.
        QCOMPARE(control<PanelStatusBar>(console, "stbPrincipal")->panelText(2),
                 QStringLiteral("Area: A1 "));
        QCOMPARE(control<PanelStatusBar>(console, "stbPrincipal")->panelText(3),
                 QStringLiteral("Tipo: %1").arg(perfil));
        // For the last two panels the test requires some text without fixing which.
        QVERIFY(!control<PanelStatusBar>(console, "stbPrincipal")->panelText(4).isEmpty());
        QVERIFY(!control<PanelStatusBar>(console, "stbPrincipal")->panelText(5).isEmpty());

        // Every open block of Ana's in date order, the one with the missing
        // activity code left out, Bruno's not at all.
        vt::forms::DataGrid* grid = control<DataGrid>(console, "dtgMesActual");
        QCOMPARE(grid->Caption(), QStringLiteral("HORAS TRABAJADAS DURANTE EL MES EN CURSO"));
        // Compares ids in sequence, so a missing row, an extra row and a wrong order are all
        // caught. The list is found even though the staff number was given with blanks on both
        // sides.
        QCOMPARE(horIds(control<DataControl>(console, "adcMesActual")),
                 sortedByDate(anaOpenListed(), false));
        // Five open blocks less the one whose activity code ACTIVIDADES does not hold.
        QCOMPARE(grid->rowCount(), 4);
        // The first row is Ana's oldest listed block. The expected text is built with the same
        // default locale, so the month's name does not have to be written here for one language.
        QCOMPARE(grid->cellText(0, 0),
                 QLocale().toString(QDate(2000, 11, 6), QStringLiteral("dd-MMM-yyyy")));
        QCOMPARE(grid->cellText(0, 6), QStringLiteral("Clases"));
        // Rates and hours as the hours windows show them.
        QCOMPARE(grid->cellText(0, 2), QStringLiteral("120,50"));
        QCOMPARE(grid->cellText(0, 3), QStringLiteral("3,00"));
        const QStringList captions = {"Fecha",         "Semana",  "Valor",     "Horas",
                                      "Tipo de Horas", "Destino", "Actividad", "Área"};
        // Columns 0 to 7 are the ones a person sees, with the same captions in both grids although
        // the archive has not been run yet.
        for (int i = 0; i < captions.size(); ++i) {
            QCOMPARE(grid->Columns(i).caption, captions[i]);
            QCOMPARE(control<DataGrid>(console, "dtgMiArchivo")->Columns(i).caption, captions[i]);
            QVERIFY(!grid->view()->isColumnHidden(i));
        }
        // The ninth column exists in the grid but stays hidden; the date search test counts nine
        // columns for the same reason.
        QVERIFY(grid->view()->isColumnHidden(8));
        QCOMPARE(control<DataGrid>(console, "dtgMiArchivo")->Caption(),
                 QStringLiteral("HORAS TRABAJADAS DURANTE MESES ANTERIORES"));

        // The archive query is set, for the trimmed staff member, but not run.
        QVERIFY(control<DataControl>(console, "adcMiArchivo")
                    ->RecordSource()
                    .contains(QLatin1String("HHORAS")));
        // The whole parameter list is compared: a single value, without the blanks that were put
        // around it at login.
        QCOMPARE(control<DataControl>(console, "adcMiArchivo")->parameters(), QVariantList{kAna});
        QVERIFY(!control<DataControl>(console, "adcMiArchivo")->hasRecordset());
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // Follows the archive through several tab changes, with rows written to the database behind
    // the console's back in between.
    void archiveRunsEachTimeItsTabIsChosen() {
        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        showTab(console, 1);
        QCOMPARE(horIds(control<DataControl>(console, "adcMiArchivo")),
                 sortedByDate(anaArchived(), true));
        QCOMPARE(control<DataGrid>(console, "dtgMiArchivo")->rowCount(), 3);
        QCOMPARE(control<DataGrid>(console, "dtgMiArchivo")->cellText(0, 2),
                 QStringLiteral("120,50"));
        QCOMPARE(control<DataGrid>(console, "dtgMiArchivo")->cellText(0, 3),
                 QStringLiteral("3,00"));
        QVERIFY(control<DataGrid>(console, "dtgMiArchivo")->isVisibleTo(console));

        // Rows written meanwhile: tab 0 runs nothing, tab 1 runs the archive again.
        insertArchived({kAna, QDate(1999, 5, 5), 17, "AC1", "D1", "T1"}, 8000);
        insertOpen({kAna, QDate(1999, 5, 6), 17, "AC1", "D1", "T1"});
        showTab(console, 0);
        // The open block just inserted is not listed: still four rows, which shows that choosing
        // tab 0 leaves the current month's query alone.
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 4);
        showTab(console, 2);
        showTab(console, 1);
        // The three archived blocks of the fixture plus the one inserted above.
        QCOMPARE(control<DataGrid>(console, "dtgMiArchivo")->rowCount(), 4);
        QCOMPARE(horIds(control<DataControl>(console, "adcMiArchivo")).first(), 8000);
    }

    // Diego has neither hours nor a contract, so both queries run and return nothing. The grids
    // must still keep their titles and column captions.
    void staffMemberWithoutHoursGivesEmptyGrids() {
        logIn(QStringLiteral("diego"), kDiego, QStringLiteral("A1"), 5);
        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        showTab(console, 1);
        for (vt::forms::DataGrid* grid : {control<DataGrid>(console, "dtgMesActual"),
                                          control<DataGrid>(console, "dtgMiArchivo")}) {
            QCOMPARE(grid->rowCount(), 0);
            QVERIFY(!grid->Caption().isEmpty());
            QCOMPARE(grid->Columns(0).caption, QStringLiteral("Fecha"));
        }
        // No current row: nothing to change or delete.
        QVERIFY(!control<Toolbar>(console, "tbrBarraHerramientas")->buttonEnabled(kModificar));
        QVERIFY(!control<Toolbar>(console, "tbrBarraHerramientas")->buttonEnabled(kEliminar));
    }

    // Activating the console again discards the ordering and the date search, and picks up blocks
    // saved in the meantime.
    void comingBackRestoresDefaultQueries() {
        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        // The menu orders both grids by descending date. The date search that follows changes the
        // current month's query alone, so the archive is still in descending order when the
        // console is left.
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("ordenar_des", "fecha");
        showTab(console, 2);
        press(control<QRadioButton>(console, "optTipo1"));
        doubleClickDay(control<QCalendarWidget>(console, "calendario"), QDate(2001, 11, 5));
        // With "optTipo1" the search lists the chosen day by itself, and Ana has one block on
        // 2001-11-05.
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 1);

        // An hours window saves a block and closes.
        leaveConsole();
        // Dated between existing blocks, so it has to be sorted into the list and not merely added
        // at its end.
        const qlonglong nuevo = insertOpen({kAna, QDate(2001, 1, 15), 2, "AC2", "D1", "T1"});
        activate(console);

        const QVector<qlonglong> ids = horIds(control<DataControl>(console, "adcMesActual"));
        // The four listed blocks of the fixture and the new one.
        QCOMPARE(ids.size(), 5);
        QVERIFY(ids.contains(nuevo));
        QVERIFY(isOrdered(columnValues(control<DataControl>(console, "adcMesActual"), "HORFECHA"),
                          false));
        // What the user sees: every open block again, oldest first.
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 5);
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->cellText(0, 0),
                 QLocale().toString(QDate(2000, 11, 6), QStringLiteral("dd-MMM-yyyy")));
        // The archive grid keeps its descending rows until tab 1 is chosen.
        QVERIFY(isOrdered(columnValues(control<DataControl>(console, "adcMiArchivo"), "HORFECHA"),
                          true));
        // Choosing the tab runs the archive with its default query, which brings back the
        // oldest-first order.
        showTab(console, 1);
        QCOMPARE(horIds(control<DataControl>(console, "adcMiArchivo")),
                 sortedByDate(anaArchived(), true));
        // The button keeps naming the last field chosen, even though the rows are in default order
        // again.
        QCOMPARE(control<Toolbar>(console, "tbrBarraHerramientas")->buttonCaption("ordenar_des"),
                 QStringLiteral("Fecha"));
    }

    // Covers either grid, a search from a day on or for that day alone, and both ways to start it.
    // Column "fechas" holds the expected dates in ascending order, empty where the day has no
    // hours.
    void dateSearch_data() {
        QTest::addColumn<bool>("archivo");
        QTest::addColumn<bool>("soloFecha");
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<bool>("conAplicar");
        QTest::addColumn<QVector<QDate>>("fechas");

        // The starting day itself is included. Of Ana's four listed blocks, the one of 2000-11-06
        // falls before 2001-10-20 and is left out, which leaves these three.
        const QVector<QDate> desde = {QDate(2001, 10, 20), QDate(2001, 11, 5), QDate(2002, 1, 3)};
        QTest::newRow("mes actual desde, doble clic")
            << false << false << QDate(2001, 10, 20) << false << desde;
        QTest::newRow("mes actual desde, Aplicar")
            << false << false << QDate(2001, 10, 20) << true << desde;
        QTest::newRow("mes actual solo")
            << false << true << QDate(2001, 11, 5) << false << QVector<QDate>{QDate(2001, 11, 5)};
        QTest::newRow("archivo desde") << true << false << QDate(2001, 9, 10) << false
                                       << QVector<QDate>{QDate(2001, 9, 10), QDate(2001, 9, 11)};
        QTest::newRow("archivo solo, Aplicar")
            << true << true << QDate(2001, 9, 11) << true << QVector<QDate>{QDate(2001, 9, 11)};
        QTest::newRow("mes actual, dia sin horas")
            << false << true << QDate(2001, 12, 25) << false << QVector<QDate>{};
        QTest::newRow("archivo, dia sin horas")
            << true << true << QDate(2001, 12, 25) << true << QVector<QDate>{};
    }
    void dateSearch() {
        QFETCH(bool, archivo);
        QFETCH(bool, soloFecha);
        QFETCH(QDate, dia);
        QFETCH(bool, conAplicar);
        QFETCH(QVector<QDate>, fechas);

        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        showTab(console, 2);
        // The query of the grid that is not searched, read before the search so that it can be
        // compared at the end.
        const QString otherSource =
            control<DataControl>(console, archivo ? "adcMesActual" : "adcMiArchivo")
                ->RecordSource();
        // The first pair of options picks the grid to search: 1 for the archive, 0 for the current
        // month. The second picks the kind of search: 1 for that day alone, 0 for that day and
        // later.
        press(control<QRadioButton>(console, archivo ? "optFiltro1" : "optFiltro0"));
        press(control<QRadioButton>(console, soloFecha ? "optTipo1" : "optTipo0"));
        if (conAplicar) {
            // Selecting a date is not enough to search; the button applies it. A double-click on
            // the day does both at once.
            control<QCalendarWidget>(console, "calendario")->setSelectedDate(dia);
            QTest::mouseClick(control<QPushButton>(console, "cmdAplicarFiltro"), Qt::LeftButton);
        } else {
            doubleClickDay(control<QCalendarWidget>(console, "calendario"), dia);
        }

        // The search also switches to the tab of the grid it filled.
        QCOMPARE(control<QTabWidget>(console, "sstPrincipal")->currentIndex(), archivo ? 1 : 0);
        auto* searched = control<DataControl>(console, archivo ? "adcMiArchivo" : "adcMesActual");
        auto* grid = control<DataGrid>(console, archivo ? "dtgMiArchivo" : "dtgMesActual");
        // The search query has no ordering, so rows may come in any sequence. The dates are
        // therefore sorted before they are compared with the expected ones.
        QVERIFY(!searched->RecordSource().contains(QLatin1String("ORDER BY")));
        QVector<QDate> shown;
        for (const QVariant& v : columnValues(searched, "HORFECHA")) shown << v.toDate();
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, fechas);
        QCOMPARE(grid->rowCount(), fechas.size());
        // A search replaces the query, and the grid must keep its nine columns and its title even
        // when no row is found.
        QCOMPARE(grid->columnCount(), 9);
        QVERIFY(!grid->Caption().isEmpty());
        // The other grid keeps its query.
        QCOMPARE(control<DataControl>(console, archivo ? "adcMesActual" : "adcMiArchivo")
                     ->RecordSource(),
                 otherSource);
    }

    // Each item gives the key in the menu, the field whose values must be in order, and the
    // caption the button takes. Five items under two buttons make ten runs.
    void ordering_data() {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("caption");
        const QList<QStringList> items = {{"actividad", "ACTDESCRIPCION", "Actividad"},
                                          {"destino", "DESDESCRIPCION", "Destino"},
                                          {"fecha", "HORFECHA", "Fecha"},
                                          {"semana", "HORSEMANA", "Semana"},
                                          {"tipohora", "TIPDESCRIPCION", "Tipo Hora"}};
        for (const QString boton : {"ordenar_asc", "ordenar_des"})
            for (const QStringList& i : items)
                QTest::newRow(qPrintable(boton + "/" + i[0])) << boton << i[0] << i[1] << i[2];
    }
    // Picking a menu item orders both grids at once, renames the button that was used and leaves
    // the other button's caption as it was.
    void ordering() {
        QFETCH(QString, boton);
        QFETCH(QString, item);
        QFETCH(QString, campo);
        QFETCH(QString, caption);
        const bool descending = boton == QLatin1String("ordenar_des");

        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        // A date search in force is dropped by the ordering.
        showTab(console, 2);
        press(control<QRadioButton>(console, "optTipo1"));
        doubleClickDay(control<QCalendarWidget>(console, "calendario"), QDate(2001, 11, 5));
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 1);

        const QString otherCaption =
            control<Toolbar>(console, "tbrBarraHerramientas")
                ->buttonCaption(descending ? "ordenar_asc" : "ordenar_des");
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem(boton, item);

        QCOMPARE(control<Toolbar>(console, "tbrBarraHerramientas")->buttonCaption(boton), caption);
        QCOMPARE(control<Toolbar>(console, "tbrBarraHerramientas")
                     ->buttonCaption(descending ? "ordenar_asc" : "ordenar_des"),
                 otherCaption);
        // The rows are checked in two steps. First the ids are compared as a set, so no block is
        // lost or added; then the chosen field is checked for order. An exact sequence would be
        // too strict, as blocks with the same value may come in either order.
        QCOMPARE(sorted(horIds(control<DataControl>(console, "adcMesActual"))),
                 sorted(idsOf(anaOpenListed(), false)));
        QVERIFY(isOrdered(columnValues(control<DataControl>(console, "adcMesActual"), campo),
                          descending));
        // Four rows again where the date search had left one.
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 4);
        // The archive query was ordered and run before its tab was ever opened;
        // opening it lists the archive in that order.
        QCOMPARE(sorted(horIds(control<DataControl>(console, "adcMiArchivo"))),
                 sorted(idsOf(anaArchived(), true)));
        QVERIFY(isOrdered(columnValues(control<DataControl>(console, "adcMiArchivo"), campo),
                          descending));
        // The order is noted before the tab is opened, because opening it runs the archive query
        // again and must give the same sequence.
        const QVector<qlonglong> archiveOrder =
            horIds(control<DataControl>(console, "adcMiArchivo"));
        showTab(console, 1);
        QCOMPARE(horIds(control<DataControl>(console, "adcMiArchivo")), archiveOrder);
        QCOMPARE(control<DataGrid>(console, "dtgMiArchivo")->rowCount(), 3);

        // Coming back: date order again, the caption stays.
        leaveConsole();
        activate(console);
        QCOMPARE(horIds(control<DataControl>(console, "adcMesActual")),
                 sortedByDate(anaOpenListed(), false));
        QCOMPARE(control<Toolbar>(console, "tbrBarraHerramientas")->buttonCaption(boton), caption);
    }

    // Ordering by week uses the week number without the year, so blocks of the same week in
    // different years end up side by side.
    void weekOrderingGroupsYears() {
        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("ordenar_asc", "semana");
        const QVariantList weeks =
            columnValues(control<DataControl>(console, "adcMesActual"), "HORSEMANA");
        // One week appears twice, so the last two rows, at positions 2 and 3, are the ones whose
        // years are looked at next.
        QCOMPARE(weeks, (QVariantList{0, 41, 44, 44}));
        // The two blocks of week 44 are of 2000 and 2001.
        const QVariantList dates =
            columnValues(control<DataControl>(console, "adcMesActual"), "HORFECHA");
        // Compared as a set, since nothing fixes which of the two years comes first within the
        // same week.
        QCOMPARE(QSet<int>({dates[2].toDate().year(), dates[3].toDate().year()}),
                 QSet<int>({2000, 2001}));
    }

    // These buttons act through the items of their menus. A click on the button itself must leave
    // the query, the captions and the active window as they are, and show no box.
    void facesOfButtonsDoNothing() {
        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        const QString source = control<DataControl>(console, "adcMesActual")->RecordSource();
        for (const QString key : {"ordenar_asc", "ordenar_des", "ayuda"})
            control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(key);
        QCOMPARE(control<DataControl>(console, "adcMesActual")->RecordSource(), source);
        QCOMPARE(control<Toolbar>(console, "tbrBarraHerramientas")->buttonCaption("ordenar_asc"),
                 QStringLiteral("Ascendente"));
        QCOMPARE(control<Toolbar>(console, "tbrBarraHerramientas")->buttonCaption("ordenar_des"),
                 QStringLiteral("Descendete"));
        QCOMPARE(QApplication::activeWindow(), console);
        QVERIFY(Boxes::shown().isEmpty());
    }

    void enabling_data() { rolesQueEditanHoras(); }
    // "modificar" and "eliminar" need a current row in the current month's grid. The test moves
    // the recordset directly as well as through the grid, because both ways must lead to the same
    // state of the buttons.
    void enabling() {
        QFETCH(Rol, rol);
        ConsoleBase* console = openConsole(rol);
        vt::forms::Toolbar* tbr = control<Toolbar>(console, "tbrBarraHerramientas");
        // A reference to the control's own recordset: moving it moves the console's current row.
        // It is used up to the date search below, which runs a new query.
        vt::db::Recordset& rs = control<DataControl>(console, "adcMesActual")->Recordset();
        // True when both buttons are in the given state. If they differ, it is false for either
        // argument, so a half-enabled toolbar fails each check that uses it.
        auto both = [&](bool enabled) {
            return tbr->buttonEnabled(kModificar) == enabled &&
                   tbr->buttonEnabled(kEliminar) == enabled;
        };

        rs.MoveLast();
        rs.MoveNext();  // past the last row
        QVERIFY(both(false));
        // After the last row there is no current one; choosing a row in the grid gives it back and
        // enables the buttons.
        control<DataGrid>(console, "dtgMesActual")->clickRow(2);
        QVERIFY(both(true));
        rs.MoveFirst();  // another row: unchanged
        QVERIFY(both(true));
        rs.MovePrevious();  // before the first row
        QVERIFY(both(false));
        // Choosing a row by keyboard is choosing it, as a click is.
        control<DataGrid>(console, "dtgMesActual")->view()->setFocus();
        // The recordset stands before the first row here, so the arrow key has to make a row
        // current by itself.
        QTest::keyClick(control<DataGrid>(console, "dtgMesActual")->view(), Qt::Key_Down);
        QVERIFY(both(true));

        // A date search for a day without hours empties the grid: nothing to
        // act on, and a click on the empty grid enables nothing.
        showTab(console, 2);
        press(control<QRadioButton>(console, "optTipo1"));
        doubleClickDay(control<QCalendarWidget>(console, "calendario"), QDate(1990, 1, 1));
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 0);
        QVERIFY(both(false));
        // The click goes to the viewport, the part of the view that receives mouse events, because
        // there is no row to pass to clickRow.
        QTest::mouseClick(control<DataGrid>(console, "dtgMesActual")->view()->viewport(),
                          Qt::LeftButton);
        QVERIFY(both(false));
    }

    // After a delete the grid lists the remaining blocks with a current row:
    // "modificar" and "eliminar" stay enabled.
    void eliminarKeepsTheButtonsOfTheRelistedGrid_data() { rolesQueEditanHoras(); }
    void eliminarKeepsTheButtonsOfTheRelistedGrid() {
        QFETCH(Rol, rol);
        ConsoleBase* console = openConsole(rol);
        // One row is chosen, once. The second "eliminar" below is pressed without choosing
        // another, so it relies on the current row that the re-listed grid provides.
        control<DataGrid>(console, "dtgMesActual")->clickRow(1);
        Boxes::answer(Msg::Yes);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kEliminar);
        // Seven open blocks in the fixture, Bruno's two included, less the one deleted.
        QCOMPARE(TestDatabase::count("HORAS"), 6L);
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 3);
        QVERIFY(control<Toolbar>(console, "tbrBarraHerramientas")->buttonEnabled(kModificar));
        QVERIFY(control<Toolbar>(console, "tbrBarraHerramientas")->buttonEnabled(kEliminar));
        Boxes::answer(Msg::Yes);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kEliminar);
        // The second delete really removed a block; an enabled button without a valid row behind
        // it would leave the count at 6.
        QCOMPARE(TestDatabase::count("HORAS"), 5L);
    }

    // The server dropped the console's connections (a restart): "eliminar"
    // and the re-listing work on new ones.
    void eliminarAfterTheServerDroppedTheConnection() {
        if (!TestDatabase::isPostgres())
            QSKIP("An embedded SQLite database has no server to lose.");
        // The row is chosen and its id read while the connection still works, so the loss falls
        // between choosing the row and deleting it.
        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        control<DataGrid>(console, "dtgMesActual")->clickRow(0);
        const qlonglong victim = horIds(control<DataControl>(console, "adcMesActual")).first();
        // Asked over the console's own connection, so this is the server process that serves the
        // console and not the one used by the test's helpers.
        const QVariant pid = control<DataControl>(console, "adcMesActual")
                                 ->connection()
                                 ->scalar(QStringLiteral("SELECT pg_backend_pid()"));
        TestDatabase::scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        // pg_terminate_backend only sends a signal and returns; the pause lets the server process
        // end before the delete is tried.
        QTest::qWait(100);
        Boxes::answer(Msg::Yes);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kEliminar);
        // The confirmation is the one box shown: the user gets no message about the lost
        // connection.
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(TestDatabase::count("HORAS", "HORID=?", {victim}), 0L);
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 3);
    }

    // Each role is tried on two tabs other than the first, the tab of the current month.
    void eliminarRefusedOnOtherTabs_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<int>("tab");
        QTest::newRow("usuario comun, Mi archivo") << Rol::UsuarioComun << 1;
        QTest::newRow("usuario comun, Búsqueda") << Rol::UsuarioComun << 2;
        QTest::newRow("jefe de area, Mi archivo") << Rol::JefeArea << 1;
        QTest::newRow("jefe de area, Funcionarios") << Rol::JefeArea << 3;
    }
    void eliminarRefusedOnOtherTabs() {
        QFETCH(Rol, rol);
        QFETCH(int, tab);
        ConsoleBase* console = openConsole(rol);
        // A row of the current month is made current first, so the refusal can come from the tab
        // in view and not from a missing row.
        control<DataGrid>(console, "dtgMesActual")->clickRow(1);
        showTab(console, tab);
        Boxes::answer(Msg::OK);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kEliminar);

        // One box means that the refusal takes the place of the question; the user is not asked to
        // confirm first.
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].text,
                 QStringLiteral("Solo es posible eliminar horas del mes en curso"));
        QCOMPARE(Boxes::shown()[0].title, vt::forms::Application::Title());
        QCOMPARE(Boxes::shown()[0].style, Msg::OKOnly);
        // Nothing was deleted: all seven open blocks and all three teaching rows remain.
        QCOMPARE(TestDatabase::count("HORAS"), 7L);
        QCOMPARE(TestDatabase::count("HORAS_RUBROS_MATERIAS"), 3L);
    }

    void eliminarAnsweredNoChangesNothing() {
        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        // Descending order differs from the default, so a needless re-listing would show up as a
        // changed query or as rows in ascending order.
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("ordenar_des", "fecha");
        control<DataGrid>(console, "dtgMesActual")->clickRow(1);
        const QString source = control<DataControl>(console, "adcMesActual")->RecordSource();
        // Whatever the pointer was, No leaves it so.
        vt::forms::Screen::setMousePointer(vt::forms::MousePointer::Hourglass);
        Boxes::answer(Msg::No);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kEliminar);

        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].text,
                 QStringLiteral("Confirma que desea eliminar las horas seleccionadas ?"));
        QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Atención"));
        QCOMPARE(Boxes::shown()[0].style, Msg::YesNo);
        QCOMPARE(TestDatabase::count("HORAS"), 7L);
        QCOMPARE(control<DataControl>(console, "adcMesActual")->RecordSource(), source);
        QVERIFY(isOrdered(columnValues(control<DataControl>(console, "adcMesActual"), "HORFECHA"),
                          true));
        QCOMPARE(pointer(), vt::forms::MousePointer::Hourglass);
    }

    // Run for the common user and the area head, since both consoles must delete the block
    // together with its row in HORAS_RUBROS_MATERIAS.
    void eliminarDeletesCurrentRowAndItsTeachingRow_data() { rolesQueEditanHoras(); }
    void eliminarDeletesCurrentRowAndItsTeachingRow() {
        QFETCH(Rol, rol);
        ConsoleBase* console = openConsole(rol);
        // An ordering other than the default, so that the return to date order after the delete
        // can be seen.
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("ordenar_des", "tipohora");
        // Row of 2001-11-05 ("Nocturnas", first from Z to A), a teaching block.
        const qlonglong victim = horIdOf(kAna, QDate(2001, 11, 5));
        // The position depends on the ordering just applied, so it is looked up by id. indexOf
        // gives -1 for a block that is not listed, and the next check stops the test before such a
        // row is clicked.
        const int row = int(horIds(control<DataControl>(console, "adcMesActual")).indexOf(victim));
        QVERIFY(row >= 0);
        control<DataGrid>(console, "dtgMesActual")->clickRow(row);
        // The pointer is the hourglass while the delete runs.
        vt::forms::MousePointer during = vt::forms::MousePointer::Default;
        auto watch =
            QObject::connect(control<DataControl>(console, "adcMesActual"),
                             &vt::forms::DataControl::MoveComplete, [&] { during = pointer(); });
        Boxes::answer(Msg::Yes);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kEliminar);
        // The lambda writes to a local variable of this test, while the console lives on until
        // cleanup(). Disconnecting keeps later moves from writing to a variable that is gone.
        QObject::disconnect(watch);

        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(during, vt::forms::MousePointer::Hourglass);
        QCOMPARE(pointer(), vt::forms::MousePointer::Default);
        QCOMPARE(TestDatabase::count("HORAS"), 6L);
        QCOMPARE(TestDatabase::count("HORAS", "HORID=?", {victim}), 0L);
        QCOMPARE(TestDatabase::count("HORAS_RUBROS_MATERIAS", "HORID=?", {victim}), 0L);
        // Three teaching rows less the victim's: those of other blocks are untouched.
        QCOMPARE(TestDatabase::count("HORAS_RUBROS_MATERIAS"), 2L);
        // Re-listed in date order, whatever ordering was in force.
        QVector<Bloque> rest = anaOpenListed();
        rest.erase(std::remove_if(rest.begin(), rest.end(),
                                  [](const Bloque& b) { return b.fecha == QDate(2001, 11, 5); }),
                   rest.end());
        QCOMPARE(horIds(control<DataControl>(console, "adcMesActual")), sortedByDate(rest, false));
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 3);
    }

    // Repeats the same delete with the failure moved one statement further each time, until a pass
    // gets through.
    void eliminarIsAllOrNothing() {
        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        // Ana's oldest block, which is first in date order and has one teaching row, so both of
        // its counts start at 1.
        const qlonglong victim = horIdOf(kAna, QDate(2000, 11, 6));
        control<DataGrid>(console, "dtgMesActual")->clickRow(0);
        QCOMPARE(horIds(control<DataControl>(console, "adcMesActual")).first(), victim);

        // Fail each statement of the delete in turn: either the block and its
        // teaching row both stay, or both are gone.
        bool deleted = false;
        int failures = 0;
        // n is the statement that fails in this pass. Once n is past the statements of the delete,
        // the block goes and the loop ends; the limit of 30 stops the loop if the delete never
        // succeeds.
        for (int n = 1; n <= 30 && !deleted; ++n) {
            // Leaving and coming back lists the hours afresh, so each pass starts with the victim
            // in row 0 whatever the failed one left behind.
            leaveConsole();
            activate(console);
            control<DataGrid>(console, "dtgMesActual")->clickRow(0);
            Boxes::clear();
            // Yes is for the confirmation and OK for the error message that follows when the
            // delete fails.
            Boxes::answer(Msg::Yes);
            Boxes::answer(Msg::OK);
            vt::db::FaultInjection::failStatement(n);
            control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kEliminar);
            // Disarmed before counting, so the planned failure cannot hit the test's own queries.
            vt::db::FaultInjection::disarm();
            const long horas = TestDatabase::count("HORAS", "HORID=?", {victim});
            const long docentes = TestDatabase::count("HORAS_RUBROS_MATERIAS", "HORID=?", {victim});
            // Both counts must be 1 after a failure and 0 after a success. A mix of 1 and 0 would
            // mean that half of the delete was kept.
            QCOMPARE(horas, docentes);
            deleted = horas == 0;
            if (!deleted) {
                // The confirmation and the error message: a failed delete is reported, not passed
                // over in silence.
                QCOMPARE(Boxes::shown().size(), 2);
                ++failures;
            }
            // Checked in each pass, so the hourglass has to be taken away after a failure as well
            // as after a success.
            QCOMPARE(pointer(), vt::forms::MousePointer::Default);
        }
        // The two refreshes, the teaching row's delete and the block's delete.
        QVERIFY(failures >= 4);
        QVERIFY(deleted);
        QCOMPARE(TestDatabase::count("HORAS"), 6L);
        // Empties the record of boxes before cleanup() checks it, as this test caused error
        // messages on purpose.
        Boxes::clear();
    }

    // The month closing archives blocks while the consoles still list them
    // under "Mes en curso": deleting one of those fails, and the grid must go
    // back to the member's open hours instead of the empty one-row query.
    void eliminarOfABlockArchivedMeanwhile_data() { rolesQueEditanHoras(); }
    void eliminarOfABlockArchivedMeanwhile() {
        QFETCH(Rol, rol);
        ConsoleBase* console = openConsole(rol);
        const qlonglong victim = horIdOf(kAna, QDate(2000, 11, 6));
        control<DataGrid>(console, "dtgMesActual")->clickRow(0);
        QCOMPARE(horIds(control<DataControl>(console, "adcMesActual")).first(), victim);
        // Copies the block to the archive and then removes it from HORAS, as two direct
        // statements. SELECT * relies on both tables having the same columns in the same order.
        // The console is not told, so its grid still lists the block.
        TestDatabase::exec(QStringLiteral("INSERT INTO HHORAS SELECT * FROM HORAS WHERE HORID=?"),
                           {victim});
        TestDatabase::exec(QStringLiteral("DELETE FROM HORAS WHERE HORID=?"), {victim});

        Boxes::answer(Msg::Yes);
        Boxes::answer(Msg::OK);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kEliminar);

        // The user confirms as usual, and the second box reports that the block could not be
        // deleted.
        QCOMPARE(Boxes::shown().size(), 2);
        // The mask leaves the rest of the style out of the comparison, so the test fixes the kind
        // of icon and not the buttons.
        QCOMPARE(Boxes::shown()[1].style & 0x30, int(Msg::Exclamation));
        // The user learns what happened: another user archived it.
        QVERIFY2(Boxes::shown()[1].text.contains(QStringLiteral("otro usuario")) &&
                     Boxes::shown()[1].text.contains(QStringLiteral("archivado")),
                 qPrintable(Boxes::shown()[1].text));
        QCOMPARE(pointer(), vt::forms::MousePointer::Default);
        // The archived block keeps its teaching details.
        QCOMPARE(TestDatabase::count("HHORAS", "HORID=?", {victim}), 1L);
        // The teaching row is tied to the HorId, which the block keeps in the archive. A delete
        // that removed this row before noticing that the block was gone would show here as 0.
        QCOMPARE(TestDatabase::count("HORAS_RUBROS_MATERIAS", "HORID=?", {victim}), 1L);
        QVector<Bloque> rest = anaOpenListed();
        // The victim is the first block that anaOpenListed() returns. It is also no longer in
        // HORAS, so it must be dropped before horIdOf is asked for the others.
        rest.removeFirst();
        QCOMPARE(horIds(control<DataControl>(console, "adcMesActual")), sortedByDate(rest, false));
        QCOMPARE(control<DataGrid>(console, "dtgMesActual")->rowCount(), 3);
        Boxes::clear();
    }

    // Chooses a row in each grid and presses "modificar" with the archive in view: the block to
    // change is still the one chosen in the current month's grid.
    void modificarUsesCurrentMonthRow() {
        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        control<DataGrid>(console, "dtgMesActual")->clickRow(1);
        // Read before the button is pressed, at the same position as the row clicked.
        const qlonglong expected = horIds(control<DataControl>(console, "adcMesActual"))[1];
        showTab(console, 1);
        // A different position in the other grid, so that taking the archive's row would give a
        // different id.
        control<DataGrid>(console, "dtgMiArchivo")->clickRow(2);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton(kModificar);

        // The id reaches the window through a static member, which the console has to set for the
        // chosen block.
        QCOMPARE(qlonglong(vt::capture::frmModificoHoras::HorIdActual), expected);
        auto* window = vt::forms::DefaultInstance<vt::capture::frmModificoHoras>::peek();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // Without a parent it is a window of its own and not one embedded in the console.
        QVERIFY(window->parentWidget() == nullptr);
    }

    // A second "nuevo" while the entry window is open brings that window to the front instead of
    // making another.
    void nuevoBringsOpenEntryWindowForward() {
        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton("nuevo");
        auto* entry = vt::forms::DefaultInstance<vt::capture::frmRegistroHoras>::peek();
        QVERIFY(entry);
        QVERIFY(entry->isVisible());
        // Activation is settled by the window system and may come later than the click, so the
        // test waits for it.
        QVERIFY(QTest::qWaitForWindowActive(entry));

        activate(console);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton("nuevo");
        // The same address as before: the default instance has not been replaced.
        QCOMPARE(vt::forms::DefaultInstance<vt::capture::frmRegistroHoras>::peek(), entry);
        QVERIFY(QTest::qWaitForWindowActive(entry));
    }

    // "salir" on every console: the program ends at once, the open entry
    // window goes without asking anything and its typed block is not saved.
    void salirEndsProgramWithUnsavedEntryWindow_data() {
        QTest::addColumn<Rol>("rol");
        QTest::newRow("usuario comun") << Rol::UsuarioComun;
        QTest::newRow("jefe de area") << Rol::JefeArea;
        QTest::newRow("super usuario") << Rol::SuperUsuario;
    }
    void salirEndsProgramWithUnsavedEntryWindow() {
        QFETCH(Rol, rol);
        // Set by the handler below, which takes the place of really ending the program, so the
        // test can go on and look at what is left.
        bool ended = false;
        vt::forms::Application::setEndHandler([&] { ended = true; });
        // A QPointer turns null when its object is destroyed, which lets the checks at the end ask
        // whether the windows are gone without touching freed memory.
        QPointer<ConsoleBase> console = openConsole(rol);
        auto& entry = vt::forms::DefaultInstance<vt::capture::frmRegistroHoras>::get();
        entry.Show();
        auto* horas = entry.findChild<QLineEdit*>(QStringLiteral("txtHoras"));
        QVERIFY(horas);
        horas->setFocus();
        horas->selectAll();
        // Typed with key events, because QLineEdit marks itself as modified on user edits and not
        // on setText. The check that follows makes sure there really is unsaved input when "salir"
        // is pressed.
        QTest::keyClicks(horas, QStringLiteral("4"));
        QVERIFY(horas->isModified());
        QPointer<vt::forms::Form> entryWindow = &entry;

        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton("salir");
        // The handler refers to a local variable, so the one that does nothing is put back before
        // the checks, any of which may leave the function.
        vt::forms::Application::setEndHandler([] {});
        QVERIFY(ended);
        QVERIFY(vt::forms::Application::endRequested());
        // Objects released with deleteLater() are destroyed when control returns to the event
        // loop. The test does not return there, so it has those pending deletions carried out now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!entryWindow);
        QVERIFY(!console);
        // No question about the unsaved block was asked.
        QVERIFY(Boxes::shown().isEmpty());
        // The fixture's seven open blocks: the typed hours were not written.
        QCOMPARE(TestDatabase::count("HORAS"), 7L);
    }
};

// Supplies the program's main function for this test class; the moc file included after it holds
// the code for the slots, since the class is declared in a .cpp file.
VT_TEST_MAIN(TestConsoleView)
#include "tst_ConsoleView.moc"

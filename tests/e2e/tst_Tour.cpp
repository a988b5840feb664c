// The typical road through the program, as its users walk it, on a fresh
// demo database: the program's start procedure for every login, the real
// windows driven by their controls' names, the database checked after each
// step, and a picture kept of every window passed (under the build tree).
//
// It runs inside the test process (Main() as the program's main calls it)
// rather than driving a separate program through an X server: the message
// boxes are then answered through the project's seam, and every control is
// found by its name instead of by screen position.

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "TourRoad.h"
#include "admin/AdminFixture.h"
#include "admin/frmAdministrador.h"
#include "admin/frmMantActividades.h"
#include "admin/frmMantAreas.h"
#include "admin/frmMantFuncionarios.h"
#include "admin/frmMantUsuarios.h"
#include "capture/frmModificoHoras.h"
#include "capture/frmRegistroHoras.h"
#include "consoles/CierreMesJefeArea.h"
#include "consoles/CierreMesSuperUsuario.h"
#include "consoles/ConsoleBase.h"
#include "consoles/ConsoleFixture.h"
#include "consoles/frmJefeArea.h"
#include "consoles/frmSuperUsuario.h"
#include "consoles/frmUsuarioComun.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "output/dtrPresupuestoJefeArea.h"
#include "output/dtrReporteMesActualArea.h"
#include "output/frmEstadisticasJefeArea.h"
#include "platform/chart/Chart.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Recordset.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Toolbar.h"
#include "platform/report/ReportDialogs.h"
#include "session/Session.h"
#include "startup/LoginTestSupport.h"
#include "startup/frmPresentacion.h"
#include "startup/modPrincipal.h"
#include "support/ChartSupport.h"
#include "support/Controls.h"
#include "support/PdfReader.h"
#include "support/TestSupport.h"

using vt::forms::DefaultInstance;
using vt::forms::Msg::OK;
using vt::forms::Msg::Yes;
using vt::test::Boxes;
using vt::test::choose;
using vt::test::control;
using vt::test::editCell;
using vt::test::press;
using vt::test::typeInto;
using TDB = vt::test::TestDatabase;
using namespace vt::test::tour;

namespace {

// Three test slots share one database that is loaded once, and Qt Test runs them in the order they
// are declared, so what one leaves the next one finds. usuarioComun leaves Ana with a single open
// teaching block; cierreDelMes archives that block and looks for it in the chart and the budget;
// administrador adds rows of its own. A slot logs in through entrar(), which returns the role's
// main window, then finds controls by name, presses them and compares the tables with counts taken
// beforehand. Answers to message boxes are set before the press that raises them, and expected
// boxes are cleared afterwards, because cleanup() closes the windows and then checks for
// unexpected boxes.
QString carpetaDeFotos() {
    const QString dir = QStringLiteral(VELTRANO_SCREENSHOT_DIR "/") +
                        (TDB::isPostgres() ? QStringLiteral("postgres") : QStringLiteral("sqlite"));
    // Saving a picture does not create its directory. mkpath makes missing parents too and
    // succeeds when the path already exists, so calling it for every picture does no harm.
    QDir().mkpath(dir);
    return dir;
}

// Counts through the whole process and is not reset between tests, so the file names sort in the
// order the windows were passed.
int fotos = 0;
void foto(QWidget* w, const QString& nombre) {
    // Pending layout and paint events run first, otherwise the picture could show the window as it
    // was before the last step.
    QApplication::processEvents();
    // The number is padded to two digits: in a full run the login picture is 01, the console 02,
    // and the first block's window becomes 03-registro-Clases.png.
    const QString file = QStringLiteral("%1/%2-%3.png")
                             .arg(carpetaDeFotos())
                             .arg(++fotos, 2, 10, QLatin1Char('0'))
                             .arg(nombre);
    // window() climbs to the top-level window, so a child widget may be passed as well. A picture
    // that cannot be saved gives a warning and does not fail the test.
    if (!w->window()->grab().save(file)) qWarning("could not save %s", qPrintable(file));
}

// Logs in through the program's start procedure; returns the main window
// it opened.
QWidget* entrar(const QString& login, const QString& clave) {
    // Becomes true after OK has been pressed. If Main() returns without the dialog having been
    // driven, it is still false and the caller gets null.
    bool conducido = false;
    // Main() holds the login in a modal loop, so code placed after the call would come too late to
    // type into it. The zero timer is queued beforehand and fires inside that loop; the captured
    // references are still valid there because entrar() has not returned.
    QTimer::singleShot(0, [&] {
        vt::startup::frmLogin* dialogo = logintest::openLoginDialog();
        // Ends the whole process. A QVERIFY here would merely return from the lambda, and nobody
        // would then be left to answer a modal loop.
        if (!dialogo) qFatal("the login dialog is not open");
        foto(dialogo, QStringLiteral("login-") + login);
        logintest::LoginControls c(dialogo);
        typeInto(c.txtLogin, login);
        typeInto(c.txtPassword, clave);
        press(c.cmdOK);
        conducido = true;
    });
    vt::startup::Main();
    if (!conducido) return nullptr;
    QWidget* activa = nullptr;
    // The main window is recognised by being visible and having a name that starts with "frm".
    // With several such windows the last one in the list wins, so the previous role's windows must
    // be gone before a new login.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().startsWith(QLatin1String("frm"))) activa = w;
    return activa;
}

// Leaves the role's windows for the next login. Not through "salir": that
// ends the application, after which no modal loop (the next login) runs.
void salir() {
    // The windows of every role are unloaded whichever one is logged in, so callers need not know
    // the role. Maintenance, chart and report windows are not in this list: the test that opens
    // one unloads it.
    DefaultInstance<vt::capture::frmRegistroHoras>::unload();
    DefaultInstance<vt::capture::frmModificoHoras>::unload();
    DefaultInstance<vt::consoles::frmUsuarioComun>::unload();
    DefaultInstance<vt::consoles::frmJefeArea>::unload();
    DefaultInstance<vt::consoles::frmSuperUsuario>::unload();
    DefaultInstance<vt::admin::frmAdministrador>::unload();
    DefaultInstance<vt::startup::frmPresentacion>::unload();
    // Widgets waiting on deleteLater() are destroyed now, before the next entrar() goes through
    // the top-level windows.
    vt::test::flushDeferredDeletes();
}

// The text of the first box shown since the last clear, for a failure's message.
QString primerAviso() {
    // The emptiness test matters even for checks that pass: QVERIFY2 may build its message before
    // it knows the result, and first() must not be called on an empty list.
    return Boxes::shown().isEmpty() ? QString() : Boxes::shown().first().text;
}

// Presses a button of the administrator's menu; the window it showed.
QWidget* abrirDesdeMenu(QWidget* menu, const QString& boton, const QString& ventana) {
    press(control(menu, boton));
    // The window is searched by object name after the press has returned. Null means that it did
    // not open or is hidden, which the caller's QVERIFY reports.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == ventana) return w;
    return nullptr;
}

// The common user's and the area head's consoles name their toolbar alike, so one lookup serves
// both. Its buttons are then clicked by key, such as "nuevo" or "cambio".
vt::forms::Toolbar* barra(QWidget* consola) {
    return control<vt::forms::Toolbar>(consola, QStringLiteral("tbrBarraHerramientas"));
}

// The row of a data control's recordset whose column holds the value.
int filaCon(vt::forms::DataControl* dc, const QString& campo, const QVariant& valor) {
    vt::db::Recordset& rs = dc->Recordset();
    const int col = rs.fieldIndex(campo);
    // Values are compared as text, so an id matches whatever number type the recordset holds: 12
    // as a qlonglong and 12 as an int both become "12". The first matching row wins.
    for (long r = 0; r < rs.RecordCount(); ++r)
        if (rs.value(int(r), col).toString() == valor.toString()) return int(r);
    // Callers check for -1 before they pass the row to clickRow(). The index counts recordset
    // rows, so its use on a grid relies on the grid showing them in the same order.
    return -1;
}

// Shows the tab of the console that holds the named control.
void pestanaCon(QWidget* consola, const QString& nombre) {
    auto* pestanas = control<QTabWidget>(consola, QStringLiteral("sstPrincipal"));
    QWidget* buscado = control(consola, nombre);
    // The page is found by what it contains, so neither its index nor its title matters.
    // isAncestorOf() is false for a widget and itself, so the named control has to lie inside the
    // page and not be the page.
    for (int i = 0; i < pestanas->count(); ++i)
        if (pestanas->widget(i)->isAncestorOf(buscado)) pestanas->setCurrentIndex(i);
}

// Prints a shown report to a PDF file through its toolbar; its pages' text.
QStringList imprimirPdf(vt::report::DataReport* informe, const QString& ruta) {
    // Stands in for the file dialog, so it must be set before the export button is clicked. The
    // path is captured by value because the handler is stored outside this function.
    vt::report::ReportDialogs::setFileHandler([ruta](const QString&) { return ruta; });
    informe->findChild<vt::forms::Toolbar*>(QStringLiteral("tbrInforme"))
        ->clickButton(QStringLiteral("exportar"));
    // Removes the handler, so that a later export cannot silently write over this report's path.
    vt::report::ReportDialogs::setFileHandler({});
    return vt::test::pdfPages(ruta);
}

}  // namespace

// The temporary directory receives the PDFs and the workbook and is deleted together with this
// object, so of the files written here the pictures are what remains after the run.
class tst_Tour : public QObject {
    Q_OBJECT

    QTemporaryDir salida_;

  private slots:
    void initTestCase() {
        TDB::reset();
        vt::data::loadDemoData(*TDB::connect());
        // Boxes are counted from zero from here on; the tests compare exact numbers of boxes
        // shown.
        Boxes::clear();
    }
    // Qt Test calls this after each slot, failed ones included, so a test that stops halfway does
    // not leave its console open for the next login. The windows go first, so a box raised while
    // they close is caught too.
    void cleanup() {
        salir();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // A common user enters a teaching and a non-teaching block, changes one
    // and deletes one.
    void usuarioComun() {
        QWidget* consola = entrar(QStringLiteral("comun"), QStringLiteral("comun1"));
        QVERIFY(consola);
        QCOMPARE(consola->objectName(), QStringLiteral("frmUsuarioComun"));
        foto(consola, QStringLiteral("usuario-comun"));
        // The contract combo is chosen by its id, so the id that ties Ana to this area is read
        // from the database instead of being written into the test.
        const QVariant contrato = TDB::scalar(
            QStringLiteral(
                "SELECT FUNINSID FROM FUNCIONARIOS_INSTITUTOS WHERE FUNCEDULA = ? AND AREID = ?"),
            {kAna, kInfo});
        // Later checks use the difference from this count, so the number of blocks in the demo
        // data does not matter.
        const long antes = TDB::count(QStringLiteral("HORAS"));

        struct Bloque {
            const char* actividad;
            bool docente;
        };
        // Both blocks go through the same window; the flag decides whether the teaching fields are
        // filled in as well.
        for (const Bloque& b : {Bloque{"Clases", true}, Bloque{"Reuniones", false}}) {
            barra(consola)->clickButton(QStringLiteral("nuevo"));
            auto* w = DefaultInstance<vt::capture::frmRegistroHoras>::peek();
            // The null test comes first, so a button that opened nothing fails here and does not
            // crash at the first control.
            QVERIFY(w && w->isVisible());
            QVERIFY(
                choose(control<QComboBox>(w, QStringLiteral("dtcContratos")), contrato.toString()));
            // Typed with a decimal comma, as the users write it. It agrees with the times of the
            // teaching block: 14:00 to 16:30 is 2.5 hours.
            typeInto(control<QLineEdit>(w, QStringLiteral("txtHoras")), QStringLiteral("2,5"));
            QVERIFY(choose(control<QComboBox>(w, QStringLiteral("dtcTipoHoras")),
                           QStringLiteral("Común")));
            // Today's date puts the block in the current month, which the console lists, and
            // inside the "HORFECHA <= today" range that cierreDelMes counts and closes.
            control<QDateEdit>(w, QStringLiteral("dtpFechas0"))->setDate(QDate::currentDate());
            QVERIFY(choose(control<QComboBox>(w, QStringLiteral("dtcAreas")),
                           QStringLiteral("Informática")));
            QVERIFY(choose(control<QComboBox>(w, QStringLiteral("dtcDestinos")),
                           QStringLiteral("Docencia directa")));
            QVERIFY(choose(control<QComboBox>(w, QStringLiteral("dtcActividades")),
                           QString::fromUtf8(b.actividad)));
            // The non-teaching block leaves subject, shift and times untouched, and the save has
            // to accept it without them.
            if (b.docente) {
                QVERIFY(choose(control<QComboBox>(w, QStringLiteral("dtcRubros")),
                               QStringLiteral("Docencia de grado")));
                QVERIFY(choose(control<QComboBox>(w, QStringLiteral("dtcMaterias")),
                               QStringLiteral("Bases de datos")));
                QVERIFY(choose(control<QComboBox>(w, QStringLiteral("cboTurno")),
                               QStringLiteral("Tarde")));
                typeInto(control<QLineEdit>(w, QStringLiteral("txtHorarioInicial")),
                         QStringLiteral("14:00"));
                typeInto(control<QLineEdit>(w, QStringLiteral("txtHorarioFinal")),
                         QStringLiteral("16:30"));
            }
            QVERIFY(choose(control<QComboBox>(w, QStringLiteral("cboMoneda")),
                           QStringLiteral("Pesos Uruguayos")));
            foto(w, QStringLiteral("registro-") + QString::fromUtf8(b.actividad));
            press(control(w, QStringLiteral("cmdGuardar")));
            // A successful save closes the window by itself. Its pending deletion is finished
            // here, before isLoaded() is asked below.
            vt::test::flushDeferredDeletes();
            // A refused save shows a box, and its text becomes the failure message.
            QVERIFY2(Boxes::shown().isEmpty(),
                     Boxes::shown().isEmpty() ? "" : qPrintable(Boxes::shown().first().text));
            QVERIFY(!DefaultInstance<vt::capture::frmRegistroHoras>::isLoaded());
            // Gives the console the activation it would get when the user returns to it from the
            // closed window. The cast holds because the object name was checked after the login.
            vt::test::consoles::activate(static_cast<vt::forms::Form*>(consola));
        }
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), antes + 2);
        QCOMPARE(horasDeAna(QStringLiteral("HORAS")), 2L);
        // The window took the activity by its name, "Clases"; the stored block is looked up by the
        // activity's code.
        const qlonglong docente = bloqueDeAna(QStringLiteral("CLAS"));
        // The subject is kept in a table of its own, keyed by the block's id, so counting HORAS
        // would not show that it was saved.
        QCOMPARE(
            TDB::scalar(QStringLiteral("SELECT MATID FROM HORAS_RUBROS_MATERIAS WHERE HORID = ?"),
                        {docente})
                .toString(),
            QStringLiteral("BDAT"));

        // The console lists both; the teaching one is changed, the other deleted.
        auto* adc = control<vt::forms::DataControl>(consola, QStringLiteral("adcMesActual"));
        auto* grilla = control<vt::forms::DataGrid>(consola, QStringLiteral("dtgMesActual"));
        foto(consola, QStringLiteral("usuario-comun-con-horas"));
        int fila = filaCon(adc, QStringLiteral("HORID"), docente);
        QVERIFY(fila >= 0);
        // The toolbar's change and delete act on the selected row, so the click has to come before
        // either of them.
        grilla->clickRow(fila);
        barra(consola)->clickButton(QStringLiteral("modificar"));
        QWidget* mod = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("frmModificoHoras")) mod = w;
        QVERIFY(mod);
        typeInto(control<QLineEdit>(mod, QStringLiteral("txtHoras")), QStringLiteral("3"));
        foto(mod, QStringLiteral("modifico"));
        press(control(mod, QStringLiteral("cmdGuardar")));
        vt::test::flushDeferredDeletes();
        QVERIFY(Boxes::shown().isEmpty());
        // The change must update the same row: the id that was entered with 2.5 hours now reads 3.
        QCOMPARE(
            TDB::scalar(QStringLiteral("SELECT HORHORAS FROM HORAS WHERE HORID = ?"), {docente})
                .toDouble(),
            3.0);
        vt::test::consoles::activate(static_cast<vt::forms::Form*>(consola));

        const qlonglong otra = bloqueDeAna(QStringLiteral("REUN"));
        // The row is looked up again, because its position from before the change may no longer
        // hold.
        fila = filaCon(adc, QStringLiteral("HORID"), otra);
        QVERIFY(fila >= 0);
        grilla->clickRow(fila);
        // The box opens and is answered inside clickButton(), so the answer has to be ready before
        // the click.
        Boxes::answer(Yes);
        barra(consola)->clickButton(QStringLiteral("eliminar"));
        // Exactly one box, the confirmation; a second one would mean that the deletion complained.
        QCOMPARE(Boxes::shown().size(), 1);
        Boxes::clear();
        // Two blocks less one. The teaching block that remains is the one cierreDelMes archives
        // and later finds in the chart.
        QCOMPARE(horasDeAna(QStringLiteral("HORAS")), 1L);
        QCOMPARE(TDB::count(QStringLiteral("HORAS"), QStringLiteral("HORID = ?"), {otra}), 0L);
    }

    // The area head switches to that user and asks for the month's closing;
    // the super user approves it; the area head closes the month.
    void cierreDelMes() {
        QWidget* jefe = entrar(QStringLiteral("jefe"), QStringLiteral("jefe1"));
        QVERIFY(jefe);
        QCOMPARE(jefe->objectName(), QStringLiteral("frmJefeArea"));
        auto* pestanas = control<QTabWidget>(jefe, QStringLiteral("sstPrincipal"));
        auto* funcionarios =
            control<vt::forms::DataControl>(jefe, QStringLiteral("adcFuncionarios"));
        // findChild searches the page's whole subtree, so the grid is found however deeply it is
        // nested.
        for (int i = 0; i < pestanas->count(); ++i)
            if (pestanas->widget(i)->findChild<vt::forms::DataGrid*>(
                    QStringLiteral("dtgFuncionarios")))
                pestanas->setCurrentIndex(i);
        const int fila = filaCon(funcionarios, QStringLiteral("FUNCEDULA"), kAna);
        QVERIFY(fila >= 0);
        control<vt::forms::DataGrid>(jefe, QStringLiteral("dtgFuncionarios"))->clickRow(fila);
        barra(jefe)->clickButton(QStringLiteral("cambio"));
        // The switch changes the program-wide current person while the area head's window stays
        // open. The closing requested below is therefore made in Ana's name.
        QCOMPARE(vt::startup::CedulaActual, kAna);
        foto(jefe, QStringLiteral("jefe-cambio"));

        // The area's report of the month, printed to PDF.
        barra(jefe)->clickMenuItem(QStringLiteral("imprimir"), QStringLiteral("area"));
        auto* informe = DefaultInstance<vt::output::dtrReporteMesActualArea>::peek();
        QVERIFY(informe && informe->isVisible());
        foto(informe, QStringLiteral("jefe-reporte-area"));
        const QStringList paginas =
            imprimirPdf(informe, salida_.filePath(QStringLiteral("area.pdf")));
        QVERIFY(!paginas.isEmpty());
        // The pages are joined because her number may stand on any of them; a failure quotes the
        // first page alone.
        QVERIFY2(paginas.join(QLatin1Char(' ')).contains(kAna), qPrintable(paginas.value(0)));
        DefaultInstance<vt::output::dtrReporteMesActualArea>::unload();
        vt::test::flushDeferredDeletes();
        vt::test::consoles::activate(static_cast<vt::forms::Form*>(jefe));

        auto* tab = jefe->findChild<vt::consoles::CierreMesJefeArea*>();
        QVERIFY(tab);
        // The second condition covers the case where the closing tab is itself the page, since a
        // widget is not its own ancestor.
        for (int i = 0; i < pestanas->count(); ++i)
            if (pestanas->widget(i)->isAncestorOf(tab) || pestanas->widget(i) == tab)
                pestanas->setCurrentIndex(i);
        const long solicitudes = TDB::count(QStringLiteral("CIERREMESES"));
        // The first press starts a request and the second stores it; the row is counted after
        // both.
        press(control(tab, QStringLiteral("cmdSolicitarCierre")));
        press(control(tab, QStringLiteral("cmdGuardar")));
        QVERIFY2(Boxes::shown().isEmpty(),
                 Boxes::shown().isEmpty() ? "" : qPrintable(Boxes::shown().first().text));
        QCOMPARE(TDB::count(QStringLiteral("CIERREMESES")), solicitudes + 1);
        // Takes the highest id to be the newest request. The count above has just shown that
        // exactly one row was added. This id follows the request through approval and closing.
        const QVariant id = TDB::scalar(QStringLiteral("SELECT MAX(CIEMESID) FROM CIERREMESES"));
        foto(jefe, QStringLiteral("jefe-solicitud"));

        // The area's open hours to a workbook.
        const QString libro = salida_.filePath(QStringLiteral("horas del área.xlsx"));
        // Two boxes come, hence the count of 2 below: the input box that asks for the path and the
        // notice afterwards.
        Boxes::answerInput(libro);
        Boxes::answer(OK);
        press(control(tab, QStringLiteral("cmdExportar")));
        QCOMPARE(Boxes::shown().size(), 2);
        Boxes::clear();
        // size() is 0 for a file that does not exist, so this covers both a missing and an empty
        // workbook.
        QVERIFY(QFileInfo(libro).size() > 0);
        // From here jefe, tab and pestanas point to windows that are gone. They must not be used
        // until they are assigned again after the area head's second login.
        salir();

        QWidget* super = entrar(QStringLiteral("super"), QStringLiteral("super1"));
        QVERIFY(super);
        QCOMPARE(super->objectName(), QStringLiteral("frmSuperUsuario"));
        auto* st = super->findChild<vt::consoles::CierreMesSuperUsuario*>();
        QVERIFY(st);
        auto* superPestanas = control<QTabWidget>(super, QStringLiteral("sstPrincipal"));
        for (int i = 0; i < superPestanas->count(); ++i)
            if (superPestanas->widget(i)->isAncestorOf(st) || superPestanas->widget(i) == st)
                superPestanas->setCurrentIndex(i);
        auto* areas = control<QComboBox>(st, QStringLiteral("dtcAreas"));
        // The area is chosen before the list is searched, because the super user looks at requests
        // by area.
        QVERIFY(choose(areas, QStringLiteral("Informática")));
        auto* lista = control<vt::forms::DataControl>(st, QStringLiteral("adcCierres"));
        const int suya = filaCon(lista, QStringLiteral("CIEMESID"), id);
        QVERIFY(suya >= 0);
        control<vt::forms::DataGrid>(st, QStringLiteral("dtgCierreMeses"))->clickRow(suya);
        // Ticking the authorisation raises the question, before the save is pressed; the save
        // itself shows no box, so one is expected in total.
        Boxes::answer(Yes);
        press(control(st, QStringLiteral("chkCierreAutorizado")));
        press(control(st, QStringLiteral("cmdGuardar")));
        QCOMPARE(Boxes::shown().size(), 1);
        Boxes::clear();
        // The flag is read as an optional value, and value_or(false) turns a column without a
        // readable flag into a failure.
        QVERIFY(vt::db::flagValue(
                    TDB::scalar(
                        QStringLiteral("SELECT CIEMESAPROBADO FROM CIERREMESES WHERE CIEMESID = ?"),
                        {id}))
                    .value_or(false));
        foto(super, QStringLiteral("super-aprueba"));
        salir();

        jefe = entrar(QStringLiteral("jefe"), QStringLiteral("jefe1"));
        QVERIFY(jefe);
        // The second login built a new console, so the tab and its pages are fetched again.
        tab = jefe->findChild<vt::consoles::CierreMesJefeArea*>();
        pestanas = control<QTabWidget>(jefe, QStringLiteral("sstPrincipal"));
        for (int i = 0; i < pestanas->count(); ++i)
            if (pestanas->widget(i)->isAncestorOf(tab) || pestanas->widget(i) == tab)
                pestanas->setCurrentIndex(i);
        const int propia =
            filaCon(control<vt::forms::DataControl>(tab, QStringLiteral("adcCierreMeses")),
                    QStringLiteral("CIEMESID"), id);
        QVERIFY(propia >= 0);
        control<vt::forms::DataGrid>(tab, QStringLiteral("dtgCierreMeses"))->clickRow(propia);
        // Counts the open blocks of the whole area up to today, not just Ana's, because the
        // closing moves all of them. With 5 open and 10 archived, for example, the closing must
        // leave 0 and 15.
        const long abiertasInfo =
            TDB::count(QStringLiteral("HORAS"), QStringLiteral("AREID = ? AND HORFECHA <= ?"),
                       {kInfo, QDate::currentDate()});
        const long archivadas = TDB::count(QStringLiteral("HHORAS"));
        // Without at least one open block the comparisons after the closing would hold even if
        // nothing had been moved.
        QVERIFY(abiertasInfo > 0);
        // The first answer confirms the closing and the second is for a notice after it. The check
        // below asks for at least one box, not for an exact number.
        Boxes::answer(Yes);
        Boxes::answer(OK);
        press(control(tab, QStringLiteral("cmdCerrar")));
        QVERIFY(!Boxes::shown().isEmpty());
        Boxes::clear();
        QCOMPARE(TDB::count(QStringLiteral("HORAS"), QStringLiteral("AREID = ? AND HORFECHA <= ?"),
                            {kInfo, QDate::currentDate()}),
                 0L);
        QCOMPARE(TDB::count(QStringLiteral("HHORAS")), archivadas + abiertasInfo);
        // The single block that usuarioComun left open must have arrived in the archive once,
        // neither lost nor doubled.
        QCOMPARE(horasDeAna(QStringLiteral("HHORAS")), 1L);
        QVERIFY(vt::db::flagValue(
                    TDB::scalar(
                        QStringLiteral("SELECT CIEMESCERRADO FROM CIERREMESES WHERE CIEMESID = ?"),
                        {id}))
                    .value_or(false));
        foto(jefe, QStringLiteral("jefe-cierre"));

        // The archive charted: the block just archived counts under "Clases".
        pestanaCon(jefe, QStringLiteral("cmdGraficar"));
        press(control(jefe, QStringLiteral("cmdGraficar")));
        auto* grafica = DefaultInstance<vt::output::frmEstadisticasJefeArea>::peek();
        QVERIFY(grafica && grafica->isVisible());
        // The chart is checked through the text of its data grid, since its picture cannot be
        // compared reliably.
        const QString datos = vt::test::chart::gridText(
            control<vt::chart::Chart>(grafica, QStringLiteral("chtReport"))->DataGrid());
        QVERIFY2(datos.contains(QStringLiteral("Clases")), qPrintable(datos));
        QVERIFY(Boxes::shown().isEmpty());
        foto(grafica, QStringLiteral("jefe-grafica"));
        DefaultInstance<vt::output::frmEstadisticasJefeArea>::unload();
        vt::test::flushDeferredDeletes();
        vt::test::consoles::activate(static_cast<vt::forms::Form*>(jefe));

        // The budget of the year's archive, teaching activities, printed:
        // the block just archived is among its "Clases".
        pestanaCon(jefe, QStringLiteral("dtgPresupuesto"));
        press(control(jefe, QStringLiteral("optConsulta1")));
        press(control(jefe, QStringLiteral("chkActividadesDocentes")));
        press(control(jefe, QStringLiteral("cmdComenzar")));
        QVERIFY(Boxes::shown().isEmpty());
        // An empty budget would still open a report, so the rows are checked before printing.
        QVERIFY(control<vt::forms::DataGrid>(jefe, QStringLiteral("dtgPresupuesto"))->rowCount() >
                0);
        foto(jefe, QStringLiteral("jefe-presupuesto-anual"));
        press(control(jefe, QStringLiteral("cmdImprimir")));
        auto* presupuesto = DefaultInstance<vt::output::dtrPresupuestoJefeArea>::peek();
        QVERIFY(presupuesto && presupuesto->isVisible());
        foto(presupuesto, QStringLiteral("jefe-presupuesto"));
        const QStringList hojas =
            imprimirPdf(presupuesto, salida_.filePath(QStringLiteral("presupuesto.pdf")));
        QVERIFY2(hojas.join(QLatin1Char(' ')).contains(QStringLiteral("Clases")),
                 qPrintable(hojas.value(0)));
        QVERIFY(Boxes::shown().isEmpty());
        DefaultInstance<vt::output::dtrPresupuestoJefeArea>::unload();
        vt::test::flushDeferredDeletes();
    }
    // The administrator, through the menu, adds an area, an activity done in
    // it, a staff member with a contract in it and a user for that member;
    // the new user then logs in and their console opens.
    void administrador() {
        QWidget* menu = entrar(QStringLiteral("admin"), QStringLiteral("admin1"));
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("frmAdministrador"));
        foto(menu, QStringLiteral("administrador"));

        QWidget* areas =
            abrirDesdeMenu(menu, QStringLiteral("cmdAreas"), QStringLiteral("frmMantAreas"));
        QVERIFY(areas);
        press(control(areas, QStringLiteral("cmdNuevo")));
        typeInto(control<QLineEdit>(areas, QStringLiteral("txtCodigo")), kQuim);
        typeInto(control<QLineEdit>(areas, QStringLiteral("txtDescripcion")),
                 QStringLiteral("Química"));
        foto(areas, QStringLiteral("administrador-areas"));
        press(control(areas, QStringLiteral("cmdGuardar")));
        QVERIFY2(Boxes::shown().isEmpty(), qPrintable(primerAviso()));
        // Reading the description back also shows that the accented letter survived the trip
        // through the form and the database.
        QCOMPARE(
            TDB::scalar(QStringLiteral("SELECT AREDESCRIPCION FROM AREAS WHERE AREID = ?"), {kQuim})
                .toString(),
            QStringLiteral("Química"));
        // salir() does not unload the maintenance windows, so each is closed here before the menu
        // opens the next.
        DefaultInstance<vt::admin::frmMantAreas>::unload();
        vt::test::flushDeferredDeletes();

        // An activity, then the new area chosen among those that do it.
        QWidget* actividades = abrirDesdeMenu(menu, QStringLiteral("cmdActividades"),
                                              QStringLiteral("frmMantActividades"));
        QVERIFY(actividades);
        press(control(actividades, QStringLiteral("cmdNuevo")));
        typeInto(control<QLineEdit>(actividades, QStringLiteral("txtCodigo")),
                 QStringLiteral("LABQ"));
        typeInto(control<QLineEdit>(actividades, QStringLiteral("txtDescripcion")),
                 QStringLiteral("Laboratorio"));
        press(control(actividades, QStringLiteral("cmdGuardar")));
        QVERIFY2(Boxes::shown().isEmpty(), qPrintable(primerAviso()));
        QCOMPARE(TDB::count(QStringLiteral("ACTIVIDADES"), QStringLiteral("ACTID = ?"),
                            {QStringLiteral("LABQ")}),
                 1L);
        // Column 1 of this grid holds the description. Clicking the row loads the activity into
        // the form, which the code field confirms, and the area added next belongs to that
        // activity.
        QVERIFY(vt::test::admin::clickRowWith(
            control<vt::forms::DataGrid>(actividades, QStringLiteral("dtgActividades")), 1,
            QStringLiteral("Laboratorio")));
        QCOMPARE(control<QLineEdit>(actividades, QStringLiteral("txtCodigo"))->text(),
                 QStringLiteral("LABQ"));
        QVERIFY(choose(control<QComboBox>(actividades, QStringLiteral("dtcAreas")),
                       QStringLiteral("Química")));
        // An answer is ready in case a box comes, but none is required; the row in
        // AREAS_ACTIVIDADES is the proof.
        Boxes::answer(OK);
        press(control(actividades, QStringLiteral("cmdAgregar")));
        Boxes::clear();
        QCOMPARE(
            TDB::count(QStringLiteral("AREAS_ACTIVIDADES"),
                       QStringLiteral("AREID = ? AND ACTID = ?"), {kQuim, QStringLiteral("LABQ")}),
            1L);
        // The table links the two by code, while the list on the window shows the area by its
        // name.
        QVERIFY(vt::test::items(
                    control<QListWidget>(actividades, QStringLiteral("dtlAreasActividades")))
                    .contains(QStringLiteral("Química")));
        foto(actividades, QStringLiteral("administrador-actividades"));
        DefaultInstance<vt::admin::frmMantActividades>::unload();
        vt::test::flushDeferredDeletes();

        // A staff member, saved first, then a contract typed into its grid.
        QWidget* funcionarios = abrirDesdeMenu(menu, QStringLiteral("cmdFuncionarios"),
                                               QStringLiteral("frmMantFuncionarios"));
        QVERIFY(funcionarios);
        press(control(funcionarios, QStringLiteral("cmdNuevo")));
        typeInto(control<QLineEdit>(funcionarios, QStringLiteral("txtCedula")), kQuimico);
        typeInto(control<QLineEdit>(funcionarios, QStringLiteral("txtNombres")),
                 QStringLiteral("Marie"));
        typeInto(control<QLineEdit>(funcionarios, QStringLiteral("txtApellidos")),
                 QStringLiteral("Zorrilla"));
        Boxes::answer(OK);
        press(control(funcionarios, QStringLiteral("cmdGuardar")));
        Boxes::clear();
        QCOMPARE(
            TDB::scalar(QStringLiteral("SELECT FUNAPELLIDOS FROM FUNCIONARIOS WHERE FUNCEDULA = ?"),
                        {kQuimico})
                .toString(),
            QStringLiteral("Zorrilla"));
        auto* personal =
            control<vt::forms::DataGrid>(funcionarios, QStringLiteral("dtgFuncionarios"));
        // Column 0 holds the person's number. The new member has to be selected so that the
        // contracts grid is theirs.
        QVERIFY(vt::test::admin::clickRowWith(personal, 0, kQuimico));
        auto* contratos =
            control<vt::forms::DataGrid>(funcionarios, QStringLiteral("dtgContratos"));
        // A new member has no contracts, so the one added next is row 0, the row the loop edits.
        QCOMPARE(contratos->rowCount(), 0);
        press(control(funcionarios, QStringLiteral("cmdNuevoContrato")));
        // The list holds one value per grid column in the grid's own order: value i goes into
        // column i. A cell that refuses its value names it in the failure.
        for (int i = 0; i < kContratoQuimico.size(); ++i)
            QVERIFY2(editCell(contratos, 0, i, kContratoQuimico[i]),
                     qPrintable(kContratoQuimico[i]));
        foto(funcionarios, QStringLiteral("administrador-funcionarios"));
        press(control(funcionarios, QStringLiteral("cmdGuardarContrato")));
        QVERIFY2(Boxes::shown().isEmpty(), qPrintable(primerAviso()));
        verificarContratoQuimico();
        // A failed check inside a helper returns from the helper alone, so the failure has to be
        // asked for here or the test would carry on with a wrong contract.
        if (QTest::currentTestFailed()) return;
        DefaultInstance<vt::admin::frmMantFuncionarios>::unload();
        vt::test::flushDeferredDeletes();

        // A common user for that member, with a typed password.
        QWidget* usuarios =
            abrirDesdeMenu(menu, QStringLiteral("cmdUsuarios"), QStringLiteral("frmMantUsuarios"));
        QVERIFY(usuarios);
        press(control(usuarios, QStringLiteral("cmdNuevo")));
        // The combo shows first name and surname joined, exactly as they were typed into the staff
        // window above.
        QVERIFY(choose(control<QComboBox>(usuarios, QStringLiteral("dtcFuncionarios")),
                       QStringLiteral("Marie Zorrilla")));
        QVERIFY(choose(control<QComboBox>(usuarios, QStringLiteral("dtcPermisos")),
                       QStringLiteral("Usuario común")));
        typeInto(control<QLineEdit>(usuarios, QStringLiteral("txtLogin")), kLoginQuimica);
        typeInto(control<QLineEdit>(usuarios, QStringLiteral("txtPassword")), kClaveQuimica);
        foto(usuarios, QStringLiteral("administrador-usuarios"));
        press(control(usuarios, QStringLiteral("cmdGuardar")));
        QVERIFY2(Boxes::shown().isEmpty(), qPrintable(primerAviso()));
        verificarUsuarioQuimica();
        if (QTest::currentTestFailed()) return;
        DefaultInstance<vt::admin::frmMantUsuarios>::unload();
        // Closes the administrator's menu as well, so the login that follows finds no other main
        // window.
        salir();

        // The new user enters with that password: their own console opens.
        QWidget* consola = entrar(kLoginQuimica, kClaveQuimica);
        QVERIFY(consola);
        QCOMPARE(consola->objectName(), QStringLiteral("frmUsuarioComun"));
        // Opening the right console proves the role; this proves that the login is tied to the
        // staff member created above.
        QCOMPARE(vt::startup::CedulaActual, kQuimico);
        foto(consola, QStringLiteral("usuario-quimica"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
VT_TEST_MAIN(tst_Tour)
#include "tst_Tour.moc"

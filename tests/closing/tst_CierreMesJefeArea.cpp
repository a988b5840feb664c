// The area head's tab "Cierre de mes": the request, its saving, the enabling
// of "Cerrar Mes" and "Exportar", and the closing, through the real consoles.

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "ClosingFixture.h"
#include "consoles/CierreMesJefeArea.h"
#include "consoles/CierreMesSuperUsuario.h"
#include "consoles/ConsoleFixture.h"
#include "consoles/MonthClosing.h"
#include "consoles/frmJefeArea.h"
#include "consoles/frmSuperUsuario.h"
#include "data/Values.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Application.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/Format.h"
#include "platform/forms/MessageBox.h"
#include "session/Session.h"
#include "support/Controls.h"
#include "support/KeyboardAccess.h"
#include "support/TestSupport.h"

using namespace vt::test::closing;
using vt::consoles::CierreMesJefeArea;
using vt::consoles::CierreMesSuperUsuario;
using vt::consoles::ConsoleBase;
using vt::forms::Msg::No;
using vt::forms::Msg::OK;
using vt::forms::Msg::Yes;
using vt::test::Boxes;
using TDB = vt::test::TestDatabase;
using vt::forms::BoundCheckBox;
using vt::forms::BoundMultiLineTextBox;
using vt::forms::BoundTextBox;
using vt::forms::DataCombo;
using vt::forms::DataControl;
using vt::forms::DataGrid;
using vt::forms::Toolbar;
using vt::test::control;
using vt::test::press;

namespace {

// The tests compare these texts whole with what the boxes show, so a change of wording in the
// console has to be made here too.
const QString kNoAprobado =
    QStringLiteral("El mes debe ser aprobado por el Súper Usuario para poder cerrarse.");
const QString kNoModificable = QStringLiteral(
    "La solicitud ya fué aprobada por el Súper Usuario o el mes ya fué cerrado: no se puede "
    "modificar.");
const QString kYaCerrado = QStringLiteral("El mes ya fué cerrado por otro usuario.");

// Grid columns of the area head's list.
constexpr int kColAprobado = 2;
constexpr int kColCerrado = 6;

// Goes through the program's own formatter, so expected grid texts follow its date format instead
// of repeating it here.
QString diaMostrado(const QDate& d) {
    return vt::forms::formatValue(d, vt::data::DisplayFormat::Date);
}

// Zero-based, like the other grid columns: disenioInicial checks the captions in this order, with
// "Jéfe de área" at 5 and "Archivo de Horas" at 7.
constexpr int kColJefe = 5;
constexpr int kColArchivo = 7;

// Types into a box as the user does (keyClicks cannot send accents).
void escribir(QWidget* box, const QString& text) {
    // The text is added after what the box already holds, so " y cerrado" typed into "Pedido de
    // cierre" gives "Pedido de cierre y cerrado". Clear the box first to replace its content.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);  // after what the box holds
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, c, Qt::NoModifier);
}

// Presses with a real mouse click and first insists that the button is enabled, since Qt ignores
// clicks on a disabled one. A failed check returns from this helper only; the calling test goes on
// to its next line.
void pulsar(QWidget* tab, const char* name) {
    auto* b = control<QPushButton>(tab, name);
    QVERIFY(b);
    QVERIFY2(b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Serves both single-line and multi-line boxes. A wrong name yields a text that says so, which
// then appears in the failed comparison instead of a crash on a null pointer.
QString textoDe(QWidget* tab, const char* name) {
    if (auto* line = tab->findChild<QLineEdit*>(QLatin1String(name))) return line->text();
    if (auto* box = tab->findChild<QPlainTextEdit*>(QLatin1String(name))) return box->toPlainText();
    return QStringLiteral("<no control %1>").arg(QLatin1String(name));
}

// "Cerrar Mes" confirmed and then refused with a message that says `motivo`:
// the database is left exactly as it was.
void cierreRechazado(QWidget* tab, const QString& motivo) {
    // Callers make their outside change to the database before this, so the snapshot already
    // includes it and only what the closing writes would count as a difference. The answers are
    // queued in the order of the boxes: Yes to the confirmation, OK to the refusal, which is
    // therefore the box at index 1.
    const QStringList antes = estado();
    Boxes::clear();
    Boxes::answer(Yes);
    Boxes::answer(OK);
    pulsar(tab, "cmdCerrar");
    QCOMPARE(Boxes::shown().size(), 2);
    QVERIFY2(Boxes::shown()[1].text.contains(motivo), qPrintable(Boxes::shown()[1].text));
    QCOMPARE(estado(), antes);
}

// Returns the raw value, so a test can tell null from empty text; flag() reads null as false.
QVariant columnaDe(qlonglong id, const char* column) {
    return TDB::scalar(
        QStringLiteral("SELECT %1 FROM CIERREMESES WHERE CIEMESID = ?").arg(QLatin1String(column)),
        {id});
}

}  // namespace

// Each test inserts requests, opens a console through the fixture, queues the answers to the
// message boxes it expects and only then presses a button, because a box takes its answer as it
// appears. It then compares the boxes shown, the controls and the rows in the database. Changing a
// row with TDB::exec after the console is open stands for another user, as the list on screen has
// already been read by then.
class tst_CierreMesJefeArea : public QObject {
    Q_OBJECT

  private slots:
    // The date is fixed before a test opens a console, because new requests take their month, year
    // and dates from it. It equals the fixture's cut-off, so a request left at its proposed values
    // closes the same blocks as an inserted one.
    void init() {
        TDB::reset();
        loadFixture();
        Boxes::clear();
        vt::consoles::ClosingClock::setToday(QDate(2001, 11, 8));
        // Failures are reported in the program's boxes, not on the terminal.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QODBC")));
    }
    // QTest runs this after a failed test as well, so open windows and the fixed date don't leak
    // into the next one. The box check comes last, when closing the windows can no longer show
    // another box.
    void cleanup() {
        vt::test::consoles::closeAllWindows();
        vt::consoles::ClosingClock::setToday({});
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // Keyboard only, on the closing tab of both consoles: every label names
    // the control beside it, every button and check box its caption, and Tab
    // walks the tab's enabled controls from top to bottom, then the toolbar.
    void teclado_data() {
        // The order holds object names. "cmdCerrar" is not in the area head's list because that
        // case has no request, which leaves the button disabled and out of the Tab order.
        QTest::addColumn<bool>("jefe");
        QTest::addColumn<QStringList>("orden");
        QTest::newRow("jefe de area") << true
                                      << QStringList{"dtgCierreMeses",
                                                     "txtUbicacionArchivoHoras",
                                                     "txtComentariosJefeArea",
                                                     "cmdSolicitarCierre",
                                                     "cmdGuardar",
                                                     "cmdExportar"};
        QTest::newRow("super usuario") << false
                                       << QStringList{"dtcAreas",
                                                      "dtgCierreMeses",
                                                      "chkCierreAutorizado",
                                                      "chkCierreNegado",
                                                      "txtComentarioSuperUsuario",
                                                      "cmdGuardar"};
    }
    void teclado() {
        QFETCH(bool, jefe);
        QFETCH(QStringList, orden);
        // The super user's flags are there to tick once a request is listed.
        if (!jefe) insertSolicitud({});
        // Both branches are cast to QWidget because the conditional operator needs one common type
        // for the two unrelated tab classes.
        QWidget* t = jefe ? static_cast<QWidget*>(abrirJefeArea())
                          : static_cast<QWidget*>(abrirSuperUsuario(kArea));
        QVERIFY(t);
        auto* consola = qobject_cast<vt::consoles::ConsoleBase*>(t->window());
        auto* tabs = control<QTabWidget>(consola, "sstPrincipal");
        // The closing page has to be in front before the walk: Qt doesn't give the focus to
        // controls on a hidden tab page.
        vt::test::chooseTab(tabs, tabs->indexOf(control<QWidget>(consola, "tabCierreMes")));
        VT_VERIFY_KEYBOARD_ACCESS(consola);
        namespace kb = vt::test::keyboard;
        const QStringList recorrido =
            kb::tabWalk(consola, t->findChild<QWidget*>(orden.first()), 40);
        // Only the first steps of the walk are compared, as many as the expected order has; what
        // follows belongs to the rest of the console. Joining the names makes a failure print both
        // orders whole.
        QCOMPARE(recorrido.mid(0, orden.size()).join(QLatin1Char(' ')),
                 orden.join(QLatin1Char(' ')));
    }

    // The list is empty here, so this is the state without a current request: the request's own
    // fields are locked and there is nothing to close, yet exporting and the area head's two boxes
    // are available.
    void disenioInicial() {
        auto* t = abrirJefeArea();
        QVERIFY(t);
        QCOMPARE(control<DataGrid>(t, "dtgCierreMeses")->Caption(),
                 QStringLiteral("ESTADO DE LOS CIERRES DE MES"));
        QCOMPARE(vt::test::captions(control<DataGrid>(t, "dtgCierreMeses")),
                 (QStringList{"Fecha Solicitud", "Fecha Cierre", "Aprobado", "Desaprobado",
                              "Súper Usuario", "Jéfe de área", "Mes Cerrado", "Archivo de Horas"}));
        QVERIFY(!control<BoundTextBox>(t, "txtMesCierre")->isEnabled());
        QVERIFY(!control<BoundTextBox>(t, "txtAnioCierre")->isEnabled());
        QVERIFY(!control<BoundMultiLineTextBox>(t, "txtComentariosSuperUsuario")->isEnabled());
        QVERIFY(!control<BoundCheckBox>(t, "chkAprobadoSuperUsuario")->isEnabled());
        QVERIFY(!control<BoundCheckBox>(t, "chkDesaprobadoSuperUsuario")->isEnabled());
        QVERIFY(!control<BoundCheckBox>(t, "chkMesCerrado")->isEnabled());
        QVERIFY(!control<QPushButton>(t, "cmdCerrar")->isEnabled());
        QVERIFY(control<QPushButton>(t, "cmdExportar")->isEnabled());
        QVERIFY(control<BoundTextBox>(t, "txtUbicacionArchivoHoras")->isEnabled());
        QVERIFY(control<BoundMultiLineTextBox>(t, "txtComentariosJefeArea")->isEnabled());
        QCOMPARE(control<QPushButton>(t, "cmdCerrar")->text(), QStringLiteral("Cerrar Mes"));
        QCOMPARE(control<QPushButton>(t, "cmdCerrar")->toolTip(),
                 QStringLiteral("Cierra el mes en curso y pasa los datos al archivo"));
        QCOMPARE(control<QPushButton>(t, "cmdSolicitarCierre")->toolTip(),
                 QStringLiteral("Solicitar el cierre del mes actual al super usuario"));
        QCOMPARE(control<QPushButton>(t, "cmdExportar")->toolTip(),
                 QStringLiteral("Exportar a Excel"));
        // Found by name from the console, as the other tabs and tests find them.
        auto* consola = vt::forms::DefaultInstance<vt::consoles::frmJefeArea>::peek();
        // Tests find buttons by name from the whole console, so a second control called
        // "cmdCerrar" on another tab would make that search ambiguous.
        QCOMPARE(consola->findChildren<QPushButton*>(QStringLiteral("cmdCerrar")).size(), 1);
        // Index 4 is the fifth page; a page inserted before it would shift this number.
        QCOMPARE(control<QTabWidget>(consola, "sstPrincipal")
                     ->indexOf(control<QWidget>(consola, "tabCierreMes")),
                 4);
        QVERIFY(control<QWidget>(consola, "tabCierreMes")->isAncestorOf(t));
    }

    // An empty month and an invalid date mean "keep what the console proposes"; the other row
    // replaces all three values.
    void solicitarYGuardar_data() {
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("anio");
        QTest::addColumn<QDate>("fechaCierre");
        QTest::newRow("valores propuestos") << QString() << QString() << QDate();
        QTest::newRow("valores cambiados")
            << QStringLiteral("10") << QStringLiteral("2001") << QDate(2001, 10, 31);
    }
    void solicitarYGuardar() {
        QFETCH(QString, mes);
        QFETCH(QString, anio);
        QFETCH(QDate, fechaCierre);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        // Starting from an empty list makes sure that the row checked below is the one this test
        // creates.
        QCOMPARE(control<DataControl>(t, "adcCierreMeses")->Recordset().RecordCount(), 0L);

        press(control<QPushButton>(t, "cmdSolicitarCierre"));
        QVERIFY(control<BoundTextBox>(t, "txtMesCierre")->isEnabled());
        QVERIFY(control<BoundTextBox>(t, "txtAnioCierre")->isEnabled());
        QVERIFY(control<QDateEdit>(t, "dtpFechaCierre")->isEnabled());
        // The proposals come from the fixed date, 8 November 2001: month 11, year 2001 and that
        // same day as the closing date.
        QCOMPARE(control<BoundTextBox>(t, "txtMesCierre")->text(), QStringLiteral("11"));
        QCOMPARE(control<BoundTextBox>(t, "txtAnioCierre")->text(), QStringLiteral("2001"));
        QCOMPARE(control<QDateEdit>(t, "dtpFechaCierre")->date(), QDate(2001, 11, 8));
        QVERIFY(control<QPushButton>(t, "cmdCerrar")
                    ->isEnabled());  // a new request is a real row, not closed

        // The boxes are cleared first because typing adds to their content: "10" typed after the
        // proposed "11" would give "1110".
        if (!mes.isEmpty()) {
            control<BoundTextBox>(t, "txtMesCierre")->clear();
            QTest::keyClicks(control<BoundTextBox>(t, "txtMesCierre"), mes);
            control<BoundTextBox>(t, "txtAnioCierre")->clear();
            QTest::keyClicks(control<BoundTextBox>(t, "txtAnioCierre"), anio);
            control<QDateEdit>(t, "dtpFechaCierre")->setDate(fechaCierre);
        }
        QTest::keyClicks(control<BoundTextBox>(t, "txtUbicacionArchivoHoras"),
                         QStringLiteral("C:\\cierres\\nov.xls"));
        control<BoundMultiLineTextBox>(t, "txtComentariosJefeArea")
            ->setPlainText(QStringLiteral("Noviembre completo\nsin novedades"));
        press(control<QPushButton>(t, "cmdGuardar"));
        // A successful save is silent; a box here would mean an error or a refusal.
        QVERIFY(Boxes::shown().isEmpty());

        QCOMPARE(TDB::count(QStringLiteral("CIERREMESES")), 1L);
        // Read back through a connection from TestDatabase, so this checks what the save stored
        // and not what the list remembers.
        auto rs = TDB::connect()->openRecordset(QStringLiteral("SELECT * FROM CIERREMESES"));
        QCOMPARE(rs->Fields("CIEMESMESCIERRE").toInt(), mes.isEmpty() ? 11 : mes.toInt());
        QCOMPARE(rs->Fields("CIEMESANIOCIERRE").toInt(), 2001);
        // The request date is the day of the request and doesn't follow the picker: it stays 8
        // November in the row where the closing date becomes 31 October.
        QCOMPARE(rs->Fields("CIEMESFECHAACTUAL").toDate(), QDate(2001, 11, 8));
        QCOMPARE(rs->Fields("CIEMESFECHACIERRE").toDate(),
                 fechaCierre.isValid() ? fechaCierre : QDate(2001, 11, 8));
        QCOMPARE(rs->Fields("FUNCEDULA").toString(), kMarta);
        QCOMPARE(rs->Fields("AREID").toString(), kArea);
        QCOMPARE(rs->Fields("CIEMESARCHIVOHORAS").toString(),
                 QStringLiteral("C:\\cierres\\nov.xls"));
        QCOMPARE(rs->Fields("CIEMESCOMENTARIOJEFEAREA").toString(),
                 QStringLiteral("Noviembre completo\nsin novedades"));
        // A new request leaves the three flags without a value. False would mean that somebody had
        // decided, so null is checked and not just "not set".
        for (const char* f : {"CIEMESAPROBADO", "CIEMESDESAPROBADO", "CIEMESCERRADO"})
            QVERIFY2(rs->Fields(f).isNull(), f);
        // The saved request stays in the list as it was edited, with its key.
        QCOMPARE(control<DataControl>(t, "adcCierreMeses")
                     ->Recordset()
                     .Fields(QStringLiteral("CieMesId")),
                 rs->Fields("CIEMESID"));
        // One row shows that saving wrote the row already on screen and that reading it back
        // didn't add a second one.
        QCOMPARE(control<DataGrid>(t, "dtgCierreMeses")->rowCount(), 1);
        QCOMPARE(control<DataGrid>(t, "dtgCierreMeses")->cellText(0, 0),
                 diaMostrado(QDate(2001, 11, 8)));
    }

    // After "cambio" the console works for the chosen staff member, and a request saved then
    // carries that person's cédula while the area stays that of the logged-in head.
    void guardarTrasCambio() {
        auto* t = abrirJefeArea();
        QVERIFY(t);
        auto* consola = vt::forms::DefaultInstance<vt::consoles::frmJefeArea>::peek();
        // The row is looked up by cédula, so the test doesn't depend on how the staff grid is
        // sorted. lastIndexOf gives -1 when it isn't there, which the next check catches before
        // the click.
        const int fila = int(
            vt::test::column(control<DataGrid>(consola, "dtgFuncionarios"), 0).lastIndexOf(kPablo));
        QVERIFY(fila >= 0);
        // The row must be current before the toolbar button is pressed, as "cambio" acts on the
        // selected staff member.
        control<DataGrid>(consola, "dtgFuncionarios")->clickRow(fila);
        control<Toolbar>(consola, "tbrBarraHerramientas")->clickButton(QStringLiteral("cambio"));
        QCOMPARE(vt::startup::CedulaActual, kPablo);

        press(control<QPushButton>(t, "cmdSolicitarCierre"));
        press(control<QPushButton>(t, "cmdGuardar"));
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT FUNCEDULA FROM CIERREMESES")).toString(),
                 kPablo);
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT AREID FROM CIERREMESES")).toString(), kArea);
    }

    // "Guardar" without "Solicitar Cierre" rewrites the selected request (its
    // closing date stays the stored one unless another is picked), unless the
    // super user already approved it or the month is closed: then a new
    // closing date would archive hours that were never approved.
    void guardarSolicitudExistente_data() {
        QTest::addColumn<QVariant>("aprobado");
        QTest::addColumn<QVariant>("desaprobado");
        QTest::addColumn<QVariant>("cerrado");
        QTest::addColumn<bool>("aprobarTrasCargar");
        QTest::addColumn<bool>("seGuarda");
        // Each flag has three states: null for no decision, false and true. Null and false must
        // lead to the same outcome, which the first two rows check.
        const QVariant nulo;
        QTest::newRow("pendiente") << nulo << nulo << nulo << false << true;
        QTest::newRow("pendiente con marcas en falso")
            << QVariant(false) << QVariant(false) << QVariant(false) << false << true;
        QTest::newRow("desaprobada") << QVariant(false) << QVariant(true) << nulo << false << true;
        QTest::newRow("aprobada") << QVariant(true) << nulo << nulo << false << false;
        QTest::newRow("cerrada") << QVariant(true) << nulo << QVariant(true) << false << false;
        // Loaded as pending and approved afterwards, so the screen still shows a request that may
        // be edited. The save has to be refused on what the database says at that moment.
        QTest::newRow("aprobada tras cargar la lista") << nulo << nulo << nulo << true << false;
    }
    void guardarSolicitudExistente() {
        QFETCH(QVariant, aprobado);
        QFETCH(QVariant, desaprobado);
        QFETCH(QVariant, cerrado);
        QFETCH(bool, aprobarTrasCargar);
        QFETCH(bool, seGuarda);
        Solicitud s;
        // The stored request differs from the session in its person and dates, so each value that
        // "Guardar" rewrites or keeps can be told apart afterwards.
        s.cedula = kPablo;
        s.fechaActual = QDate(2001, 11, 1);
        s.fechaCierre = QDate(2001, 11, 5);
        s.aprobado = aprobado;
        s.desaprobado = desaprobado;
        s.cerrado = cerrado;
        const qlonglong id = insertSolicitud(s);
        // Set before the console opens, and different from both stored dates. With today at 20
        // November, a picker showing 5 November can only have taken it from the request.
        vt::consoles::ClosingClock::setToday(QDate(2001, 11, 20));

        auto* t = abrirJefeArea();
        QVERIFY(t);
        if (aprobarTrasCargar)
            TDB::exec(
                QStringLiteral("UPDATE CIERREMESES SET CIEMESAPROBADO = ? WHERE CIEMESID = ?"),
                {true, id});
        // Taken after the approval above, so that outside change isn't mistaken for something the
        // refused save wrote.
        const QStringList antes = filas(QStringLiteral("CIERREMESES"));
        // The picker is what "Guardar" stores: it shows the request's own
        // closing date, not today's.
        QCOMPARE(control<QDateEdit>(t, "dtpFechaCierre")->date(), s.fechaCierre);

        QTest::keyClicks(control<BoundTextBox>(t, "txtUbicacionArchivoHoras"),
                         QStringLiteral("Z:\\horas.xls"));
        // An answer is queued only when a refusal is expected, since a save that works shows no
        // box to use it up.
        if (!seGuarda) Boxes::answer(OK);
        press(control<QPushButton>(t, "cmdGuardar"));

        if (!seGuarda) {
            QCOMPARE(Boxes::shown().size(), 1);
            QCOMPARE(Boxes::shown()[0].text, kNoModificable);
            QCOMPARE(Boxes::shown()[0].style, int(vt::forms::Msg::OKOnly));
            QCOMPARE(filas(QStringLiteral("CIERREMESES")), antes);
            return;
        }
        QVERIFY(Boxes::shown().isEmpty());
        QCOMPARE(TDB::count(QStringLiteral("CIERREMESES")), 1L);
        auto rs = TDB::connect()->openRecordset(QStringLiteral("SELECT * FROM CIERREMESES"));
        // A rewritten request becomes that of the person saving it, on the day of saving: the
        // cédula passes to the area head and the request date goes from 1 to 20 November, while
        // the closing date remains the 5th.
        QCOMPARE(rs->Fields("FUNCEDULA").toString(), kMarta);
        QCOMPARE(rs->Fields("AREID").toString(), kArea);
        QCOMPARE(rs->Fields("CIEMESFECHAACTUAL").toDate(), QDate(2001, 11, 20));
        QCOMPARE(rs->Fields("CIEMESFECHACIERRE").toDate(), s.fechaCierre);
        QCOMPARE(rs->Fields("CIEMESARCHIVOHORAS").toString(), QStringLiteral("Z:\\horas.xls"));
        // A null QVariant converts to false, as flag() reads a null column, so one comparison
        // covers the pending and the rejected cases. Saving again doesn't clear a rejection.
        QCOMPARE(flag(id, QStringLiteral("CIEMESDESAPROBADO")), desaprobado.toBool());
        QVERIFY(!flag(id, QStringLiteral("CIEMESAPROBADO")));
    }

    // The super user commented on the pending request after the list was
    // read: the save is refused for the conflict, the list shows the request
    // as stored, and saving again goes through.
    void guardarTrasCambioDelSuperUsuario() {
        Solicitud s;
        s.fechaCierre = QDate(2001, 11, 5);
        const qlonglong id = insertSolicitud(s);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        // Changes a column that the area head can't edit. The save must still be refused, because
        // the row is no longer the one the list read.
        TDB::exec(QStringLiteral("UPDATE CIERREMESES SET CIEMESCOMENTARIOSUPERUSUARIO = ? "
                                 "WHERE CIEMESID = ?"),
                  {QStringLiteral("Falta el archivo"), id});

        QTest::keyClicks(control<BoundTextBox>(t, "txtUbicacionArchivoHoras"),
                         QStringLiteral("Z:\\horas.xls"));
        Boxes::answer(OK);
        press(control<QPushButton>(t, "cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY2(Boxes::shown()[0].text.contains(QStringLiteral("otro usuario")),
                 qPrintable(Boxes::shown()[0].text));
        // The fixture stores no file path, so a null here proves that the refused text didn't
        // reach the table.
        QVERIFY(TDB::scalar(QStringLiteral("SELECT CIEMESARCHIVOHORAS FROM CIERREMESES")).isNull());
        // The refusal also reads the list again, which is how the super user's comment reaches the
        // screen without reopening the console.
        QCOMPARE(control<BoundMultiLineTextBox>(t, "txtComentariosSuperUsuario")->toPlainText(),
                 QStringLiteral("Falta el archivo"));

        Boxes::clear();
        // The path is typed again in full without clearing the box. The re-read must have emptied
        // it, otherwise the stored value below would hold the path twice.
        QTest::keyClicks(control<BoundTextBox>(t, "txtUbicacionArchivoHoras"),
                         QStringLiteral("Z:\\horas.xls"));
        press(control<QPushButton>(t, "cmdGuardar"));
        QVERIFY(Boxes::shown().isEmpty());
        auto rs = TDB::connect()->openRecordset(QStringLiteral("SELECT * FROM CIERREMESES"));
        QCOMPARE(rs->Fields("CIEMESARCHIVOHORAS").toString(), QStringLiteral("Z:\\horas.xls"));
        // Both edits survive: the second save starts from the row as re-read, so it doesn't put
        // the old comment back.
        QCOMPARE(rs->Fields("CIEMESCOMENTARIOSUPERUSUARIO").toString(),
                 QStringLiteral("Falta el archivo"));
        QCOMPARE(rs->Fields("CIEMESFECHACIERRE").toDate(), s.fechaCierre);
    }

    // The other area's request goes in first, so a list without the area filter would show it at
    // the top. October is inserted after November and expected after it, so the list doesn't sort
    // by month.
    void listaSoloDelArea() {
        Solicitud otra;
        otra.area = kOtraArea;
        otra.cedula = kLucia;
        otra.aprobado = true;
        insertSolicitud(otra);
        const qlonglong a = insertSolicitud({});
        Solicitud octubre;
        octubre.mes = 10;
        const qlonglong b = insertSolicitud(octubre);

        auto* t = abrirJefeArea();
        QVERIFY(t);
        QCOMPARE(vt::test::consoles::columnValues(control<DataControl>(t, "adcCierreMeses"),
                                                  QStringLiteral("CieMesId")),
                 (QVariantList{a, b}));
        QCOMPARE(vt::test::consoles::columnValues(control<DataControl>(t, "adcCierreMeses"),
                                                  QStringLiteral("AreId")),
                 (QVariantList{kArea, kArea}));
    }

    // Approval alone decides: with both flags true the month closes, and the rejection flag is
    // left as it was.
    void cerrarMes_data() {
        QTest::addColumn<QVariant>("aprobado");
        QTest::addColumn<QVariant>("desaprobado");
        QTest::addColumn<bool>("cierra");
        QTest::newRow("pendiente") << QVariant() << QVariant() << false;
        QTest::newRow("desaprobada") << QVariant(false) << QVariant(true) << false;
        QTest::newRow("aprobada") << QVariant(true) << QVariant(false) << true;
        QTest::newRow("aprobada y desaprobada") << QVariant(true) << QVariant(true) << true;
    }
    void cerrarMes() {
        QFETCH(QVariant, aprobado);
        QFETCH(QVariant, desaprobado);
        QFETCH(bool, cierra);
        Solicitud s;
        s.aprobado = aprobado;
        s.desaprobado = desaprobado;
        const qlonglong id = insertSolicitud(s);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        // The button is enabled for a pending request too; it depends on the month being closed,
        // not on the approval. The lack of approval is reported when it is pressed.
        QVERIFY(control<QPushButton>(t, "cmdCerrar")->isEnabled());
        const QStringList antes = estado();
        // The blocks have to be read now, as a closing removes them from HORAS and the copy in
        // HHORAS can then be compared only with this text.
        const QStringList movidas = horas(QStringLiteral("HORAS"), horasHastaCierre());
        const QStringList detalle = filas(QStringLiteral("HORAS_RUBROS_MATERIAS"));

        // One box appears either way. A request that the list shows as not approved is refused at
        // once, so it never gets to the question; an approved one shows only the question.
        Boxes::answer(cierra ? Yes : OK);
        press(control<QPushButton>(t, "cmdCerrar"));

        QCOMPARE(Boxes::shown().size(), 1);
        const auto& caja = Boxes::shown()[0];
        if (!cierra) {
            QCOMPARE(caja.text, kNoAprobado);
            QCOMPARE(caja.title, vt::forms::Application::Title());
            QCOMPARE(caja.style, int(vt::forms::Msg::OKOnly));
            QCOMPARE(estado(), antes);
            return;
        }
        // Month and year come from the request, 11 and 2001, not from the closing date.
        QCOMPARE(caja.text, QStringLiteral("Está seguro que desea cerrar el mes 11/2001 ?"));
        QCOMPARE(caja.title, QStringLiteral("Confirme que desea hacer"));
        QCOMPARE(caja.style, int(vt::forms::Msg::YesNo));

        // Exactly the area's hours on or before the cut-off moved, each with
        // every column and its HorId as it was; the rest stayed open.
        QCOMPARE(idsEn(QStringLiteral("HHORAS")), horasHastaCierre());
        QCOMPARE(horas(QStringLiteral("HHORAS"), horasHastaCierre()), movidas);
        QCOMPARE(idsEn(QStringLiteral("HORAS")), horasQueQuedan());
        // The teaching details stay in their table untouched, although the block they belong to is
        // now in HHORAS. They still match it because the block keeps its HORID.
        QCOMPARE(filas(QStringLiteral("HORAS_RUBROS_MATERIAS")), detalle);
        QVERIFY(flag(id, QStringLiteral("CIEMESCERRADO")));
        QCOMPARE(flag(id, QStringLiteral("CIEMESAPROBADO")), true);
        QCOMPARE(flag(id, QStringLiteral("CIEMESDESAPROBADO")), desaprobado.toBool());

        // The grid, the check box and the buttons have to agree without the list being reopened.
        // Exporting is switched off along with closing.
        QCOMPARE(control<DataGrid>(t, "dtgCierreMeses")->cellText(0, kColCerrado),
                 QStringLiteral("Si"));
        QVERIFY(control<BoundCheckBox>(t, "chkMesCerrado")->isChecked());
        QVERIFY(!control<QPushButton>(t, "cmdCerrar")->isEnabled());
        QVERIFY(!control<QPushButton>(t, "cmdExportar")->isEnabled());
    }

    // Answering No must leave the database as it was and the button enabled, so the user can try
    // again.
    void cerrarRespuestaNo() {
        Solicitud s;
        s.aprobado = true;
        insertSolicitud(s);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        const QStringList antes = estado();
        Boxes::answer(No);
        press(control<QPushButton>(t, "cmdCerrar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(estado(), antes);
        QVERIFY(control<QPushButton>(t, "cmdCerrar")->isEnabled());
    }

    // The cut-off, 31 January 2001, is earlier than the oldest open block, 30 September, so no
    // hours qualify. The request is still marked as closed: having nothing to move is not an
    // error.
    void cerrarSinHorasQueMover() {
        Solicitud s;
        s.aprobado = true;
        s.fechaCierre = QDate(2001, 1, 31);
        const qlonglong id = insertSolicitud(s);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        const QStringList abiertas = filas(QStringLiteral("HORAS"));
        Boxes::answer(Yes);
        press(control<QPushButton>(t, "cmdCerrar"));
        QCOMPARE(filas(QStringLiteral("HORAS")), abiertas);
        QCOMPARE(TDB::count(QStringLiteral("HHORAS")), 0L);
        QVERIFY(flag(id, QStringLiteral("CIEMESCERRADO")));
        QVERIFY(!control<QPushButton>(t, "cmdCerrar")->isEnabled());
    }

    // Another session closed the request after this list was read: the
    // closing finds it closed in the database and moves nothing.
    void cerradaPorOtraSesion() {
        Solicitud s;
        s.aprobado = true;
        const qlonglong id = insertSolicitud(s);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        QVERIFY(control<QPushButton>(t, "cmdCerrar")->isEnabled());
        TDB::exec(QStringLiteral("UPDATE CIERREMESES SET CIEMESCERRADO = ? WHERE CIEMESID = ?"),
                  {true, id});
        const QStringList antes = estado();

        // Two answers are needed. The list still shows an approved, open request, so the
        // confirmation appears first, and the refusal follows once the database is checked.
        Boxes::answer(Yes);
        Boxes::answer(OK);
        press(control<QPushButton>(t, "cmdCerrar"));
        QCOMPARE(Boxes::shown().size(), 2);
        QCOMPARE(Boxes::shown()[1].text, kYaCerrado);
        QCOMPARE(estado(), antes);
        // The list is read again and shows the request closed.
        QCOMPARE(control<DataGrid>(t, "dtgCierreMeses")->cellText(0, kColCerrado),
                 QStringLiteral("Si"));
        QVERIFY(!control<QPushButton>(t, "cmdCerrar")->isEnabled());
    }

    // The list shows the flags it read; the closing trusts only the database.
    void desaprobadaTrasCargarLaLista() {
        Solicitud s;
        s.aprobado = true;
        const qlonglong id = insertSolicitud(s);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        TDB::exec(QStringLiteral("UPDATE CIERREMESES SET CIEMESAPROBADO = ? WHERE CIEMESID = ?"),
                  {false, id});
        const QStringList antes = estado();
        // The stale list says approved, which lets the confirmation through; the refusal comes
        // second. A request already listed as pending would show the refusal alone, as in
        // cerrarMes.
        Boxes::answer(Yes);
        Boxes::answer(OK);
        press(control<QPushButton>(t, "cmdCerrar"));
        QCOMPARE(Boxes::shown().size(), 2);
        QCOMPARE(Boxes::shown()[1].text, kNoAprobado);
        QCOMPARE(estado(), antes);
    }

    // Row 0 is the closed October request and row 1 the open November one. The two buttons must
    // follow the current row in both directions, so the test goes from 0 to 1 and back.
    void habilitacionPorFila() {
        Solicitud cerrada;
        cerrada.mes = 10;
        cerrada.aprobado = true;
        cerrada.cerrado = true;
        insertSolicitud(cerrada);
        Solicitud abierta;
        abierta.aprobado = true;
        abierta.cerrado = false;
        insertSolicitud(abierta);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        QVERIFY(!control<QPushButton>(t, "cmdCerrar")->isEnabled());
        QVERIFY(!control<QPushButton>(t, "cmdExportar")->isEnabled());
        control<DataGrid>(t, "dtgCierreMeses")->clickRow(1);
        QVERIFY(control<QPushButton>(t, "cmdCerrar")->isEnabled());
        QVERIFY(control<QPushButton>(t, "cmdExportar")->isEnabled());
        control<DataGrid>(t, "dtgCierreMeses")->clickRow(0);
        QVERIFY(!control<QPushButton>(t, "cmdCerrar")->isEnabled());
        QVERIFY(!control<QPushButton>(t, "cmdExportar")->isEnabled());
        // Past the last row the buttons keep their state.
        control<DataControl>(t, "adcCierreMeses")->Recordset().MoveLast();
        // The buttons are disabled on row 0, MoveLast goes to the open row 1 and enables them, and
        // MoveNext then leaves no current row. They must still be enabled, as there is no request
        // to judge them by.
        control<DataControl>(t, "adcCierreMeses")->Recordset().MoveNext();
        QVERIFY(control<QPushButton>(t, "cmdCerrar")->isEnabled());
        QVERIFY(control<QPushButton>(t, "cmdExportar")->isEnabled());
    }

    // Request, refusal while pending, approval by the super user, the area
    // head's stale list, and the closing once the list is read again.
    void flujoCompleto() {
        auto* jefe = abrirJefeArea();
        QVERIFY(jefe);
        press(control<QPushButton>(jefe, "cmdSolicitarCierre"));
        control<BoundMultiLineTextBox>(jefe, "txtComentariosJefeArea")
            ->setPlainText(QStringLiteral("Listo para cerrar"));
        press(control<QPushButton>(jefe, "cmdGuardar"));
        // The request just saved is the only one in the table, so a query without a condition
        // finds its id.
        const qlonglong id =
            TDB::scalar(QStringLiteral("SELECT CIEMESID FROM CIERREMESES")).toLongLong();

        Boxes::answer(OK);
        // Closing is tried before any approval. Only an OK is queued, because the refusal comes
        // without a confirmation.
        press(control<QPushButton>(jefe, "cmdCerrar"));
        QCOMPARE(Boxes::shown().last().text, kNoAprobado);
        QCOMPARE(TDB::count(QStringLiteral("HHORAS")), 0L);

        auto* super = abrirSuperUsuario(kArea);
        QVERIFY(super);
        // The area is picked by its name, as the user would; "Docencia" is the fixture's name for
        // A1. The grid then lists that area's requests.
        control<DataCombo>(super, "dtcAreas")
            ->setCurrentIndex(
                control<DataCombo>(super, "dtcAreas")->findText(QStringLiteral("Docencia")));
        QCOMPARE(control<DataGrid>(super, "dtgCierreMeses")->rowCount(), 1);
        Boxes::clear();
        Boxes::answer(Yes);
        // Ticking the box asks for confirmation at once, but the approval is checked in the
        // database only after "Guardar".
        press(control<BoundCheckBox>(super, "chkCierreAutorizado"));
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(
            Boxes::shown()[0].text,
            QStringLiteral("Está seguro de autorizar el cierre de el mes 11/2001 del área A1 ?"));
        press(control<QPushButton>(super, "cmdGuardar"));
        QVERIFY(flag(id, QStringLiteral("CIEMESAPROBADO")));
        // Once saved, the approval can't be unticked from this tab.
        QVERIFY(!control<BoundCheckBox>(super, "chkCierreAutorizado")->isEnabled());

        // The area head's list was read before the approval.
        jefe = abrirJefeArea();
        // Opening the console again without unloading it keeps the list it had, so the cell still
        // says "No" while the database says approved.
        QCOMPARE(control<DataGrid>(jefe, "dtgCierreMeses")->cellText(0, kColAprobado),
                 QStringLiteral("No"));
        Boxes::clear();
        Boxes::answer(OK);
        // The stale "No" is enough for a refusal: the user has to load the list again before the
        // approval counts.
        press(control<QPushButton>(jefe, "cmdCerrar"));
        QCOMPARE(Boxes::shown().last().text, kNoAprobado);
        QCOMPARE(TDB::count(QStringLiteral("HHORAS")), 0L);
        // Nor can the approved request be moved to another closing date.
        const QStringList aprobada = filas(QStringLiteral("CIERREMESES"));
        // A move to 30 November would also take in the block of 9 November, hours that the super
        // user didn't approve for archiving.
        control<QDateEdit>(jefe, "dtpFechaCierre")->setDate(QDate(2001, 11, 30));
        Boxes::answer(OK);
        press(control<QPushButton>(jefe, "cmdGuardar"));
        QCOMPARE(Boxes::shown().last().text, kNoModificable);
        QCOMPARE(filas(QStringLiteral("CIERREMESES")), aprobada);

        // Loaded again, the console reads the list again.
        vt::forms::DefaultInstance<vt::consoles::frmJefeArea>::unload();
        // Qt deletes such objects only when an event loop runs, so the deletion is forced here;
        // the old console and its list must be gone before the next one opens. The pointer held in
        // jefe is no longer valid after this and is fetched again below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        jefe = abrirJefeArea();
        QVERIFY(jefe);
        QCOMPARE(control<DataGrid>(jefe, "dtgCierreMeses")->cellText(0, kColAprobado),
                 QStringLiteral("Si"));
        Boxes::clear();
        Boxes::answer(Yes);
        press(control<QPushButton>(jefe, "cmdCerrar"));
        QCOMPARE(Boxes::shown().size(), 1);
        // The same outcome as in cerrarMes, reached with a request made and approved on screen:
        // its proposed closing date, 8 November, separates the blocks in the same way.
        QCOMPARE(idsEn(QStringLiteral("HHORAS")), horasHastaCierre());
        QCOMPARE(idsEn(QStringLiteral("HORAS")), horasQueQuedan());
        QVERIFY(flag(id, QStringLiteral("CIEMESCERRADO")));
        QCOMPARE(control<DataGrid>(jefe, "dtgCierreMeses")->cellText(0, kColCerrado),
                 QStringLiteral("Si"));
        QVERIFY(!control<QPushButton>(jefe, "cmdCerrar")->isEnabled());
        QVERIFY(!control<QPushButton>(jefe, "cmdExportar")->isEnabled());
    }

    // What the area head typed in the boxes and did not save is stored with
    // the closing, in its transaction.
    void cerrarGuardaLoEscrito() {
        Solicitud s;
        s.aprobado = true;
        const qlonglong id = insertSolicitud(s);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        // Typed key by key, as the user would, so that the edit reaches the bound row as an
        // unsaved change.
        escribir(control<QWidget>(t, "txtUbicacionArchivoHoras"), QStringLiteral("Z:\\nov.xls"));
        escribir(control<QWidget>(t, "txtComentariosJefeArea"), QStringLiteral(" y cerrado"));
        Boxes::answer(Yes);
        // "Guardar" is deliberately not pressed: the closing itself has to store the two edited
        // columns.
        pulsar(t, "cmdCerrar");
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(flag(id, QStringLiteral("CIEMESCERRADO")));
        QCOMPARE(columnaDe(id, "CIEMESARCHIVOHORAS").toString(), QStringLiteral("Z:\\nov.xls"));
        // The stored comment "Pedido de cierre" with the typed text after it; the edit adds to the
        // text and doesn't replace it.
        QCOMPARE(columnaDe(id, "CIEMESCOMENTARIOJEFEAREA").toString(),
                 QStringLiteral("Pedido de cierre y cerrado"));
        QCOMPARE(idsEn(QStringLiteral("HHORAS")), horasHastaCierre());
        auto* grilla = control<vt::forms::DataGrid>(t, "dtgCierreMeses");
        // The grid must show the path next to the closed mark, so reading the list again didn't
        // bring back the earlier values.
        QCOMPARE(grilla->cellText(0, kColArchivo), QStringLiteral("Z:\\nov.xls"));
        QCOMPARE(grilla->cellText(0, kColCerrado), QStringLiteral("Si"));
    }

    // The request changed in the database since the list was read (the
    // super user commented): the whole closing rolls back, the conflict is
    // reported, and the list shows the request as stored.
    void cerrarSolicitudCambiadaPorOtro() {
        Solicitud s;
        s.aprobado = true;
        const qlonglong id = insertSolicitud(s);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        TDB::exec(QStringLiteral("UPDATE CIERREMESES SET CIEMESCOMENTARIOSUPERUSUARIO = ? "
                                 "WHERE CIEMESID = ?"),
                  {QStringLiteral("Aprobado, sin novedades"), id});
        // An unsaved edit that has to disappear with the refused closing, which the check of the
        // same box below relies on.
        escribir(control<QWidget>(t, "txtComentariosJefeArea"), QStringLiteral(" y más"));
        // The confirmation still appears, as the list shows the request approved; the conflict is
        // found afterwards. The helper checks that no block moved and no flag changed.
        cierreRechazado(t, QStringLiteral("otro usuario"));
        QCOMPARE(textoDe(t, "txtComentariosSuperUsuario"),
                 QStringLiteral("Aprobado, sin novedades"));
        // The typed " y más" is gone: after a conflict the box shows the stored comment, not the
        // rejected edit.
        QCOMPARE(textoDe(t, "txtComentariosJefeArea"), QStringLiteral("Pedido de cierre"));
        QVERIFY(control<QPushButton>(t, "cmdCerrar")->isEnabled());

        // Closed again from the list as now read, it goes through.
        Boxes::clear();
        Boxes::answer(Yes);
        // No reopening is needed, because the refusal already renewed the list.
        pulsar(t, "cmdCerrar");
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(flag(id, QStringLiteral("CIEMESCERRADO")));
    }

    // A save that is refused (the request was approved meanwhile) leaves no
    // refused text on screen: the box and the grid show the request as stored.
    void guardarRechazadoMuestraLoGuardado() {
        // A second request, placed first in the list, gives the re-read a wrong row to land on.
        // Falling back to row 0 would show "Octubre" in the box.
        Solicitud octubre;
        octubre.mes = 10;
        octubre.comentarioJefe = QStringLiteral("Octubre");
        insertSolicitud(octubre);
        const qlonglong id = insertSolicitud({});
        auto* t = abrirJefeArea();
        QVERIFY(t);
        // Makes the November request current; the save acts on the current row.
        vt::test::clickCell(control<vt::forms::DataGrid>(t, "dtgCierreMeses"), 1);
        TDB::exec(QStringLiteral("UPDATE CIERREMESES SET CIEMESAPROBADO = ? WHERE CIEMESID = ?"),
                  {true, id});
        escribir(control<QWidget>(t, "txtComentariosJefeArea"), QStringLiteral(" cambiado"));
        Boxes::answer(OK);
        pulsar(t, "cmdGuardar");
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].text, kNoModificable);
        QCOMPARE(textoDe(t, "txtComentariosJefeArea"), QStringLiteral("Pedido de cierre"));
        // The same request is current again, as stored: approved.
        auto* grilla = control<vt::forms::DataGrid>(t, "dtgCierreMeses");
        // Reading the list again must come back to the same request, row 1, so the user isn't left
        // editing another month.
        QCOMPARE(grilla->view()->currentIndex().row(), 1);
        QCOMPARE(grilla->cellText(1, kColJefe), QStringLiteral("Pedido de cierre"));
        QCOMPARE(grilla->cellText(1, kColAprobado), QStringLiteral("Si"));
        QVERIFY(control<QCheckBox>(t, "chkAprobadoSuperUsuario")->isChecked());
        // The typed " cambiado" must be missing from the database as well as from the screen.
        QCOMPARE(columnaDe(id, "CIEMESCOMENTARIOJEFEAREA").toString(),
                 QStringLiteral("Pedido de cierre"));
    }

    // Leaving a new request unsaved, by a second "Solicitar Cierre" or by
    // choosing another request, stores it whole, as "Guardar" would.
    void solicitudNuevaSinGuardarSeGuardaAlDejarla_data() {
        // Both ways of leaving the new row must store it; only the second request leaves another
        // new row behind.
        QTest::addColumn<bool>("otraSolicitud");
        QTest::newRow("segunda solicitud") << true;
        QTest::newRow("otra fila elegida") << false;
    }
    void solicitudNuevaSinGuardarSeGuardaAlDejarla() {
        QFETCH(bool, otraSolicitud);
        Solicitud anterior;
        anterior.mes = 10;
        // The id is kept so that the query below can pick out the new request, whose own id the
        // test doesn't know.
        const qlonglong vieja = insertSolicitud(anterior);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        pulsar(t, "cmdSolicitarCierre");
        // The comment marks the new request. The values checked besides it weren't typed: they
        // have to be filled in by the save, as with "Guardar".
        escribir(control<QWidget>(t, "txtComentariosJefeArea"), QStringLiteral("Noviembre"));
        if (otraSolicitud)
            pulsar(t, "cmdSolicitarCierre");
        else
            vt::test::clickCell(control<vt::forms::DataGrid>(t, "dtgCierreMeses"), 0);
        QVERIFY(Boxes::shown().isEmpty());

        // The earlier request and the one just left. A second new request is still only on screen
        // and must not be counted here.
        QCOMPARE(TDB::count(QStringLiteral("CIERREMESES")), 2L);
        auto rs = TDB::connect()->openRecordset(
            QStringLiteral("SELECT * FROM CIERREMESES WHERE CIEMESID <> ?"), {vieja});
        QCOMPARE(rs->Fields("CIEMESCOMENTARIOJEFEAREA").toString(), QStringLiteral("Noviembre"));
        QCOMPARE(rs->Fields("CIEMESMESCIERRE").toInt(), 11);
        QCOMPARE(rs->Fields("FUNCEDULA").toString(), kMarta);
        QCOMPARE(rs->Fields("AREID").toString(), kArea);
        QCOMPARE(rs->Fields("CIEMESFECHAACTUAL").toDate(), QDate(2001, 11, 8));
        QCOMPARE(rs->Fields("CIEMESFECHACIERRE").toDate(), QDate(2001, 11, 8));
        auto* grilla = control<vt::forms::DataGrid>(t, "dtgCierreMeses");
        // Three rows when another request was started: the October one, the one just stored and
        // the new unsaved one. Choosing the old row leaves only the first two.
        QCOMPARE(grilla->rowCount(), otraSolicitud ? 3 : 2);
        // Row 1 is the request just stored and column 1 its closing date, so the grid shows the
        // value that the save filled in.
        QCOMPARE(grilla->cellText(1, 1), diaMostrado(QDate(2001, 11, 8)));
    }

    // A value the database refuses reaches the user in Spanish, naming the
    // field, and the new request stays on screen to be corrected.
    void guardarMesFueraDeRango() {
        auto* t = abrirJefeArea();
        QVERIFY(t);
        pulsar(t, "cmdSolicitarCierre");
        auto* mes = control<QLineEdit>(t, "txtMesCierre");
        // Cleared before typing because the box holds the proposed "11", and the typed digits
        // would follow it.
        mes->clear();
        escribir(mes, QStringLiteral("13"));
        Boxes::answer(OK);
        pulsar(t, "cmdGuardar");
        QCOMPARE(Boxes::shown().size(), 1);
        const QString texto = Boxes::shown()[0].text;
        // The field name is compared without regard to case, as databases differ in how they spell
        // a column name in their errors.
        QVERIFY2(texto.contains(QStringLiteral("CieMesMesCierre"), Qt::CaseInsensitive),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("fuera de lo permitido")), qPrintable(texto));
        // Words from the database's own error text; finding one would mean that the raw message
        // was passed on to the user.
        for (const char* ingles : {"constraint", "CHECK", "[SQLite]", "ERROR"})
            QVERIFY2(!texto.contains(QLatin1String(ingles)), qPrintable(texto));
        QCOMPARE(TDB::count(QStringLiteral("CIERREMESES")), 0L);
        // The refused value stays in the box and no row was written, so the user can correct the
        // same request instead of starting over.
        QCOMPARE(mes->text(), QStringLiteral("13"));

        Boxes::clear();
        mes->clear();
        escribir(mes, QStringLiteral("12"));
        // Saving the corrected request must work at once: the earlier refusal may not leave the
        // row blocked.
        pulsar(t, "cmdGuardar");
        QVERIFY(Boxes::shown().isEmpty());
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT CIEMESMESCIERRE FROM CIERREMESES")).toInt(),
                 12);
    }

    // A request without closing date (written by another program) is refused
    // like one not approved: nothing is written, nothing archived.
    void solicitudSinFechaDeCierre() {
        Solicitud s;
        s.aprobado = true;
        // An invalid QDate stands for a missing closing date. Without one there is no cut-off to
        // choose the blocks by.
        s.fechaCierre = QDate();
        const qlonglong id = insertSolicitud(s);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        const QStringList antes = estado();
        // A single OK: the list itself shows that the date is missing, so the request is refused
        // before the confirmation.
        Boxes::answer(OK);
        pulsar(t, "cmdCerrar");
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY2(Boxes::shown()[0].text.contains(QStringLiteral("fecha de cierre")),
                 qPrintable(Boxes::shown()[0].text));
        QCOMPARE(Boxes::shown()[0].style, int(vt::forms::Msg::OKOnly));
        QCOMPARE(estado(), antes);
        QVERIFY(!flag(id, QStringLiteral("CIEMESCERRADO")));

        // Nor when the date went missing after the list was read.
        Solicitud otra;
        otra.aprobado = true;
        // The first request stays in the table, so this one is listed at row 1, the row clicked
        // below.
        const qlonglong segunda = insertSolicitud(otra);
        vt::forms::DefaultInstance<vt::consoles::frmJefeArea>::unload();
        // Completes the deletion of the old console, so the next call reads a list that includes
        // the second request; t must be taken again from it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t = abrirJefeArea();
        vt::test::clickCell(control<vt::forms::DataGrid>(t, "dtgCierreMeses"), 1);
        TDB::exec(QStringLiteral("UPDATE CIERREMESES SET CIEMESFECHACIERRE = NULL WHERE "
                                 "CIEMESID = ?"),
                  {segunda});
        // Here the list still holds a date, so the confirmation comes first and the database check
        // refuses afterwards: two boxes, where the first half of this test has one.
        cierreRechazado(t, QStringLiteral("fecha de cierre"));
    }

    // The server dropped the list's connection (a restart): the closing and
    // the list's re-read run on a new one, and the closing is shown done.
    void cerrarTrasPerderLaConexion() {
        if (!TDB::isPostgres()) QSKIP("An embedded SQLite database has no server to lose.");
        Solicitud s;
        s.aprobado = true;
        const qlonglong id = insertSolicitud(s);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        auto* lista = t->findChild<vt::forms::DataControl*>(QStringLiteral("adcCierreMeses"));
        // Asked on the list's own connection, since the function returns the process that serves
        // whoever calls it. The next line ends that process from another connection.
        const QVariant pid = lista->connection()->scalar(QStringLiteral("SELECT pg_backend_pid()"));
        TDB::scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        // pg_terminate_backend only signals the process, so the server needs a moment before the
        // connection is really gone.
        QTest::qWait(100);
        Boxes::answer(Yes);
        pulsar(t, "cmdCerrar");
        // Only the confirmation: the lost connection must not show up as an error to the user.
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(flag(id, QStringLiteral("CIEMESCERRADO")));
        QCOMPARE(control<vt::forms::DataGrid>(t, "dtgCierreMeses")->cellText(0, kColCerrado),
                 QStringLiteral("Si"));
        QVERIFY(!control<QPushButton>(t, "cmdCerrar")->isEnabled());
    }

    // The closing committed and reading the list again failed: the user is
    // told the month is closed, and the request shows closed.
    void cierreHechoAunqueFalleLaRelectura() {
        Solicitud s;
        s.aprobado = true;
        const qlonglong id = insertSolicitud(s);
        auto* t = abrirJefeArea();
        QVERIFY(t);
        bool cerrado = false;
        // Each round makes a later statement fail. If the closing ran nine statements up to its
        // commit, rounds 1 to 9 would leave the month open and round 10 would hit the re-read. The
        // loop ends at the first round that closes the month, and the limit of 40 keeps it from
        // running on. Each failed round must leave the button enabled for the next press.
        for (int n = 1; n <= 40 && !cerrado; ++n) {
            Boxes::clear();
            Boxes::answer(Yes);
            Boxes::answer(OK);
            vt::db::FaultInjection::failStatement(n);
            pulsar(t, "cmdCerrar");
            // Disarmed before the flag is read, so that a fault not yet used up can't strike the
            // test's own query.
            vt::db::FaultInjection::disarm();
            cerrado = flag(id, QStringLiteral("CIEMESCERRADO"));
        }
        // Without this check, a closing that failed in each of the rounds would show up below only
        // as a puzzling box text.
        QVERIFY(cerrado);
        // The first statement that fails after the commit is the re-read.
        QCOMPARE(Boxes::shown().size(), 2);
        // The message has to say that the month was closed. An ordinary error would lead the user
        // to close it again.
        QVERIFY2(Boxes::shown()[1].text.contains(QStringLiteral("El mes se cerró")),
                 qPrintable(Boxes::shown()[1].text));
        // The list couldn't be read again, so the closed mark has to come from the row already on
        // screen.
        QCOMPARE(control<vt::forms::DataGrid>(t, "dtgCierreMeses")->cellText(0, kColCerrado),
                 QStringLiteral("Si"));
        QVERIFY(!control<QPushButton>(t, "cmdCerrar")->isEnabled());
    }
};

// The .moc include that follows is needed because the class with Q_OBJECT is declared in a source
// file and not in a header; it must come after the class.
VT_TEST_MAIN(tst_CierreMesJefeArea)
#include "tst_CierreMesJefeArea.moc"

// The super user's tab "Cierre de mes": the area, year and month combos, the
// list with the requester's name, approval, refusal and the locking rule.

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "ClosingFixture.h"
#include "consoles/CierreMesSuperUsuario.h"
#include "consoles/ConsoleFixture.h"
#include "consoles/MonthClosing.h"
#include "consoles/frmSuperUsuario.h"
#include "platform/db/Recordset.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/MessageBox.h"
#include "support/Controls.h"
#include "support/TestSupport.h"

using namespace vt::test::closing;
using vt::consoles::CierreMesSuperUsuario;
using vt::consoles::ConsoleBase;
using vt::forms::Msg::No;
using vt::forms::Msg::Yes;
using vt::test::Boxes;
using TDB = vt::test::TestDatabase;
using vt::forms::BoundCheckBox;
using vt::forms::BoundMultiLineTextBox;
using vt::forms::DataCombo;
using vt::forms::DataControl;
using vt::forms::DataGrid;
using vt::test::control;
using vt::test::press;

namespace {

// Zero-based grid column, matching the captions "Fecha de cierre", "Fecha de envío",
// "Funcionario", "Cerrado" checked in listaAntesDeElegirArea. Moving a column in the grid means
// changing this index as well.
constexpr int kColFuncionario = 2;

// Picks an entry from code, without opening the list. Setting the index that is already current
// changes nothing in a combo box, so this suits only picks that differ from the one shown; tomar
// covers the other case. A missing text fails the test and leaves only this helper, so the calling
// test still runs its next lines.
void elegir(vt::forms::DataCombo* combo, const QString& texto) {
    const int i = combo->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    combo->setCurrentIndex(i);
}

// Sorted as text, so callers compare which entries exist and not the order in which the combo
// offers them.
QStringList items(const vt::forms::DataCombo* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    out.sort();
    return out;
}

// Three requests of A1 (November and October 2001, November 2000) and one of A2.
struct Solicitudes {
    qlonglong nov2001, oct2001, nov2000, otraArea;
};
// Builds on the defaults of Solicitud, which stand for area A1, month 11 and year 2001; each
// request below sets only what differs. The data is chosen so that A1 has month 11 in two years
// and month 10 in one, which lets the tests tell a filter on month and year from a filter on
// either alone.
Solicitudes cargarSolicitudes() {
    Solicitudes ids{};
    ids.nov2001 = insertSolicitud({});
    Solicitud oct;
    oct.cedula = kPablo;
    oct.mes = 10;
    oct.fechaCierre = QDate(2001, 10, 31);
    ids.oct2001 = insertSolicitud(oct);
    Solicitud anterior;
    anterior.anio = 2000;
    anterior.fechaActual = QDate(2000, 11, 30);
    anterior.fechaCierre = QDate(2000, 11, 30);
    ids.nov2000 = insertSolicitud(anterior);
    Solicitud otra;
    otra.area = kOtraArea;
    otra.cedula = kLucia;
    otra.mes = 9;
    otra.anio = 2002;
    // The only request outside A1 and the only one in 2002, so a row or year of the wrong area
    // shows up at once in a list or combo.
    ids.otraArea = insertSolicitud(otra);
    return ids;
}

// The user opens the list and takes the entry with that text, even when it is
// the one already shown.
void tomar(vt::forms::DataCombo* combo, const QString& texto) {
    // The index is looked up before the popup opens and is then used as the row in the popup's
    // model; a combo lists its items in that model in the same order.
    const int i = combo->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    QVERIFY(combo->isEnabled());
    // Lets events left over from an earlier pick run before the popup is opened.
    QCoreApplication::processEvents();
    combo->showPopup();
    QAbstractItemView* lista = combo->view();
    // Showing and hiding the popup may take a few turns of the event loop, so both states are
    // polled for instead of being checked once.
    QTRY_VERIFY(lista->isVisible());
    lista->setCurrentIndex(lista->model()->index(i, 0));
    // Return in the open list counts as a pick by the user even when the row is the current one.
    // Setting the index from code would pass unnoticed in that case, and
    // anioMantenidoAlCambiarDeArea depends on the difference.
    QTest::keyClick(lista, Qt::Key_Return);
    QTRY_VERIFY(!lista->isVisible());
}

// Gives the zero-based position of a request in the list's records, or -1 when it is not there.
// Callers use it as a grid row, which holds as long as the grid shows the records in the order of
// the data control. They look it up again before each click, since a save can re-read the list.
int filaDe(vt::forms::DataControl* lista, qlonglong id) {
    const QVariantList ids = vt::test::consoles::columnValues(lista, QStringLiteral("CieMesId"));
    for (int i = 0; i < ids.size(); ++i)
        if (ids[i].toLongLong() == id) return i;
    return -1;
}

}  // namespace

// Each private slot is a test that builds its own data, opens the form and works on the controls
// by their object names, so renaming a control in the form breaks the lookups here. Slots ending
// in _data supply the rows for the slot of the same name. A test inserts its requests before it
// picks the area, because the list shows what was stored when it was read.
class tst_CierreMesSuperUsuario : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test and each data row. The database is emptied before the fixture is
    // loaded, and boxes recorded earlier are dropped so that the counts of shown boxes start at
    // zero. The warning pattern holds for one test function only, which is why it is set here;
    // with it, a message from Qt's ODBC driver fails a test whose checks would otherwise pass.
    void init() {
        TDB::reset();
        loadFixture();
        Boxes::clear();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QODBC")));
    }
    // Also runs after a failed test, so a window left open by an early return does not reach the
    // next one. The windows are closed before the boxes are checked, so a box raised while closing
    // is still noticed.
    void cleanup() {
        vt::test::consoles::closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // Until an area is picked the list is not narrowed: it holds the requests of both areas, the
    // year and month combos are disabled and the area combo is empty, even though the form was
    // opened with kOtraArea.
    void listaAntesDeElegirArea() {
        cargarSolicitudes();
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        QCOMPARE(control<DataGrid>(t, "dtgCierreMeses")->Caption(),
                 QStringLiteral("Cierres de mes correspondientes al área seleccionada:"));
        QCOMPARE(vt::test::captions(control<DataGrid>(t, "dtgCierreMeses")),
                 (QStringList{"Fecha de cierre", "Fecha de envío", "Funcionario", "Cerrado"}));
        // Three requests of A1 plus the one of the other area.
        QCOMPARE(control<DataGrid>(t, "dtgCierreMeses")->rowCount(), 4);
        QStringList nombres =
            vt::test::column(control<DataGrid>(t, "dtgCierreMeses"), kColFuncionario);
        nombres.sort();
        // Here the name is surname first with no space after the comma. Once an area is picked the
        // order is reversed and a space follows the comma, as elegirArea checks; both forms are
        // expected.
        QCOMPARE(nombres,
                 (QStringList{"Ferrer,Lucía", "Núñez,Pablo", "Suárez,Marta", "Suárez,Marta"}));
        QVERIFY(!control<DataCombo>(t, "dtcAños")->isEnabled());
        QVERIFY(!control<DataCombo>(t, "dtcMeses")->isEnabled());
        QVERIFY(control<DataCombo>(t, "dtcAreas")->isEnabled());
        QVERIFY(control<DataCombo>(t, "dtcAreas")->BoundText().isEmpty());
        QVERIFY(!control<BoundMultiLineTextBox>(t, "txtComentarioJefeArea")->isEnabled());
        QVERIFY(control<BoundMultiLineTextBox>(t, "txtComentarioSuperUsuario")->isEnabled());
    }

    // Picking an area enables the year and month combos, fills them from that area's requests and
    // narrows the list. A second pick must replace all of this, not add to it.
    void elegirArea() {
        const Solicitudes ids = cargarSolicitudes();
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        elegir(control<DataCombo>(t, "dtcAreas"), QStringLiteral("Docencia"));
        QVERIFY(control<DataCombo>(t, "dtcAños")->isEnabled());
        QVERIFY(control<DataCombo>(t, "dtcMeses")->isEnabled());
        QCOMPARE(items(control<DataCombo>(t, "dtcAños")), (QStringList{"2000", "2001"}));
        // Three requests but two entries: month 11 occurs in 2000 and in 2001 and is offered once.
        // The same goes for the year 2001, shared by months 10 and 11.
        QCOMPARE(items(control<DataCombo>(t, "dtcMeses")), (QStringList{"10", "11"}));
        QVariantList enLista = vt::test::consoles::columnValues(
            control<DataControl>(t, "adcCierres"), QStringLiteral("CieMesId"));
        std::sort(enLista.begin(), enLista.end(), [](const QVariant& a, const QVariant& b) {
            return a.toLongLong() < b.toLongLong();
        });
        // The expected ids stand in the order of insertion, which equals the sorted order because
        // later requests get higher ids.
        QCOMPARE(enLista, (QVariantList{ids.nov2001, ids.oct2001, ids.nov2000}));
        QStringList nombres =
            vt::test::column(control<DataGrid>(t, "dtgCierreMeses"), kColFuncionario);
        nombres.sort();
        QCOMPARE(nombres, (QStringList{"Marta, Suárez", "Marta, Suárez", "Pablo, Núñez"}));

        elegir(control<DataCombo>(t, "dtcAreas"), QStringLiteral("Extensión"));
        QCOMPARE(vt::test::column(control<DataGrid>(t, "dtgCierreMeses"), kColFuncionario),
                 QStringList{"Lucía, Ferrer"});
        // Only 2002 remains, so the years of the area picked before are gone.
        QCOMPARE(items(control<DataCombo>(t, "dtcAños")), QStringList{"2002"});
    }

    // The list takes month and year together; the month alone re-reads
    // nothing, and a year without a month keeps the list as it was.
    void mesYAnio_data() {
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("anio");
        // Rows expected once the given picks are made. An empty month or year means that the combo
        // is left alone.
        QTest::addColumn<int>("filas");
        QTest::newRow("mes y luego año") << "11"
                                         << "2001" << 1;
        // Shares its month with the row above, so only the year decides which request is found.
        QTest::newRow("mes y año de otra solicitud") << "11"
                                                     << "2000" << 1;
        // Both values exist in the combos, but no single request has the pair, so the list ends up
        // empty.
        QTest::newRow("mes y año sin solicitudes") << "10"
                                                   << "2000" << 0;
        QTest::newRow("solo el mes") << "10" << QString() << 3;
        QTest::newRow("solo el año") << QString() << "2001" << 3;
    }
    void mesYAnio() {
        QFETCH(QString, mes);
        QFETCH(QString, anio);
        QFETCH(int, filas);
        const Solicitudes ids = cargarSolicitudes();
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        elegir(control<DataCombo>(t, "dtcAreas"), QStringLiteral("Docencia"));
        if (!mes.isEmpty()) elegir(control<DataCombo>(t, "dtcMeses"), mes);
        // Checked between the two picks: after the month alone the list must still hold the three
        // requests of the area.
        QCOMPARE(control<DataGrid>(t, "dtgCierreMeses")->rowCount(), 3);
        if (!anio.isEmpty()) elegir(control<DataCombo>(t, "dtcAños"), anio);
        QCOMPARE(control<DataGrid>(t, "dtgCierreMeses")->rowCount(), filas);
        // The id is read only when one row is left. With no rows there is no current record to
        // read, and with three the count already says that nothing was filtered. The id matters
        // because 11/2001 and 11/2000 both give one row.
        if (filas == 1) {
            const auto& rs = control<DataControl>(t, "adcCierres")->Recordset();
            QCOMPARE(rs.Fields(QStringLiteral("CieMesId")).toLongLong(),
                     anio == QLatin1String("2001") ? ids.nov2001 : ids.nov2000);
        }
    }

    // Crosses the two stored states of a request not yet approved, no value and false, with both
    // answers to the question. The form must treat the two states alike.
    void aprobar_data() {
        QTest::addColumn<QVariant>("aprobadoAntes");
        QTest::addColumn<int>("respuesta");
        QTest::newRow("sin valor, Sí") << QVariant() << int(Yes);
        QTest::newRow("sin valor, No") << QVariant() << int(No);
        QTest::newRow("falso, Sí") << QVariant(false) << int(Yes);
        QTest::newRow("falso, No") << QVariant(false) << int(No);
    }
    // Follows an approval from tick to save. "Sí" stores the flag and locks both check boxes,
    // while "No" must leave the request as it was, unticked and open.
    void aprobar() {
        QFETCH(QVariant, aprobadoAntes);
        QFETCH(int, respuesta);
        Solicitud s;
        s.aprobado = aprobadoAntes;
        const qlonglong id = insertSolicitud(s);
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        elegir(control<DataCombo>(t, "dtcAreas"), QStringLiteral("Docencia"));
        QVERIFY(control<BoundCheckBox>(t, "chkCierreAutorizado")->isEnabled());

        // The answer is prepared before the click because the box comes up while the click is
        // being handled; the tests that follow do the same.
        Boxes::answer(respuesta);
        press(control<BoundCheckBox>(t, "chkCierreAutorizado"));
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(
            Boxes::shown()[0].text,
            QStringLiteral("Está seguro de autorizar el cierre de el mes 11/2001 del área A1 ?"));
        QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Confirme"));
        // The request without a value also reads as false here, so one check serves all four data
        // rows.
        QCOMPARE(Boxes::shown()[0].style, int(vt::forms::Msg::YesNo));
        // Nothing is written until "Guardar".
        QCOMPARE(flag(id, QStringLiteral("CIEMESAPROBADO")), false);

        press(control<QPushButton>(t, "cmdGuardar"));
        // Still one box: the question belongs to the tick, and saving does not ask again.
        QCOMPARE(Boxes::shown().size(), 1);
        const bool aprobado = respuesta == Yes;
        QCOMPARE(flag(id, QStringLiteral("CIEMESAPROBADO")), aprobado);
        QCOMPARE(control<BoundCheckBox>(t, "chkCierreAutorizado")->isChecked(), aprobado);
        QCOMPARE(control<BoundCheckBox>(t, "chkCierreAutorizado")->isEnabled(), !aprobado);
        // An approval locks the refusal as well, so an approved request can no longer be refused.
        // The super user's comment stays open for editing.
        QCOMPARE(control<BoundCheckBox>(t, "chkCierreNegado")->isEnabled(), !aprobado);
        QVERIFY(control<BoundMultiLineTextBox>(t, "txtComentarioSuperUsuario")->isEnabled());
    }

    // A refusal asks nothing, is stored by "Guardar", and leaves the request
    // open to a later approval.
    void desaprobarYLuegoAprobar() {
        const qlonglong id = insertSolicitud({});
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        elegir(control<DataCombo>(t, "dtcAreas"), QStringLiteral("Docencia"));
        press(control<BoundCheckBox>(t, "chkCierreNegado"));
        // The text has a line break on purpose: it must come back from the database unchanged, as
        // checked below.
        control<BoundMultiLineTextBox>(t, "txtComentarioSuperUsuario")
            ->setPlainText(QStringLiteral("Faltan horas\nde octubre"));
        press(control<QPushButton>(t, "cmdGuardar"));
        // Covers both the tick and the save, since neither may have raised a box.
        QVERIFY(Boxes::shown().isEmpty());
        QVERIFY(flag(id, QStringLiteral("CIEMESDESAPROBADO")));
        QVERIFY(!flag(id, QStringLiteral("CIEMESAPROBADO")));
        // No WHERE is needed because this test stores a single request.
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT CIEMESCOMENTARIOSUPERUSUARIO FROM CIERREMESES"))
                     .toString(),
                 QStringLiteral("Faltan horas\nde octubre"));
        QVERIFY(control<BoundCheckBox>(t, "chkCierreAutorizado")->isEnabled());

        Boxes::answer(Yes);
        press(control<BoundCheckBox>(t, "chkCierreAutorizado"));
        press(control<QPushButton>(t, "cmdGuardar"));
        QVERIFY(flag(id, QStringLiteral("CIEMESAPROBADO")));
        // Approving does not clear the earlier refusal, so both flags may be true for one request.
        // Code that reads them cannot take one as the opposite of the other.
        QVERIFY(flag(id, QStringLiteral("CIEMESDESAPROBADO")));
    }

    // The lock belongs to the request and not to the form: moving between an approved and a
    // pending request must lock and unlock the check boxes each time. The area head's comments
    // serve to tell the two requests apart.
    void bloqueoDeLasMarcas() {
        Solicitud aprobada;
        aprobada.aprobado = true;
        aprobada.comentarioJefe = QStringLiteral("Primera");
        insertSolicitud(aprobada);
        Solicitud pendiente;
        pendiente.mes = 10;
        pendiente.comentarioJefe = QStringLiteral("Segunda");
        insertSolicitud(pendiente);
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        elegir(control<DataCombo>(t, "dtcAreas"), QStringLiteral("Docencia"));
        // The order of the list is not assumed. After the area is picked the first record is
        // current, so its comment tells whether the approved request is in row 0 or row 1. The
        // other row is then 1 - filaAprobada.
        const int filaAprobada = control<DataControl>(t, "adcCierres")
                                             ->Recordset()
                                             .Fields(QStringLiteral("CieMesComentarioJefeArea")) ==
                                         QStringLiteral("Primera")
                                     ? 0
                                     : 1;
        control<DataGrid>(t, "dtgCierreMeses")->clickRow(filaAprobada);
        QVERIFY(control<BoundCheckBox>(t, "chkCierreAutorizado")->isChecked());
        QVERIFY(!control<BoundCheckBox>(t, "chkCierreAutorizado")->isEnabled());
        QVERIFY(!control<BoundCheckBox>(t, "chkCierreNegado")->isEnabled());
        QVERIFY(control<BoundMultiLineTextBox>(t, "txtComentarioSuperUsuario")->isEnabled());
        QCOMPARE(control<BoundMultiLineTextBox>(t, "txtComentarioJefeArea")->toPlainText(),
                 QStringLiteral("Primera"));
        control<DataGrid>(t, "dtgCierreMeses")->clickRow(1 - filaAprobada);
        QVERIFY(control<BoundCheckBox>(t, "chkCierreAutorizado")->isEnabled());
        QVERIFY(control<BoundCheckBox>(t, "chkCierreNegado")->isEnabled());
        QCOMPARE(control<BoundMultiLineTextBox>(t, "txtComentarioJefeArea")->toPlainText(),
                 QStringLiteral("Segunda"));
    }

    // The area head saved the request after the list was read: the approval
    // is refused with the conflict, the list shows the request as now stored,
    // and approving it again is then saved.
    void guardarTrasCambioDelJefe() {
        const qlonglong id = insertSolicitud({});
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        elegir(control<DataCombo>(t, "dtcAreas"), QStringLiteral("Docencia"));
        // Changes the stored row directly, behind the open form, so the values the form read when
        // the area was picked are out of date by the time it saves.
        TDB::exec(QStringLiteral("UPDATE CIERREMESES SET CIEMESCOMENTARIOJEFEAREA = ?, "
                                 "CIEMESFECHACIERRE = ? WHERE CIEMESID = ?"),
                  {QStringLiteral("Otra fecha"), QDate(2001, 11, 20), id});

        Boxes::answer(Yes);
        press(control<BoundCheckBox>(t, "chkCierreAutorizado"));
        // This second answer closes the conflict message raised by the save; the first one went to
        // the question asked by the tick.
        Boxes::answer(vt::forms::Msg::OK);
        press(control<QPushButton>(t, "cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 2);
        QVERIFY2(Boxes::shown()[1].text.contains(QStringLiteral("otro usuario")),
                 qPrintable(Boxes::shown()[1].text));
        QVERIFY(!flag(id, QStringLiteral("CIEMESAPROBADO")));
        // The form now shows the comment written behind its back, which proves that the refused
        // save was followed by a new read. The tick is gone as well, so the user has to decide
        // again on the fresh data.
        QCOMPARE(control<BoundMultiLineTextBox>(t, "txtComentarioJefeArea")->toPlainText(),
                 QStringLiteral("Otra fecha"));
        QVERIFY(!control<BoundCheckBox>(t, "chkCierreAutorizado")->isChecked());

        // Restarts the count, so that the single box expected below is the question alone and a
        // second conflict would be noticed.
        Boxes::clear();
        Boxes::answer(Yes);
        press(control<BoundCheckBox>(t, "chkCierreAutorizado"));
        press(control<QPushButton>(t, "cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(flag(id, QStringLiteral("CIEMESAPROBADO")));
        // The approval must not write back the old comment of the area head.
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT CIEMESCOMENTARIOJEFEAREA FROM CIERREMESES"))
                     .toString(),
                 QStringLiteral("Otra fecha"));
    }

    // Saving reads the list again for the chosen area and returns to its first record, whichever
    // row was being edited.
    void guardarReleeLaLista() {
        cargarSolicitudes();
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        elegir(control<DataCombo>(t, "dtcAreas"), QStringLiteral("Docencia"));
        // Row 2 is the last of the three, so the return to the first record can be told apart from
        // staying on the same row.
        control<DataGrid>(t, "dtgCierreMeses")->clickRow(2);
        // The id has to be kept before saving, because afterwards another record may be current.
        const qlonglong elegida = control<DataControl>(t, "adcCierres")
                                      ->Recordset()
                                      .Fields(QStringLiteral("CieMesId"))
                                      .toLongLong();
        control<BoundMultiLineTextBox>(t, "txtComentarioSuperUsuario")
            ->setPlainText(QStringLiteral("Visto"));
        // A request that arrived meanwhile shows in the re-read list.
        Solicitud nueva;
        // Only the month is set, so the new request falls in A1, the area on show.
        nueva.mes = 12;
        insertSolicitud(nueva);
        press(control<QPushButton>(t, "cmdGuardar"));
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT CIEMESCOMENTARIOSUPERUSUARIO FROM CIERREMESES "
                                            "WHERE CIEMESID = ?"),
                             {elegida})
                     .toString(),
                 QStringLiteral("Visto"));
        // The three requests of the area plus the new one. The request of the other area stays
        // out, so the filter survives the re-read.
        QCOMPARE(control<DataGrid>(t, "dtgCierreMeses")->rowCount(), 4);
        // Positions count from 1, so this is the first record.
        QCOMPARE(control<DataControl>(t, "adcCierres")->Recordset().AbsolutePosition(), 1L);
    }

    // The approval of a request whose list is read again for another area
    // is stored, not dropped.
    void aprobarYElegirOtraArea() {
        const qlonglong a = insertSolicitud({});
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        elegir(control<vt::forms::DataCombo>(t, "dtcAreas"), QStringLiteral("Docencia"));
        Boxes::answer(Yes);
        QTest::mouseClick(control<QCheckBox>(t, "chkCierreAutorizado"), Qt::LeftButton);
        // "Guardar" is not pressed in this test: changing the area has to store the pending
        // approval before the list is replaced.
        elegir(control<vt::forms::DataCombo>(t, "dtcAreas"), QStringLiteral("Extensión"));
        // Only the question of the tick was shown; storing the approval on the way out asks
        // nothing.
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(flag(a, QStringLiteral("CIEMESAPROBADO")));
    }

    // The approval of a request that the super user leaves for another one is
    // stored then: never shown ticked and locked while it is not stored, and
    // never dropped by the save of the other request.
    void aprobarYPasarAOtraSolicitud() {
        const qlonglong a = insertSolicitud({});
        Solicitud octubre;
        octubre.mes = 10;
        const qlonglong b = insertSolicitud(octubre);
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        elegir(control<vt::forms::DataCombo>(t, "dtcAreas"), QStringLiteral("Docencia"));
        auto* lista = control<vt::forms::DataControl>(t, "adcCierres");
        auto* grilla = control<vt::forms::DataGrid>(t, "dtgCierreMeses");
        auto* autorizado = control<QCheckBox>(t, "chkCierreAutorizado");
        vt::test::clickCell(grilla, filaDe(lista, a));
        Boxes::answer(Yes);
        QTest::mouseClick(autorizado, Qt::LeftButton);
        QCOMPARE(Boxes::shown().size(), 1);

        // Moving to the other row is what stores the approval, and the flag is read straight from
        // the database before "Guardar" is used.
        vt::test::clickCell(grilla, filaDe(lista, b));
        QVERIFY(flag(a, QStringLiteral("CIEMESAPROBADO")));
        // The check box now shows the state of the October request, neither ticked nor locked by
        // the approval just given.
        QVERIFY(!autorizado->isChecked());
        QVERIFY(autorizado->isEnabled());
        auto* comentario = control<QPlainTextEdit>(t, "txtComentarioSuperUsuario");
        // Typed with the keyboard, as a user would, instead of setting the text from code.
        comentario->setFocus();
        QTest::keyClicks(comentario, QStringLiteral("Falta octubre"));
        QTest::mouseClick(control<QPushButton>(t, "cmdGuardar"), Qt::LeftButton);
        // Neither the move to the other row nor this save raised a further box.
        QCOMPARE(Boxes::shown().size(), 1);
        // The save of the second request must touch that request only: the first keeps its
        // approval and the second does not gain one.
        QVERIFY(flag(a, QStringLiteral("CIEMESAPROBADO")));
        QVERIFY(!flag(b, QStringLiteral("CIEMESAPROBADO")));
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT CIEMESCOMENTARIOSUPERUSUARIO FROM CIERREMESES "
                                            "WHERE CIEMESID = ?"),
                             {b})
                     .toString(),
                 QStringLiteral("Falta octubre"));
        // Re-read: A approved and locked, as stored.
        vt::test::clickCell(grilla, filaDe(lista, a));
        QVERIFY(autorizado->isChecked());
        QVERIFY(!autorizado->isEnabled());
    }

    // The year kept by the year list when the area changes is a choice once
    // the user takes it: the list is narrowed to the month and year again.
    void anioMantenidoAlCambiarDeArea() {
        cargarSolicitudes();
        Solicitud sep;
        // Together with the 9/2002 request from cargarSolicitudes, the other area ends up with
        // 9/2002, 9/2001 and 12/2001. Month 9 alone and year 2001 alone each match two of them, so
        // a single row proves that both were applied.
        sep.area = kOtraArea;
        sep.cedula = kLucia;
        sep.mes = 9;
        sep.anio = 2001;
        const qlonglong septiembre = insertSolicitud(sep);
        // A copy, so it keeps the area, the person and the year 2001, and only the month differs.
        Solicitud dic = sep;
        dic.mes = 12;
        insertSolicitud(dic);
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        auto* areas = control<vt::forms::DataCombo>(t, "dtcAreas");
        auto* anios = control<vt::forms::DataCombo>(t, "dtcAños");
        auto* meses = control<vt::forms::DataCombo>(t, "dtcMeses");
        auto* grilla = control<vt::forms::DataGrid>(t, "dtgCierreMeses");
        tomar(areas, QStringLiteral("Docencia"));
        tomar(meses, QStringLiteral("11"));
        tomar(anios, QStringLiteral("2001"));
        QCOMPARE(grilla->rowCount(), 1);

        tomar(areas, QStringLiteral("Extensión"));
        QCOMPARE(anios->currentText(), QStringLiteral("2001"));  // kept: 2002 and 2001
        // The combo still shows 2001, but that year was not picked for this area, so the list
        // holds all three requests.
        QCOMPARE(grilla->rowCount(), 3);
        tomar(meses, QStringLiteral("9"));
        // 2001 is already the current entry, so the index does not change. Taking it from the open
        // list must narrow the list all the same, which is why this test uses tomar and not
        // elegir.
        tomar(anios, QStringLiteral("2001"));
        QCOMPARE(grilla->rowCount(), 1);
        // One row could also be the wrong one; the id shows that it is 9/2001.
        QCOMPARE(vt::test::consoles::columnValues(control<vt::forms::DataControl>(t, "adcCierres"),
                                                  QStringLiteral("CieMesId")),
                 QVariantList{septiembre});
    }

    // Without a current request the flags cannot be ticked.
    void marcasSinSolicitud() {
        // This request belongs to A1, so the other area stays empty.
        insertSolicitud({});
        auto* t = abrirSuperUsuario(kOtraArea);
        QVERIFY(t);
        auto* areas = control<vt::forms::DataCombo>(t, "dtcAreas");
        auto* autorizado = control<QCheckBox>(t, "chkCierreAutorizado");
        auto* negado = control<QCheckBox>(t, "chkCierreNegado");
        elegir(areas, QStringLiteral("Extensión"));  // no request
        QCOMPARE(control<vt::forms::DataGrid>(t, "dtgCierreMeses")->rowCount(), 0);
        QVERIFY(!autorizado->isEnabled());
        QVERIFY(!negado->isEnabled());
        // A disabled check box ignores the click. No answer is prepared, since no question should
        // come up.
        QTest::mouseClick(autorizado, Qt::LeftButton);
        QVERIFY(!autorizado->isChecked());
        // The comment box does not follow the check boxes and stays enabled even with an empty
        // list.
        QVERIFY(control<QPlainTextEdit>(t, "txtComentarioSuperUsuario")->isEnabled());
        elegir(areas, QStringLiteral("Docencia"));
        // The lock is lifted as soon as an area with an open request is picked.
        QVERIFY(autorizado->isEnabled());
        QVERIFY(negado->isEnabled());
    }
};

VT_TEST_MAIN(tst_CierreMesSuperUsuario)
#include "tst_CierreMesSuperUsuario.moc"

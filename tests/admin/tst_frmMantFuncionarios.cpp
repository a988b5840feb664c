// The staff window: staff members with the maintenance pattern, and the
// contracts of the current one edited in place in the lower grid.

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "AdminFixture.h"
#include "admin/frmMantFuncionarios.h"
#include "platform/db/Recordset.h"
#include "support/KeyboardAccess.h"
#include "support/Rows.h"

using namespace vt::test::admin;
using namespace vt::test::rows;
using vt::admin::frmMantFuncionarios;

namespace {

// Surname order: Acosta Ana (one contract), Acosta Bruno (none), Pérez Ana
// (two contracts).
const QString kAnaAcosta = QStringLiteral("3333333");
const QString kBruno = QStringLiteral("2222222");
const QString kAnaPerez = QStringLiteral("1111111");

// Ids of the stored contracts as insert() returns them. Tests use them to point at one contract of
// Ana Pérez directly, for instance to prove that the row deleted was the I2 one and not its
// neighbour.
struct Fixture {
    qlonglong acosta = 0;
    qlonglong perezI1 = 0;
    qlonglong perezI2 = 0;
};

// Fills the database that init() has just reset. Areas, institutes and staff go in ahead of the
// contracts, which name them by id and cédula. Three contracts result: one for Ana Acosta, two for
// Ana Pérez and none for Bruno, and several tests compare against that total of 3.
Fixture loadFixture() {
    insert(Area{.id = "A1", .descripcion = "Docencia"});
    insert(Area{.id = "A2", .descripcion = "Investigación"});
    insert(Institute{.id = "I1", .descripcion = "Instituto Uno"});
    insert(Institute{.id = "I2", .descripcion = "Instituto Dos"});
    // The staff go in with cédulas rising, 1111111 to 3333333, which is the exact reverse of the
    // surname order the window must show. A grid that listed them by key or as inserted would fail
    // the order checks.
    insert(Staff{.cedula = kAnaPerez, .nombres = "Ana", .apellidos = "Pérez", .facturador = true});
    insert(Staff{.cedula = kBruno, .nombres = "Bruno", .apellidos = "Acosta", .facturador = false});
    insert(
        Staff{.cedula = kAnaAcosta, .nombres = "Ana", .apellidos = "Acosta", .facturador = false});
    Fixture f;
    f.acosta = insert(Contract{.cedula = kAnaAcosta,
                               .insId = "I2",
                               .areId = "A2",
                               .categoria = "C",
                               .horasSemanales = 12.0,
                               .valorHora = 80.0,
                               .entrada = QTime(14, 0),
                               .salida = QTime(18, 30),
                               .finContrato = true});
    // Institute and area are left to the defaults of Contract, which the opening test reads back
    // as I1 and A1. The times 8:00 and 9:05 both have a one-digit hour, so they tell apart a
    // column that pads the hour from one that does not.
    f.perezI1 = insert(Contract{.cedula = kAnaPerez,
                                .horasSemanales = 20.0,
                                .valorHora = 150.5,
                                .entrada = QTime(8, 0),
                                .salida = QTime(9, 5),
                                .inicio = QDate(2024, 3, 1),
                                .fin = QDate(2024, 12, 31)});
    f.perezI2 = insert(Contract{.cedula = kAnaPerez, .insId = "I2", .areId = "A2"});
    return f;
}

}  // namespace

// QtTest runs the private slots as tests, with init() before and cleanup() after each one, and
// again for each row a _data function supplies. The helpers stand outside the slots section, so
// they are not run as tests.
class tst_frmMantFuncionarios : public QObject {
    Q_OBJECT

    Fixture fixture_;
    // The window under test. The lookup helpers go through it, so a test that closes the window
    // and opens another must assign it again before using them.
    frmMantFuncionarios* w_ = nullptr;

    // Finds a control of the current window by its object name. The default QWidget is enough to
    // press a control or ask whether it is enabled; a caller that needs more names the class.
    template <typename T = QWidget>
    T* c(const QString& name) {
        return control<T>(w_, name);
    }
    DataGrid* staff() { return c<DataGrid>("dtgFuncionarios"); }
    DataGrid* contracts() { return c<DataGrid>("dtgContratos"); }
    QLineEdit* box(const QString& name) { return c<QLineEdit>(name); }
    // The staff member shown in the fields.
    QString cedula() { return box("txtCedula")->text(); }
    // The institutes of the contracts listed, in the grid's order, sorted.
    QStringList contractInstitutes() {
        // Sorting makes the comparison independent of the order in which the grid lists one
        // member's contracts, which these tests do not fix.
        QStringList institutes = column(contracts(), 0);
        institutes.sort();
        return institutes;
    }
    // Clicks the row whose first column holds the cédula, then checks that the fields followed the
    // click. The parameter hides the method of the same name, hence this->. A failed check here
    // returns from the helper only, and the calling test goes on, already marked as failed.
    void chooseStaff(const QString& cedula) {
        QVERIFY2(clickRowWith(staff(), 0, cedula), qPrintable(cedula));
        QCOMPARE(this->cedula(), cedula);
    }
    // Counts in the table and not in the grid, so a row typed but not saved does not count. The
    // result is long, which is why expected values are written 3L: QCOMPARE wants the same type on
    // both sides.
    long contractsOf(const QString& cedula) {
        return TestDatabase::count(QStringLiteral("FUNCIONARIOS_INSTITUTOS"),
                                   QStringLiteral("FunCedula = ?"), {cedula});
    }

  private slots:
    // The fixture has to be stored before the window opens, because the tests expect the first
    // member and the contracts to be on show without any click. Clearing the boxes lets a test
    // count them from zero.
    void init() {
        TestDatabase::reset();
        Boxes::clear();
        fixture_ = loadFixture();
        w_ = &open<frmMantFuncionarios>();
        QVERIFY(QTest::qWaitForWindowExposed(w_));
    }
    // The windows are closed before the check, so that a box raised while closing is there to be
    // found as well.
    void cleanup() {
        closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    void design() {
        QCOMPARE(w_->windowTitle(), QStringLiteral("Mantenimiento de funcionarios"));
        // A twip is 1/1440 of an inch. The expected geometry is written in twips and converted,
        // because Qt reports sizes in pixels.
        QCOMPARE(w_->size(), QSize(twips(9480), twips(6795)));
        QCOMPARE(staff()->Caption(), QStringLiteral("LISTA DE FUNCIONARIOS"));
        QCOMPARE(captions(staff()),
                 QStringList({"Cédula", "Nombres", "Apellidos", "Teléfonos", "Dirección", "Tipo"}));
        QCOMPARE(contracts()->Caption(), QStringLiteral("CONTRATOS DE EL EMPLADO"));
        QCOMPARE(captions(contracts()),
                 QStringList({"Código de Instituto", "Código de Área", "Categoría", "H.Semana",
                              "Valor H.", "Moneda", "H.Entrada", "H.Salida", "Fecha de Inicio",
                              "Fecha Final", "Finalizado (Si/No)"}));
        QCOMPARE(contracts()->geometry(), QRect(0, twips(4920), twips(8535), twips(1815)));
        QCOMPARE(c<QCheckBox>("chkFacturador")->text(),
                 QStringLiteral("Factura las horas trabajadas"));

        // The three contract buttons share left edge, width and height, so only the top varies.
        // The tops are 480 twips apart and the buttons 375 high, which leaves 105 between them,
        // the same gap as between the grid's right edge at 8535 and the buttons at 8640.
        const struct {
            const char* name;
            const char* caption;
            const char* tip;
            int top;
        } botones[] = {
            {"cmdNuevoContrato", "Nuevo", "Agregar un nuevo contrato al empleado seleccionado",
             5040},
            {"cmdGuardarContrato", "Guardar", "Guardar los cambios en los contratos", 5520},
            {"cmdEliminarContrato", "Eliminar", "Elimina el contrato seleccionado", 6000},
        };
        for (const auto& b : botones) {
            auto* button = c<QPushButton>(QLatin1String(b.name));
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->toolTip(), QString::fromUtf8(b.tip));
            QCOMPARE(button->geometry(), QRect(twips(8640), twips(b.top), twips(735), twips(375)));
        }
        QCOMPARE(c<QToolButton>("cmdNuevo")->toolTip(), QStringLiteral("Crear un nuevo usuario"));

        // The length limits of the fields.
        const struct {
            const char* name;
            int limit;
        } limits[] = {{"txtCedula", 12},
                      {"txtNombres", 30},
                      {"txtApellidos", 30},
                      {"txtTelefonos", 30},
                      {"txtDireccion", 30}};
        // Forty characters exceed both limits, so what remains in the box is the limit itself, 12
        // or 30. The current row is left edited; later tests do not see it, since init() resets
        // the database and opens a new window.
        for (const auto& l : limits) {
            typeInto(box(QLatin1String(l.name)), QString(40, QLatin1Char('7')));
            QCOMPARE(box(QLatin1String(l.name))->text().size(), l.limit);
        }
        // Every caption of the contract grid shows whole.
        QHeaderView* header = contracts()->view()->horizontalHeader();
        // The comparison is strict and uses the header's own font, so a section exactly as wide as
        // its caption fails too. A longer caption needs a wider column to go with it.
        for (int i = 0; i < contracts()->columnCount(); ++i) {
            const QString caption = contracts()->Columns(i).caption;
            QVERIFY2(header->sectionSize(i) > header->fontMetrics().horizontalAdvance(caption),
                     qPrintable(caption));
        }

        VT_VERIFY_KEYBOARD_ACCESS(w_);
        // QApplication::focusWidget() is null while no window of the application is active, so
        // activation is awaited before the first focus is checked.
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_));
        QCOMPARE(QApplication::focusWidget(), c("cmdNuevo"));
        // The tab order from the control focused on opening. The walk takes its length from this
        // list, so a new control that accepts Tab needs its name here at its place. The check box
        // comes between surname and telephones.
        const QStringList orden = {"cmdNuevo",         "cmdGuardar",         "cmdAyuda",
                                   "cmdCerrar",        "dtgFuncionarios",    "txtCedula",
                                   "txtNombres",       "txtApellidos",       "chkFacturador",
                                   "txtTelefonos",     "txtDireccion",       "dtgContratos",
                                   "cmdNuevoContrato", "cmdGuardarContrato", "cmdEliminarContrato"};
        QCOMPARE(vt::test::keyboard::tabWalk(w_, c("cmdNuevo"), int(orden.size())), orden);
    }

    // Staff by surnames, then names, with the first one's contracts; the
    // formats of both grids.
    void opensWithTheFirstMembersContracts() {
        QCOMPARE(column(staff(), 0), QStringList({kAnaAcosta, kBruno, kAnaPerez}));
        QCOMPARE(column(staff(), 5), QStringList({"No", "No", "Si"}));
        // No row has been clicked yet: the first row in surname order is current as soon as the
        // window opens, and its contracts are already listed.
        QCOMPARE(cedula(), kAnaAcosta);
        QCOMPARE(box("txtApellidos")->text(), QStringLiteral("Acosta"));
        QCOMPARE(contractInstitutes(), QStringList{"I2"});

        chooseStaff(kAnaPerez);
        QVERIFY(c<QCheckBox>("chkFacturador")->isChecked());
        QCOMPARE(contracts()->rowCount(), 2);
        // The row is looked up by its institute, since Ana Pérez has two contracts and their order
        // in the grid is not what is tested.
        const int row = int(column(contracts(), 0).indexOf(QStringLiteral("I1")));
        QStringList cells;
        for (int i = 0; i < contracts()->columnCount(); ++i) cells << contracts()->cellText(row, i);
        // The stored 20.0 and 150.5 show with a decimal comma and two places. The entry hour is
        // padded, 08:00, while the exit hour is not, 9:05. Dates show the Spanish short month and
        // a two-digit year. The fixture gives no category or currency, so those cells show the
        // defaults of Contract.
        QCOMPARE(cells, QStringList({"I1", "A1", "A1", "20,00", "150,50", "Pesos Uruguayos",
                                     "08:00", "9:05", "1-mar.-24", "31-dic.-24", "No"}));
    }

    // A member without contracts shows an empty grid, and "Eliminar" asks
    // for a contract to be chosen.
    void memberWithoutContracts() {
        chooseStaff(kBruno);
        QCOMPARE(contracts()->rowCount(), 0);
        // Answers are queued before the press that raises the box. When press() returns the box
        // has been answered, so its text, title and style can be read from shown() straight away.
        Boxes::answer(Msg::OK);
        press(c("cmdEliminarContrato"));
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].text,
                 QStringLiteral("Debe seleccionar un contrato para eliminar"));
        QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Verifique"));
        QCOMPARE(Boxes::shown()[0].style, Msg::OKOnly);
        // The whole table is counted, not just Bruno's rows, so a deletion that hit another
        // member's contract would show.
        QCOMPARE(TestDatabase::count(QStringLiteral("FUNCIONARIOS_INSTITUTOS")), 3L);
    }

    // A new contract is typed into the grid and saved for the current member,
    // who stays current.
    void newContractForTheCurrentMember() {
        chooseStaff(kAnaPerez);
        press(c("cmdNuevoContrato"));
        // Two stored contracts plus the blank row make three. The blank row is the last, index 2,
        // and that is the row edited below.
        QCOMPARE(contracts()->rowCount(), 3);
        // One value for each of the eleven columns, in grid order and written as a user types
        // them: decimal comma, hour without a leading zero, day before month. The last date
        // settles the day and month order, as there is no month 30.
        const QStringList typed = {"I2",   "A1",    "B",          "10,5",       "99,9", "Dolares",
                                   "7:30", "11:00", "01/04/2024", "30/11/2024", "Si"};
        for (int i = 0; i < typed.size(); ++i)
            QVERIFY2(editCell(contracts(), 2, i, typed[i]), qPrintable(typed[i]));
        press(c("cmdGuardarContrato"));
        QVERIFY(Boxes::shown().isEmpty());

        // Saving contracts leaves the member where it was, unlike the "Guardar" of the staff,
        // which moves to the first row.
        QCOMPARE(cedula(), kAnaPerez);
        QCOMPARE(contracts()->rowCount(), 3);
        QCOMPARE(contractsOf(kAnaPerez), 3L);
        // The new row is found by its currency. The fixture's contracts keep the default one, so
        // among this member's rows only the typed contract has Dolares.
        const QVariant id = TestDatabase::scalar(
            QStringLiteral("SELECT FunInsId FROM FUNCIONARIOS_INSTITUTOS WHERE FunCedula = ? AND "
                           "FunInsMoneda = 'Dolares'"),
            {kAnaPerez});
        // The WHERE clause travels in the table argument, which narrows the dump to the one new
        // contract.
        const QStringList stored = tableDump(
            QStringLiteral("FUNCIONARIOS_INSTITUTOS WHERE FunInsId = %1").arg(id.toLongLong()),
            QStringLiteral("FunInsId"));
        QCOMPARE(stored.size(), 1);
        // From here the values are compared as number, time, date and boolean and not as text,
        // which proves that the typed strings were converted: "10,5" to 10.5, "7:30" to a time,
        // "30/11/2024" to 30 November and "Si" to true.
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT FunInsHoras_Semanales FROM "
                                                     "FUNCIONARIOS_INSTITUTOS WHERE FunInsId = ?"),
                                      {id})
                     .toDouble(),
                 10.5);
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT FunInsHorarioEntrada FROM "
                                                     "FUNCIONARIOS_INSTITUTOS WHERE FunInsId = ?"),
                                      {id}),
                 QVariant(QTime(7, 30)));
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT FunInsFinal FROM "
                                                     "FUNCIONARIOS_INSTITUTOS WHERE FunInsId = ?"),
                                      {id}),
                 QVariant(QDate(2024, 11, 30)));
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT FunInsFinContrato FROM "
                                                     "FUNCIONARIOS_INSTITUTOS WHERE FunInsId = ?"),
                                      {id}),
                 QVariant(true));
    }

    // What the contract columns refuse is said and nothing is written; the
    // typed row stays, to be put right.
    void refusedContracts_data() {
        // Each case fills one column of the new row with a code the fixture does not contain. The
        // institutes are I1 and I2, the areas A1 and A2, so I9 and Z refer to nothing.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown institute") << 0 << "I9"
                                           << "no corresponde";
        QTest::newRow("unknown area") << 1 << "Z"
                                      << "no corresponde";
    }
    void refusedContracts() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        chooseStaff(kAnaPerez);
        // The full dump is kept and not just a count, so a save that altered an existing contract
        // without adding one would be noticed too.
        const QStringList antes =
            tableDump(QStringLiteral("FUNCIONARIOS_INSTITUTOS"), QStringLiteral("FunInsId"));
        press(c("cmdNuevoContrato"));
        QVERIFY(editCell(contracts(), 2, column, typed));
        Boxes::answer(Msg::OK);
        press(c("cmdGuardarContrato"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY2(Boxes::shown()[0].text.contains(message), qPrintable(Boxes::shown()[0].text));
        QCOMPARE(tableDump(QStringLiteral("FUNCIONARIOS_INSTITUTOS"), QStringLiteral("FunInsId")),
                 antes);
        // The refused text is still in its cell after the box is closed, so the user can correct
        // it without typing the row again.
        QCOMPARE(contracts()->cellText(2, column), typed);
    }

    // Staff "Nuevo" empties the contract grid. A contract cannot be started
    // for a member not saved yet (it would be stored for no one). Saving the
    // member makes the first one in surname order current, and the grid
    // follows.
    void newMember() {
        press(c("cmdNuevo"));
        // "Nuevo" stays disabled while the new member is pending and comes back once the save
        // succeeds, so its state tells the test whether the row was written.
        QVERIFY(!c("cmdNuevo")->isEnabled());
        QCOMPARE(contracts()->rowCount(), 0);
        QCOMPARE(cedula(), QString());
        // The cédula is typed before a contract is tried, to show that a filled-in field is not
        // enough: the member has to be in the table.
        typeInto(box("txtCedula"), QStringLiteral("4444444"));
        Boxes::answer(Msg::OK);
        press(c("cmdNuevoContrato"));
        QCOMPARE(boxTexts(), QStringList{"Guarde primero el funcionario: los contratos se "
                                         "agregan a un funcionario ya guardado."});
        QCOMPARE(contracts()->rowCount(), 0);

        typeInto(box("txtNombres"), QStringLiteral("Zulma"));
        typeInto(box("txtApellidos"), QStringLiteral("Zapata"));
        press(c("chkFacturador"));
        press(c("cmdGuardar"));
        // Still the one box from the refused contract, so saving the member raised none.
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(c("cmdNuevo")->isEnabled());
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT FunFacturador FROM FUNCIONARIOS WHERE FunCedula = ?"),
                     {QStringLiteral("4444444")}),
                 QVariant(true));
        // Zapata sorts after Pérez, so the new member is last in the grid while the current row is
        // the first. That makes the move back to Ana Acosta visible.
        QCOMPARE(column(staff(), 0), QStringList({kAnaAcosta, kBruno, kAnaPerez, "4444444"}));
        QCOMPARE(cedula(), kAnaAcosta);
        QCOMPARE(contractInstitutes(), QStringList{"I2"});

        // Saved, the member takes contracts.
        chooseStaff(QStringLiteral("4444444"));
        // This member has no contracts yet, so the blank row is at index 0 here and not 2.
        // Institute and area are the only cells typed, and they are enough for the contract to be
        // stored.
        press(c("cmdNuevoContrato"));
        QVERIFY(editCell(contracts(), 0, 0, QStringLiteral("I1")));
        QVERIFY(editCell(contracts(), 0, 1, QStringLiteral("A1")));
        press(c("cmdGuardarContrato"));
        QCOMPARE(contractsOf(QStringLiteral("4444444")), 1L);
        QCOMPARE(TestDatabase::count(QStringLiteral("FUNCIONARIOS_INSTITUTOS")), 4L);
    }

    // "Guardar" of the staff writes the member and makes the first one in
    // surname order current, whichever was saved.
    void saveMemberGoesBackToTheFirst() {
        // Ana Pérez is the last in surname order, so staying on the saved row and going back to
        // the first give different results.
        chooseStaff(kAnaPerez);
        typeInto(box("txtTelefonos"), QStringLiteral("2901 0000"));
        press(c("cmdGuardar"));
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT FunTelefonos FROM FUNCIONARIOS WHERE FunCedula = ?"),
                     {kAnaPerez}),
                 QVariant(QStringLiteral("2901 0000")));
        QCOMPARE(cedula(), kAnaAcosta);
        QCOMPARE(contractInstitutes(), QStringList{"I2"});

        // A cédula in use is the database's refusal; nothing is written.
        press(c("cmdNuevo"));
        typeInto(box("txtCedula"), kBruno);
        Boxes::answer(Msg::OK);
        press(c("cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(Boxes::shown()[0].text.contains(QStringLiteral("Ya existe un registro")));
        QCOMPARE(TestDatabase::count(QStringLiteral("FUNCIONARIOS")), 3L);
        // The refused row is still pending, so "Nuevo" remains disabled and the cédula can be
        // corrected.
        QVERIFY(!c("cmdNuevo")->isEnabled());
    }

    // "Eliminar" asks; No deletes nothing, Yes deletes the chosen contract only.
    void deleteAsksFirst() {
        chooseStaff(kAnaPerez);
        const int row = int(column(contracts(), 0).indexOf(QStringLiteral("I2")));
        // "Eliminar" acts on the selected contract, so a row has to be clicked first. The
        // selection outlasts the No below: the second press follows without another click.
        clickCell(contracts(), row, 0);
        Boxes::answer(Msg::No);
        press(c("cmdEliminarContrato"));
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].text,
                 QStringLiteral("Confirma que desea borrar el contrato seleccionado ? "));
        QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Esta seguro ?"));
        QCOMPARE(Boxes::shown()[0].style, Msg::YesNo);
        QCOMPARE(contractsOf(kAnaPerez), 2L);

        Boxes::answer(Msg::Yes);
        press(c("cmdEliminarContrato"));
        // shown() accumulates during a test: the first box was answered No, this second one Yes.
        // Deleting raises no further box.
        QCOMPARE(Boxes::shown().size(), 2);
        // Checked by id because both contracts belong to the same member. The count of her rows
        // alone would not tell which of the two went.
        QCOMPARE(TestDatabase::count(QStringLiteral("FUNCIONARIOS_INSTITUTOS"),
                                     QStringLiteral("FunInsId = ?"), {fixture_.perezI2}),
                 0L);
        QCOMPARE(contractsOf(kAnaPerez), 1L);
        QCOMPARE(contractInstitutes(), QStringList{"I1"});
        QCOMPARE(cedula(), kAnaPerez);
    }

    // A contract that hours refer to, open or archived, is not deleted: the
    // database refuses, and the window says why.
    void contractWithHoursIsKept_data() {
        QTest::addColumn<bool>("archived");
        QTest::newRow("open hours") << false;
        QTest::newRow("archived hours") << true;
    }
    void contractWithHoursIsKept() {
        QFETCH(bool, archived);
        // The block sets only its cédula and contract, so the activity, destination and hour type
        // are stored ahead of it with their own defaults.
        insert(Activity{});
        insert(Destination{});
        insert(HourType{});
        const Block block{.cedula = kAnaPerez, .funInsId = fixture_.perezI1};
        // The same block is stored in one place or the other, not both, so each case shows that
        // its kind of hours is enough to keep the contract.
        if (archived)
            archive(block, 500);
        else
            insert(block);
        chooseStaff(kAnaPerez);
        const int row = int(column(contracts(), 0).indexOf(QStringLiteral("I1")));
        clickCell(contracts(), row, 0);
        // Two answers are queued and used in order: Yes for the confirmation, OK for the refusal
        // that follows. The refusal is therefore the second entry of shown().
        Boxes::answer(Msg::Yes);
        Boxes::answer(Msg::OK);
        press(c("cmdEliminarContrato"));
        QCOMPARE(Boxes::shown().size(), 2);
        QVERIFY2(Boxes::shown()[1].text.contains(QStringLiteral("hay horas registradas")),
                 qPrintable(Boxes::shown()[1].text));
        QCOMPARE(Boxes::shown()[1].style, Msg::Exclamation);
        QCOMPARE(contractsOf(kAnaPerez), 2L);
        QCOMPARE(contracts()->rowCount(), 2);
    }

    // Off a staff row the fields and the contracts' "Nuevo" are disabled and
    // the contract grid keeps its rows; an empty staff table has none to
    // take a cédula from.
    void staffRuleAtBothEnds() {
        // Moving the recordset directly reaches the positions before the first and after the last
        // row, which a click on a grid row cannot. The reference comes from the first window's
        // data control and is not used once that window is closed.
        vt::db::Recordset& rs = dataControl(w_, "adcFuncionarios")->Recordset();
        const QStringList campos = {"txtCedula",       "txtNombres",   "txtApellidos",
                                    "txtTelefonos",    "txtDireccion", "chkFacturador",
                                    "cmdNuevoContrato"};
        // Reads w_ at every call, so the same lambda serves the second window opened at the end of
        // the test.
        auto enabled = [&] { return enabledCount(w_, campos); };
        QCOMPARE(enabled(), 7);
        // The last member is Ana Pérez, with two contracts. Keeping both rows past the end is then
        // distinct from the grid having been emptied.
        rs.MoveLast();
        QCOMPARE(contracts()->rowCount(), 2);
        rs.MoveNext();
        QCOMPARE(enabled(), 0);
        QCOMPARE(contracts()->rowCount(), 2);
        // Only the "Nuevo" of the contracts depends on a current member. Saving and deleting stay
        // available because the rows they work on are still listed.
        QVERIFY(c("cmdGuardarContrato")->isEnabled());
        QVERIFY(c("cmdEliminarContrato")->isEnabled());
        rs.MoveFirst();
        rs.MovePrevious();
        QCOMPARE(enabled(), 0);
        clickCell(staff(), 1);
        QCOMPARE(enabled(), 7);

        // The window is closed before its rows are deleted from under it. Contracts go before
        // staff because they refer to the members by cédula.
        closeAllWindows();
        TestDatabase::exec(QStringLiteral("DELETE FROM FUNCIONARIOS_INSTITUTOS"));
        TestDatabase::exec(QStringLiteral("DELETE FROM FUNCIONARIOS"));
        w_ = &open<frmMantFuncionarios>();
        QCOMPARE(enabled(), 0);
        QCOMPARE(contracts()->rowCount(), 0);
    }
};

// The Q_OBJECT class is declared in a .cpp, so the moc output for it has to be included below the
// class.
VT_TEST_MAIN(tst_frmMantFuncionarios)
#include "tst_frmMantFuncionarios.moc"

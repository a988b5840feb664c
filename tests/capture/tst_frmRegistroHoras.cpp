/*
 * Drives the hour-entry window as a user would, by typing, choosing from lists and pressing
 * buttons, then compares the controls, the message boxes and the database rows with the expected
 * outcome. A typical test seeds extra rows, calls open(), fills controls, saves or closes, and
 * reads HORAS and HORAS_RUBROS_MATERIAS back. Seeding comes before open() wherever the window has
 * to see the rows; rows changed after it play the part of another user. The tests share
 * CedulaActual, one default window instance, the recorded boxes and the test database, so init()
 * and cleanup() run around every data row. An answer to an expected box is queued before the press
 * that raises it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>

#include "CaptureFixture.h"
#include "capture/frmModificoHoras.h"
#include "capture/frmRegistroHoras.h"
#include "data/Values.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/MessageBox.h"
#include "session/Session.h"
#include "support/KeyboardAccess.h"
#include "support/TestSupport.h"

using namespace vt::test::capture;
using vt::capture::frmModificoHoras;
using vt::capture::frmRegistroHoras;
using vt::forms::DefaultInstance;
using vt::test::Boxes;
using TDB = vt::test::TestDatabase;

// QObject has to stay the first base, as moc requires. Qt Test runs each private slot as a test
// and pairs it with the slot of the same name ending in _data; the name and type in a QFETCH must
// match the addColumn call exactly, or the test aborts. The fixture base supplies the control
// lookups by name, the seeded contract keys in fixture_ and the row helpers.
class TestFrmRegistroHoras : public QObject, HoursWindowTest<frmRegistroHoras> {
    Q_OBJECT

    frmRegistroHoras& open(const QString& cedula = kAna) {
        // Set before the window is shown, because the load takes the staff member from here. Set
        // after Show(), the window would have loaded for whoever an earlier test left behind.
        vt::startup::CedulaActual = cedula;
        // get() hands out one shared instance. While the window is still open a second open()
        // returns it with its entries intact, and the new cedula changes nothing on it;
        // secondShowKeepsTheEntries relies on this. A test that wants a fresh load must have
        // closed the window first.
        frmRegistroHoras& window = DefaultInstance<frmRegistroHoras>::get();
        window.Show();
        return window;
    }

    // A complete teaching block under Ana's second contract.
    void fillTeachingBlock() {
        // A failed QVERIFY in this helper returns from the helper only. The test is marked as
        // failed, but its caller carries on with a partly filled window, so the first reported
        // failure is the one to read.
        typeInto(box("txtHoras"), QStringLiteral("3"));
        QVERIFY(choose(combo("dtcTipoHoras"), QStringLiteral("Comunes")));
        c<QDateEdit>("dtpFechas0")->setDate(QDate(2024, 3, 14));
        // The lists depend on each other, so the order is fixed: the area fills the activities, a
        // teaching activity enables the budget lines, shift and times, and the budget line fills
        // the subjects. Choosing an entry before its parent would find a disabled or empty list.
        QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Docencia")));
        QVERIFY(choose(combo("dtcDestinos"), QStringLiteral("Grado")));
        QVERIFY(choose(combo("dtcActividades"), QStringLiteral("Clases")));
        QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Rubro Uno")));
        // "Física" is listed only under "Rubro Uno", so this choice also depends on the budget
        // line just made. The pair is stored as R1 and M2.
        QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Física")));
        QVERIFY(choose(combo("cboTurno"), QStringLiteral("Tarde")));
        typeInto(box("txtHorarioInicial"), QStringLiteral("8:00"));
        typeInto(box("txtHorarioFinal"), QStringLiteral("9:30"));
        QVERIFY(choose(combo("cboMoneda"), QStringLiteral("Dolares")));
        // Choosing the contract replaces the rate and category boxes, here with 40 and B2. A test
        // that types its own rate or category must do so after this call, or the typed values are
        // lost.
        QVERIFY(choose(combo("dtcContratos"), QString::number(fixture_.anaSecond)));
    }

  private slots:
    // Qt Test calls this before every data row, not once per test function, so no row inherits
    // windows or records from the one before.
    void init() { startTest(); }

    // Runs after a failed test too. The box check comes last, so that a message box raised while
    // the test is being wound up is noticed as well.
    void cleanup() {
        endTest();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // Covers the state straight after the load, before any choice. Names are passed to QVERIFY2 so
    // that a failure inside a loop tells which control broke.
    void design() {
        frmRegistroHoras& window = open();
        QCOMPARE(window.windowTitle(), QStringLiteral("Registro de Horas"));
        // What only the load sets: the cascade's controls off, nothing chosen.
        for (const char* name : {"dtcActividades", "dtcRubros", "dtcMaterias", "cboTurno",
                                 "txtHorarioInicial", "txtHorarioFinal"})
            QVERIFY2(!c(name)->isEnabled(), name);
        // dtcContratos is in this list although the load already shows the first contract's
        // values: those are filled in without selecting an entry. A load that selected it would
        // run the choice handler and fail here.
        for (const char* name :
             {"dtcTipoHoras", "dtcAreas", "dtcDestinos", "dtcActividades", "dtcRubros",
              "dtcMaterias", "dtcContratos", "cboTurno", "cboMoneda"})
            QVERIFY2(combo(name)->currentIndex() == -1, name);
        for (const char* name : {"txtHoras", "txtHorarioInicial", "txtHorarioFinal"})
            QVERIFY2(box(name)->text().isEmpty(), name);
        checkSharedDesign(&window);
    }

    // Keyboard only, on each tab: every label names the control beside it,
    // every button its caption, and Tab walks the enabled controls row by
    // row, left field then right one, then the buttons and the tabs.
    void keyboardAccess_data() {
        // The expected order lists only what Tab can reach. The activity, budget line, subject,
        // shift and time controls are missing because they are disabled until an area and an
        // activity are chosen.
        QTest::addColumn<QString>("cedula");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("order");
        // The base order is that of a staff member who does not bill: rate and category are
        // disabled and Tab passes over them.
        const QStringList horas = {"txtHoras",   "dtcTipoHoras", "dtpFechas0",
                                   "dtcAreas",   "dtcDestinos",  "cboMoneda",
                                   "cmdGuardar", "cmdCerrar",    "tabRegistroHoras"};
        QStringList factura = horas;
        // The second index counts the first insertion. Putting txtValorHora at 5 moves cboMoneda
        // to 6 and cmdGuardar to 7, so inserting txtCategoria at 7 lands it between the currency
        // and the save button. Swapping the two calls would give another order.
        factura.insert(5, "txtValorHora");
        factura.insert(7, "txtCategoria");
        QTest::newRow("Horas, bills the hours") << kAna << 0 << factura;
        QTest::newRow("Horas, does not bill") << kBruno << 0 << horas;
        // On this tab the contract list and the tab bar are the only stops; the contract's details
        // are shown but not reached by Tab.
        QTest::newRow("Contrato") << kAna << 1 << QStringList{"dtcContratos", "tabRegistroHoras"};
    }
    void keyboardAccess() {
        QFETCH(QString, cedula);
        QFETCH(int, tab);
        QFETCH(QStringList, order);
        frmRegistroHoras& window = open(cedula);
        checkKeyboardWalk(&window, tab, order);
    }

    // Stored blocks of the open period must not reach the new block's controls:
    // a teaching block stored first would otherwise run the area and activity
    // handlers at load as if the user had chosen them.
    void storedBlocksDoNotReachTheLoad() {
        // The teaching block goes in first and a non-teaching one second, both under the same
        // contract and times. Were the load to bind to stored rows, the first would enable the
        // cascade and the second would leave its own activity behind.
        Block teaching;
        teaching.actId = QStringLiteral("DOC");
        teaching.funInsId = fixture_.anaFirst;
        teaching.inicio = QTime(8, 0);
        teaching.fin = QTime(9, 0);
        // The key is kept to find this row again after the save and prove that it was not
        // overwritten.
        const qlonglong stored = insertBlock(teaching);
        Block other = teaching;
        other.actId = QStringLiteral("ADM");
        insertBlock(other);

        open();
        for (const char* name : {"dtcActividades", "dtcRubros", "dtcMaterias", "cboTurno",
                                 "txtHorarioInicial", "txtHorarioFinal"})
            QVERIFY2(!c(name)->isEnabled(), name);
        for (const char* name : {"dtcTipoHoras", "dtcAreas", "dtcDestinos", "dtcActividades"})
            QVERIFY2(combo(name)->currentIndex() == -1, name);
        QVERIFY(box("txtHoras")->text().isEmpty());

        // Only the hours are typed. If a stored block had leaked into the controls, the save would
        // either alter that row or carry its area and activity along.
        typeInto(box("txtHoras"), QStringLiteral("2"));
        press(c("cmdGuardar"));
        QVERIFY(Boxes::shown().isEmpty());
        // Two seeded rows plus the new one. Two would mean that the save had updated a stored
        // block instead of inserting.
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 3L);
        // The hours are not set in this test, so 4.5 is what the fixture's block carries by
        // itself; had the save hit this row it would now hold 2. Columns of a result row are
        // looked up by lower-case name, however the SQL spells them.
        QCOMPARE(rowOf(QStringLiteral("SELECT * FROM HORAS WHERE HorId = ?"), {stored})
                     .value("horhoras")
                     .toDouble(),
                 4.5);
    }

    void load_data() {
        QTest::addColumn<QString>("cedula");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("bills");
        // The two rows differ in the billing flag, which decides whether rate and category can be
        // edited. Both values are filled in either way.
        QTest::newRow("bills her hours") << kAna << 150.5 << QStringLiteral("A1") << true;
        QTest::newRow("does not bill") << kBruno << 120.0 << QStringLiteral("C") << false;
    }
    void load() {
        QFETCH(QString, cedula);
        QFETCH(double, rate);
        QFETCH(QString, category);
        QFETCH(bool, bills);
        open(cedula);
        QCOMPARE(c<QDateEdit>("dtpFechas0")->date(), QDate::currentDate());
        // The expected week is computed with the same function that the rest of the program uses;
        // the fixed values that pin its numbering are in weekFollowsDate.
        QCOMPARE(box("txtSemana")->text(),
                 QString::number(vt::data::weekOfBlock(QDate::currentDate())));
        QCOMPARE(box("txtValorHora")->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
                 rate);
        QCOMPARE(box("txtCategoria")->text(), category);
        QCOMPARE(box("txtValorHora")->isEnabled(), bills);
        QCOMPARE(box("txtCategoria")->isEnabled(), bills);
        // The "Contrato" tab shows the first contract and its staff member.
        QCOMPARE(box("txtCedula")->text(), cedula);
        QCOMPARE(c<QCheckBox>("chkFacturador")->isChecked(), bills);
        QCOMPARE(box("txtContratoInstituto")->text(), QStringLiteral("Instituto Uno"));
    }

    // A staff member without contracts: the window opens with empty rate
    // and category, neither editable, and an empty contract list.
    void loadWithoutContracts() {
        // With no contract there is no rate to copy and no billing flag to follow, so both boxes
        // must come out empty and disabled without raising a message. The week does not depend on
        // a contract and is still shown.
        open(QStringLiteral("33333333"));
        QVERIFY(Boxes::shown().isEmpty());
        QVERIFY(items(combo("dtcContratos")).isEmpty());
        for (const char* name : {"txtValorHora", "txtCategoria"}) {
            QVERIFY2(box(name)->text().isEmpty(), name);
            QVERIFY2(!box(name)->isEnabled(), name);
        }
        QCOMPARE(box("txtSemana")->text(),
                 QString::number(vt::data::weekOfBlock(QDate::currentDate())));
    }

    void weekFollowsDate_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("week");
        // The week number is the ISO week less one, so it starts at 0: 4 January 2021 is the
        // Monday of ISO week 1 and gives 0, and the Monday after gives 1.
        QTest::newRow("first calendar week") << QDate(2021, 1, 4) << QStringLiteral("0");
        QTest::newRow("second calendar week") << QDate(2021, 1, 11) << QStringLiteral("1");
        // 1 January 2021 is a Friday that still belongs to ISO week 53 of 2020, hence 52. Counting
        // from the first of January would give 0 here.
        QTest::newRow("January in last year's week") << QDate(2021, 1, 1) << QStringLiteral("52");
        // 14 March 2024 lies in ISO week 11, so the expected number is 10. The save tests use the
        // same date and expect the same 10 in HorSemana.
        QTest::newRow("mid March") << QDate(2024, 3, 14) << QStringLiteral("10");
    }
    void weekFollowsDate() {
        QFETCH(QDate, day);
        QFETCH(QString, week);
        open();
        // The date is changed from code and not by typing, so the week has to follow the picker's
        // change signal and not just keyboard input.
        c<QDateEdit>("dtpFechas0")->setDate(day);
        QCOMPARE(box("txtSemana")->text(), week);
        // A contract's dates do not touch the week.
        QVERIFY(choose(combo("dtcContratos"), QString::number(fixture_.anaSecond)));
        QCOMPARE(box("txtSemana")->text(), week);
    }

    void contractChoice() {
        open();
        // A value that no contract has. Finding "40" afterwards proves that the choice wrote the
        // box, which an untouched box could not show.
        box("txtValorHora")->setText(QStringLiteral("99"));
        QVERIFY(choose(combo("dtcContratos"), QString::number(fixture_.anaSecond)));
        QCOMPARE(c<QDateEdit>("dtpFechas1")->date(), QDate(2023, 1, 15));
        QCOMPARE(c<QDateEdit>("dtpFechas2")->date(), QDate(2025, 6, 30));
        // The picker's text is day, month and two-digit year without leading zeros, which date()
        // alone would not reveal.
        QCOMPARE(c<QDateEdit>("dtpFechas1")->text(), QStringLiteral("15-1-23"));
        QCOMPARE(box("txtContratoInstituto")->text(), QStringLiteral("Instituto Dos"));
        QCOMPARE(box("txtContratoArea")->text(), QStringLiteral("Investigación"));
        QCOMPARE(box("txtContratoCategoria")->text(), QStringLiteral("B2"));
        // Times and values as every window shows them.
        QCOMPARE(box("txtContratoHoraEntrada")->text(), QStringLiteral("14:00"));
        QCOMPARE(box("txtContratoHoraSalida")->text(), QStringLiteral("18:00"));
        QCOMPARE(box("txtContratoValorHora")->text(), QStringLiteral("40,00"));
        QCOMPARE(box("txtContratoHorasSemanales")->text(), QStringLiteral("10,00"));
        // The chosen contract's rate and category replace what the boxes held;
        // editability follows the billing flag.
        QVERIFY(box("txtValorHora")->isEnabled());
        // The rate box takes the bare number, "40", while the contract tab shows the same value
        // with two decimals, "40,00". The two formats are separate, and changing one must not
        // change the other.
        QCOMPARE(box("txtValorHora")->text(), QStringLiteral("40"));
        QCOMPARE(box("txtCategoria")->text(), QStringLiteral("B2"));
        // Going back to the first contract shows that a second choice overwrites everything again,
        // and gives a rate with a decimal: 150.5 appears as "150,5", not "150,50".
        QVERIFY(choose(combo("dtcContratos"), QString::number(fixture_.anaFirst)));
        QCOMPARE(c<QDateEdit>("dtpFechas1")->date(), QDate(2024, 3, 1));
        QCOMPARE(box("txtContratoHoraEntrada")->text(), QStringLiteral("08:00"));
        QCOMPARE(box("txtValorHora")->text(), QStringLiteral("150,5"));
        QCOMPARE(box("txtCategoria")->text(), QStringLiteral("A1"));
    }

    // A block under another contract is paid at that contract's rate and
    // category, also for a staff member who cannot edit them; one who bills
    // her hours may still change them after the choice.
    void blockUnderTheChosenContract_data() {
        QTest::addColumn<QString>("cedula");
        QTest::addColumn<QString>("typedRate");
        QTest::addColumn<double>("storedRate");
        QTest::addColumn<QString>("storedCategory");
        // An empty typedRate means that the rate box is left alone and the contract's own rate is
        // expected in the row.
        QTest::newRow("does not bill") << kBruno << QString() << 25.0 << QStringLiteral("G2");
        QTest::newRow("bills, keeps the contract's")
            << kAna << QString() << 40.0 << QStringLiteral("B2");
        // The category stays B2 in this row: editing the rate must not disturb the other value
        // that came with the contract.
        QTest::newRow("bills, edits the rate")
            << kAna << QStringLiteral("45,5") << 45.5 << QStringLiteral("B2");
    }
    void blockUnderTheChosenContract() {
        QFETCH(QString, cedula);
        QFETCH(QString, typedRate);
        QFETCH(double, storedRate);
        QFETCH(QString, storedCategory);
        // Gives Bruno the second contract he lacks in the seeded data. It goes in before the
        // window opens so that the contract list includes it. Ana's rows insert it too, where it
        // has no effect since her list holds her own contracts.
        TDB::exec(
            QStringLiteral("INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, "
                           "FunInsCategoria, FunInsValor_Hora) VALUES (?, ?, ?, ?, ?)"),
            {kBruno, QStringLiteral("I2"), QStringLiteral("AR2"), QStringLiteral("G2"), 25.0});
        // The row just inserted has the highest identity, so MAX(FunInsId) is its key. Ana's
        // second contract is already known to the fixture.
        const QString second = QString::number(
            cedula == kBruno
                ? TDB::scalar(QStringLiteral("SELECT MAX(FunInsId) FROM FUNCIONARIOS_INSTITUTOS"))
                      .toLongLong()
                : fixture_.anaSecond);
        open(cedula);
        QVERIFY(choose(combo("dtcContratos"), second));
        // Typed after the choice, because the choice overwrites the box. With "45,5" typed in the
        // other order the row would be stored at 40.
        if (!typedRate.isEmpty()) typeInto(box("txtValorHora"), typedRate);
        save();
        const QVariantMap row = rowOf(QStringLiteral("SELECT * FROM HORAS"));
        QCOMPARE(row.value("funinsid").toString(), second);
        QCOMPARE(row.value("horvalorhora").toDouble(), storedRate);
        QCOMPARE(row.value("horcategoria").toString(), storedCategory);
    }

    void contractChoiceOfStaffWhoDoesNotBill() {
        open(kBruno);
        // Also shows that the list is limited to the staff member: Ana's contracts are in the same
        // table and must not appear.
        QCOMPARE(items(combo("dtcContratos")), QStringList{QString::number(fixture_.bruno)});
        QVERIFY(choose(combo("dtcContratos"), QString::number(fixture_.bruno)));
        QCOMPARE(c<QDateEdit>("dtpFechas2")->date(), QDate(2022, 11, 30));
        // Choosing a contract fills the boxes but must not unlock them, since he does not bill his
        // hours.
        QVERIFY(!box("txtValorHora")->isEnabled());
        QVERIFY(!box("txtCategoria")->isEnabled());
    }

    // A contract without a start or an end date shows a blank picker, after
    // a contract with dates as well; the other date is shown as stored.
    void contractWithoutDates_data() {
        QTest::addColumn<QVariant>("inicio");
        QTest::addColumn<QVariant>("fin");
        // A default QVariant is bound as NULL, and the same column serves as the expected value:
        // null means a blank picker, otherwise the stored date must show.
        QTest::newRow("no start") << QVariant() << QVariant(QDate(2025, 2, 28));
        QTest::newRow("no end") << QVariant(QDate(2024, 8, 1)) << QVariant();
        QTest::newRow("neither") << QVariant() << QVariant();
    }
    void contractWithoutDates() {
        QFETCH(QVariant, inicio);
        QFETCH(QVariant, fin);
        // Area AR3 and category D set this contract apart from the seeded ones, so the area text
        // "Extensión" later confirms that the right contract is shown.
        TDB::exec(
            QStringLiteral("INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, "
                           "FunInsCategoria, FunInsInicio, FunInsFinal) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {kAna, QStringLiteral("I2"), QStringLiteral("AR3"), QStringLiteral("D"), inicio, fin});
        const QString sinFechas = TDB::scalar(QStringLiteral("SELECT MAX(FunInsId) FROM "
                                                             "FUNCIONARIOS_INSTITUTOS"))
                                      .toString();
        open();
        // This contract has both dates, so the pickers hold something before the dateless one is
        // chosen. Without this step a picker that is never cleared could still look right.
        QVERIFY(choose(combo("dtcContratos"), QString::number(fixture_.anaSecond)));
        QVERIFY(choose(combo("dtcContratos"), sinFechas));
        QCOMPARE(box("txtContratoArea")->text(), QStringLiteral("Extensión"));
        const QList<std::pair<const char*, QVariant>> pickers = {{"dtpFechas1", inicio},
                                                                 {"dtpFechas2", fin}};
        for (const auto& [name, stored] : pickers) {
            // A QDateEdit holds some date even when it looks blank, so blankness is judged by the
            // displayed text, and trimmed because that text may consist of spaces.
            auto* picker = c<QDateEdit>(name);
            if (stored.isNull()) {
                QVERIFY2(picker->text().trimmed().isEmpty(), name);
            } else {
                QCOMPARE(picker->date(), stored.toDate());
                QCOMPARE(picker->text(), stored.toDate().toString(QStringLiteral("d-M-yy")));
            }
        }
        // The date of the block and its week are not touched.
        QCOMPARE(c<QDateEdit>("dtpFechas0")->date(), QDate::currentDate());
        QCOMPARE(box("txtSemana")->text(),
                 QString::number(vt::data::weekOfBlock(QDate::currentDate())));

        // Saved under that contract.
        typeInto(box("txtHoras"), QStringLiteral("1"));
        // A contract without dates must still be usable. The single row in HORAS makes the
        // unfiltered SELECT below unambiguous.
        press(c("cmdGuardar"));
        QVERIFY(!windowOpen());
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT FunInsId FROM HORAS")).toString(), sinFechas);
    }

    void cascade() {
        open();
        QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Docencia")));
        QVERIFY(combo("dtcActividades")->isEnabled());
        // The lists are sorted before comparing: which entries appear is the rule tested here, not
        // the order in which the database returns them.
        QStringList actividades = items(combo("dtcActividades"));
        actividades.sort();
        QCOMPARE(actividades,
                 QStringList({QStringLiteral("Administración"), QStringLiteral("Clases")}));

        // A teaching activity: a budget line with two subjects shows twice.
        QVERIFY(choose(combo("dtcActividades"), QStringLiteral("Clases")));
        for (const char* name :
             {"dtcRubros", "dtcMaterias", "cboTurno", "txtHorarioInicial", "txtHorarioFinal"})
            QVERIFY2(c(name)->isEnabled(), name);
        QStringList rubros = items(combo("dtcRubros"));
        rubros.sort();
        QCOMPARE(rubros, QStringList({QStringLiteral("Rubro Dos"), QStringLiteral("Rubro Uno"),
                                      QStringLiteral("Rubro Uno")}));

        QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Rubro Uno")));
        QStringList materias = items(combo("dtcMaterias"));
        materias.sort();
        QCOMPARE(materias, QStringList({QStringLiteral("Física"), QStringLiteral("Matemática")}));
        // Changing the budget line must replace the subjects, not add to them: the two under
        // "Rubro Uno" give way to the single "Química".
        QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Rubro Dos")));
        QCOMPARE(items(combo("dtcMaterias")), QStringList{QStringLiteral("Química")});

        // Another activity: the three lists off, the times stay on.
        QVERIFY(choose(combo("dtcActividades"), QStringLiteral("Administración")));
        for (const char* name : {"dtcRubros", "dtcMaterias", "cboTurno"})
            QVERIFY2(!c(name)->isEnabled(), name);
        QVERIFY(box("txtHorarioInicial")->isEnabled());
        QVERIFY(box("txtHorarioFinal")->isEnabled());

        // Another area lists its own activities; the budget-line and subject
        // lists keep their rows.
        QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Investigación")));
        QCOMPARE(items(combo("dtcActividades")), QStringList{QStringLiteral("Investigar")});
        QCOMPARE(items(combo("dtcRubros")).size(), 3);
        QCOMPARE(items(combo("dtcMaterias")), QStringList{QStringLiteral("Química")});
        // An area without activities. The list must end up empty; keeping "Investigar" would let
        // the user save an activity that the area does not have.
        QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Extensión")));
        QVERIFY(items(combo("dtcActividades")).isEmpty());
    }

    void areaKeyLosesItsBlanks() {
        // The key " AR2" differs from the seeded "AR2" by its leading blank only, and is linked to
        // another activity, ADM. The two keys therefore give different lists.
        TDB::exec(QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
                  {QStringLiteral(" AR2"), QStringLiteral("Con blanco")});
        TDB::exec(QStringLiteral("INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES (?, ?)"),
                  {QStringLiteral(" AR2"), QStringLiteral("ADM")});
        open();
        QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Con blanco")));
        // "Investigar" belongs to "AR2", so the blank was dropped before the lookup. Looked up as
        // stored, the key would have listed "Administración".
        QCOMPARE(items(combo("dtcActividades")), QStringList{QStringLiteral("Investigar")});
    }

    void saveNonTeachingBlock_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("stored");
        // A null currency tells the test not to touch the list at all, as opposed to choosing an
        // entry.
        QTest::newRow("no currency chosen") << QString() << QStringLiteral("");
        QTest::newRow("Dolares") << QStringLiteral("Dolares") << QStringLiteral("Dolares");
        QTest::newRow("Pesos Uruguayos")
            << QStringLiteral("Pesos Uruguayos") << QStringLiteral("Pesos Uruguayos");
    }
    void saveNonTeachingBlock() {
        QFETCH(QString, currency);
        QFETCH(QString, stored);
        open();
        // Hours are typed with a decimal comma and read back as 7.5, so the conversion is covered
        // along with the storage.
        typeInto(box("txtHoras"), QStringLiteral("7,5"));
        QVERIFY(choose(combo("dtcTipoHoras"), QStringLiteral("Extras")));
        c<QDateEdit>("dtpFechas0")->setDate(QDate(2024, 3, 14));
        QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Docencia")));
        QVERIFY(choose(combo("dtcDestinos"), QStringLiteral("Posgrado")));
        QVERIFY(choose(combo("dtcActividades"), QStringLiteral("Administración")));
        // The contract first: its choice brings its own rate and category.
        QVERIFY(choose(combo("dtcContratos"), QString::number(fixture_.anaSecond)));
        typeInto(box("txtValorHora"), QStringLiteral("200"));
        typeInto(box("txtCategoria"), QStringLiteral("B"));
        if (!currency.isNull()) QVERIFY(choose(combo("cboMoneda"), currency));
        save();
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 1L);
        // "Administración" is not a teaching activity, so the block must be stored without a
        // companion row.
        QCOMPARE(TDB::count(QStringLiteral("HORAS_RUBROS_MATERIAS")), 0L);
        const QVariantMap row = rowOf(QStringLiteral("SELECT * FROM HORAS"));
        QCOMPARE(row.value("funcedula").toString(), kAna);
        // The lists show descriptions but the columns hold keys: "Docencia" becomes AR1,
        // "Administración" ADM, "Posgrado" D2 and "Extras" EXT.
        QCOMPARE(row.value("areid").toString(), QStringLiteral("AR1"));
        QCOMPARE(row.value("actid").toString(), QStringLiteral("ADM"));
        QCOMPARE(row.value("desid").toString(), QStringLiteral("D2"));
        QCOMPARE(row.value("funinsid").toLongLong(), fixture_.anaSecond);
        QCOMPARE(row.value("horfecha").toDate(), QDate(2024, 3, 14));
        QCOMPARE(row.value("horsemana").toInt(), 10);
        QCOMPARE(row.value("horvalorhora").toDouble(), 200.0);
        QCOMPARE(row.value("horhoras").toDouble(), 7.5);
        QCOMPARE(row.value("horcategoria").toString(), QStringLiteral("B"));
        QCOMPARE(row.value("tipid").toString(), QStringLiteral("EXT"));
        // Unlike area, activity or type, which are NULL when left alone, the currency column must
        // not be NULL even when nothing was chosen.
        QVERIFY(!row.value("hormoneda").isNull());
        QCOMPARE(row.value("hormoneda").toString(), stored);
        // Time boxes left blank are stored as NULL, not as midnight.
        QVERIFY(row.value("horhorarioinicial").isNull());
        QVERIFY(row.value("horhorariofinal").isNull());
    }

    void untouchedFieldsStayEmpty() {
        open(kBruno);
        // Saves at once after the load. No entry is mandatory, so no message may appear and the
        // window closes.
        press(c("cmdGuardar"));
        QVERIFY(!windowOpen());
        const QVariantMap row = rowOf(QStringLiteral("SELECT * FROM HORAS"));
        QCOMPARE(row.value("funcedula").toString(), kBruno);
        // The first contract's rate and category, today's date and week.
        QCOMPARE(row.value("funinsid").toLongLong(), fixture_.bruno);
        QCOMPARE(row.value("horvalorhora").toDouble(), 120.0);
        QCOMPARE(row.value("horcategoria").toString(), QStringLiteral("C"));
        QCOMPARE(row.value("horfecha").toDate(), QDate::currentDate());
        QCOMPARE(row.value("horsemana").toInt(), vt::data::weekOfBlock(QDate::currentDate()));
        // Controls left alone must reach the table as NULL. A zero in HorHoras or a blank key
        // would be read later as something the user had entered.
        for (const char* column : {"areid", "actid", "desid", "tipid", "horhoras",
                                   "horhorarioinicial", "horhorariofinal"})
            QVERIFY2(row.value(column).isNull(), column);
    }

    // A contract's rate or category longer than its box (a rate of four
    // digits and two decimals, say) is copied whole and stored unchanged; the
    // limits hold only for what the user types.
    void contractValuesLongerThanTheirBoxes_data() {
        QTest::addColumn<QString>("cedula");
        QTest::newRow("does not bill") << kBruno;
        QTest::newRow("bills her hours") << kAna;
    }
    void contractValuesLongerThanTheirBoxes() {
        QFETCH(QString, cedula);
        // Changes all contracts of the staff member, so it does not matter which one the load
        // takes as the first. It has to happen before open(), which copies the values into the
        // boxes.
        TDB::exec(QStringLiteral("UPDATE FUNCIONARIOS_INSTITUTOS SET FunInsValor_Hora=?, "
                                 "FunInsCategoria=? WHERE FunCedula=?"),
                  {1250.75, QStringLiteral("G10"), cedula});
        open(cedula);
        // "1250,75" has seven characters, one more than the rate box accepts from the keyboard. A
        // plain length limit would cut it to "1250,7" and a wrong rate would be stored without
        // notice.
        QCOMPARE(box("txtValorHora")->text(), QStringLiteral("1250,75"));
        QCOMPARE(box("txtCategoria")->text(), QStringLiteral("G10"));
        press(c("cmdGuardar"));
        QVERIFY(!windowOpen());
        const QVariantMap row = rowOf(QStringLiteral("SELECT * FROM HORAS"));
        QCOMPARE(row.value("horvalorhora").toDouble(), 1250.75);
        QCOMPARE(row.value("horcategoria").toString(), QStringLiteral("G10"));
    }

    // Typing into such a box: the text cannot grow past what it held, and
    // once the user shortens it the box's own limit is back.
    void typingIntoALongerValueKeepsTheLimit() {
        // Puts a seven-character rate into a box that takes six from the keyboard, the starting
        // point for the key presses that follow.
        TDB::exec(QStringLiteral("UPDATE FUNCIONARIOS_INSTITUTOS SET FunInsValor_Hora=? WHERE "
                                 "FunCedula=?"),
                  {1250.75, kAna});
        open();
        QLineEdit* rate = box("txtValorHora");
        // Puts the caret at the end without selecting anything, so that the next key adds a
        // character and does not replace the text.
        rate->end(false);
        QTest::keyClick(rate, Qt::Key_9);
        QCOMPARE(rate->text(), QStringLiteral("1250,75"));
        // Two deletions leave "1250,", five characters. The first 9 then fits as the sixth and the
        // second is refused, giving "1250,9". Had the limit stayed at seven, the text would be
        // "1250,99".
        QTest::keyClick(rate, Qt::Key_Backspace);
        QTest::keyClick(rate, Qt::Key_Backspace);
        QTest::keyClick(rate, Qt::Key_9);
        QTest::keyClick(rate, Qt::Key_9);
        QCOMPARE(rate->text(), QStringLiteral("1250,9"));
        // Editing in the middle keeps the caret where the user is.
        rate->setCursorPosition(1);
        // Delete at position 1 turns "1250,9" into "150,9", and the 3 goes in at the same place:
        // "1350,9". A caret thrown to the end by the limit handling would give "150,93".
        QTest::keyClick(rate, Qt::Key_Delete);
        QTest::keyClick(rate, Qt::Key_3);
        QCOMPARE(rate->text(), QStringLiteral("1350,9"));
    }

    // Another user's block carries a key above any this window's insert
    // gets from PostgreSQL's identity: the newest key of the table is then
    // not the block's own. The teaching details must go with the block the
    // user entered, as the database and the modify window show it.
    void saveTeachingBlockWithItsOwnKey() {
        open();
        fillTeachingBlock();
        // Inserted after the window is filled but before the save, as a second user would do it.
        // Looking up MAX(HorId) after the insert would return 9000 and hang the teaching row on
        // Bruno's block.
        TDB::exec(QStringLiteral("INSERT INTO HORAS (HorId, FunCedula, HorFecha) VALUES (?, ?, ?)"),
                  {9000, kBruno, QDate(2024, 3, 1)});
        save();

        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 2L);
        // Selected by staff member because two blocks now exist and only one is the window's own.
        const QVariantMap block =
            rowOf(QStringLiteral("SELECT * FROM HORAS WHERE FunCedula=?"), {kAna});
        QCOMPARE(block.value("funinsid").toLongLong(), fixture_.anaSecond);
        QCOMPARE(block.value("areid").toString(), QStringLiteral("AR1"));
        QCOMPARE(block.value("actid").toString(), QStringLiteral("DOC"));
        QCOMPARE(block.value("desid").toString(), QStringLiteral("D1"));
        QCOMPARE(block.value("tipid").toString(), QStringLiteral("COM"));
        QCOMPARE(block.value("horfecha").toDate(), QDate(2024, 3, 14));
        QCOMPARE(block.value("horsemana").toInt(), 10);
        QCOMPARE(block.value("horhoras").toDouble(), 3.0);
        // The chosen contract's rate and category.
        QCOMPARE(block.value("horvalorhora").toDouble(), 40.0);
        QCOMPARE(block.value("horcategoria").toString(), QStringLiteral("B2"));
        QCOMPARE(block.value("hormoneda").toString(), QStringLiteral("Dolares"));
        QCOMPARE(block.value("horhorarioinicial").toTime(), QTime(8, 0));
        QCOMPARE(block.value("horhorariofinal").toTime(), QTime(9, 30));

        QCOMPARE(TDB::count(QStringLiteral("HORAS_RUBROS_MATERIAS")), 1L);
        // The join decides the test: it returns the owner of the block that the teaching row
        // points to. With the wrong key this would be Bruno, although both tables would still have
        // the right number of rows.
        const QVariantMap teaching = rowOf(
            QStringLiteral("SELECT H.FunCedula, HRM.RubId, HRM.MatId, HRM.HorRubMatTurno "
                           "FROM HORAS H, HORAS_RUBROS_MATERIAS HRM WHERE H.HorId=HRM.HorId"));
        QCOMPARE(teaching.value("funcedula").toString(), kAna);
        QCOMPARE(teaching.value("rubid").toString(), QStringLiteral("R1"));
        QCOMPARE(teaching.value("matid").toString(), QStringLiteral("M2"));
        QCOMPARE(teaching.value("horrubmatturno").toString(), QStringLiteral("Tarde"));

        // Opened for modification, the block shows its details.
        frmModificoHoras::HorIdActual = block.value("horid").toInt();
        auto& modify = DefaultInstance<frmModificoHoras>::get();
        modify.Show();
        QCOMPARE(control<QComboBox>(&modify, QStringLiteral("dtcRubros"))->currentText(),
                 QStringLiteral("Rubro Uno"));
        QCOMPARE(control<QComboBox>(&modify, QStringLiteral("dtcMaterias"))->currentText(),
                 QStringLiteral("Física"));
        QCOMPARE(control<QComboBox>(&modify, QStringLiteral("cboTurno"))->currentText(),
                 QStringLiteral("Tarde"));
        // The modify window is a shared instance as well. Unloading it keeps the next test from
        // meeting it with this block loaded.
        DefaultInstance<frmModificoHoras>::unload();
    }

    // Texts that read as a number to a machine, but not as hours or a rate
    // to a user, are refused like any other text: nothing is written.
    void numbersNoUserMeans_data() {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        for (const char* name : {"txtHoras", "txtValorHora"})
            for (const char* typed : {"nan", "inf", "-inf", "1e308"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(name, typed)))
                    << name << typed;
    }
    void numbersNoUserMeans() {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        open();
        // Valid hours go in first, so that in the txtValorHora rows the text under test is the
        // only thing wrong. In the txtHoras rows the next line replaces them.
        typeInto(box(QStringLiteral("txtHoras")), QStringLiteral("2"));
        typeInto(box(boxName), typed);
        // Queued before the press because the box is raised, and must be answered, while the press
        // is still running.
        Boxes::answer(vt::forms::Msg::OK);
        press(c("cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown().first().text, QString::number(vt::db::ErrorNumber::TypeMismatch));
        QVERIFY(windowOpen());
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 0L);
        // A refused save leaves the text as typed for the user to correct; it is neither cleared
        // nor reformatted.
        QCOMPARE(box(boxName)->text(), typed);
    }

    // What is typed is what both databases keep, to the last decimal a box
    // can hold.
    void typedDecimalsAreKept() {
        open();
        // Both texts are six characters long. The second has no leading zero and must still be
        // read as 0.12345; a column or conversion with fewer decimals would round it and fail the
        // comparison.
        typeInto(box("txtHoras"), QStringLiteral("1,2345"));
        typeInto(box("txtValorHora"), QStringLiteral(",12345"));
        save();
        const QVariantMap row = rowOf(QStringLiteral("SELECT * FROM HORAS"));
        QCOMPARE(row.value("horhoras").toDouble(), 1.2345);
        QCOMPARE(row.value("horvalorhora").toDouble(), 0.12345);
    }

    // Enter on a focused button presses it, as Space does.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<int>("key");
        QTest::addColumn<long>("stored");
        // The counts are written as long because the column, the QFETCH and TDB::count() must
        // agree on the type.
        QTest::newRow("Guardar, Enter") << "cmdGuardar" << int(Qt::Key_Return) << 1L;
        QTest::newRow("Guardar, keypad Enter") << "cmdGuardar" << int(Qt::Key_Enter) << 1L;
        QTest::newRow("Cerrar, Enter") << "cmdCerrar" << int(Qt::Key_Return) << 0L;
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, buttonName);
        QFETCH(int, key);
        QFETCH(long, stored);
        open();
        // Hours are typed in the "Cerrar" row too, so that its expected count of 0 shows entries
        // being dropped and not just an empty window closing.
        typeInto(box("txtHoras"), QStringLiteral("2"));
        QWidget* button = c(buttonName);
        button->setFocus();
        // Qt has separate key codes for the main Enter key and the one on the keypad, and real
        // keypad events carry KeypadModifier, so the test sends both forms.
        QTest::keyClick(button, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(Boxes::shown().isEmpty());
        QVERIFY(!windowOpen());
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), stored);
    }

    void hoursThatAreNotANumber() {
        open();
        typeInto(box("txtHoras"), QStringLiteral("abc"));
        // A second entry besides the faulty one, to show that the refused save leaves the other
        // controls alone as well.
        QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Docencia")));
        Boxes::answer(vt::forms::Msg::OK);
        press(c("cmdGuardar"));

        QCOMPARE(Boxes::shown().size(), 1);
        const vt::forms::BoxRecord shown = Boxes::shown().first();
        QCOMPARE(shown.text, QString::number(vt::db::ErrorNumber::TypeMismatch));
        QCOMPARE(shown.style, vt::forms::Msg::OKOnly);
        QCOMPARE(shown.title, QStringLiteral("Veltrano"));
        QVERIFY(windowOpen());
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 0L);
        QCOMPARE(box("txtHoras")->text(), QStringLiteral("abc"));
        QCOMPARE(combo("dtcAreas")->currentText(), QStringLiteral("Docencia"));

        // Corrected, the block is stored once.
        typeInto(box("txtHoras"), QStringLiteral("2"));
        press(c("cmdGuardar"));
        // Still 1: the count includes the first refusal, so the corrected save raised no further
        // box. The single row below shows that the refused attempt left nothing behind.
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(!windowOpen());
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 1L);
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT AreId FROM HORAS")).toString(),
                 QStringLiteral("AR1"));
    }

    // A teaching activity without budget-line pairs yet, or a budget line
    // without its subject: the block and its teaching row are stored
    // together, the row holding no budget line or subject.
    void teachingBlockWithoutBudgetLine_data() {
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QString>("budgetLine");
        QTest::addColumn<QVariant>("rubId");
        // A null rubId means that the teaching row must hold NULL for the budget line. The subject
        // is expected to be NULL in both rows.
        QTest::newRow("activity without pairs")
            << QStringLiteral("Talleres") << QString() << QVariant();
        QTest::newRow("budget line, no subject")
            << QStringLiteral("Clases") << QStringLiteral("Rubro Uno") << QVariant("R1");
    }
    void teachingBlockWithoutBudgetLine() {
        QFETCH(QString, activity);
        QFETCH(QString, budgetLine);
        QFETCH(QVariant, rubId);
        // Adds the activity "Talleres", which has no budget-line pairs, before the window opens.
        insertWorkshopActivity();
        open();
        typeInto(box("txtHoras"), QStringLiteral("2"));
        QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Docencia")));
        QVERIFY(choose(combo("dtcActividades"), activity));
        if (!budgetLine.isEmpty()) QVERIFY(choose(combo("dtcRubros"), budgetLine));
        // The shift can be chosen even when the budget-line list is empty: it depends on the
        // activity being a teaching one, not on a pair being available.
        QVERIFY(choose(combo("cboTurno"), QStringLiteral("Noche")));
        save();
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 1L);
        // The join finds the teaching row through its block, so a row stored without its block
        // would not be returned and the shift check below would fail.
        const QVariantMap teaching =
            rowOf(QStringLiteral("SELECT HRM.* FROM HORAS H, HORAS_RUBROS_MATERIAS HRM "
                                 "WHERE H.HorId=HRM.HorId"));
        QCOMPARE(teaching.value("rubid").isNull(), rubId.isNull());
        if (!rubId.isNull()) QCOMPARE(teaching.value("rubid").toString(), rubId.toString());
        QVERIFY(teaching.value("matid").isNull());
        QCOMPARE(teaching.value("horrubmatturno").toString(), QStringLiteral("Noche"));
    }

    // The subject was removed by the administrator while the window was
    // open: its teaching row is refused, so the block is not stored either.
    void refusedTeachingRowWritesNothing() {
        open();
        fillTeachingBlock();
        // Done after filling, so the window still offers and holds M2, "Física". The block itself
        // is valid; the refusal can come only from the teaching row, the second part of the save.
        removeSubject(QStringLiteral("M2"));
        Boxes::answer(vt::forms::Msg::OK);
        press(c("cmdGuardar"));

        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown().first().text, QString::number(vt::db::ErrorNumber::DatabaseError));
        QCOMPARE(Boxes::shown().first().style, vt::forms::Msg::OKOnly);
        QVERIFY(windowOpen());
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 0L);
        QCOMPARE(TDB::count(QStringLiteral("HORAS_RUBROS_MATERIAS")), 0L);

        // The window keeps working after the failure. Choosing another budget line refills the
        // subjects, and a pair that still exists is saved without the rest being entered again.
        QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Rubro Dos")));
        QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Química")));
        press(c("cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(!windowOpen());
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 1L);
        QCOMPARE(TDB::count(QStringLiteral("HORAS_RUBROS_MATERIAS")), 1L);
        // The subquery needs exactly one block, which the counts above have established, and ties
        // the subject to that block.
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT MatId FROM HORAS_RUBROS_MATERIAS WHERE "
                                            "HorId=(SELECT HorId FROM HORAS)"))
                     .toString(),
                 QStringLiteral("M3"));
    }

    // Every statement of the save, failed in turn: nothing is ever half
    // written, and once no statement fails the block is stored exactly once.
    void saveIsAllOrNothing() {
        open();
        fillTeachingBlock();
        // The callback holds what must be true after each failed attempt: both tables empty. The
        // helper repeats the save until no statement fails and returns how many attempts did, so
        // the test does not depend on the number of statements.
        const int failures = saveFailingEachStatement([] {
            QCOMPARE(TDB::count(QStringLiteral("HORAS")), 0L);
            QCOMPARE(TDB::count(QStringLiteral("HORAS_RUBROS_MATERIAS")), 0L);
        });
        // The lower bound guards the test itself: the block and its teaching row take at least two
        // writes, and with no failure provoked the checks in the callback would never have run.
        QVERIFY2(failures >= 2, "the save writes at least two rows");
        QVERIFY(!windowOpen());
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 1L);
        QCOMPARE(TDB::count(QStringLiteral("HORAS_RUBROS_MATERIAS")), 1L);
        // A count of 1 in each table does not prove that the rows belong together; the join does.
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT COUNT(*) FROM HORAS H, HORAS_RUBROS_MATERIAS "
                                            "HRM WHERE H.HorId=HRM.HorId"))
                     .toInt(),
                 1);
    }

    void closingWritesNothing_data() { closeWaysData(); }
    // Runs for both ways of leaving, picked by closeBox. The window is filled with a block that
    // could be saved, so empty tables show that closing discards the entries without a save.
    void closingWritesNothing() {
        QFETCH(bool, closeBox);
        open();
        fillTeachingBlock();
        closeWindow(closeBox);
        QVERIFY(!windowOpen());
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 0L);
        QCOMPARE(TDB::count(QStringLiteral("HORAS_RUBROS_MATERIAS")), 0L);
    }

    void secondShowKeepsTheEntries() {
        frmRegistroHoras& first = open();
        typeInto(box("txtHoras"), QStringLiteral("5"));
        c<QDateEdit>("dtpFechas0")->setDate(QDate(2024, 1, 2));
        // Asks for another staff member while the first window is open. The same object must come
        // back without a new load, or Ana's unsaved entries would be lost or end up stored for
        // Bruno.
        frmRegistroHoras& second = open(kBruno);
        QCOMPARE(&second, &first);
        QCOMPARE(box("txtHoras")->text(), QStringLiteral("5"));
        QCOMPARE(c<QDateEdit>("dtpFechas0")->date(), QDate(2024, 1, 2));
        // The window still belongs to Ana although CedulaActual now names Bruno: it reads the
        // value at load and not again.
        QCOMPARE(box("txtCedula")->text(), kAna);
    }

    void typedTextIsStoredAsText() {
        open();
        // A quote and a semicolon would end the literal and the statement if the text were pasted
        // into the SQL. Ana is used because the category box is editable only for someone who
        // bills.
        typeInto(box("txtCategoria"), QStringLiteral("';"));
        typeInto(box("txtHoras"), QStringLiteral("1"));
        press(c("cmdGuardar"));
        QVERIFY(!windowOpen());
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT HorCategoria FROM HORAS")).toString(),
                 QStringLiteral("';"));

        // SQL in a number box is refused as a number, never run.
        open();
        typeInto(box("txtValorHora"), QStringLiteral("0;DEL"));
        Boxes::answer(vt::forms::Msg::OK);
        press(c("cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(windowOpen());
        // The one row is from the first half of the test. The three seeded areas show that no
        // other table was affected.
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 1L);
        QCOMPARE(TDB::count(QStringLiteral("AREAS")), 3L);
        Boxes::clear();
    }
};

// The class carries Q_OBJECT inside a .cpp file, so its moc output has to be included here, after
// the class, for the slots to be found and linked.
VT_TEST_MAIN(TestFrmRegistroHoras)
#include "tst_frmRegistroHoras.moc"

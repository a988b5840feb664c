/*
 * Tests the window that modifies one stored block of hours, from loading it to saving or closing.
 * A typical test stores a block, opens the window on its key, works the controls as a user would,
 * presses "cmdGuardar" and reads HORAS and HORAS_RUBROS_MATERIAS back. Both tables matter, because
 * a block with a teaching activity has a second row there with budget line, subject and shift, and
 * the save must keep the two in step. The window takes its block and its staff member from static
 * variables, so these are set before it is created. Failure tests compare table dumps from before
 * and after the press.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "CaptureFixture.h"
#include "capture/frmModificoHoras.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/MessageBox.h"
#include "session/Session.h"
#include "support/KeyboardAccess.h"
#include "support/TestSupport.h"

using namespace vt::test::capture;
using vt::capture::frmModificoHoras;
using vt::forms::DefaultInstance;
using vt::test::Boxes;
using TDB = vt::test::TestDatabase;

// QObject stands first among the bases because moc requires it. The database reset, the control
// lookups and save() come from HoursWindowTest; its members are reached by name without a window
// argument, since they look at the default instance.
class TestFrmModificoHoras : public QObject, HoursWindowTest<frmModificoHoras> {
    Q_OBJECT

    // A teaching block under Ana's second contract, with a week that the
    // week rule would not give its date, so a recomputed week shows.
    Block teachingBlock() {
        // Reads the contract key from fixture_, so it is valid only after init has run. Rate and
        // category equal those of that contract, and the 2.25 hours match the times from 8:00 to
        // 10:15.
        Block b;
        b.actId = QStringLiteral("DOC");
        b.desId = QStringLiteral("D2");
        b.funInsId = fixture_.anaSecond;
        b.fecha = QDate(2024, 5, 8);
        b.semana = 33;
        b.valorHora = 40;
        b.horas = 2.25;
        b.categoria = QStringLiteral("B2");
        b.tipId = QStringLiteral("EXT");
        b.inicio = QTime(8, 0);
        b.fin = QTime(10, 15);
        return b;
    }
    // Keeps the defaults of the row for the rest. The tests below count on some of them: activity
    // "ADM", which is not a teaching one, 4.5 hours and the currency "Pesos Uruguayos".
    Block otherBlock() {
        Block b;
        b.funInsId = fixture_.anaFirst;
        return b;
    }
    // The teaching block with its budget-line row ("R1", "M2", "Noche"), or
    // the other block, without one.
    qlonglong storedBlock(bool teaching) {
        if (!teaching) return insertBlock(otherBlock());
        // The block goes in first, because the teaching row needs the key this insert returns.
        const qlonglong horId = insertBlock(teachingBlock());
        insertTeachingRow(horId, QStringLiteral("R1"), QStringLiteral("M2"),
                          QStringLiteral("Noche"));
        return horId;
    }

    // Both statics are set before get(), which creates the window if none is loaded. With a window
    // already open, get() returns that one and its contents stay as they are.
    frmModificoHoras& open(qlonglong horId) {
        vt::startup::CedulaActual = kAna;
        // The static is 32 bits wide, so the key is narrowed; the small keys of a fresh database
        // fit.
        frmModificoHoras::HorIdActual = qint32(horId);
        frmModificoHoras& window = DefaultInstance<frmModificoHoras>::get();
        window.Show();
        return window;
    }
    // Counts the rows of the whole table, not those of one block, so tests with a second teaching
    // block must add its row.
    long teachingRows() { return TDB::count(QStringLiteral("HORAS_RUBROS_MATERIAS")); }

  private slots:
    void init() { startTest(); }

    // The window is unloaded before the boxes are checked, so a message raised while it goes down
    // is covered as well.
    void cleanup() {
        endTest();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // The entry window's design, under this window's caption.
    void design() {
        // Ana bills her hours, which the shared check needs: it types into the rate and category
        // boxes and expects them enabled. Nothing is saved afterwards.
        frmModificoHoras& window = open(insertBlock(teachingBlock()));
        QCOMPARE(window.windowTitle(), QStringLiteral("Modificación de Horas"));
        checkSharedDesign(&window);
    }

    // Keyboard only, on each tab: every label names the control beside it,
    // every button its caption, and Tab walks the enabled controls row by
    // row, left field then right one, then the buttons and the tabs.
    void keyboardAccess_data() {
        QTest::addColumn<bool>("teaching");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("order");
        // The week box is absent from the walk because it is disabled; Tab goes from the date
        // straight to the areas.
        QTest::newRow("Horas, teaching block")
            << true << 0 << QStringList{"txtHoras",          "dtcTipoHoras",    "dtpFechas0",
                                        "dtcAreas",          "dtcDestinos",     "dtcActividades",
                                        "dtcRubros",         "dtcMaterias",     "cboTurno",
                                        "txtHorarioInicial", "txtHorarioFinal", "txtValorHora",
                                        "cboMoneda",         "txtCategoria",    "cmdGuardar",
                                        "cmdCerrar",         "tabRegistroHoras"};
        // Without a teaching activity five stops drop out of the walk: budget line, subject, shift
        // and the two times. That leaves 12 of the 17 above.
        QTest::newRow("Horas, other block")
            << false << 0
            << QStringList{"txtHoras",     "dtcTipoHoras",   "dtpFechas0",   "dtcAreas",
                           "dtcDestinos",  "dtcActividades", "txtValorHora", "cboMoneda",
                           "txtCategoria", "cmdGuardar",     "cmdCerrar",    "tabRegistroHoras"};
        // The contract list is the one enabled field on this tab, so the walk goes from it
        // directly to the tabs.
        QTest::newRow("Contrato") << true << 1 << QStringList{"dtcContratos", "tabRegistroHoras"};
    }
    void keyboardAccess() {
        QFETCH(bool, teaching);
        QFETCH(int, tab);
        QFETCH(QStringList, order);
        frmModificoHoras& window = open(storedBlock(teaching));
        checkKeyboardWalk(&window, tab, order);
    }

    void loadShowsTheStoredBlock() {
        // A second block with a lower key makes sure the window picks the row by HorIdActual and
        // not simply the first one it finds.
        insertBlock(otherBlock());
        const qlonglong horId = storedBlock(true);
        open(horId);

        QCOMPARE(box("txtHoras")->text(), QStringLiteral("2,25"));
        QCOMPARE(combo("dtcTipoHoras")->currentText(), QStringLiteral("Extras"));
        QCOMPARE(c<QDateEdit>("dtpFechas0")->date(), QDate(2024, 5, 8));
        QCOMPARE(box("txtSemana")->text(), QStringLiteral("33"));
        QCOMPARE(combo("dtcAreas")->currentText(), QStringLiteral("Docencia"));
        QCOMPARE(combo("dtcDestinos")->currentText(), QStringLiteral("Posgrado"));
        QCOMPARE(combo("dtcActividades")->currentText(), QStringLiteral("Clases"));
        QCOMPARE(box("txtHorarioInicial")->text(), QStringLiteral("8:00"));
        QCOMPARE(box("txtHorarioFinal")->text(), QStringLiteral("10:15"));
        QCOMPARE(box("txtCategoria")->text(), QStringLiteral("B2"));
        QCOMPARE(box("txtValorHora")->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
                 40.0);
        QCOMPARE(combo("cboMoneda")->currentText(), QStringLiteral("Pesos Uruguayos"));

        // The lists ran their handlers as for a choice of the user.
        QVERIFY(combo("dtcActividades")->isEnabled());
        // The two are "DOC" and "ADM", the activities linked to area "AR1"; a list that ignored
        // the area would hold "INV" too.
        QCOMPARE(items(combo("dtcActividades")).size(), 2);
        QVERIFY(combo("dtcRubros")->isEnabled());
        QCOMPARE(combo("dtcRubros")->currentText(), QStringLiteral("Rubro Uno"));
        QVERIFY(combo("dtcMaterias")->isEnabled());
        // Sorted, because only the contents are fixed here and not their order. "Química" must be
        // missing: it belongs to budget line "R2", while the block has "R1".
        QStringList materias = items(combo("dtcMaterias"));
        materias.sort();
        QCOMPARE(materias, QStringList({QStringLiteral("Física"), QStringLiteral("Matemática")}));
        QCOMPARE(combo("dtcMaterias")->currentText(), QStringLiteral("Física"));
        QCOMPARE(combo("cboTurno")->currentText(), QStringLiteral("Noche"));

        // The stored contract is the current one.
        QCOMPARE(combo("dtcContratos")->currentText(), QString::number(fixture_.anaSecond));
        QCOMPARE(c<QDateEdit>("dtpFechas1")->date(), QDate(2023, 1, 15));
        QCOMPARE(box("txtContratoInstituto")->text(), QStringLiteral("Instituto Dos"));
        QCOMPARE(box("txtContratoHoraEntrada")->text(), QStringLiteral("14:00"));
        // Rate and category can be edited because Ana bills her hours.
        QVERIFY(box("txtValorHora")->isEnabled());
        QVERIFY(box("txtCategoria")->isEnabled());

        // Another date recomputes the week.
        c<QDateEdit>("dtpFechas0")->setDate(QDate(2021, 1, 4));
        // The expected week is one less than the ISO week: 4 January 2021 lies in ISO week 1 and
        // gives 0. The same holds for 14 March 2024 in changedFieldsAreStored, ISO week 11, stored
        // as 10.
        QCOMPARE(box("txtSemana")->text(), QStringLiteral("0"));
    }

    // A stored rate or category longer than its box is shown whole, and an
    // untouched save keeps it.
    void storedValuesLongerThanTheirBoxes() {
        // The rate shows as seven characters in a box for six, the category as three in a box for
        // two. QLineEdit cuts text set by code to its maximum length as well, so with the typing
        // limit in force during the load these would become "1250,7" and "G1", and the save would
        // store the cut values.
        Block block = otherBlock();
        block.valorHora = 1250.75;
        block.categoria = QStringLiteral("G10");
        const qlonglong horId = insertBlock(block);
        open(horId);
        QCOMPARE(box("txtValorHora")->text(), QStringLiteral("1250,75"));
        QCOMPARE(box("txtCategoria")->text(), QStringLiteral("G10"));
        save();
        QCOMPARE(horasRow(horId).value("horvalorhora").toDouble(), 1250.75);
        QCOMPARE(horasRow(horId).value("horcategoria").toString(), QStringLiteral("G10"));
    }

    // Only the exact text "Pesos Uruguayos" selects that entry. Whatever else is stored, a null or
    // another spelling included, shows as "Dolares", and the save then writes the text shown.
    // Opening and saving such a block thus changes its currency.
    void currencyByExactText_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Pesos Uruguayos")
            << QVariant(QStringLiteral("Pesos Uruguayos")) << QStringLiteral("Pesos Uruguayos");
        QTest::newRow("Dolares") << QVariant(QStringLiteral("Dolares"))
                                 << QStringLiteral("Dolares");
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QStringLiteral("Dolares");
        QTest::newRow("other text")
            << QVariant(QStringLiteral("pesos uruguayos")) << QStringLiteral("Dolares");
        QTest::newRow("no value") << QVariant() << QStringLiteral("Dolares");
    }
    // Nothing is chosen between open and save, so the stored result comes from the load alone.
    void currencyByExactText() {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        Block block = otherBlock();
        block.moneda = stored;
        const qlonglong horId = insertBlock(block);
        open(horId);
        QCOMPARE(combo("cboMoneda")->currentText(), shown);
        save();
        QCOMPARE(horasRow(horId).value("hormoneda").toString(), shown);
    }

    // Unlike the currency, a shift that matches no entry exactly does not fall back to one:
    // "tarde" leaves the list blank at index -1, and the save replaces it with an empty text.
    void shiftByExactText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("Mañana") << QStringLiteral("Mañana") << 0 << QStringLiteral("Mañana");
        QTest::newRow("Tarde") << QStringLiteral("Tarde") << 1 << QStringLiteral("Tarde");
        QTest::newRow("Noche") << QStringLiteral("Noche") << 2 << QStringLiteral("Noche");
        QTest::newRow("other case") << QStringLiteral("tarde") << -1 << QStringLiteral("");
        QTest::newRow("other text") << QStringLiteral("Vespertino") << -1 << QStringLiteral("");
    }
    void shiftByExactText() {
        QFETCH(QString, stored);
        QFETCH(int, chosen);
        QFETCH(QString, saved);
        const qlonglong horId = insertBlock(teachingBlock());
        // Inserted by hand instead of through storedBlock, which would fix the shift at "Noche".
        insertTeachingRow(horId, QStringLiteral("R1"), QStringLiteral("M1"), stored);
        open(horId);
        QCOMPARE(combo("cboTurno")->currentIndex(), chosen);
        save();
        const QVariant turno = TDB::scalar(
            QStringLiteral("SELECT HorRubMatTurno FROM HORAS_RUBROS_MATERIAS WHERE HorId=?"),
            {horId});
        // Tested apart from the text, because a null QVariant also turns into an empty string. A
        // blank shift has to be stored as text, not as null.
        QVERIFY(!turno.isNull());
        QCOMPARE(turno.toString(), saved);
    }

    // The budget-line row by the save: update, delete, add or nothing.
    void teachingRowOfTheBlock_data() {
        // The save has to choose between four actions, given by whether the block had a teaching
        // row when loaded and whether its activity is a teaching one now. The rows below cover the
        // four combinations.
        QTest::addColumn<bool>("hadRow");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QString>("expected");  // RubId|MatId|shift, empty for no row
        QTest::newRow("row, teaching: updated")
            << true << QStringLiteral("Clases") << QStringLiteral("R2|M3|Mañana");
        QTest::newRow("row, not teaching: deleted")
            << true << QStringLiteral("Administración") << QString();
        QTest::newRow("no row, teaching: added")
            << false << QStringLiteral("Clases") << QStringLiteral("R2|M3|Mañana");
        QTest::newRow("no row, not teaching: nothing")
            << false << QStringLiteral("Administración") << QString();
    }
    void teachingRowOfTheBlock() {
        QFETCH(bool, hadRow);
        QFETCH(QString, activity);
        QFETCH(QString, expected);
        // Another block's row must stay as it is.
        const qlonglong otherId = insertBlock(teachingBlock());
        // This row has another subject and shift than the block under test, so an update or delete
        // that missed its WHERE condition would show in it.
        insertTeachingRow(otherId, QStringLiteral("R1"), QStringLiteral("M1"),
                          QStringLiteral("Tarde"));
        // The flag settles the starting activity too: with a row the block is "DOC", without one
        // "ADM".
        const qlonglong horId = storedBlock(hadRow);
        open(horId);
        // Skipped only for the last data row, where the block already has "ADM" and must pass
        // through the save with no choice made.
        if (hadRow || activity == QStringLiteral("Clases")) {
            QVERIFY(choose(combo("dtcActividades"), activity));
            if (activity == QStringLiteral("Clases")) {
                // The choices go from activity to budget line to subject, since each list depends
                // on the one before: "Química" is offered only once "Rubro Dos" is chosen.
                QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Rubro Dos")));
                QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Química")));
                QVERIFY(choose(combo("cboTurno"), QStringLiteral("Mañana")));
            }
        }
        save();

        QCOMPARE(horasRow(horId).value("actid").toString(), activity == QStringLiteral("Clases")
                                                                ? QStringLiteral("DOC")
                                                                : QStringLiteral("ADM"));
        auto rows = TDB::connect()->openRecordset(
            QStringLiteral("SELECT RubId, MatId, HorRubMatTurno FROM HORAS_RUBROS_MATERIAS "
                           "WHERE HorId=?"),
            {horId});
        // An empty 'expected' stands for no row at all, so the count is checked and no cell is
        // read.
        if (expected.isEmpty()) {
            QCOMPARE(rows->RecordCount(), 0L);
        } else {
            QCOMPARE(rows->RecordCount(), 1L);
            QCOMPARE(QStringList({rows->value(0, 0).toString(), rows->value(0, 1).toString(),
                                  rows->value(0, 2).toString()})
                         .join(QLatin1Char('|')),
                     expected);
        }
        // One row belongs to the other block and remains in each case; the second is this block's
        // own, if it should have one.
        QCOMPARE(teachingRows(), expected.isEmpty() ? 1L : 2L);
        QCOMPARE(
            TDB::scalar(QStringLiteral("SELECT MatId FROM HORAS_RUBROS_MATERIAS WHERE HorId=?"),
                        {otherId})
                .toString(),
            QStringLiteral("M1"));
    }

    void teachingBlockWithoutItsRowGetsOne() {
        // Stores a block with activity "DOC" but no teaching row, a state storedBlock does not
        // produce.
        const qlonglong horId = insertBlock(teachingBlock());
        open(horId);
        // With no row to read, the three lists have nothing to select and stay blank, yet budget
        // line and subject can still be chosen.
        QCOMPARE(combo("dtcRubros")->currentIndex(), -1);
        QCOMPARE(combo("dtcMaterias")->currentIndex(), -1);
        QCOMPARE(combo("cboTurno")->currentIndex(), -1);
        QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Rubro Uno")));
        QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Matemática")));
        save();
        const QVariantMap row =
            rowOf(QStringLiteral("SELECT * FROM HORAS_RUBROS_MATERIAS WHERE HorId=?"), {horId});
        QCOMPARE(row.value("rubid").toString(), QStringLiteral("R1"));
        QCOMPARE(row.value("matid").toString(), QStringLiteral("M1"));
        // No shift was chosen, and a blank list is saved as empty text.
        QCOMPARE(row.value("horrubmatturno").toString(), QStringLiteral(""));
    }

    void untouchedSaveRewritesTheSameValues() {
        Block block = teachingBlock();
        // A currency other than the default, so a save that wrote a fixed value would change the
        // dump.
        block.moneda = QStringLiteral("Dolares");
        const qlonglong horId = insertBlock(block);
        insertTeachingRow(horId, QStringLiteral("R1"), QStringLiteral("M2"),
                          QStringLiteral("Mañana"));
        // Taken before the window opens, so it would also reveal a write made by the load. The
        // stored week 33 is part of it, which shows that neither load nor save recomputes the week
        // while the date is untouched.
        const QStringList before = hoursTablesDump();
        open(horId);
        save();
        QCOMPARE(hoursTablesDump(), before);
    }

    void changedFieldsAreStored() {
        const qlonglong horId = insertBlock(otherBlock());
        open(horId);
        typeInto(box("txtHoras"), QStringLiteral("6"));
        c<QDateEdit>("dtpFechas0")->setDate(QDate(2024, 3, 14));
        // The contract is chosen before the category is typed, because choosing a contract puts
        // its rate and category into the boxes and would overwrite the typed text.
        QVERIFY(choose(combo("dtcContratos"), QString::number(fixture_.anaSecond)));
        // The area has to change before the activity: "Investigar" is linked to "AR2" only and is
        // not in the list while the block's own area is shown.
        QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Investigación")));
        QVERIFY(choose(combo("dtcActividades"), QStringLiteral("Investigar")));
        QVERIFY(choose(combo("cboMoneda"), QStringLiteral("Dolares")));
        typeInto(box("txtCategoria"), QStringLiteral("';"));  // text, never SQL
        save();
        const QVariantMap row = horasRow(horId);
        QCOMPARE(row.value("horhoras").toDouble(), 6.0);
        QCOMPARE(row.value("horfecha").toDate(), QDate(2024, 3, 14));
        // The date was set to 14 March 2024, and the week follows it without being entered.
        QCOMPARE(row.value("horsemana").toInt(), 10);
        QCOMPARE(row.value("funinsid").toLongLong(), fixture_.anaSecond);
        QCOMPARE(row.value("areid").toString(), QStringLiteral("AR2"));
        QCOMPARE(row.value("actid").toString(), QStringLiteral("INV"));
        QCOMPARE(row.value("hormoneda").toString(), QStringLiteral("Dolares"));
        QCOMPARE(row.value("horcategoria").toString(), QStringLiteral("';"));
        QCOMPARE(row.value("funcedula").toString(), kAna);
        // Still one row, so the save updated the block instead of adding a changed copy.
        QCOMPARE(TDB::count(QStringLiteral("HORAS")), 1L);
    }

    void blockChangedByAnotherUser() {
        const qlonglong horId = insertBlock(otherBlock());
        open(horId);
        // Runs after the load, so the window still holds the old 4.5 hours while the table has 9.
        // The save must notice the difference and refuse.
        TDB::exec(QStringLiteral("UPDATE HORAS SET HorHoras=? WHERE HorId=?"), {9.0, horId});
        typeInto(box("txtHoras"), QStringLiteral("1"));
        // The answer is queued before the press, because the box comes up while the press is still
        // being handled.
        Boxes::answer(vt::forms::Msg::OK);
        press(c("cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        const vt::forms::BoxRecord shown = Boxes::shown().first();
        QVERIFY(!shown.text.isEmpty());
        bool isNumber = false;
        // The conversion is tried for its flag only: a text that parses as a number would mean the
        // box shows a bare error code.
        shown.text.toLong(&isNumber);
        QVERIFY2(!isNumber, "the description, not the number");
        QCOMPARE(shown.style, vt::forms::Msg::OKOnly);
        QCOMPARE(shown.title, QStringLiteral("Veltrano"));
        QVERIFY(windowOpen());
        // The other user's 9 hours survive, and the 1 typed here is not written.
        QCOMPARE(horasRow(horId).value("horhoras").toDouble(), 9.0);
    }

    // The subject was removed by the administrator while the window was
    // open: the added teaching row is refused, and the block keeps its
    // stored values too.
    void refusedTeachingRowWritesNothing() {
        const qlonglong horId = insertBlock(otherBlock());
        // Taken before the window opens; since removeSubject leaves both hours tables alone, it
        // still serves for the comparison after the refused save.
        const QStringList before = hoursTablesDump();
        open(horId);
        typeInto(box("txtHoras"), QStringLiteral("8"));
        QVERIFY(choose(combo("dtcActividades"), QStringLiteral("Clases")));
        QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Rubro Uno")));
        QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Física")));
        // Has to follow the choice of "Física" ("M2"), because a list filled after the removal
        // would not offer it.
        removeSubject(QStringLiteral("M2"));
        Boxes::answer(vt::forms::Msg::OK);
        press(c("cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(windowOpen());
        QCOMPARE(hoursTablesDump(), before);

        // save() demands that no box is on record, so the one from the refused attempt is cleared
        // first. The window is still open with the 8 hours in it, and "M1" still exists, so a
        // second attempt succeeds without typing anything again.
        Boxes::clear();
        QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Matemática")));
        save();
        QCOMPARE(horasRow(horId).value("horhoras").toDouble(), 8.0);
        QCOMPARE(teachingRows(), 1L);
    }

    // A block changed to a teaching activity with no budget line or subject
    // chosen: its teaching row is added holding neither.
    void teachingRowWithoutBudgetLine() {
        const qlonglong horId = insertBlock(otherBlock());
        open(horId);
        // Budget line, subject and shift are left alone on purpose; a teaching activity is enough
        // to make the save add the row.
        QVERIFY(choose(combo("dtcActividades"), QStringLiteral("Clases")));
        save();
        QCOMPARE(horasRow(horId).value("actid").toString(), QStringLiteral("DOC"));
        const QVariantMap row =
            rowOf(QStringLiteral("SELECT * FROM HORAS_RUBROS_MATERIAS WHERE HorId=?"), {horId});
        // Without this check a missing row would pass the two null checks below, since an empty
        // map gives null for any column.
        QVERIFY(!row.isEmpty());
        QVERIFY(row.value("rubid").isNull());
        QVERIFY(row.value("matid").isNull());
        QCOMPARE(row.value("horrubmatturno").toString(), QStringLiteral(""));
    }

    // The block's area no longer lists its activity, or the user picks an
    // area that does not: "Actividad" shows blank, yet the block keeps its
    // activity, and with it its teaching details, shown and saved as stored.
    void activityNotListedKeepsTheTeachingDetails_data() {
        // The two ways to an unlisted activity differ in what the user does: with the link removed
        // beforehand nothing is touched, otherwise an area is chosen in the window.
        QTest::addColumn<bool>("linkRemoved");
        QTest::newRow("link removed, untouched save") << true;
        QTest::newRow("another area, no activity") << false;
    }
    void activityNotListedKeepsTheTeachingDetails() {
        QFETCH(bool, linkRemoved);
        const qlonglong horId = storedBlock(true);
        if (linkRemoved)
            TDB::exec(QStringLiteral("DELETE FROM AREAS_ACTIVIDADES WHERE AreId=? AND ActId=?"),
                      {QStringLiteral("AR1"), QStringLiteral("DOC")});
        const QStringList before = hoursTablesDump();
        // A dump of the teaching table alone, because choosing another area does change the row in
        // HORAS.
        const QStringList teachingBefore = tableDump(QStringLiteral("HORAS_RUBROS_MATERIAS"));
        open(horId);
        // "AR2" offers only "INV", so the block's "DOC" is not in the new list and no entry is
        // selected.
        if (!linkRemoved) QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Investigación")));
        QCOMPARE(combo("dtcActividades")->currentIndex(), -1);
        // Normally these lists are enabled for a teaching activity. They stay so although none is
        // selected, because the window goes by the activity the block keeps.
        for (const char* name : {"dtcRubros", "dtcMaterias", "cboTurno"})
            QVERIFY2(c(name)->isEnabled(), name);
        QCOMPARE(combo("dtcRubros")->currentText(), QStringLiteral("Rubro Uno"));
        QCOMPARE(combo("dtcMaterias")->currentText(), QStringLiteral("Física"));
        QCOMPARE(combo("cboTurno")->currentText(), QStringLiteral("Noche"));
        save();
        QCOMPARE(tableDump(QStringLiteral("HORAS_RUBROS_MATERIAS")), teachingBefore);
        // The blank list must not be saved as "no activity".
        QCOMPARE(horasRow(horId).value("actid").toString(), QStringLiteral("DOC"));
        // With nothing chosen both tables must match the first dump in full. In the other case the
        // area is the expected difference and is checked by itself.
        if (linkRemoved)
            QCOMPARE(hoursTablesDump(), before);
        else
            QCOMPARE(horasRow(horId).value("areid").toString(), QStringLiteral("AR2"));
    }

    // Another teaching activity whose pairs do not hold the block's budget
    // line and subject: the lists show none of them, and the save stores
    // what they show.
    void teachingDetailsSavedAsShown_data() {
        // An empty text in the first two columns means that nothing is chosen in that list.
        QTest::addColumn<QString>("budgetLine");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("stored");  // RubId|MatId, "-" for none
        QTest::newRow("nothing chosen") << QString() << QString() << QStringLiteral("-|-");
        QTest::newRow("budget line only")
            << QStringLiteral("Rubro Dos") << QString() << QStringLiteral("R2|-");
        QTest::newRow("both chosen")
            << QStringLiteral("Rubro Dos") << QStringLiteral("Química") << QStringLiteral("R2|M3");
    }
    void teachingDetailsSavedAsShown() {
        QFETCH(QString, budgetLine);
        QFETCH(QString, subject);
        QFETCH(QString, stored);
        // Added before the window opens, so that "Talleres" is there when the activities are read.
        // Its single pair is "R2" with "M3", while the block holds "R1" with "M2", so neither
        // stored value is offered.
        insertWorkshopActivity({{QStringLiteral("R2"), QStringLiteral("M3")}});
        const qlonglong horId = storedBlock(true);
        open(horId);
        QVERIFY(choose(combo("dtcActividades"), QStringLiteral("Talleres")));
        // The old budget line and subject have to disappear from view; if the save kept them, the
        // first data row would read "R1|M2" instead of "-|-".
        QCOMPARE(combo("dtcRubros")->currentIndex(), -1);
        QCOMPARE(combo("dtcMaterias")->currentIndex(), -1);
        if (!budgetLine.isEmpty()) QVERIFY(choose(combo("dtcRubros"), budgetLine));
        if (!subject.isEmpty()) QVERIFY(choose(combo("dtcMaterias"), subject));
        save();
        QCOMPARE(horasRow(horId).value("actid").toString(), QStringLiteral("TAL"));
        const QVariantMap row =
            rowOf(QStringLiteral("SELECT * FROM HORAS_RUBROS_MATERIAS WHERE HorId=?"), {horId});
        // Turns a null into "-", so that a missing budget line or subject is visible in the joined
        // text.
        auto shown = [&](const char* column) {
            const QVariant value = row.value(QLatin1String(column));
            return value.isNull() ? QStringLiteral("-") : value.toString();
        };
        QCOMPARE(shown("rubid") + QLatin1Char('|') + shown("matid"), stored);
        // The existing row was updated; a new one beside it would make two.
        QCOMPARE(teachingRows(), 1L);
    }

    // The load shows the block's own rate and category; choosing another
    // contract puts that contract's into the boxes, and the save stores them.
    void contractChoiceSetsRateAndCategory() {
        Block block = otherBlock();
        block.funInsId = fixture_.anaSecond;
        // Rate 33 and category "Z9" differ from the 40 and "B2" of the block's contract, so a load
        // that took the contract's values would be caught.
        block.valorHora = 33;
        block.categoria = QStringLiteral("Z9");
        const qlonglong horId = insertBlock(block);
        open(horId);
        QCOMPARE(box("txtValorHora")->text(), QStringLiteral("33"));
        QCOMPARE(box("txtCategoria")->text(), QStringLiteral("Z9"));
        // Choosing the other contract runs its handler, which replaces both boxes with 150.5 and
        // "A1". The load must not have that effect, as the two checks above show.
        QVERIFY(choose(combo("dtcContratos"), QString::number(fixture_.anaFirst)));
        QCOMPARE(box("txtValorHora")->text(), QStringLiteral("150,5"));
        QCOMPARE(box("txtCategoria")->text(), QStringLiteral("A1"));
        save();
        const QVariantMap row = horasRow(horId);
        QCOMPARE(row.value("funinsid").toLongLong(), fixture_.anaFirst);
        QCOMPARE(row.value("horvalorhora").toDouble(), 150.5);
        QCOMPARE(row.value("horcategoria").toString(), QStringLiteral("A1"));
    }

    // Another user gave the block a teaching row while the window was open:
    // the save's own would be a second one, which the database refuses.
    void teachingRowAddedMeanwhile() {
        const qlonglong horId = insertBlock(otherBlock());
        open(horId);
        typeInto(box("txtHoras"), QStringLiteral("8"));
        QVERIFY(choose(combo("dtcActividades"), QStringLiteral("Clases")));
        QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Rubro Uno")));
        QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Física")));
        // Inserted after the load, so the window still believes the block has no teaching row and
        // will try to add one.
        insertTeachingRow(horId, QStringLiteral("R2"), QStringLiteral("M3"),
                          QStringLiteral("Tarde"));
        // Taken after the other user's insert, so it contains that row. A match afterwards proves
        // that their row stayed and that the 8 hours typed here were rolled back with the refused
        // one.
        const QStringList before = hoursTablesDump();
        Boxes::answer(vt::forms::Msg::OK);
        press(c("cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(windowOpen());
        QCOMPARE(hoursTablesDump(), before);
        QCOMPARE(teachingRows(), 1L);
        // The box was expected, so it is taken off the record before cleanup looks for unexpected
        // ones.
        Boxes::clear();
    }

    // Each statement of the save failed in turn: the block and its budget-line
    // row change together or not at all.
    void saveIsAllOrNothing_data() {
        // The combination without a row and without a teaching activity is left out, because it
        // writes one table only and has nothing to keep together.
        QTest::addColumn<bool>("hadRow");
        QTest::addColumn<QString>("activity");
        QTest::newRow("update and add") << false << QStringLiteral("Clases");
        QTest::newRow("update and update") << true << QStringLiteral("Clases");
        QTest::newRow("update and delete") << true << QStringLiteral("Administración");
    }
    void saveIsAllOrNothing() {
        QFETCH(bool, hadRow);
        QFETCH(QString, activity);
        const qlonglong horId = storedBlock(hadRow);
        // Taken once and compared after each failed attempt, since a refused save must leave both
        // tables as they were at the start.
        const QStringList before = hoursTablesDump();
        open(horId);
        typeInto(box("txtHoras"), QStringLiteral("8"));
        QVERIFY(choose(combo("dtcActividades"), activity));
        if (activity == QStringLiteral("Clases")) {
            QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Rubro Dos")));
            QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Química")));
        }
        // The window stays open with its input after a failure, so the same save is repeated with
        // the next statement failing. A save of two statements, for instance, fails twice and goes
        // through on the third press, giving 2. A failed QCOMPARE leaves just the lambda, but
        // QtTest still records it.
        const int failures = saveFailingEachStatement([&] { QCOMPARE(hoursTablesDump(), before); });
        // Fewer than two failures would mean that one of the two writes was never made to fail.
        QVERIFY2(failures >= 2, "the save writes two rows");
        QVERIFY(!windowOpen());
        QCOMPARE(horasRow(horId).value("horhoras").toDouble(), 8.0);
        const QVariant matId = TDB::scalar(
            QStringLiteral("SELECT MatId FROM HORAS_RUBROS_MATERIAS WHERE HorId=?"), {horId});
        // Only this block exists, so the count is 1 after an add or an update and 0 after the
        // delete.
        QCOMPARE(teachingRows(), activity == QStringLiteral("Clases") ? 1L : 0L);
        if (activity == QStringLiteral("Clases")) QCOMPARE(matId.toString(), QStringLiteral("M3"));
    }

    void horIdSetWhileOpenWaitsForTheNextLoad() {
        const qlonglong first = insertBlock(otherBlock());
        Block second = otherBlock();
        // Differs from the 4.5 hours of the first block, so the box shows which one was loaded.
        second.horas = 1.5;
        const qlonglong secondId = insertBlock(second);
        frmModificoHoras& window = open(first);
        typeInto(box("txtHoras"), QStringLiteral("3"));
        // Sets HorIdActual to the second block while the first is on screen; the window is not
        // created anew, which the address comparison confirms.
        frmModificoHoras& again = open(secondId);
        QCOMPARE(&again, &window);
        // The text typed for the first block is still there, so the second call did not reload
        // over unsaved input.
        QCOMPARE(box("txtHoras")->text(), QStringLiteral("3"));
        press(c("cmdCerrar"));
        QVERIFY(!windowOpen());
        // Closing with "cmdCerrar" dropped the typed 3, and the first block keeps its 4.5 hours.
        QCOMPARE(horasRow(first).value("horhoras").toDouble(), 4.5);
        // The old window is gone, so this call creates a new one, which reads the key and loads
        // the second block.
        open(secondId);
        QCOMPARE(box("txtHoras")->text(), QStringLiteral("1,50"));
    }

    void closingWritesNothing_data() { closeWaysData(); }
    void closingWritesNothing() {
        QFETCH(bool, closeBox);
        const qlonglong horId = storedBlock(true);
        const QStringList before = hoursTablesDump();
        open(horId);
        // Two edits that a save would write to different tables: the hours to HORAS, and the
        // activity, which would delete the teaching row. The dump covers both.
        typeInto(box("txtHoras"), QStringLiteral("8"));
        QVERIFY(choose(combo("dtcActividades"), QStringLiteral("Administración")));
        closeWindow(closeBox);
        QVERIFY(!windowOpen());
        QCOMPARE(hoursTablesDump(), before);
    }

    // Blanks around an area key reach this window's activities query; the
    // entry window removes them.
    void areaKeyKeepsItsBlanks() {
        // Creates an area whose key is "AR2" with a blank in front, beside the fixture's own
        // "AR2". They have different activities, "ADM" here and "INV" there, so a query with the
        // blank removed would list "Investigar" and fail below.
        TDB::exec(QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
                  {QStringLiteral(" AR2"), QStringLiteral("Con blanco")});
        TDB::exec(QStringLiteral("INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES (?, ?)"),
                  {QStringLiteral(" AR2"), QStringLiteral("ADM")});
        Block block = otherBlock();
        block.areId = QStringLiteral(" AR2");
        const qlonglong horId = insertBlock(block);
        open(horId);
        QCOMPARE(combo("dtcAreas")->currentText(), QStringLiteral("Con blanco"));
        QCOMPARE(items(combo("dtcActividades")), QStringList{QStringLiteral("Administración")});
        // The block's default activity "ADM" is in the list of this area and is therefore
        // selected.
        QCOMPARE(combo("dtcActividades")->currentText(), QStringLiteral("Administración"));
    }
};

// The moc output is included after the class because Q_OBJECT is used in a .cpp, where the
// generated code needs the full class definition.
VT_TEST_MAIN(TestFrmModificoHoras)
#include "tst_frmModificoHoras.moc"

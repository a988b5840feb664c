/*
 * Exercises data-bound form controls end to end: a data control runs a query, and text boxes, a
 * check box, combos, a list and a grid show its current row and write edits back. Edits travel in
 * two steps, from the control into the recordset's row (forced by Move(0), or by Update itself)
 * and from the row into the database at Update or on leaving the row. The tests therefore compare
 * three places: what the control shows, what the recordset holds and what a direct query finds
 * stored. Signal spies count the events along the way, and the database is reset and seeded again
 * before each run.
 */
#include <QAbstractItemView>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"
#include "support/Controls.h"
#include "support/Rows.h"
#include "support/TestSupport.h"

using namespace vt::forms;
using vt::db::ChangeReason;
using vt::db::RuntimeError;
using vt::test::Boxes;
using vt::test::TestDatabase;

namespace {

// Ordered by code so that places are fixed: A1, A2 and A3 stand at positions 1, 2 and 3 of the
// recordset and in rows 0, 1 and 2 of a grid or list.
const QString kAreas = QStringLiteral("SELECT * FROM AREAS ORDER BY AREID");

void exec(const QString& sql, const QVariantList& params = {}) {
    TestDatabase::exec(sql, params);
}

// Three areas, three activities (teaching, not teaching, no flag), the areas'
// activities and two hour types.
void seed() {
    const QList<QStringList> areas{
        {"A1", "Administración"}, {"A2", "Docencia"}, {"A3", "Servicios"}};
    for (const auto& a : areas)
        exec(QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
             {a[0], a[1]});
    exec(QStringLiteral(
             "INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES (?, ?, ?)"),
         {QStringLiteral("X1"), QStringLiteral("Clases"), true});
    exec(QStringLiteral(
             "INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES (?, ?, ?)"),
         {QStringLiteral("X2"), QStringLiteral("Tutorías"), false});
    // The flag column is left out here, so X3 has no value in it; the check box test needs a row
    // that is neither true nor false.
    exec(QStringLiteral("INSERT INTO ACTIVIDADES (ActId, ActDescripcion) VALUES (?, ?)"),
         {QStringLiteral("X3"), QStringLiteral("Guardias")});
    // A1 and A2 share X2, and A3 has no activity. Changing the area can thus keep a chosen
    // activity, lose it, or leave an empty list, and changeHandlerRequeriesAnotherList goes
    // through all three cases.
    for (const auto& [area, activity] :
         QList<QPair<QString, QString>>{{"A1", "X2"}, {"A2", "X1"}, {"A2", "X2"}})
        exec(QStringLiteral("INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES (?, ?)"),
             {area, activity});
    exec(QStringLiteral(
             "INSERT INTO TIPOHORAS (TipId, TipDescripcion, TipPorcentaje) VALUES (?, ?, ?)"),
         {QStringLiteral("T1"), QStringLiteral("Común"), 1.0});
    exec(QStringLiteral(
             "INSERT INTO TIPOHORAS (TipId, TipDescripcion, TipPorcentaje) VALUES (?, ?, ?)"),
         {QStringLiteral("T2"), QStringLiteral("Extra"), 1.5});
}

// The description of an area as the database holds it.
QString storedDescription(const QString& areId) {
    // Asks the database directly and not through a data control, so an edit that is still pending
    // in a box or in the recordset's row does not show up here.
    return TestDatabase::scalar(QStringLiteral("SELECT AreDescripcion FROM AREAS WHERE AreId = ?"),
                                {areId})
        .toString();
}

// A combo that lists the areas of the data control by description and stands
// for their code.
void listAreas(DataCombo& combo, DataControl& areas) {
    // Works before or after the row source has run its query: rows that are already there fill the
    // list at once, otherwise the list is filled when the data control is refreshed.
    combo.setRowSource(&areas);
    combo.setListField(QStringLiteral("AreDescripcion"));
    combo.setBoundColumn(QStringLiteral("AreId"));
}

// Takes a variant so that a null one can store hours without an area. HorId is not given;
// comboFollowsTheBoundRow reads the rows by that column in the order they were inserted.
void insertHours(const QVariant& area) {
    exec(QStringLiteral("INSERT INTO HORAS (AreId, HorHoras) VALUES (?, ?)"), {area, 2.0});
}

// One contract (the seed holds its area).
void insertContract() {
    using namespace vt::test::rows;
    insert(Institute{});
    insert(Staff{});
    insert(Contract{});
}

// The areas on a grid shown at a usable size, with a box bound to the
// description: what the user edits and leaves.
struct AreasOnAGrid {
    // The query runs before the grid and the box are attached, so both take over rows that already
    // exist. Afterwards A1 is the current row and the box shows "Administración".
    explicit AreasOnAGrid(QObject* owner) : adc(owner) {
        adc.setRecordSource(kAreas);
        adc.Refresh();
        grid.setDataSource(&adc);
        grid.resize(400, 200);
        grid.show();
        txtDescripcion.bind(&adc, QStringLiteral("AreDescripcion"));
    }
    // Rows count from 0 here while AbsolutePosition counts from 1, so clickRow(2) leads to
    // position 3.
    void clickRow(int row) { vt::test::clickCell(&grid, row); }
    // Declared before the grid and the box, so it is destroyed after them: both were given its
    // address.
    DataControl adc;
    DataGrid grid;
    BoundTextBox txtDescripcion;
};

// Runs the step and gives the number of the RuntimeError it throws, or 0 when it throws none, so
// comparing with an expected number also fails if the step quietly succeeds. Exceptions of other
// types pass through and fail the test.
long errorNumberOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration, with init() before and
// cleanup() after each. A slot ending in _data supplies the rows for the slot of the same name,
// which then runs once per row, again with init() and cleanup() around every run.
class TestDataControls : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void refreshMoveAndAddNewReportMoveComplete();
    void failedRefreshKeepsTheRows();
    void willChangeRecordComesBeforeTheWrite();

    void textBoxShowsTheCurrentRow();
    void textBoxWritesOnlyChangedText();
    void textBoxRefusesTextOfAnotherType();
    void checkBoxShowsAndWritesTheFlag();
    void multiLineTextBoxShowsAndWritesTheRow();

    void comboListsAndWritesTheChoice();
    void comboFollowsTheBoundRow();
    void comboRefillKeepsOrLosesTheChoice();
    void changeHandlerRequeriesAnotherList();
    void dataListChoosesAndClicks();

    void gridOverJoinedQuery();
    void gridFollowsAddNewAndRefresh();
    void gridEditsCellsInPlace_data();
    void gridEditsCellsInPlace();
    void gridEditorWritesBeforeTheUpdate();

    void leavingAnEditedRowWritesIt_data();
    void leavingAnEditedRowWritesIt();
    void refusedWriteOnLeavingKeepsTheRow();
    void addedRowLeftEmptyIsNotWritten_data();
    void addedRowLeftEmptyIsNotWritten();
    void cancelUpdateShowsTheRowAsStored();
    void deleteIsNoMove();
    void pickingTheShownEntryAgainIsAChange();
    void keyboardChoiceOfAGridRowIsAClick();
};

// The reset has to come before the seed, which inserts fixed codes such as A1 and X1. Every test
// can therefore count rows from a known start: three areas, three activities, two hour types and
// no hours.
void TestDataControls::init() {
    Boxes::clear();
    TestDatabase::reset();
    seed();
}

void TestDataControls::cleanup() {
    // Carries out pending deleteLater() calls now, so that no widget of this test lives on into
    // the next. The box check follows, so a message raised during these deletions still counts
    // against this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    VT_CHECK_NO_UNEXPECTED_BOXES();
}

// Keeps a running count of MoveComplete: Refresh gives 1, MoveNext 2, Move(0) 3, two more
// refreshes 5 and AddNew 6.
void TestDataControls::refreshMoveAndAddNewReportMoveComplete() {
    DataControl adc(this, QStringLiteral("adcAreas"));
    // Until the first Refresh there is no recordset, and asking for it raises an error instead of
    // handing out an empty one.
    QCOMPARE(errorNumberOf([&] { adc.Recordset(); }), vt::db::ErrorNumber::ObjectNotSet);
    adc.setRecordSource(kAreas);
    QSignalSpy moves(&adc, &DataControl::MoveComplete);

    adc.Refresh();
    QCOMPARE(moves.size(), 1);
    QCOMPARE(adc.Recordset().RecordCount(), 3L);
    // A refresh puts the recordset on its first row, and positions start at 1.
    QCOMPARE(adc.Recordset().AbsolutePosition(), 1L);
    QCOMPARE(adc.Recordset().Source(), kAreas);

    adc.Recordset().MoveNext();
    QCOMPARE(moves.size(), 2);
    // A move by zero rows stays on A2 but is reported like any other move. Bound controls use it
    // to hand their edits to the row without leaving it.
    adc.Recordset().Move(0);
    QCOMPARE(moves.size(), 3);
    QCOMPARE(adc.Recordset().Fields(QStringLiteral("AreId")).toString(), QStringLiteral("A2"));

    // A handler that still holds the recordset survives the refresh.
    vt::db::Recordset& before = adc.Recordset();
    adc.Refresh();
    adc.Refresh();
    QCOMPARE(before.RecordCount(), 3L);
    // Three moves so far plus one for each of the two refreshes.
    QCOMPARE(moves.size(), 5);
    QCOMPARE(adc.Recordset().RecordCount(), 3L);
    // The refreshes do not return to A2, where the recordset stood; they start again on the first
    // row.
    QCOMPARE(adc.Recordset().AbsolutePosition(), 1L);
    QCOMPARE(adc.Recordset().Fields(QStringLiteral("AreId")).toString(), QStringLiteral("A1"));

    adc.Recordset().AddNew();
    QCOMPARE(moves.size(), 6);
    // The added row is a current row in its own right, so neither end marker is set and fields can
    // be filled in at once.
    QVERIFY(!adc.Recordset().BOF() && !adc.Recordset().EOF());
}

void TestDataControls::failedRefreshKeepsTheRows() {
    DataControl adc(this);
    adc.setRecordSource(kAreas);
    adc.Refresh();
    // Setting a new source does not run it. The error comes from Refresh, and by then the
    // recordset of the earlier query has to be intact still.
    adc.setRecordSource(QStringLiteral("SELECT * FROM NO_EXISTE"));
    QCOMPARE(errorNumberOf([&] { adc.Refresh(); }), vt::db::ErrorNumber::DatabaseError);
    QVERIFY(adc.hasRecordset());
    QCOMPARE(adc.Recordset().RecordCount(), 3L);
}

// Traces one Update: the box's text goes into the row (reason Edit), the handler is told of the
// coming write (reason Update) and may still alter the row, and then the row is stored. With
// "Dirección" in the box and an asterisk added by the handler, "Dirección*" must reach the
// database.
void TestDataControls::willChangeRecordComesBeforeTheWrite() {
    DataControl adc(this);
    adc.setRecordSource(kAreas);
    adc.Refresh();
    BoundTextBox txtDescripcion;
    txtDescripcion.bind(&adc, QStringLiteral("AreDescripcion"));
    QList<ChangeReason> reasons;
    QStringList storedAtEvent;
    // As the users window stores what the box holds in a form of its own.
    connect(&adc, &DataControl::WillChangeRecord, this, [&](ChangeReason reason) {
        reasons << reason;
        // Records what the database holds at the moment of the event; the old text here shows that
        // the handler runs before the write and not after it.
        storedAtEvent << storedDescription(QStringLiteral("A1"));
        // Edit reaches this handler too, but the field is replaced only at Update. By then the
        // box's own text is already in the row and cannot overwrite what the handler puts there.
        if (reason == ChangeReason::Update)
            adc.Recordset().setField(QStringLiteral("AreDescripcion"),
                                     txtDescripcion.Text() + QStringLiteral("*"));
    });

    txtDescripcion.setText(QStringLiteral("Dirección"));
    adc.Recordset().Update();  // no Move 0: the box's edit reaches the row first
    QVERIFY(reasons.contains(ChangeReason::Update));
    QVERIFY(reasons.indexOf(ChangeReason::Edit) < reasons.indexOf(ChangeReason::Update));
    // The last event still finds the old description stored, so a handler can rely on changing the
    // row in time.
    QCOMPARE(storedAtEvent.last(), QStringLiteral("Administración"));
    QCOMPARE(storedDescription(QStringLiteral("A1")), QStringLiteral("Dirección*"));
}

// Goes through the states a row can be in: no recordset yet, a stored row, past the end, and a new
// row. The box follows each of them, and showing a row must not pass for an edit.
void TestDataControls::textBoxShowsTheCurrentRow() {
    DataControl adc(this);
    adc.setRecordSource(QStringLiteral("SELECT * FROM TIPOHORAS ORDER BY TIPID"));
    BoundTextBox txtPorcentaje, txtDescripcion;
    // Asks for four decimals after a comma: the stored 1.0 reads "1,0000" and 1.5 reads "1,5000".
    txtPorcentaje.setDisplayFormat(QStringLiteral("0,0000"));
    txtPorcentaje.bind(&adc, QStringLiteral("TipPorcentaje"));
    txtDescripcion.bind(&adc, QStringLiteral("TIPDESCRIPCION"));  // names in any case
    // Bound before the data control has any rows: the box stays empty and raises no error, and the
    // Refresh below fills it.
    QCOMPARE(txtPorcentaje.Text(), QString());

    adc.Refresh();
    QCOMPARE(txtPorcentaje.Text(), QStringLiteral("1,0000"));
    QCOMPARE(txtDescripcion.Text(), QStringLiteral("Común"));
    adc.Recordset().MoveNext();
    QCOMPARE(txtPorcentaje.Text(), QStringLiteral("1,5000"));
    QCOMPARE(txtDescripcion.Text(), QStringLiteral("Extra"));
    adc.Recordset().MoveNext();  // after the last row
    QCOMPARE(txtPorcentaje.Text(), QString());
    // Back on a row with a description first, so that the empty box after AddNew comes from the
    // new row and not from having been empty before.
    adc.Recordset().MoveFirst();
    adc.Recordset().AddNew();
    QCOMPARE(txtDescripcion.Text(), QString());
    // Emptying the box for the new row is the control's own doing. If it counted as a change, the
    // next Move(0) would write into a row nobody has touched.
    QVERIFY(!txtDescripcion.dataChanged());
}

// Follows text on its way to storage, first typed by key presses into T1 and then set by code into
// T2. Writing is driven by dataChanged(): Move(0) passes changed text to the row and clears the
// mark.
void TestDataControls::textBoxWritesOnlyChangedText() {
    DataControl adc(this);
    adc.setRecordSource(QStringLiteral("SELECT * FROM TIPOHORAS ORDER BY TIPID"));
    adc.Refresh();
    BoundTextBox txtPorcentaje, txtDescripcion;
    txtPorcentaje.setDisplayFormat(QStringLiteral("0,0000"));
    txtPorcentaje.bind(&adc, QStringLiteral("TipPorcentaje"));
    txtDescripcion.bind(&adc, QStringLiteral("TipDescripcion"));
    txtDescripcion.setMaxLength(30);

    // Shown, not touched: Move 0 writes nothing.
    adc.Recordset().Move(0);
    // The box shows a formatted copy of the value, "1,0000" for 1.0. Writing copies back would
    // turn merely looking at a row into an edit of it.
    QVERIFY(!adc.Recordset().isEditing());

    // Typed by the user (limited to the box's length), with a decimal comma.
    txtPorcentaje.clear();
    QTest::keyClicks(&txtPorcentaje, QStringLiteral("2,25"));
    // "Nocturno" has eight letters, so with a limit of six the last two key presses have no effect
    // and "Noctur" remains.
    txtDescripcion.setMaxLength(6);
    txtDescripcion.clear();
    QTest::keyClicks(&txtDescripcion, QStringLiteral("Nocturno"));
    QCOMPARE(txtDescripcion.Text(), QStringLiteral("Noctur"));
    QVERIFY(txtPorcentaje.dataChanged());
    // Takes the edits into the row, not into the database: the row now holds the number 2.25, read
    // from "2,25", and the table gets it at the Update below.
    adc.Recordset().Move(0);
    QVERIFY(!txtPorcentaje.dataChanged());
    QCOMPARE(adc.Recordset().Fields(QStringLiteral("TipPorcentaje")).toDouble(), 2.25);
    adc.Recordset().Update();
    QCOMPARE(TestDatabase::scalar(
                 QStringLiteral("SELECT TipPorcentaje FROM TIPOHORAS WHERE TipId = 'T1'"))
                 .toDouble(),
             2.25);
    QCOMPARE(TestDatabase::scalar(
                 QStringLiteral("SELECT TipDescripcion FROM TIPOHORAS WHERE TipId = 'T1'"))
                 .toString(),
             QStringLiteral("Noctur"));

    // Text put there by code counts as changed; an emptied box stores null.
    adc.Recordset().MoveNext();
    // The limit of six characters set above still applies, and "Doble" fits within it.
    txtDescripcion.setText(QStringLiteral("Doble"));
    txtPorcentaje.setText(QString());
    adc.Recordset().Move(0);
    adc.Recordset().Update();
    // One query for the key, the new text and the null, so the count is 1 only if both edits
    // landed in the same row.
    QCOMPARE(TestDatabase::count(QStringLiteral("TIPOHORAS"),
                                 QStringLiteral("TipId = 'T2' AND TipDescripcion = 'Doble' AND "
                                                "TipPorcentaje IS NULL")),
             1L);
}

// Text is checked when it goes into the row, not while it is being entered: setText accepts "ocho"
// for a number, and the following Move(0) raises the type error.
void TestDataControls::textBoxRefusesTextOfAnotherType() {
    DataControl adc(this);
    adc.setRecordSource(QStringLiteral("SELECT * FROM HORAS"));
    adc.cursorLocation = DataControl::CursorLocation::Server;
    adc.Refresh();
    adc.Recordset().AddNew();
    BoundTextBox txtHoras, txtHorarioInicial;
    txtHoras.bind(&adc, QStringLiteral("HorHoras"));
    txtHorarioInicial.bind(&adc, QStringLiteral("HorHorarioInicial"));
    txtHoras.setText(QStringLiteral("ocho"));
    QCOMPARE(errorNumberOf([&] { adc.Recordset().Move(0); }), vt::db::ErrorNumber::TypeMismatch);

    // The refused text has not closed the added row, so correcting the box and repeating the move
    // is enough; no second AddNew is needed.
    txtHoras.setText(QStringLiteral("8,5"));
    txtHorarioInicial.setText(QStringLiteral("8:30"));
    adc.Recordset().Move(0);
    adc.Recordset().Update();
    QCOMPARE(TestDatabase::count(QStringLiteral("HORAS"), QStringLiteral("HorHoras = 8.5")), 1L);
    // Counts the whole table: the refused attempt left no row of its own behind.
    QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 1L);
    // The format is set while the row is already shown. "H" has no leading zero, so the time reads
    // "8:30" and not "08:30".
    txtHorarioInicial.setDisplayFormat(QStringLiteral("H:mm"));
    QCOMPARE(txtHorarioInicial.Text(), QStringLiteral("8:30"));
}

// Shows the flag in its three states, true, false and no value, and then writes it from the row
// that had no value.
void TestDataControls::checkBoxShowsAndWritesTheFlag() {
    DataControl adc(this);
    adc.setRecordSource(QStringLiteral("SELECT * FROM ACTIVIDADES ORDER BY ACTID"));
    adc.Refresh();
    BoundCheckBox chkDocente(QStringLiteral("Docente"));
    chkDocente.bind(&adc, QStringLiteral("ActEsDocente"));
    QVERIFY(chkDocente.isChecked());  // X1: true
    adc.Recordset().MoveNext();
    QVERIFY(!chkDocente.isChecked());  // X2: false
    adc.Recordset().MoveNext();
    QVERIFY(!chkDocente.isChecked());  // X3: no value counts as false
    adc.Recordset().Move(0);
    // The unchecked box stands for a null here. Passing over the row must not turn that null into
    // a stored false, so no edit may have begun.
    QVERIFY(!adc.Recordset().isEditing());

    // The click turns the box from unchecked to checked, so X3 goes from no value to true.
    chkDocente.click();
    adc.Recordset().Move(0);
    adc.Recordset().Update();
    QVERIFY(TestDatabase::scalar(
                QStringLiteral("SELECT ActEsDocente FROM ACTIVIDADES WHERE ActId = 'X3'"))
                .toBool());
}

// The same contract as for the single-line box: show the current row, write only what changed, and
// follow the next move with the change mark cleared.
void TestDataControls::multiLineTextBoxShowsAndWritesTheRow() {
    DataControl adc(this);
    adc.setRecordSource(kAreas);
    adc.Refresh();
    BoundMultiLineTextBox txtDescripcion;
    txtDescripcion.bind(&adc, QStringLiteral("AreDescripcion"));
    QCOMPARE(txtDescripcion.Text(), QStringLiteral("Administración"));
    adc.Recordset().MoveNext();
    QCOMPARE(txtDescripcion.Text(), QStringLiteral("Docencia"));
    adc.Recordset().Move(0);
    QVERIFY(!adc.Recordset().isEditing());

    // A line break, single quotes and a semicolon: pasted into the SQL text, the quotes would end
    // the literal early. The text comes back unaltered only if it travels as a bound value.
    const QString lines = QStringLiteral("Línea uno\n'dos'; tres");
    txtDescripcion.setPlainText(lines);
    QVERIFY(txtDescripcion.dataChanged());
    adc.Recordset().Move(0);
    QCOMPARE(adc.Recordset().Fields(QStringLiteral("AreDescripcion")).toString(), lines);
    adc.Recordset().Update();
    QCOMPARE(storedDescription(QStringLiteral("A2")), lines);
    adc.Recordset().MoveNext();
    QCOMPARE(txtDescripcion.Text(), QStringLiteral("Servicios"));
    QVERIFY(!txtDescripcion.dataChanged());
}

// Two data controls with separate roles: adcAreas supplies the entries, and adcHoras holds the row
// that receives the chosen code. A choice moves the first at once and reaches the second at
// Move(0).
void TestDataControls::comboListsAndWritesTheChoice() {
    DataControl adcAreas(this), adcHoras(this);
    adcAreas.setRecordSource(kAreas);
    adcAreas.Refresh();
    adcHoras.setRecordSource(QStringLiteral("SELECT * FROM HORAS"));
    adcHoras.cursorLocation = DataControl::CursorLocation::Server;
    adcHoras.Refresh();
    adcHoras.Recordset().AddNew();

    DataCombo dtcAreas;
    listAreas(dtcAreas, adcAreas);
    dtcAreas.setDataSource(&adcHoras, QStringLiteral("AreId"));
    // Filled before the spy is attached, so the counts below start from the first choice.
    dtcAreas.Refresh();
    QSignalSpy changes(&dtcAreas, &DataCombo::Change);

    QCOMPARE(dtcAreas.count(), 3);
    QCOMPARE(dtcAreas.itemText(0), QStringLiteral("Administración"));
    QCOMPARE(dtcAreas.itemText(2), QStringLiteral("Servicios"));
    QCOMPARE(dtcAreas.Text(), QString());  // the new row has no area yet
    QCOMPARE(dtcAreas.BoundText(), QString());
    // No entry is selected, where an ordinary combo box would go to its first one; the new row
    // must not appear to have an area that nobody chose.
    QCOMPARE(dtcAreas.currentIndex(), -1);

    dtcAreas.setCurrentIndex(1);  // as the user picks from the list
    QCOMPARE(changes.size(), 1);
    QCOMPARE(dtcAreas.BoundText(), QStringLiteral("A2"));
    QCOMPARE(dtcAreas.Text(), QStringLiteral("Docencia"));
    // The chosen item's row is the row source's current row.
    QCOMPARE(adcAreas.Recordset().AbsolutePosition(), 2L);
    QCOMPARE(adcAreas.Recordset().Fields(QStringLiteral("AreDescripcion")).toString(),
             QStringLiteral("Docencia"));

    // Set to the value it already has, the combo stays quiet; a handler that sets the current
    // choice again therefore does not trigger itself.
    dtcAreas.setBoundText(QStringLiteral("A2"));  // the same choice: no change
    QCOMPARE(changes.size(), 1);
    QTest::keyClick(&dtcAreas, Qt::Key_Down);  // keyboard choice
    QCOMPARE(changes.size(), 2);
    QCOMPARE(dtcAreas.BoundText(), QStringLiteral("A3"));
    QCOMPARE(adcAreas.Recordset().AbsolutePosition(), 3L);

    // Two choices were made, A2 and then A3, and the row takes the one that stands when the move
    // comes.
    adcHoras.Recordset().Move(0);
    QCOMPARE(adcHoras.Recordset().Fields(QStringLiteral("AreId")).toString(), QStringLiteral("A3"));
    adcHoras.Recordset().Update();
    QCOMPARE(TestDatabase::count(QStringLiteral("HORAS"), QStringLiteral("AreId = 'A3'")), 1L);
}

// The combo is driven by the rows here and not by the user. The hours have the areas A2, A1, none
// and A3, while the list holds just A1 and A2, so the last two rows leave the combo empty for
// different reasons.
void TestDataControls::comboFollowsTheBoundRow() {
    insertHours(QStringLiteral("A2"));
    insertHours(QStringLiteral("A1"));
    insertHours(QVariant());
    insertHours(QStringLiteral("A3"));
    DataControl adcAreas(this), adcHoras(this);
    adcAreas.setRecordSource(QStringLiteral("SELECT * FROM AREAS WHERE AREID <> ? ORDER BY AREID"),
                             {QStringLiteral("A3")});
    adcAreas.Refresh();
    adcHoras.setRecordSource(QStringLiteral("SELECT * FROM HORAS ORDER BY HORID"));

    DataCombo dtcAreas;
    listAreas(dtcAreas, adcAreas);
    dtcAreas.setDataSource(&adcHoras, QStringLiteral("AreId"));
    // Connected before the hours are read, so that the change from empty to the first row's
    // "Docencia" is counted as well.
    QSignalSpy changes(&dtcAreas, &DataCombo::Change);
    QStringList textsAtChange;
    connect(&dtcAreas, &DataCombo::Change, this, [&] { textsAtChange << dtcAreas.currentText(); });

    adcHoras.Refresh();
    QCOMPARE(dtcAreas.Text(), QStringLiteral("Docencia"));
    // The row source follows the bound value too: its current row is the area that the combo
    // shows.
    QCOMPARE(adcAreas.Recordset().Fields(QStringLiteral("AreId")).toString(), QStringLiteral("A2"));
    adcHoras.Recordset().MoveNext();
    QCOMPARE(dtcAreas.Text(), QStringLiteral("Administración"));
    QCOMPARE(adcAreas.Recordset().AbsolutePosition(), 1L);
    adcHoras.Recordset().MoveNext();  // no area
    QCOMPARE(dtcAreas.Text(), QString());
    QCOMPARE(dtcAreas.currentIndex(), -1);
    adcHoras.Recordset().MoveNext();  // an area the list does not hold
    // BoundText speaks for the list entry, not for the field: the row holds A3, but without an
    // entry for it the combo reports nothing chosen.
    QCOMPARE(dtcAreas.BoundText(), QString());
    // Change came with each new text (the widget already showing it), and
    // not for the last row, whose text stayed empty.
    QCOMPARE(textsAtChange, (QStringList{QStringLiteral("Docencia"),
                                         QStringLiteral("Administración"), QString()}));
    QCOMPARE(changes.size(), 3);
    // Values that only arrived from the rows are not written back.
    adcHoras.Recordset().Move(0);
    // The current row still has A3 while the combo is empty. Writing the combo back would erase
    // that area, so merely arriving on the row must not begin an edit.
    QVERIFY(!adcHoras.Recordset().isEditing());
}

// A refill looks for the chosen value among the new rows. If it is there the choice stays without
// a Change; if it is gone the combo becomes empty and reports that once.
void TestDataControls::comboRefillKeepsOrLosesTheChoice() {
    DataControl adcAreas(this);
    adcAreas.setRecordSource(kAreas);
    adcAreas.Refresh();
    DataCombo dtcAreas;
    listAreas(dtcAreas, adcAreas);
    QCOMPARE(dtcAreas.count(), 3);  // filled from the row source's rows at once
    QSignalSpy changes(&dtcAreas, &DataCombo::Change);
    dtcAreas.setBoundText(QStringLiteral("A2"));
    QCOMPARE(changes.size(), 1);

    // New rows that still hold the chosen value keep the choice.
    adcAreas.setRecordSource(
        QStringLiteral("SELECT * FROM AREAS WHERE AREID <> 'A1' ORDER BY AREID"));
    adcAreas.Refresh();
    dtcAreas.Refresh();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(dtcAreas.count(), 2);
    QCOMPARE(dtcAreas.Text(), QStringLiteral("Docencia"));
    // A2 went from index 1 to index 0, as A1 is no longer listed: the choice is kept by value and
    // not by place.
    QCOMPARE(dtcAreas.currentIndex(), 0);
    QCOMPARE(adcAreas.Recordset().Fields(QStringLiteral("AreId")).toString(), QStringLiteral("A2"));

    // Rows without it lose the choice: one Change, however often refreshed.
    adcAreas.setRecordSource(QStringLiteral("SELECT * FROM AREAS WHERE AREID = 'A3'"));
    // Three refills in a row, two by the data control and one by the combo. The first loses A2 and
    // the others find nothing left to lose, so the count goes from 1 to 2 and stops.
    adcAreas.Refresh();
    adcAreas.Refresh();
    dtcAreas.Refresh();
    QCOMPARE(changes.size(), 2);
    QCOMPARE(dtcAreas.Text(), QString());
    QCOMPARE(dtcAreas.BoundText(), QString());
    QCOMPARE(dtcAreas.count(), 1);
    QCOMPARE(dtcAreas.currentIndex(), -1);
}

// Change handlers that set each other off: a new area runs the activities query again, the refill
// may end the chosen activity, and that raises the second combo's Change inside the first one's
// handler. The list in seen records which changes came through and in what order.
void TestDataControls::changeHandlerRequeriesAnotherList() {
    DataControl adcAreas(this), adcActividades(this);
    adcAreas.setRecordSource(kAreas);
    adcActividades.setRecordSource(QStringLiteral("SELECT * FROM ACTIVIDADES ORDER BY ACTID"));
    DataCombo dtcAreas, dtcActividades;
    listAreas(dtcAreas, adcAreas);
    dtcActividades.setRowSource(&adcActividades);
    dtcActividades.setListField(QStringLiteral("ActDescripcion"));
    dtcActividades.setBoundColumn(QStringLiteral("ActId"));
    adcAreas.Refresh();
    adcActividades.Refresh();

    // The hours windows' pattern: an area lists its activities, and the
    // chosen activity's flag is read from the activities' current row.
    QStringList seen;
    connectGuarded(&dtcAreas, &DataCombo::Change, this, [&] {
        // The order matters: the query gets the new area first, then Refresh runs it, and the
        // combo is refilled from the new rows last.
        adcActividades.setRecordSource(
            QStringLiteral("SELECT * FROM AREAS_ACTIVIDADES AA, ACTIVIDADES ACT "
                           "WHERE AA.AREID=? AND AA.ACTID=ACT.ACTID ORDER BY ACT.ACTID"),
            {dtcAreas.BoundText().trimmed()});
        adcActividades.Refresh();
        dtcActividades.Refresh();
    });
    connectGuarded(&dtcActividades, &DataCombo::Change, this, [&] {
        // Has to come before the flag is read: for an area without activities the query gives no
        // rows, so there is no current row to read from.
        if (dtcActividades.BoundText().isEmpty()) {
            seen << QStringLiteral("ninguna");
            return;
        }
        // Reads the flag from the row source and not from the combo, which works because the
        // chosen entry's row is already current when Change is raised.
        const bool teaching =
            adcActividades.Recordset().Fields(QStringLiteral("ActEsDocente")).toBool();
        seen << dtcActividades.BoundText() + (teaching ? QStringLiteral(" docente") : QString());
    });

    // Index 2 is X3, which has no flag; it reads as false, so "X3" is recorded without "docente".
    dtcActividades.setCurrentIndex(2);  // from the design query's list
    // The refill drops X3 and records "ninguna"; the two picks after it record "X1 docente" and
    // "X2".
    dtcAreas.setCurrentIndex(1);        // A2: X1, X2; the chosen X3 is gone
    QCOMPARE(dtcActividades.count(), 2);
    dtcActividades.setCurrentIndex(0);
    dtcActividades.setCurrentIndex(1);
    dtcAreas.setCurrentIndex(0);  // A1 lists X2 as well: the choice stays
    QCOMPARE(dtcActividades.count(), 1);
    QCOMPARE(dtcActividades.Text(), QStringLiteral("Tutorías"));
    // X2 is the single row of A1's list, and the kept choice must have it as the current row; seen
    // gets no entry for this step, as nothing changed.
    QCOMPARE(adcActividades.Recordset().Fields(QStringLiteral("ActId")).toString(),
             QStringLiteral("X2"));
    // With no rows left the choice of X2 ends, which gives the second "ninguna".
    dtcAreas.setCurrentIndex(2);  // A3 has none
    QCOMPARE(dtcActividades.count(), 0);
    QCOMPARE(seen, (QStringList{"X3", "ninguna", "X1 docente", "X2", "ninguna"}));
}

// The list counterpart of the combo test, with one difference: a mouse click on an entry raises
// Click as well as Change.
void TestDataControls::dataListChoosesAndClicks() {
    DataControl adcAreas(this), adcHoras(this);
    insertHours(QStringLiteral("A1"));
    adcAreas.setRecordSource(kAreas);
    adcAreas.Refresh();
    adcHoras.setRecordSource(QStringLiteral("SELECT * FROM HORAS"));
    adcHoras.Refresh();
    DataList lstAreas;
    lstAreas.setRowSource(&adcAreas);
    lstAreas.setListField(QStringLiteral("AreDescripcion"));
    lstAreas.setBoundColumn(QStringLiteral("AreId"));
    lstAreas.setDataSource(&adcHoras, QStringLiteral("AreId"));
    // The simulated click needs the position of an entry on the screen, so the list gets a size
    // and is shown.
    lstAreas.resize(200, 200);
    lstAreas.show();
    QCOMPARE(lstAreas.count(), 3);
    QCOMPARE(lstAreas.currentRow(), 0);  // the row's A1
    // The spies start after the bound row has selected A1; that selection is not a choice by the
    // user and is not to be counted.
    QSignalSpy changes(&lstAreas, &DataList::Change);
    QSignalSpy clicks(&lstAreas, &DataList::Click);

    QTest::mouseClick(lstAreas.viewport(), Qt::LeftButton, {},
                      lstAreas.visualItemRect(lstAreas.item(2)).center());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(lstAreas.BoundText(), QStringLiteral("A3"));
    QCOMPARE(adcAreas.Recordset().Fields(QStringLiteral("AreDescripcion")).toString(),
             QStringLiteral("Servicios"));
    // The click changed the list and its row source alone. The hours row takes A3 over from the
    // list here and is stored by the next line.
    adcHoras.Recordset().Move(0);
    adcHoras.Recordset().Update();
    QCOMPARE(TestDatabase::count(QStringLiteral("HORAS"), QStringLiteral("AreId = 'A3'")), 1L);
}

// Takes a grid over a join in both directions, from the grid to the recordset by mouse, keyboard
// and code, and from the recordset to the grid by moves. The sorted rows are A1/X2, A2/X1 and
// A2/X2.
void TestDataControls::gridOverJoinedQuery() {
    DataControl adc(this);
    adc.setRecordSource(
        QStringLiteral("SELECT * FROM AREAS_ACTIVIDADES AA, ACTIVIDADES ACT "
                       "WHERE AA.ACTID=ACT.ACTID ORDER BY AA.AREID, ACT.ACTID"));
    adc.Refresh();
    DataGrid grid;
    grid.setCaption(QStringLiteral("LISTA DE ACTIVIDADES"));
    // Columns are given as field, caption, format and visibility. ActId is carried along hidden:
    // it takes up column 3 and is included in columnCount(), but the user does not see it.
    grid.setColumns({{QStringLiteral("AreId"), QStringLiteral("Área")},
                     {QStringLiteral("ActDescripcion"), QStringLiteral("Actividad")},
                     {QStringLiteral("ActEsDocente"), QStringLiteral("Docente"), FlagFormat},
                     {QStringLiteral("ActId"), QString(), QString(), false}});
    grid.setDataSource(&adc);
    grid.resize(600, 300);
    grid.show();
    // Attached when the grid is set up and on its first row, so the counts hold the test's own
    // steps and nothing from the binding.
    QSignalSpy clicks(&grid, &DataGrid::Click);
    QSignalSpy moves(&adc, &DataControl::MoveComplete);

    QCOMPARE(grid.Caption(), QStringLiteral("LISTA DE ACTIVIDADES"));
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.cellText(0, 0), QStringLiteral("A1"));
    QCOMPARE(grid.cellText(0, 2), QStringLiteral("No"));
    QCOMPARE(grid.cellText(1, 1), QStringLiteral("Clases"));
    QCOMPARE(grid.cellText(1, 2), QStringLiteral("Si"));
    QCOMPARE(grid.view()->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Actividad"));
    QVERIFY(grid.view()->isColumnHidden(3));
    QCOMPARE(grid.view()->currentIndex().row(), 0);

    // The user clicks the last row: it becomes the data control's current row.
    vt::test::clickCell(&grid, 2, 1);
    QTableView* view = grid.view();
    QCOMPARE(adc.Recordset().AbsolutePosition(), 3L);
    QCOMPARE(adc.Recordset().Fields(QStringLiteral("ActDescripcion")).toString(),
             QStringLiteral("Tutorías"));
    QCOMPARE(clicks.size(), 1);
    // One click is one move: the selection that follows in the grid must not send the recordset
    // off a second time.
    QCOMPARE(moves.size(), 1);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Up);  // choosing by keyboard is a Click too
    QCOMPARE(adc.Recordset().AbsolutePosition(), 2L);
    QCOMPARE(clicks.size(), 2);
    // A row chosen by code through clickRow counts as a Click too, so handlers run as they do for
    // the mouse.
    grid.clickRow(0);
    QCOMPARE(adc.Recordset().AbsolutePosition(), 1L);
    QCOMPARE(clicks.size(), 3);

    // Moves of the recordset select the grid row.
    adc.Recordset().MoveLast();
    QCOMPARE(view->currentIndex().row(), 2);
    // The selection made by the earlier click is replaced, not added to.
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    adc.Recordset().MoveNext();  // after the last row: nothing selected
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());
    QCOMPARE(adc.Recordset().AbsolutePosition(), vt::db::Position::EOF_);

    // An empty result keeps caption and columns.
    adc.setRecordSource(
        QStringLiteral("SELECT * FROM AREAS_ACTIVIDADES AA, ACTIVIDADES ACT "
                       "WHERE AA.ACTID=ACT.ACTID AND AA.AREID='A3'"));
    // The columns were set by the caller and do not depend on the result, so a query without rows
    // leaves four of them standing with the caption above.
    adc.Refresh();
    grid.Refresh();
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.columnCount(), 4);
    QCOMPARE(grid.Caption(), QStringLiteral("LISTA DE ACTIVIDADES"));
}

// Adds an area, stores it, reads the rows again and deletes it, checking after these steps that
// the grid's rows still match the recordset's.
void TestDataControls::gridFollowsAddNewAndRefresh() {
    DataControl adcAreas(this);
    adcAreas.setRecordSource(kAreas);
    adcAreas.Refresh();
    DataGrid dtgAreas;
    dtgAreas.setDataSource(&adcAreas);
    dtgAreas.show();
    // Without columns of its own the grid shows every field under its name.
    QCOMPARE(dtgAreas.columnCount(), 2);
    QCOMPARE(dtgAreas.Columns(1).caption.toLower(), QStringLiteral("aredescripcion"));
    // Columns() gives access to the column's settings; the header takes the new caption over when
    // applyColumns() is called.
    dtgAreas.Columns(0).caption = QStringLiteral("Código");
    dtgAreas.applyColumns();
    BoundTextBox txtCodigo, txtDescripcion;
    txtCodigo.bind(&adcAreas, QStringLiteral("AreId"));
    txtDescripcion.bind(&adcAreas, QStringLiteral("AreDescripcion"));

    adcAreas.Recordset().AddNew();
    QCOMPARE(dtgAreas.rowCount(), 4);
    // The added row is current in the grid as well, at the index the recordset reports for it.
    QCOMPARE(dtgAreas.view()->currentIndex().row(), adcAreas.Recordset().currentRowIndex());
    txtCodigo.setText(QStringLiteral("A0"));
    txtDescripcion.setText(QStringLiteral("Biblioteca"));
    adcAreas.Recordset().Update();
    // Sorted by code, A0 now comes before A1. The new area is therefore in row 0, and since a
    // refresh starts on the first row, it is also the current one.
    adcAreas.Refresh();
    adcAreas.Refresh();
    dtgAreas.Refresh();
    QCOMPARE(dtgAreas.rowCount(), 4);
    QCOMPARE(dtgAreas.cellText(0, 1), QStringLiteral("Biblioteca"));
    QCOMPARE(dtgAreas.view()->currentIndex().row(), 0);
    QCOMPARE(txtCodigo.Text(), QStringLiteral("A0"));
    // The caption set by code survives the refreshes.
    QCOMPARE(dtgAreas.view()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Código"));

    // A deleted row leaves the grid; what remains reads the right rows.
    adcAreas.Recordset().Delete();
    QCOMPARE(dtgAreas.rowCount(), int(adcAreas.Recordset().RecordCount()));
    QCOMPARE(dtgAreas.rowCount(), 3);
    // Row 0 now has to read A1. A grid that kept its old row numbers would show the wrong record
    // here.
    QCOMPARE(dtgAreas.cellText(0, 0), QStringLiteral("A1"));
    QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
}

// A contract's cells, each with the editor of its column: what is typed or
// chosen is stored in the column's type; what the editor lets through but
// the column cannot read is refused, and the row stays as it was.
void TestDataControls::gridEditsCellsInPlace_data() {
    // The columns hold the field to edit, its display format, the keys typed, the text the cell
    // must show afterwards and the value the database must hold.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("code") << "InsId"
                          << ""
                          << "I2"
                          << "I2" << QVariant(QStringLiteral("I2"));
    // The test limits this field to four characters, so the fifth key of "I2345" is lost and
    // "I234" is stored.
    QTest::newRow("code too long") << "InsId"
                                   << ""
                                   << "I2345"
                                   << "I234" << QVariant(QStringLiteral("I234"));
    QTest::newRow("decimal comma") << "FunInsValor_Hora"
                                   << "0,00"
                                   << "212,5"
                                   << "212,50" << QVariant(212.5);
    // The "x" does not get into the editor of a number column; "1" and "5" do, which makes 15 and
    // shows as "15,00".
    QTest::newRow("letters are not typed") << "FunInsHoras_Semanales"
                                           << "0,00"
                                           << "1x5"
                                           << "15,00" << QVariant(15.0);
    QTest::newRow("time") << "FunInsHorarioEntrada"
                          << "HH:mm"
                          << "7:45"
                          << "07:45" << QVariant(QTime(7, 45));
    // The day comes first: 05/02/2025 is the fifth of February. Text may be typed in another form
    // than it is shown in, here "5-2-25".
    QTest::newRow("date") << "FunInsInicio"
                          << "d-M-yy"
                          << "05/02/2025"
                          << "5-2-25" << QVariant(QDate(2025, 2, 5));
    QTest::newRow("flag") << "FunInsFinContrato" << FlagFormat << "Si"
                          << "Si" << QVariant(true);
    // The editor accepts these keys, but they are no time of day. The expected value is the 12:00
    // the contract already has, and that is how the test recognises a refusal.
    QTest::newRow("no such time") << "FunInsHorarioSalida"
                                  << "H:mm"
                                  << "25:99"
                                  << "12:00" << QVariant(QTime(12, 0));
}

void TestDataControls::gridEditsCellsInPlace() {
    QFETCH(QString, field);
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QVariant, stored);
    using namespace vt::test::rows;
    insertContract();
    // These are the codes that the first two data rows type in, so the contract is pointed at
    // institutes that exist.
    insert(Institute{.id = "I2", .descripcion = "Dos"});
    insert(Institute{.id = "I234", .descripcion = "Cuatro"});
    DataControl adc(this);
    adc.setRecordSource(QStringLiteral("SELECT * FROM FUNCIONARIOS_INSTITUTOS"));
    adc.Refresh();
    DataGrid grid;
    grid.setDataSource(&adc);
    // Just the code column is given a length limit. The 0 passed for the others sets none, as
    // "05/02/2025" is typed in full.
    const int limit = field == QLatin1String("InsId") ? 4 : 0;
    grid.setColumns({{QStringLiteral("FunCedula")}, {field, field, format, true, 0, limit}});
    grid.resize(600, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // Read-only until AllowUpdate.
    QVERIFY(!vt::test::openCellEditor(&grid, 0, 1));
    grid.setAllowUpdate(true);
    // An expected value equal to the present one means the edit is to be refused. It has to be
    // worked out before the edit, and a data row meant to succeed must therefore expect something
    // other than the contract's initial value.
    const bool refused = stored == adc.Recordset().Fields(field);
    // The answer is laid ready beforehand because the message box opens while editCell is still
    // running.
    if (refused) Boxes::answer(vt::forms::Msg::OK);
    QVERIFY(vt::test::editCell(&grid, 0, 1, typed));
    adc.Recordset().Update();
    QCOMPARE(grid.cellText(0, 1), shown);
    // Read by a separate query, so the comparison covers the type in which the value was stored
    // and not just the text in the cell.
    const QVariant back =
        TestDatabase::scalar(QStringLiteral("SELECT %1 FROM FUNCIONARIOS_INSTITUTOS").arg(field));
    QCOMPARE(back, stored);
    // A refusal is reported exactly once, and an accepted edit without any box.
    QCOMPARE(Boxes::shown().size(), refused ? 1 : 0);
}

// A cell still being edited when the row is written goes in first.
void TestDataControls::gridEditorWritesBeforeTheUpdate() {
    insertContract();
    DataControl adc(this);
    adc.setRecordSource(QStringLiteral("SELECT * FROM FUNCIONARIOS_INSTITUTOS"));
    adc.Refresh();
    DataGrid grid;
    grid.setDataSource(&adc);
    grid.setColumns({{QStringLiteral("FunInsCategoria"), {}, {}, true, 0, 30}});
    grid.setAllowUpdate(true);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QWidget* editor = vt::test::openCellEditor(&grid, 0, 0);
    QVERIFY(editor);
    // Leaves the editor open: the text is neither confirmed nor in the recordset's row when Update
    // is called, so Update has to fetch it from the editor.
    vt::test::typeInto(editor, QStringLiteral("B3"));
    adc.Recordset().Update();
    QCOMPARE(
        TestDatabase::scalar(QStringLiteral("SELECT FunInsCategoria FROM FUNCIONARIOS_INSTITUTOS")),
        QVariant(QStringLiteral("B3")));
    // No widget lies over the cell any more: the editor was closed by the write and cannot hand
    // its text in a second time.
    QVERIFY(!grid.view()->indexWidget(grid.view()->model()->index(0, 0)));
}

// The edit of a row that the user leaves, by a grid, a move or a new row, is
// stored, never shown as stored and dropped later.
void TestDataControls::leavingAnEditedRowWritesIt_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("grid row clicked") << "grid";
    QTest::newRow("keyboard in the grid") << "keyboard";
    QTest::newRow("move next") << "move";
    QTest::newRow("new row") << "addnew";
    QTest::newRow("query run again") << "refresh";
}
// Starts with an edit of A1 that is only in the box and then leaves the row in one of five ways.
// The test never calls Update, so whatever is stored was written by the leaving itself.
void TestDataControls::leavingAnEditedRowWritesIt() {
    QFETCH(QString, how);
    AreasOnAGrid areas(this);
    DataControl& adc = areas.adc;
    DataGrid& grid = areas.grid;
    BoundTextBox& txtDescripcion = areas.txtDescripcion;
    txtDescripcion.setText(QStringLiteral("Dirección"));

    if (how == QLatin1String("grid"))
        areas.clickRow(2);
    else if (how == QLatin1String("keyboard"))
        QTest::keyClick(grid.view(), Qt::Key_Down);
    else if (how == QLatin1String("move"))
        adc.Recordset().MoveNext();
    else if (how == QLatin1String("refresh"))
        adc.Refresh();
    else
        adc.Recordset().AddNew();

    QCOMPARE(storedDescription(QStringLiteral("A1")), QStringLiteral("Dirección"));
    QCOMPARE(grid.cellText(0, 1), QStringLiteral("Dirección"));
    // A refresh is the exception because it starts again on the first row, which is A1.
    if (how != QLatin1String("refresh")) QVERIFY(adc.Recordset().AbsolutePosition() != 1);
    // Back on it, it is an ordinary stored row: nothing pending.
    if (how == QLatin1String("addnew")) adc.Recordset().CancelUpdate();
    adc.Recordset().MoveFirst();
    QVERIFY(!adc.Recordset().isEditing());
    QCOMPARE(txtDescripcion.Text(), QStringLiteral("Dirección"));
}

// A row added and left with nothing put into it ("Nuevo", then another row
// or a refresh) is no row to store: nothing is written, no error comes, and
// a refresh drops it.
void TestDataControls::addedRowLeftEmptyIsNotWritten_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("grid row clicked") << "grid";
    QTest::newRow("new row again") << "addnew";
    QTest::newRow("query run again") << "refresh";
}
void TestDataControls::addedRowLeftEmptyIsNotWritten() {
    QFETCH(QString, how);
    AreasOnAGrid areas(this);
    DataControl& adc = areas.adc;
    // Nothing is put into the new row. The grid shows it as a fourth line, but the table still has
    // three areas.
    adc.Recordset().AddNew();
    QCOMPARE(areas.grid.rowCount(), 4);
    if (how == QLatin1String("grid"))
        areas.clickRow(1);
    else if (how == QLatin1String("addnew"))
        adc.Recordset().AddNew();
    else
        adc.Refresh();
    QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
    QCOMPARE(Boxes::shown().size(), 0);
    // The click must reach its goal: leaving the empty row may not hold the user back or shift the
    // target, so row 1 is position 2.
    if (how == QLatin1String("grid")) QCOMPARE(adc.Recordset().AbsolutePosition(), 2L);
    // Until now the grid may still have listed the empty row; reading the query again leaves just
    // what is stored.
    adc.Refresh();
    QCOMPARE(areas.grid.rowCount(), 3);
    QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
}

// A write that the database refuses on leaving the row: the error reaches
// the handler that moved, and the row stays current with the user's edit.
void TestDataControls::refusedWriteOnLeavingKeepsTheRow() {
    AreasOnAGrid areas(this);
    DataControl& adc = areas.adc;
    DataGrid& grid = areas.grid;
    BoundTextBox& txtDescripcion = areas.txtDescripcion;
    // Changes the row directly in the database after the data control has read it. The stored text
    // is no longer the "Administración" that was read, which makes the later write fail as a clash
    // with another user.
    exec(QStringLiteral("UPDATE AREAS SET AreDescripcion = 'de otro' WHERE AreId = 'A1'"));
    txtDescripcion.setText(QStringLiteral("Dirección"));

    // Prepared before the click, since the message box appears while the click is being handled.
    Boxes::answer(vt::forms::Msg::OK);
    areas.clickRow(2);
    QCOMPARE(Boxes::shown().size(), 1);
    QVERIFY2(Boxes::shown()[0].text.contains(QStringLiteral("otro usuario")),
             qPrintable(Boxes::shown()[0].text));
    QCOMPARE(adc.Recordset().AbsolutePosition(), 1L);
    // The click had aimed at row 2, so the grid has to go back to row 0; otherwise it would mark
    // one record while the boxes edit another.
    QCOMPARE(grid.view()->currentIndex().row(), 0);
    QVERIFY(adc.Recordset().isEditing());
    QCOMPARE(txtDescripcion.Text(), QStringLiteral("Dirección"));
    // The refused write left the other user's text alone.
    QCOMPARE(storedDescription(QStringLiteral("A1")), QStringLiteral("de otro"));
}

// Edits in the boxes, written into the row or not yet: CancelUpdate shows the
// row as it was read, in the boxes and in the grid.
void TestDataControls::cancelUpdateShowsTheRowAsStored() {
    // An edit can be waiting in two places, in the box or in the row. The first half cancels one
    // that is only in the box; the second half cancels one of each kind together.
    DataControl adc(this);
    adc.setRecordSource(kAreas);
    adc.Refresh();
    DataGrid grid;
    grid.setDataSource(&adc);
    BoundTextBox txtId, txtDescripcion;
    txtId.bind(&adc, QStringLiteral("AreId"));
    txtDescripcion.bind(&adc, QStringLiteral("AreDescripcion"));
    txtId.setText(QStringLiteral("ZZ"));  // only in the box
    adc.Recordset().CancelUpdate();
    QCOMPARE(txtId.Text(), QStringLiteral("A1"));
    QVERIFY(!txtId.dataChanged());

    txtDescripcion.setText(QStringLiteral("Dirección"));
    // Brings the description into the row, so the grid shows it although it is not stored yet.
    adc.Recordset().Move(0);
    QCOMPARE(grid.cellText(0, 1), QStringLiteral("Dirección"));
    txtId.setText(QStringLiteral("ZZ"));  // not yet in the row
    adc.Recordset().CancelUpdate();
    QCOMPARE(txtDescripcion.Text(), QStringLiteral("Administración"));
    QCOMPARE(txtId.Text(), QStringLiteral("A1"));
    QCOMPARE(grid.cellText(0, 1), QStringLiteral("Administración"));
    QVERIFY(!adc.Recordset().isEditing());
    // Leaving a row writes what is pending in it, so this move would store any edit that
    // CancelUpdate had missed.
    adc.Recordset().MoveNext();
    QCOMPARE(TestDatabase::count(QStringLiteral("AREAS"),
                                 QStringLiteral("AreDescripcion = 'Administración'")),
             1L);
}

// A delete moves nothing: handlers of MoveComplete do not run, and the bound
// box shows the row that took the deleted one's place.
void TestDataControls::deleteIsNoMove() {
    // Deletes both hour types in turn: after T1 the box must show T2's "Extra", and after T2 there
    // is no row left and the box is empty. It has to be updated both times without a MoveComplete.
    DataControl adc(this);
    adc.setRecordSource(QStringLiteral("SELECT * FROM TIPOHORAS ORDER BY TIPID"));
    adc.Refresh();
    BoundTextBox txtDescripcion;
    txtDescripcion.bind(&adc, QStringLiteral("TipDescripcion"));
    QSignalSpy moves(&adc, &DataControl::MoveComplete);
    adc.Recordset().Delete();
    QCOMPARE(moves.size(), 0);
    QCOMPARE(TestDatabase::count(QStringLiteral("TIPOHORAS")), 1L);
    QCOMPARE(txtDescripcion.Text(), QStringLiteral("Extra"));
    adc.Recordset().Delete();
    QCOMPARE(moves.size(), 0);
    QCOMPARE(txtDescripcion.Text(), QString());
}

// After a refill that kept the shown entry, picking that entry again is a
// choice: the window's Change handler must see it.
void TestDataControls::pickingTheShownEntryAgainIsAChange() {
    DataControl adcAreas(this);
    adcAreas.setRecordSource(kAreas);
    adcAreas.Refresh();
    DataCombo dtcAreas;
    listAreas(dtcAreas, adcAreas);
    dtcAreas.show();
    QSignalSpy changes(&dtcAreas, &DataCombo::Change);
    // Index 1 is A2, "Docencia", and gives the first Change; the refresh that follows keeps it and
    // adds none.
    dtcAreas.setCurrentIndex(1);
    QCoreApplication::processEvents();
    QCOMPARE(changes.size(), 1);
    adcAreas.Refresh();  // the same rows again: the choice stays
    QCOMPARE(dtcAreas.Text(), QStringLiteral("Docencia"));
    QCOMPARE(changes.size(), 1);

    // The user opens the list and takes the entry that is shown.
    dtcAreas.showPopup();
    QAbstractItemView* popup = dtcAreas.view();
    // Waits until the list is really on screen, because a key sent earlier would not reach it.
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->currentIndex().row(), 1);
    // QComboBox reports no index change when the current entry is taken again, so a combo that
    // listened for index changes alone would miss this choice.
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(dtcAreas.BoundText(), QStringLiteral("A2"));

    // Another entry by keyboard: one Change, not two.
    QTest::keyClick(&dtcAreas, Qt::Key_Down);
    QCOMPARE(changes.size(), 3);
    QCOMPARE(dtcAreas.BoundText(), QStringLiteral("A3"));
}

// Moving through a grid with the keyboard chooses the row as a click does.
void TestDataControls::keyboardChoiceOfAGridRowIsAClick() {
    AreasOnAGrid areas(this);
    DataControl& adc = areas.adc;
    DataGrid& grid = areas.grid;
    QSignalSpy clicks(&grid, &DataGrid::Click);
    // The key presses are meant for the view inside the grid, so the view gets the focus and not
    // the grid around it.
    grid.view()->setFocus();
    QTest::keyClick(grid.view(), Qt::Key_Down);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(adc.Recordset().AbsolutePosition(), 2L);
    // Jumps from row 1 to the last row, so a jump counts as one Click just as a single step does.
    QTest::keyClick(grid.view(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(adc.Recordset().AbsolutePosition(), 3L);
    QTest::keyClick(grid.view(), Qt::Key_Down);  // already on the last row: no choice
    QCOMPARE(clicks.size(), 2);
    areas.clickRow(0);
    QCOMPARE(clicks.size(), 3);  // a click is one Click
    QCOMPARE(adc.Recordset().AbsolutePosition(), 1L);
}

// Supplies the program's entry point for this test class. The .moc include below is needed because
// a class with Q_OBJECT is declared in a .cpp, and it has to stand after that class.
VT_TEST_MAIN(TestDataControls)
#include "tst_DataControls.moc"

/*
 * Drives a Recordset as an entry window does and compares three things: the rows it holds in
 * memory, the signals it emits and what the database has stored, read back through TestDatabase. A
 * test opens a recordset, moves to a row, changes it in memory with setField or AddNew, and sends
 * it with Update or Delete. SignalLog notes the order of the signals, while a second connection or
 * thread plays the other user. FaultInjection counts statements and makes them fail; its state is
 * reached through static calls and outlives a test, so it is disarmed before and after each one.
 * Some statement counts differ between PostgreSQL and the other database.
 */
#include <QThread>
#include <QtTest>
#include <atomic>

#include "DbFixture.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/db/Transaction.h"
#include "support/TestSupport.h"

using dbtest::expectError;
using vt::db::ChangeReason;
using vt::db::Connection;
using vt::db::Recordset;
using vt::db::RuntimeError;
using vt::test::TestDatabase;
namespace ErrorNumber = vt::db::ErrorNumber;
namespace FaultInjection = vt::db::FaultInjection;
namespace Position = vt::db::Position;

namespace {

// The ORDER BY matters: the tests address A1, A2 and A3 by position 1 to 3 and by row index 0 to
// 2.
const QString kAreas = QStringLiteral("SELECT * FROM AREAS ORDER BY AreId");

// Records the recordset's signals in the order they come.
class SignalLog {
  public:
    // The lambdas keep a pointer to this log and no receiver object ends the connections, so a log
    // has to live as long as its recordset can still emit. Handlers that a test connects
    // afterwards run after these, since Qt calls them in the order of connection.
    explicit SignalLog(Recordset& rs) {
        QObject::connect(&rs, &Recordset::aboutToLeaveRow,
                         [this] { events << QStringLiteral("leave"); });
        QObject::connect(&rs, &Recordset::moveComplete,
                         [this] { events << QStringLiteral("moved"); });
        QObject::connect(&rs, &Recordset::willChangeRecord, [this](ChangeReason reason) {
            // Indexed by the numeric value of ChangeReason, so the order of the names must follow
            // the order of the enumerators: reason 2 is logged as "will-update".
            static const char* names[] = {"edit", "addnew", "update", "delete"};
            events << QStringLiteral("will-%1").arg(QLatin1String(names[int(reason)]));
        });
        QObject::connect(&rs, &Recordset::rowsReset, [this] { events << QStringLiteral("reset"); });
        QObject::connect(&rs, &Recordset::rowInserted,
                         [this](int row) { events << QStringLiteral("inserted %1").arg(row); });
        QObject::connect(&rs, &Recordset::rowRemoved,
                         [this](int row) { events << QStringLiteral("removed %1").arg(row); });
        QObject::connect(&rs, &Recordset::rowChanged,
                         [this](int row) { events << QStringLiteral("changed %1").arg(row); });
    }
    // Hands out the events and empties the list, so that the next check sees just what came after
    // this call.
    QStringList take() { return std::exchange(events, {}); }
    QStringList events;
};

// Asks the database and not the recordset, so a change that exists only in memory does not show.
QString areaDescription(const QString& id) {
    return TestDatabase::scalar(QStringLiteral("SELECT AreDescripcion FROM AREAS WHERE AreId = ?"),
                                {id})
        .toString();
}

}  // namespace

class tst_Recordset : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // Disarmed before the reset, or a fault left armed could hit the statements that prepare
        // the tables.
        FaultInjection::disarm();
        TestDatabase::reset();
        dbtest::loadMasterRows();
    }
    // Qt Test calls this also after a failed test, so an armed fault does not reach the next one.
    void cleanup() { FaultInjection::disarm(); }

    // One walk over three rows, checking position, BOF/EOF and the current
    // row after every step, including the moves the position refuses.
    void navigation() {
        auto rs = TestDatabase::connect()->openRecordset(kAreas);
        QCOMPARE(rs->RecordCount(), 3L);
        // Checks one expected state. An empty "current" means that no row is current: the index is
        // -1, and reading, writing and Move(0) are refused. Otherwise the position counts from 1
        // and the index from 0, so position 2 goes with index 1. A failed comparison leaves the
        // lambda but not the test, so later steps can report errors that follow from the first.
        const auto state = [&](bool bof, bool eof, long position, const QString& current) {
            QCOMPARE(rs->BOF(), bof);
            QCOMPARE(rs->EOF(), eof);
            QCOMPARE(rs->AbsolutePosition(), position);
            if (current.isEmpty()) {
                QCOMPARE(rs->currentRowIndex(), -1);
                expectError(ErrorNumber::NoCurrentRow,
                            [&] { rs->Fields(QStringLiteral("AreId")); });
                expectError(ErrorNumber::NoCurrentRow,
                            [&] { rs->setField(QStringLiteral("AreId"), "x"); });
                expectError(ErrorNumber::NoCurrentRow, [&] { rs->Move(0); });
            } else {
                QCOMPARE(rs->Fields(QStringLiteral("AreId")).toString(), current);
                QCOMPARE(rs->currentRowIndex(), int(position - 1));
            }
        };
        state(false, false, 1, "A1");  // the first row is current after opening
        rs->MoveNext();
        state(false, false, 2, "A2");
        rs->MoveLast();
        state(false, false, 3, "A3");
        rs->MoveNext();
        state(false, true, Position::EOF_, "");
        // Already past the last row, so a step further is refused and not silently ignored; the
        // state checked afterwards must be the same as before.
        expectError(ErrorNumber::NoCurrentRow, [&] { rs->MoveNext(); });
        expectError(ErrorNumber::NoCurrentRow, [&] { rs->Move(1); });
        state(false, true, Position::EOF_, "");
        // EOF lies one step behind the last row, so one step back makes row 3 current again.
        rs->MovePrevious();
        state(false, false, 3, "A3");
        rs->MoveFirst();
        rs->MovePrevious();
        state(true, false, Position::BOF, "");
        expectError(ErrorNumber::NoCurrentRow, [&] { rs->MovePrevious(); });
        expectError(ErrorNumber::NoCurrentRow, [&] { rs->Move(-1); });
        rs->MoveNext();
        state(false, false, 1, "A1");
        // Relative to the current row: 1 + 2 = 3.
        rs->Move(2);
        state(false, false, 3, "A3");
        rs->Move(-10);  // clamps to before the first row
        state(true, false, Position::BOF, "");
        rs->Move(10);  // and to after the last one
        state(false, true, Position::EOF_, "");
        // An absolute position can be set from EOF, where no row is current.
        rs->setAbsolutePosition(2);
        state(false, false, 2, "A2");
        rs->Move(0);
        state(false, false, 2, "A2");
        // Three rows allow positions 1 to 3. The values just outside, 0 and 4, are refused, and
        // row 2 stays current.
        expectError(ErrorNumber::ArgumentOutOfRange, [&] { rs->setAbsolutePosition(0); });
        expectError(ErrorNumber::ArgumentOutOfRange, [&] { rs->setAbsolutePosition(4); });
        state(false, false, 2, "A2");
        // Reads by row index, counted from 0, without moving: index 2 is A3 although row 2, A2, is
        // current.
        QCOMPARE(rs->value(2, rs->fieldIndex(QStringLiteral("AreDescripcion"))).toString(),
                 QStringLiteral("Área tres"));
        // Index 3 is one past the last row and gives a null value, unlike Fields, which raises an
        // error when there is no row.
        QVERIFY(rs->value(3, 0).isNull());
    }

    void emptyRecordset() {
        auto rs = TestDatabase::connect()->openRecordset(
            QStringLiteral("SELECT * FROM AREAS WHERE AreId = ?"), {QStringLiteral("ZZ")});
        // With no rows, both ends are reported at once; in the walk over three rows one of the two
        // was set at most.
        QVERIFY(rs->BOF());
        QVERIFY(rs->EOF());
        QCOMPARE(rs->AbsolutePosition(), Position::Unknown);
        QCOMPARE(rs->RecordCount(), 0L);
        QCOMPARE(rs->fieldCount(), 2);  // the columns are known all the same
        QCOMPARE(rs->fieldIndex(QStringLiteral("AREDESCRIPCION")), 1);
        // Even MoveFirst and MoveLast, which need no current row elsewhere, are refused when there
        // is no row to go to.
        for (const auto& move : std::initializer_list<std::function<void()>>{
                 [&] { rs->MoveFirst(); }, [&] { rs->MoveLast(); }, [&] { rs->MoveNext(); },
                 [&] { rs->MovePrevious(); }, [&] { rs->Move(0); }, [&] { rs->Update(); },
                 [&] { rs->Delete(); }, [&] { rs->Fields(0); }})
            expectError(ErrorNumber::NoCurrentRow, move);

        // The added row becomes current at once, though it exists in memory only: both end flags
        // clear and the position is 1.
        rs->AddNew();
        QVERIFY(!rs->BOF());
        QVERIFY(!rs->EOF());
        QCOMPARE(rs->AbsolutePosition(), 1L);
        QVERIFY(rs->isNewRow());
        QVERIFY(rs->Fields(QStringLiteral("AreId")).isNull());
        // Takes the added row out again and returns to the empty state. The three areas counted
        // below show that nothing was written.
        rs->CancelUpdate();
        QVERIFY(rs->BOF() && rs->EOF());
        QCOMPARE(rs->RecordCount(), 0L);
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
    }

    void signalOrder() {
        auto rs = TestDatabase::connect()->openRecordset(kAreas);
        SignalLog log(*rs);
        // Move(0) stays on the row but emits the same pair as a real move. That is what makes
        // bound controls hand over their text.
        rs->Move(0);
        QCOMPARE(log.take(), (QStringList{"leave", "moved"}));
        rs->MoveNext();
        QCOMPARE(log.take(), (QStringList{"leave", "moved"}));
        // Two moves: from row 2 to row 3, then from row 3 to EOF. Going to EOF also leaves a row,
        // so it emits "leave" too.
        rs->MoveLast();
        rs->MoveNext();
        QCOMPARE(log.take(), (QStringList{"leave", "moved", "leave", "moved"}));
        rs->MovePrevious();  // no row to leave at EOF
        QCOMPARE(log.take(), (QStringList{"moved"}));
        // Row 3 is current here. Move(5) goes to EOF and emits its pair; the MoveNext after it is
        // refused, so the log shows one pair and not two.
        expectError(ErrorNumber::NoCurrentRow, [&] { rs->Move(5), rs->MoveNext(); });
        QCOMPARE(log.take(), (QStringList{"leave", "moved"}));  // a refused move emits nothing

        rs->MoveFirst();
        log.take();
        rs->setField(QStringLiteral("AreDescripcion"),
                     QStringLiteral("Área uno"));  // same value: no change
        QVERIFY(!rs->isEditing());
        QCOMPARE(log.take(), QStringList{});
        // The first change puts the row into editing and announces it with "will-edit"; the second
        // finds it already edited. "changed 0" comes for both, since the value differs each time.
        rs->setField(QStringLiteral("AreDescripcion"), QStringLiteral("uno"));
        rs->setField(QStringLiteral("AreDescripcion"), QStringLiteral("Uno"));
        QCOMPARE(log.take(), (QStringList{"will-edit", "changed 0", "changed 0"}));
        // "leave" comes before "will-update", so that text still held by a control gets into the
        // row before it is written.
        rs->Update();
        QCOMPARE(log.take(), (QStringList{"leave", "will-update", "changed 0"}));
        rs->Update();  // nothing pending: nothing written, no will-change
        QCOMPARE(log.take(), (QStringList{"leave"}));

        // The new row goes to the end: three rows occupy the indexes 0 to 2, so it is inserted at
        // 3.
        rs->AddNew();
        QCOMPARE(log.take(), (QStringList{"leave", "will-addnew", "inserted 3", "moved"}));
        rs->setField(QStringLiteral("AreId"), QStringLiteral("A4"));
        QCOMPARE(log.take(), (QStringList{"changed 3"}));  // an added row is not "first edited"
        rs->Update();
        QCOMPARE(log.take(), (QStringList{"leave", "will-update", "changed 3"}));
        // The row added above has been stored by Update, so this deletes it from the database as
        // well as from the recordset.
        rs->Delete();
        // Nothing moved: no MoveComplete, whose handlers would take it for a move.
        QCOMPARE(log.take(), (QStringList{"will-delete", "removed 3"}));
        rs->Requery();
        QCOMPARE(log.take(), (QStringList{"reset", "moved"}));
        // A4 was stored and deleted again, which leaves the three loaded areas; the update of A1
        // has stayed.
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
        QCOMPARE(areaDescription("A1"), QStringLiteral("Uno"));
    }

    // A bound control writes its edit when the row is left; Move(0) is how
    // a window makes it do so before Update.
    void editsWrittenOnLeavingTheRowReachTheUpdate() {
        auto rs = TestDatabase::connect()->openRecordset(kAreas);
        QString pendingText = QStringLiteral("escrita por el control");
        // The handler plays the bound control. It empties the pending text as it hands it over;
        // otherwise a later "leave" would write the same text into the row again.
        QObject::connect(rs.get(), &Recordset::aboutToLeaveRow, [&] {
            if (!pendingText.isEmpty())
                rs->setField(QStringLiteral("AreDescripcion"), std::exchange(pendingText, {}));
        });
        // Afterwards the edit is in the row but not in the database; that takes the Update below.
        rs->Move(0);
        QVERIFY(rs->isEditing());
        rs->Update();
        QCOMPARE(areaDescription("A1"), QStringLiteral("escrita por el control"));
        pendingText = QStringLiteral("al actualizar");
        rs->Update();  // Update itself asks for the pending edits first
        QCOMPARE(areaDescription("A1"), QStringLiteral("al actualizar"));
    }

    void fieldsByName() {
        auto connection = TestDatabase::connect();
        // Returns the key of the new block, which is compared below under three spellings of the
        // column name.
        const int hora =
            dbtest::insertHora(*connection, QStringLiteral("A2"), QDate(2001, 11, 8), 2.5);
        // Both joined tables repeat a column name of HORAS, ActId and AreId, which makes the
        // search by name ambiguous on purpose.
        auto rs = connection->openRecordset(
            QStringLiteral("SELECT * FROM HORAS H, ACTIVIDADES ACT, AREAS ARE "
                           "WHERE H.ACTID = ACT.ACTID AND H.AREID = ARE.AREID"));
        QCOMPARE(rs->RecordCount(), 1L);
        // Case does not matter (PostgreSQL hands out lower-case names).
        for (const char* name : {"HorId", "HORID", "horid"})
            QCOMPARE(rs->Fields(QLatin1String(name)).toInt(), hora);
        // A name that two tables share finds the first column of that name.
        const int first = rs->fieldIndex(QStringLiteral("ActId"));
        // Index 3 lies inside HORAS, whose 15 columns come first. The ActId of ACTIVIDADES would
        // have an index of 15 or more.
        QCOMPARE(first, 3);
        QVERIFY(rs->fieldName(first).compare(QLatin1String("ActId"), Qt::CaseInsensitive) == 0);
        QCOMPARE(rs->fieldIndex(QStringLiteral("AREID")), 2);
        QCOMPARE(rs->Fields(QStringLiteral("AreDescripcion")).toString(),
                 QStringLiteral("Área dos"));
        // Flags read as booleans on both databases.
        const QVariant flag = rs->Fields(QStringLiteral("ActEsDocente"));
        // The type is checked as well as the value, because an integer 0 would also turn into
        // false and hide a missing conversion.
        QCOMPARE(flag.metaType(), QMetaType::fromType<bool>());
        QCOMPARE(flag.toBool(), false);
        QCOMPARE(rs->fieldType(rs->fieldIndex(QStringLiteral("ActEsDocente"))),
                 QMetaType::fromType<bool>());
        QCOMPARE(rs->Fields(QStringLiteral("HorFecha")).toDate(), QDate(2001, 11, 8));
        QCOMPARE(rs->Fields(QStringLiteral("HorHoras")).toDouble(), 2.5);

        QString description;
        // The description has to name the column that was asked for, so that a misspelled name can
        // be found from the message.
        expectError(
            ErrorNumber::FieldNotFound, [&] { rs->Fields(QStringLiteral("NoExiste")); },
            &description);
        QVERIFY2(description.contains(QLatin1String("NoExiste")), qPrintable(description));
        expectError(ErrorNumber::FieldNotFound,
                    [&] { rs->setField(QStringLiteral("NoExiste"), 1); });
        // A column number out of range raises the same error as an unknown name. fieldIndex is the
        // way to ask without an error: it returns -1.
        expectError(ErrorNumber::FieldNotFound, [&] { rs->Fields(99); });
        QCOMPARE(rs->fieldIndex(QStringLiteral("NoExiste")), -1);
    }

    void updateAndDeleteTouchTheCurrentRowOnly() {
        auto rs = TestDatabase::connect()->openRecordset(kAreas);
        // The middle row is used so that a write which hits too many rows shows on a neighbour on
        // either side.
        rs->MoveNext();
        rs->setField(QStringLiteral("AreDescripcion"), QStringLiteral("cambiada"));
        rs->Update();
        QVERIFY(!rs->isEditing());
        QCOMPARE(areaDescription("A1"), QStringLiteral("Área uno"));
        QCOMPARE(areaDescription("A2"), QStringLiteral("cambiada"));
        QCOMPARE(areaDescription("A3"), QStringLiteral("Área tres"));

        // A2 goes, and A3 moves up to its place and becomes current, so the second Delete below
        // hits A3 without a move between them.
        rs->Delete();
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 2L);
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS"), QStringLiteral("AreId = ?"),
                                     {QStringLiteral("A2")}),
                 0L);
        QCOMPARE(rs->RecordCount(), 2L);
        QCOMPARE(rs->Fields(QStringLiteral("AreId")).toString(),
                 QStringLiteral("A3"));  // the next row is current
        rs->Delete();
        // A1 is still there, but the recordset does not step back to it: deleting the row at the
        // end leaves the position behind the last row.
        QVERIFY(rs->EOF());  // deleting the last row leaves EOF
        QCOMPARE(rs->AbsolutePosition(), Position::EOF_);
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 1L);

        // The loaded master rows hold a single row of this table, so one Delete empties the
        // recordset; then both flags are set, unlike the EOF case above.
        auto only =
            TestDatabase::connect()->openRecordset(QStringLiteral("SELECT * FROM DESTINOS"));
        only->Delete();
        QVERIFY(only->BOF() && only->EOF());  // the last remaining row gone
        QCOMPARE(only->AbsolutePosition(), Position::Unknown);
        QCOMPARE(TestDatabase::count(QStringLiteral("DESTINOS")), 0L);
    }

    // A table without a key: the row is found by all its values, and the
    // first of two rows of the same block is the only one touched.
    void keylessTableRowsAreWrittenOneByOne() {
        // The rows of HORAS_RUBROS_MATERIAS inserted below name these entries and the subject M1,
        // so they are created first.
        for (const char* rubro : {"R1", "R2"})
            TestDatabase::exec(
                QStringLiteral("INSERT INTO RUBROS (RubId, RubDescripcion) VALUES (?, ?)"),
                {QLatin1String(rubro), QStringLiteral("Rubro")});
        TestDatabase::exec(
            QStringLiteral("INSERT INTO MATERIAS (MatId, MatDescripcion) VALUES (?, ?)"),
            {QStringLiteral("M1"), QStringLiteral("Materia")});
        // The two rows share subject and shift and differ in HorId and RubId. A search that
        // compared only the shared columns would hit both of them.
        for (const auto& [horId, rubro] : {std::pair{7, "R1"}, std::pair{8, "R2"}})
            TestDatabase::exec(
                QStringLiteral(
                    "INSERT INTO HORAS_RUBROS_MATERIAS (HorId, RubId, MatId, HorRubMatTurno) "
                    "VALUES (?, ?, ?, ?)"),
                {horId, QLatin1String(rubro), QStringLiteral("M1"), QStringLiteral("Mañana")});
        auto rs = TestDatabase::connect()->openRecordset(QStringLiteral(
            "SELECT * FROM HORAS_RUBROS_MATERIAS WHERE HorId IN (7, 8) ORDER BY RubId"));
        // The row must be looked up by its old shift, "Mañana", while the new one is written.
        // Searching with the new value would find nothing.
        rs->setField(QStringLiteral("HorRubMatTurno"), QStringLiteral("Noche"));
        rs->Update();
        QCOMPARE(
            TestDatabase::count(QStringLiteral("HORAS_RUBROS_MATERIAS"),
                                QStringLiteral("HorRubMatTurno = ?"), {QStringLiteral("Noche")}),
            1L);
        rs->MoveFirst();
        // This search has to use "Noche", the value just saved. It finds the row only if the
        // recordset took over the written values after Update.
        rs->Delete();
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS_RUBROS_MATERIAS")), 1L);
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT RubId FROM HORAS_RUBROS_MATERIAS"))
                     .toString(),
                 QStringLiteral("R2"));
    }

    // The entry window's write: "SELECT * FROM HORAS", a new row, the key the
    // database generates read back into it; a second save of the same row
    // updates it.
    void addNewReadsTheGeneratedKeyBack() {
        auto connection = TestDatabase::connect();
        // A second session for the other user, whose inserts fall before, during and after this
        // recordset's own save.
        auto other = TestDatabase::connect();
        dbtest::insertHora(*other, QStringLiteral("A3"), QDate(2001, 11, 1), 9.0);
        auto rs = connection->openRecordset(QStringLiteral("SELECT * FROM HORAS"));
        rs->AddNew();
        // The key stays null until the database has generated it.
        QVERIFY(rs->Fields(QStringLiteral("HorId")).isNull());
        rs->setField(QStringLiteral("FunCedula"), QStringLiteral("1234567"));
        rs->setField(QStringLiteral("AreId"), QStringLiteral("A2"));
        rs->setField(QStringLiteral("FunInsId"), dbtest::contractId());
        rs->setField(QStringLiteral("HorFecha"), QDate(2001, 11, 8));
        rs->setField(QStringLiteral("HorHoras"), 1.234);
        rs->setField(QStringLiteral("HorHorarioInicial"), QTime(8, 0));
        // A null QString is set here; the row must hold it as an empty text, which is checked
        // after the save.
        rs->setField(QStringLiteral("HorMoneda"), QString());
        // Another user saves a block meanwhile.
        const int theirs =
            dbtest::insertHora(*other, QStringLiteral("A3"), QDate(2001, 11, 2), 9.0);
        // Same order as in the entry window: Move(0) collects the edits of bound controls, then
        // Update writes the row.
        rs->Move(0);
        rs->Update();
        const int mine = rs->Fields(QStringLiteral("HorId")).toInt();
        // The other block was saved first, so its generated key is the smaller one. Equal or
        // smaller would mean that a foreign key had been read back.
        QVERIFY(mine > theirs);
        // One more foreign block after the save: the key now belongs to the row and must not be
        // looked up again as the latest one in the table.
        dbtest::insertHora(*other, QStringLiteral("A3"), QDate(2001, 11, 3), 9.0);
        QCOMPARE(rs->Fields(QStringLiteral("HorId")).toInt(), mine);
        QCOMPARE(
            TestDatabase::scalar(QStringLiteral("SELECT AreId FROM HORAS WHERE HorId = ?"), {mine})
                .toString(),
            QStringLiteral("A2"));
        // The row holds what the database stored, so that the next write's
        // optimistic check matches it.
        const double stored =
            TestDatabase::scalar(QStringLiteral("SELECT HorHoras FROM HORAS WHERE HorId = ?"),
                                 {mine})
                .toDouble();
        // 1.234 was set, but the column may keep fewer decimals. The row is therefore compared
        // with the stored value and not with 1.234.
        QCOMPARE(rs->Fields(QStringLiteral("HorHoras")).toDouble(), stored);
        QCOMPARE(rs->Fields(QStringLiteral("HorMoneda")).toString(), QString());
        QVERIFY(!rs->Fields(QStringLiteral("HorMoneda")).isNull());  // the empty text, not null
        QVERIFY(!rs->isEditing());

        rs->setField(QStringLiteral("HorHoras"), 4.0);
        // Now the row is no longer new, so this has to update it. The count of four is the other
        // user's three blocks plus this one; a second insert would give five.
        rs->Update();
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 4L);
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT HorHoras FROM HORAS WHERE HorId = ?"),
                                      {mine})
                     .toDouble(),
                 4.0);
    }

    // Keys stay this recordset's own while other users insert at full speed.
    void generatedKeysWhileOthersInsert() {
        // Read before the thread starts, so that both sides share the value and the worker need
        // not look it up in its loop.
        const int contract = dbtest::contractId();
        // Atomic because this thread sets it while the other one reads it.
        std::atomic<bool> stop{false};
        QString otherError;
        // The worker opens its own connection inside the thread. It also catches its errors there,
        // since an exception that leaves a thread function ends the whole program. Its error text
        // is read below only after the wait, so the two threads do not touch it at the same time.
        QThread* other = QThread::create([&] {
            try {
                auto connection = TestDatabase::connect();
                while (!stop)
                    dbtest::insertHora(*connection, QStringLiteral("A3"), QDate(2001, 11, 1), 9.0,
                                       contract);
            } catch (const RuntimeError& error) {
                otherError = error.description();
            }
        });
        other->start();
        // Opened with the deferred fetch: the table grows all the time, and its rows are not
        // needed to add new ones.
        auto rs = std::make_unique<Recordset>(TestDatabase::connect(),
                                              QStringLiteral("SELECT * FROM HORAS"), QVariantList{},
                                              Recordset::Options{true});
        QList<int> keys;
        QString error;
        // An error is kept as text and not checked here. Leaving the test at this point would skip
        // the stop flag and the wait, while the worker still uses local variables of this
        // function.
        try {
            for (int i = 0; i < 15; ++i) {
                rs->AddNew();
                rs->setField(QStringLiteral("AreId"), QStringLiteral("A1"));
                // The loop number is stored as the hours, so that each key can later be matched to
                // the pass that got it.
                rs->setField(QStringLiteral("HorHoras"), double(i));
                rs->setField(QStringLiteral("FunInsId"), contract);
                rs->Update();
                keys << rs->Fields(QStringLiteral("HorId")).toInt();
            }
        } catch (const RuntimeError& e) {
            error = e.description();
        }
        // Must come before the wait, because the worker's loop has no other end than an error.
        stop = true;
        // Waits at most 30 seconds, so a blocked insert makes the test fail and not hang.
        const bool finished = other->wait(30000);
        delete other;
        QVERIFY(finished);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
        // The key of pass i must lead to a row with area A1 and i hours. A foreign key would show
        // area A3. The area is needed too: in pass 9 the hours alone, 9.0, would match the other
        // user's rows.
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT AreId FROM HORAS WHERE HorId = ?"),
                                          {keys[i]})
                         .toString(),
                     QStringLiteral("A1"));
            QCOMPARE(TestDatabase::scalar(
                         QStringLiteral("SELECT HorHoras FROM HORAS WHERE HorId = ?"), {keys[i]})
                         .toDouble(),
                     double(i));
        }
        // Fifteen passes, fifteen rows: none was lost and none was written twice.
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS"), QStringLiteral("AreId = ?"),
                                     {QStringLiteral("A1")}),
                 15L);
    }

    void deferredFetchReadsNoRowsUntilNeeded() {
        auto connection = TestDatabase::connect();
        dbtest::insertHora(*connection, QStringLiteral("A1"), QDate(2001, 11, 1), 1.0);
        // The count starts after the connection is open and the block is inserted, so that it
        // covers the opening of the recordset alone.
        FaultInjection::resetCounter();
        auto rs = std::make_unique<Recordset>(connection, QStringLiteral("SELECT * FROM HORAS"),
                                              QVariantList{}, Recordset::Options{true});
        QCOMPARE(FaultInjection::statementsExecuted(), 1);  // the column layout only
        // The columns are complete before a row is read: 15 of them, with HorHorarioFinal as the
        // last, at index 14.
        QCOMPARE(rs->fieldCount(), 15);
        QCOMPARE(rs->fieldIndex(QStringLiteral("HorHorarioFinal")), 14);

        // The window's whole life: add, fill, save, read the key. No rows read.
        rs->AddNew();
        rs->setField(QStringLiteral("AreId"), QStringLiteral("A2"));
        rs->setField(QStringLiteral("FunInsId"), dbtest::contractId());
        // Counted from here so that the preparation, such as the look-up of the contract, does not
        // get into the cost of the save.
        FaultInjection::resetCounter();
        rs->Move(0);
        rs->Update();
        const int key = rs->Fields(QStringLiteral("HorId")).toInt();
        QVERIFY(key > 0);
        // The table already holds an older block, yet the position is 1: that block has not been
        // read, so the recordset knows its own row only.
        QCOMPARE(rs->AbsolutePosition(), 1L);
        QCOMPARE(FaultInjection::statementsExecuted(),
                 TestDatabase::isPostgres() ? 1 : 2);  // insert (+ read back)

        // A row another user adds before the first navigation is there: the
        // rows are read when they are first needed.
        dbtest::insertHora(*TestDatabase::connect(), QStringLiteral("A3"), QDate(2001, 11, 2), 1.0);
        SignalLog log(*rs);
        // The first navigation triggers the reading. The rows are replaced before the move, so
        // "reset" is the first signal.
        rs->MoveFirst();
        QCOMPARE(log.take().first(), QStringLiteral("reset"));
        // Three rows: the block inserted at the start, the one saved here and the one of the other
        // user. Keeping the saved row in memory beside the one read would give four.
        QCOMPARE(rs->RecordCount(), 3L);  // the saved row comes back once, from the database
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS"), QStringLiteral("HorId = ?"), {key}),
                 1L);
    }

    // The entry window's Move 0 on the row it added: the bound controls write
    // into that row, and not one row of the table is read for it.
    void moveZeroOnAnAddedRowFetchesNothing() {
        auto connection = TestDatabase::connect();
        dbtest::insertHora(*connection, QStringLiteral("A1"), QDate(2001, 11, 1), 1.0);
        Recordset rs(connection, QStringLiteral("SELECT * FROM HORAS"), {},
                     Recordset::Options{true});
        // Added before the log is connected, so its signals do not appear in the list checked
        // below.
        rs.AddNew();
        SignalLog log(rs);
        // Connected after the log, so "leave" is noted before this handler changes the row; hence
        // "changed 0" stands between "leave" and "moved".
        QObject::connect(&rs, &Recordset::aboutToLeaveRow,
                         [&] { rs.setField(QStringLiteral("HorHoras"), 3.5); });
        FaultInjection::resetCounter();
        rs.Move(0);
        QCOMPARE(FaultInjection::statementsExecuted(), 0);
        QCOMPARE(log.take(), (QStringList{"leave", "changed 0", "moved"}));
        // Move(0) has put the value into the row without saving it: the row is still new.
        QVERIFY(rs.isNewRow());
        QCOMPARE(rs.Fields(QStringLiteral("HorHoras")).toDouble(), 3.5);
        QCOMPARE(rs.AbsolutePosition(), 1L);
        // Reading a field and the position of the added row costs no statement either.
        QCOMPARE(FaultInjection::statementsExecuted(), 0);
        // The stored row comes once it is needed; the added one stays current.
        QCOMPARE(rs.RecordCount(), 2L);
        // RecordCount made the recordset read the stored block. It is placed before the added row,
        // which thereby goes from position 1 to 2 without losing its state.
        QVERIFY(rs.isNewRow());
        QCOMPARE(rs.AbsolutePosition(), 2L);
    }

    // A save that fails inside a transaction which then rolls back: restoring
    // the snapshot taken before it makes the rows new or edited again (the
    // deleted one back), and the same save then writes each change once.
    void snapshotRestoresTheRowsARolledBackSaveWrote() {
        auto connection = TestDatabase::connect();
        auto rs = connection->openRecordset(kAreas);
        // Builds the three kinds of pending work for one save: an edit on A2, a new row A4 and,
        // inside the save, the deletion of A3. AddNew leaves the edit of A2 pending and does not
        // write it.
        rs->MoveNext();
        rs->setField(QStringLiteral("AreDescripcion"), QStringLiteral("editada"));
        rs->AddNew();
        rs->setField(QStringLiteral("AreId"), QStringLiteral("A4"));
        rs->setField(QStringLiteral("AreDescripcion"), QStringLiteral("nueva"));
        // Taken before the first write, with the new row current at position 4. That position is
        // part of what is restored.
        const auto saved = rs->snapshot();

        // Writes the pending changes in a fixed order that starts with the current row, so the
        // added row must be current when it is called. The rows are still four while positions 2
        // and 3 are used; deleting A3 comes last, so it shifts none of the positions needed
        // before.
        const auto save = [&](bool commit) {
            vt::db::Transaction transaction(connection, true);
            rs->Update();  // the added row
            rs->setAbsolutePosition(2);
            rs->Update();  // the edited one
            rs->setAbsolutePosition(3);
            rs->Delete();
            // Without the commit, the transaction is rolled back when it goes out of scope at the
            // end of the lambda.
            if (commit) transaction.commit();
        };
        save(false);
        // The recordset does not notice the rollback. It holds A1, A2 and A4 and takes them for
        // saved, while the database still has A1, A2 and A3; both counts are 3, but of different
        // rows.
        QCOMPARE(rs->RecordCount(), 3L);
        QVERIFY(!rs->isEditing());
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
        QCOMPARE(areaDescription("A2"), QStringLiteral("Área dos"));

        SignalLog log(*rs);
        // Puts back the rows together with their state, as the checks below show: A4 new again and
        // current, A3 back at index 2, and A2 edited again once it is selected.
        rs->restore(saved);
        QCOMPARE(log.take(), (QStringList{"reset", "moved"}));
        QCOMPARE(rs->RecordCount(), 4L);
        QCOMPARE(rs->AbsolutePosition(), 4L);
        QVERIFY(rs->isNewRow());
        QCOMPARE(rs->Fields(QStringLiteral("AreDescripcion")).toString(), QStringLiteral("nueva"));
        QCOMPARE(rs->value(2, 0).toString(), QStringLiteral("A3"));
        rs->setAbsolutePosition(2);
        QVERIFY(rs->isEditing());
        QCOMPARE(rs->Fields(QStringLiteral("AreDescripcion")).toString(),
                 QStringLiteral("editada"));
        // The check of A2 moved the position; the save needs the added row to be current again.
        rs->setAbsolutePosition(4);

        save(true);
        // Three areas, plus A4, minus A3. A change written twice or left out would show here or in
        // the texts below.
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
        QCOMPARE(areaDescription("A2"), QStringLiteral("editada"));
        QCOMPARE(areaDescription("A4"), QStringLiteral("nueva"));
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS"), QStringLiteral("AreId = ?"),
                                     {QStringLiteral("A3")}),
                 0L);
        // The snapshot is a copy: what happened since left it as it was.
        rs->restore(saved);
        // Four rows once more, after the committed save has changed the recordset's rows a second
        // time. A snapshot sharing its data with the recordset would have lost A3.
        QCOMPARE(rs->RecordCount(), 4L);
        QVERIFY(rs->isNewRow());
    }

    // Text that is not a number, put into a number column, is refused by the
    // database on both; the row stays new so that the user can correct it.
    void numberColumnRefusesText_data() {
        // Each case names a number column and a value that the column accepts for the second
        // attempt.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("good");
        QTest::newRow("hours") << "HorHoras" << QVariant(7.5);
        QTest::newRow("rate") << "HorValorHora" << QVariant(450.25);
        QTest::newRow("week") << "HorSemana" << QVariant(3);
    }
    void numberColumnRefusesText() {
        QFETCH(QString, column);
        QFETCH(QVariant, good);
        auto rs = TestDatabase::connect()->openRecordset(QStringLiteral("SELECT * FROM HORAS"));
        rs->AddNew();
        rs->setField(QStringLiteral("AreId"), QStringLiteral("A1"));
        // setField takes the text without an error; the refusal comes with Update, when the value
        // reaches the database.
        rs->setField(column, QStringLiteral("siete"));
        QString description;
        expectError(
            ErrorNumber::DatabaseError, [&] { rs->Update(); }, &description);
        QVERIFY(rs->isNewRow());
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 0L);
        // Only the wrong column is corrected. The area set before must still be in the row for the
        // second Update to store it.
        rs->setField(column, good);
        rs->Update();
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 1L);
        // Compared as a double so that one line serves the decimal columns and the whole number of
        // the week.
        QCOMPARE(rs->Fields(column).toDouble(), good.toDouble());
    }

    // The write goes to the first table after FROM, and only its columns.
    void writeThroughAJoinWritesTheBaseTableOnly() {
        auto connection = TestDatabase::connect();
        const int hora =
            dbtest::insertHora(*connection, QStringLiteral("A1"), QDate(2001, 11, 8), 2.0);
        auto rs =
            connection->openRecordset(QStringLiteral("SELECT * FROM HORAS H, ACTIVIDADES ACT "
                                                     "WHERE H.ACTID = ACT.ACTID AND H.HORID = ?"),
                                      {hora});
        // Sets one column of HORAS, one of ACTIVIDADES and one whose name both have, then saves
        // them in a single Update.
        rs->setField(QStringLiteral("HorHoras"), 7.5);
        rs->setField(QStringLiteral("ActDescripcion"), QStringLiteral("solo en pantalla"));
        rs->setField(QStringLiteral("ActId"),
                     QStringLiteral("AC1"));  // HORAS's column: the first of the name
        rs->Update();
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT HorHoras FROM HORAS WHERE HorId = ?"),
                                      {hora})
                     .toDouble(),
                 7.5);
        QCOMPARE(
            TestDatabase::scalar(QStringLiteral("SELECT ActId FROM HORAS WHERE HorId = ?"), {hora})
                .toString(),
            QStringLiteral("AC1"));
        // The block was joined to activity AC2 when it was read. Its stored description stays as
        // it was, since ACTIVIDADES is not the table written to.
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT ActDescripcion FROM ACTIVIDADES WHERE ActId = ?"),
                     {QStringLiteral("AC2")})
                     .toString(),
                 QStringLiteral("Gestión"));
        // The value that was not written remains visible in the row, even after the save has
        // refreshed it.
        QCOMPARE(rs->Fields(QStringLiteral("ActDescripcion")).toString(),
                 QStringLiteral("solo en pantalla"));

        // Another table named as the write base.
        auto codes = connection->openRecordset(
            QStringLiteral("SELECT ACT.*, ARE.AreDescripcion FROM ACTIVIDADES ACT, "
                           "AREAS ARE WHERE ARE.AreId = ? ORDER BY ACT.ActId"),
            {QStringLiteral("A1")});
        // Takes the name of the table, not the alias ACT that the query uses.
        codes->setUpdateTable(QStringLiteral("ACTIVIDADES"));
        // The query is ordered by ActId, so the current row after opening is AC1.
        codes->setField(QStringLiteral("ActDescripcion"), QStringLiteral("Docencia directa"));
        codes->setField(QStringLiteral("AreDescripcion"), QStringLiteral("no se escribe"));
        codes->Update();
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT ActDescripcion FROM ACTIVIDADES WHERE ActId = ?"),
                     {QStringLiteral("AC1")})
                     .toString(),
                 QStringLiteral("Docencia directa"));
        QCOMPARE(areaDescription("A1"), QStringLiteral("Área uno"));

        auto grouped =
            connection->openRecordset(QStringLiteral("SELECT * FROM (SELECT AreId FROM AREAS) q"));
        // After FROM comes a subquery and no table name, so there is nothing to write to. setField
        // still works in memory; Update is the call that fails.
        grouped->setField(0, QStringLiteral("A9"));
        expectError(ErrorNumber::DatabaseError, [&] { grouped->Update(); });
    }

    void optimisticLockingConflicts_data() {
        // Two flags, each for one side, give the four combinations of change and deletion.
        QTest::addColumn<bool>("otherDeletes");
        QTest::addColumn<bool>("weDelete");
        QTest::newRow("changed, we update") << false << false;
        QTest::newRow("deleted, we update") << true << false;
        QTest::newRow("changed, we delete") << false << true;
        QTest::newRow("deleted, we delete") << true << true;
    }
    void optimisticLockingConflicts() {
        QFETCH(bool, otherDeletes);
        QFETCH(bool, weDelete);
        auto rs = TestDatabase::connect()->openRecordset(kAreas);
        // The recordset has already read A2 and stands on it; what the other session does next is
        // unknown to it.
        rs->MoveNext();
        auto other = TestDatabase::connect();
        if (otherDeletes)
            other->execute(QStringLiteral("DELETE FROM AREAS WHERE AreId = ?"),
                           {QStringLiteral("A2")});
        else
            other->execute(QStringLiteral("UPDATE AREAS SET AreDescripcion = ? WHERE AreId = ?"),
                           {QStringLiteral("de otro"), QStringLiteral("A2")});
        QString description;
        if (weDelete) {
            // A refused deletion must not take the row out of the recordset, which therefore still
            // counts three.
            expectError(
                ErrorNumber::RowChangedByOtherUser, [&] { rs->Delete(); }, &description);
            QCOMPARE(rs->RecordCount(), 3L);
        } else {
            rs->setField(QStringLiteral("AreDescripcion"), QStringLiteral("mía"));
            expectError(
                ErrorNumber::RowChangedByOtherUser, [&] { rs->Update(); }, &description);
            QVERIFY(rs->isEditing());  // the user's edit is kept
            QCOMPARE(rs->Fields(QStringLiteral("AreDescripcion")).toString(),
                     QStringLiteral("mía"));
        }
        QVERIFY2(description.contains(QLatin1String("otro usuario")), qPrintable(description));
        // If the other user deleted A2, two areas remain, and our write must not bring it back. If
        // it was changed, the count stays three and the other text survives.
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), otherDeletes ? 2L : 3L);
        if (!otherDeletes) QCOMPARE(areaDescription("A2"), QStringLiteral("de otro"));
        QCOMPARE(areaDescription("A1"), QStringLiteral("Área uno"));
        QCOMPARE(areaDescription("A3"), QStringLiteral("Área tres"));
    }

    // Every kind of value, as stored by this layer or written by plain SQL,
    // must match itself in the optimistic check: reading a row and writing it
    // back may never report a conflict that is not there.
    void writtenBackRowsMatchWhatIsStored_data() {
        // Each case puts one value into one column of HORAS. A value that is stored in a slightly
        // different form than it was bound must still be found when the row is written back.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("decimal") << "HorValorHora" << QVariant(1234.56);
        QTest::newRow("decimal of three places") << "HorHoras" << QVariant(2.345);
        // One third has no finite decimal form, so what is stored can differ from the double that
        // was set.
        QTest::newRow("one third") << "HorHoras" << QVariant(1.0 / 3.0);
        QTest::newRow("small decimal") << "HorHoras" << QVariant(0.1);
        QTest::newRow("zero") << "HorHoras" << QVariant(0.0);
        QTest::newRow("negative") << "HorValorHora" << QVariant(-17.5);
        QTest::newRow("date") << "HorFecha" << QVariant(QDate(2001, 11, 8));
        QTest::newRow("time") << "HorHorarioInicial" << QVariant(QTime(8, 30));
        QTest::newRow("time with seconds") << "HorHorarioFinal" << QVariant(QTime(17, 45, 59));
        // Quotes and statement words are bound as a parameter, so they have to come back as plain
        // text and the table must still be there.
        QTest::newRow("text with quotes")
            << "HorMoneda" << QVariant(QStringLiteral("x'; DELETE FROM HORAS; --"));
        QTest::newRow("accented text")
            << "HorMoneda" << QVariant(QStringLiteral("Pesos Uruguayos ñ á"));
        // This case and the next keep empty text and null apart. In SQL, "= NULL" is never true,
        // so a null column needs its own comparison in the search for the row.
        QTest::newRow("empty text") << "HorMoneda" << QVariant(QString(""));
        QTest::newRow("null") << "HorCategoria" << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("integer") << "HorSemana" << QVariant(52);
    }
    void writtenBackRowsMatchWhatIsStored() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        auto connection = TestDatabase::connect();
        // The first of two rows with the same value: this one is written by plain SQL, the second
        // through a recordset.
        const int viaSql =
            dbtest::insertHora(*connection, QStringLiteral("A1"), QDate(2001, 11, 8), 2.0);
        // A placeholder can stand for a value but not for a column name, so the name is put into
        // the statement text. It comes from the table of cases above.
        connection->execute(QStringLiteral("UPDATE HORAS SET %1 = ? WHERE HorId = ?").arg(column),
                            {value, viaSql});

        auto rs = connection->openRecordset(QStringLiteral("SELECT * FROM HORAS"));
        rs->AddNew();
        rs->setField(QStringLiteral("AreId"), QStringLiteral("A2"));
        rs->setField(column, value);
        rs->Update();
        const int viaRecordset = rs->Fields(QStringLiteral("HorId")).toInt();
        // Reads both rows again, so that the loop works with what the database gives back and not
        // with what was set in memory.
        rs->Requery();
        QCOMPARE(rs->RecordCount(), 2L);
        for (int row = 0; row < 2; ++row) {
            rs->setAbsolutePosition(row + 1);
            const int key = rs->Fields(QStringLiteral("HorId")).toInt();
            // Changes other columns than the one under test in most cases, so its value serves to
            // find the row. HorCategoria becomes "C0" for the first row and "C1" for the second.
            rs->setField(QStringLiteral("DesId"), QStringLiteral("D1"));
            rs->setField(QStringLiteral("HorCategoria"), QStringLiteral("C%1").arg(row));
            rs->Update();  // matches the value read back: no conflict
            rs->setField(QStringLiteral("TipId"), QStringLiteral("T1"));
            rs->Update();  // and what the first update stored
            QCOMPARE(TestDatabase::scalar(
                         QStringLiteral("SELECT HorCategoria FROM HORAS WHERE HorId = ?"), {key})
                         .toString(),
                     QStringLiteral("C%1").arg(row));
        }
        // The value itself reads back as it was bound (the decimals to the
        // column's precision).
        const QVariant stored = TestDatabase::scalar(
            QStringLiteral("SELECT %1 FROM HORAS WHERE HorId = ?").arg(column), {viaRecordset});
        // Decimals are compared with a tolerance: 2.345 kept with two places is off by 0.005,
        // which is below 0.006. HorCategoria is left out of the exact comparison below because the
        // loop has overwritten it.
        if (value.metaType().id() == QMetaType::Double)
            QVERIFY2(qAbs(stored.toDouble() - value.toDouble()) < 0.006,
                     qPrintable(stored.toString()));
        else if (column != QLatin1String("HorCategoria"))
            QCOMPARE(stored, value);
        // Deleting needs the same match as updating. After the first Delete the second row is
        // current, so two calls empty the table.
        rs->MoveFirst();
        rs->Delete();
        rs->Delete();
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 0L);
    }

    // A failed save keeps the row as it was, new or edited, and saving again
    // writes it once. Each statement of the write is failed in turn.
    void failedUpdateCanBeRetried() {
        auto rs = TestDatabase::connect()->openRecordset(kAreas);
        rs->AddNew();
        rs->setField(QStringLiteral("AreId"),
                     QStringLiteral("A1"));  // the key exists: the database refuses
        rs->setField(QStringLiteral("AreDescripcion"), QStringLiteral("nueva"));
        // A real refusal by the database, before the injected ones: the row stays new and keeps
        // its texts, so correcting the key is enough.
        expectError(ErrorNumber::DatabaseError, [&] { rs->Update(); });
        QVERIFY(rs->isNewRow());
        QCOMPARE(rs->Fields(QStringLiteral("AreDescripcion")).toString(), QStringLiteral("nueva"));
        rs->setField(QStringLiteral("AreId"), QStringLiteral("A4"));
        // The write is repeated with the next statement failing each time until it goes through,
        // and the number of failures is returned. The second lambda runs after each failure.
        int failures = dbtest::failEachStatement(
            [&] { rs->Update(); },
            [&](const RuntimeError&) {
                QVERIFY(rs->isNewRow());
                // Three areas even when the reading back fails after the insert has run: the
                // insert must then be undone, or the next attempt would collide with its own key.
                QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
            });
        QCOMPARE(failures, TestDatabase::isPostgres() ? 1 : 2);  // the insert (and its read back)
        QVERIFY(!rs->isEditing());
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 4L);
        QCOMPARE(areaDescription("A4"), QStringLiteral("nueva"));

        // The same again for a row that exists. After a failure the edit is still pending and the
        // database still has the old text, even if the update itself had already run.
        rs->setField(QStringLiteral("AreDescripcion"), QStringLiteral("editada"));
        failures =
            dbtest::failEachStatement([&] { rs->Update(); },
                                      [&](const RuntimeError&) {
                                          QVERIFY(rs->isEditing());
                                          QCOMPARE(areaDescription("A4"), QStringLiteral("nueva"));
                                      });
        QCOMPARE(failures, TestDatabase::isPostgres() ? 1 : 2);  // the update (and its read back)
        QCOMPARE(areaDescription("A4"), QStringLiteral("editada"));
        // Still four areas: the attempts neither added a row nor lost one.
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 4L);
    }

    void cancelUpdate() {
        auto rs = TestDatabase::connect()->openRecordset(kAreas);
        rs->MoveNext();
        rs->setField(QStringLiteral("AreDescripcion"), QStringLiteral("descartada"));
        // Puts back the value that was read, from memory; the database never had the other one.
        rs->CancelUpdate();
        QVERIFY(!rs->isEditing());
        QCOMPARE(rs->Fields(QStringLiteral("AreDescripcion")).toString(),
                 QStringLiteral("Área dos"));
        rs->AddNew();
        rs->setField(QStringLiteral("AreId"), QStringLiteral("A9"));
        QCOMPARE(rs->RecordCount(), 4L);
        // For an added row, cancelling removes the row itself and not just its values.
        rs->CancelUpdate();
        QCOMPARE(rs->RecordCount(), 3L);
        QCOMPARE(rs->AbsolutePosition(), 2L);  // back on the row that was current before
        rs->Update();                          // nothing pending
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
        QCOMPARE(areaDescription("A2"), QStringLiteral("Área dos"));
    }

    void requeryRereadsAndDropsPendingEdits() {
        // Leaves two kinds of pending work, an edit on A3 and an added row, and then lets a new
        // area appear in the table.
        auto rs = TestDatabase::connect()->openRecordset(kAreas);
        rs->MoveLast();
        rs->setField(QStringLiteral("AreDescripcion"), QStringLiteral("pendiente"));
        rs->AddNew();
        TestDatabase::exec(
            QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
            {QStringLiteral("A0"), QStringLiteral("Área cero")});
        rs->Requery();
        // A0 to A3 make four. The added row would have been the fifth.
        QCOMPARE(rs->RecordCount(), 4L);
        // The position is not kept: after rereading, the first row is current, and by the order of
        // the query that is now A0.
        QCOMPARE(rs->AbsolutePosition(), 1L);
        QCOMPARE(rs->Fields(QStringLiteral("AreId")).toString(), QStringLiteral("A0"));
        // Index 3 is A3, moved one place back by A0, with its stored text and not the pending one.
        QCOMPARE(rs->value(3, 1).toString(), QStringLiteral("Área tres"));
        QVERIFY(!rs->isEditing());
        QCOMPARE(areaDescription("A3"), QStringLiteral("Área tres"));
    }

    // A write inside a caller's transaction goes with it.
    void writesJoinTheConnectionsTransaction() {
        auto connection = TestDatabase::connect();
        // The recordset has to be opened on the very connection that begins the transaction;
        // writes through another one would not be part of it.
        auto rs = connection->openRecordset(kAreas);
        {
            vt::db::Transaction transaction(connection, true);
            // One insert and one update, so that both ways of writing are shown to take part.
            rs->AddNew();
            rs->setField(QStringLiteral("AreId"), QStringLiteral("A5"));
            rs->Update();
            rs->MoveFirst();
            rs->setField(QStringLiteral("AreDescripcion"), QStringLiteral("en la transacción"));
            rs->Update();
        }  // not committed
        // Leaving the block without a commit has undone both: no A5, and A1 has its old text.
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
        QCOMPARE(areaDescription("A1"), QStringLiteral("Área uno"));
    }
};

VT_TEST_MAIN(tst_Recordset)
#include "tst_Recordset.moc"

/*
 * Checks what a Connection gives the code above it: opening from a connection string, binding and
 * reading values, raising RuntimeError, and keeping transactions whole. Most tests work on
 * connections of their own and then look at the tables through TestDatabase, which has a separate
 * connection and so sees only what was committed. Fault injection counts the statements of all
 * connections together, those of TestDatabase included, so it must be disarmed before anything is
 * checked or prepared. The last test sets a second thread against a write transaction to show that
 * the lock keeps its insert out.
 */
#include <QDateTime>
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
using vt::db::Connection;
using vt::db::DbKind;
using vt::db::RuntimeError;
using vt::db::Transaction;
using vt::test::TestDatabase;
namespace ErrorNumber = vt::db::ErrorNumber;
namespace FaultInjection = vt::db::FaultInjection;

namespace {

// A table of the test's own for the types the system's tables do not have
// (timestamps) and for values of every type side by side.
void createValuesTable() {
    // Each case of boundValuesRoundTrip() fills Id and one other column, the rest staying NULL.
    // The table is created anew for every data row, so this relies on reset() having removed the
    // one before.
    TestDatabase::exec(QStringLiteral(
        "CREATE TABLE PRUEBA_VALORES (Id INTEGER PRIMARY KEY, Texto VARCHAR(200), "
        "Largo TEXT, Fecha DATE, Hora TIME, Momento TIMESTAMP, Numero NUMERIC(12,2), "
        "Real8 DOUBLE PRECISION, Entero INTEGER, Marca BOOLEAN)"));
}

}  // namespace

class tst_Connection : public QObject {
    Q_OBJECT

  private slots:
    // Disarming comes first: the reset and the master rows run statements too, and a failure still
    // armed would hit one of them.
    void init() {
        FaultInjection::disarm();
        TestDatabase::reset();
        dbtest::loadMasterRows();
    }
    void cleanup() { FaultInjection::disarm(); }

    void opensConnectionStrings_data() {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("DSN=") << "DSN=RRHHODBC" << false;
        QTest::newRow("bare name") << "RRHHODBC" << false;
        QTest::newRow("user sa") << "DSN=RRHHODBC;UID=sa" << false;
        // Keys and the mode count whatever their case, blanks around keys and values are dropped,
        // and the semicolon at the end adds nothing.
        QTest::newRow("blanks and case") << " dsn = RRHHODBC ; mode=read ;" << true;
        QTest::newRow("read mode") << "DSN=RRHHODBC;UID=sa;Mode=Read" << true;
        // Here the source is named by Data Source instead of DSN. The provider keys must not
        // change which database is opened: the test expects the same kind as for the other
        // strings.
        QTest::newRow("report provider string")
            << "PROVIDER=MSDataShape;DATA PROVIDER=MSDASQL;Persist Security Info=False;User ID=sa;"
               "Data Source=RRHHODBC;Mode=Read;"
            << true;
    }
    void opensConnectionStrings() {
        QFETCH(QString, connectionString);
        QFETCH(bool, readOnly);
        auto connection = Connection::open(connectionString);
        QCOMPARE(connection->readOnly(), readOnly);
        QCOMPARE(connection->dialect().kind(),
                 TestDatabase::isPostgres() ? DbKind::PostgreSQL : DbKind::SQLite);
        // Reading a known master row shows that the string led to the test database and not just
        // to some connection that opens; the accent shows that text arrives whole.
        QCOMPARE(connection
                     ->scalar(QStringLiteral("SELECT AreDescripcion FROM AREAS WHERE AreId = ?"),
                              {QStringLiteral("A2")})
                     .toString(),
                 QStringLiteral("Área dos"));
    }

    void eachConnectionHasItsOwnName() {
        // Only the name is kept past the block, not a QSqlDatabase, since a handle still alive
        // would keep the closed connection in use.
        QString first;
        {
            auto a = TestDatabase::connect();
            auto b = TestDatabase::connect();
            QVERIFY(a->connectionName() != b->connectionName());
            QVERIFY(QSqlDatabase::contains(a->connectionName()));
            first = a->connectionName();
        }
        // Both connections ended with the block, and each must have taken its name out of QtSql's
        // list; otherwise the list would grow with every connection opened.
        QVERIFY(!QSqlDatabase::contains(first));
    }

    void readModeRefusesWrites() {
        auto reader = Connection::open(QStringLiteral("DSN=RRHHODBC;Mode=Read"));
        expectError(ErrorNumber::DatabaseError, [&] {
            reader->execute(
                QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
                {QStringLiteral("A9"), QStringLiteral("no")});
        });
        // Counted on the other connection first, to show that nothing was written, and then on the
        // reader, to show that a refused write leaves it able to read.
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
        QCOMPARE(reader->scalar(QStringLiteral("SELECT COUNT(*) FROM AREAS")).toInt(), 3);
    }

    void unreachableDataSourceIsAnError_data() {
        QTest::addColumn<QString>("connectionString");
        // Text the error message must contain: the name of the source, or the whole string when it
        // names none.
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown DSN") << "DSN=NOEXISTE_RRHH"
                                     << "NOEXISTE_RRHH";
        QTest::newRow("no DSN at all") << "UID=sa"
                                       << "UID=sa";
    }
    void unreachableDataSourceIsAnError() {
        QFETCH(QString, connectionString);
        QFETCH(QString, named);
        QString description;
        // A failed check inside expectError() ends only that function, not this test. If nothing
        // was raised the description stays empty, and the check below fails as well.
        expectError(
            ErrorNumber::DatabaseError, [&] { Connection::open(connectionString); }, &description);
        QVERIFY2(description.contains(named), qPrintable(description));
    }

    void rejectedStatementsAreErrors_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        // Part of the message to look for, whatever its case; empty when any wording will do.
        QTest::addColumn<QString>("mentioned");
        QTest::newRow("syntax") << "SELEC * FROM AREAS" << QVariantList{} << "";
        // PostgreSQL folds unquoted names to lower case in its messages while SQLite repeats them
        // as written, so the comparison ignores case.
        QTest::newRow("unknown table")
            << "SELECT * FROM NO_HAY_TABLA" << QVariantList{} << "no_hay_tabla";
        QTest::newRow("duplicate key")
            << "INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"
            << QVariantList{QStringLiteral("A1"), QStringLiteral("otra")} << "";
        // The institute and the area exist and only the staff member does not, so it can only be
        // that reference that is refused.
        QTest::newRow("foreign key")
            << "INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId) VALUES (?, ?, ?)"
            << QVariantList{QStringLiteral("0"), QStringLiteral("I1"), QStringLiteral("A1")} << "";
        // HORAS takes a row with its other columns left out, so the text in place of the date is
        // the only reason to refuse this one.
        QTest::newRow("refused value") << "INSERT INTO HORAS (HorFecha) VALUES (?)"
                                       << QVariantList{QStringLiteral("no es una fecha")} << "";
    }
    void rejectedStatementsAreErrors() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, mentioned);
        auto connection = TestDatabase::connect();
        // Taken beforehand because the fixture already stores one contract; HORAS starts empty and
        // can be compared with 0.
        const long before = TestDatabase::count(QStringLiteral("FUNCIONARIOS_INSTITUTOS"));
        QString description;
        expectError(
            ErrorNumber::DatabaseError, [&] { connection->execute(sql, params); }, &description);
        if (!mentioned.isEmpty())
            QVERIFY2(description.contains(mentioned, Qt::CaseInsensitive), qPrintable(description));
        // The connection stays usable and nothing was written.
        QCOMPARE(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM AREAS")).toInt(), 3);
        QCOMPARE(TestDatabase::count(QStringLiteral("FUNCIONARIOS_INSTITUTOS")), before);
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 0L);
    }

    void boundValuesRoundTrip_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        // Bound as a parameter, this must be stored as plain characters. The count of AREAS at the
        // end of the test shows that no part of it was run.
        QTest::newRow("quotes, semicolons, SQL")
            << "Texto" << QVariant(QStringLiteral("O'Brien\"; DROP TABLE AREAS; -- ' OR '1'='1"));
        QTest::newRow("accents") << "Texto"
                                 << QVariant(QStringLiteral("Mañana ñandú áéíóú ÁÉÍÓÚ ü Ñ ¿?¡!"));
        QTest::newRow("empty text is not null") << "Texto" << QVariant(QStringLiteral(""));
        QTest::newRow("trailing blanks") << "Texto" << QVariant(QStringLiteral("  dos  "));
        // 7500 characters, too many for the VARCHAR(200), so it goes to the TEXT column; both
        // kinds of line end must survive.
        QTest::newRow("long text with new lines")
            << "Largo" << QVariant(QStringLiteral("línea\nsegunda\r\n").repeated(500));
        QTest::newRow("date") << "Fecha" << QVariant(QDate(2001, 11, 8));
        QTest::newRow("leap day") << "Fecha" << QVariant(QDate(2000, 2, 29));
        QTest::newRow("time") << "Hora" << QVariant(QTime(8, 30));
        QTest::newRow("time with seconds") << "Hora" << QVariant(QTime(23, 59, 59));
        QTest::newRow("timestamp")
            << "Momento" << QVariant(QDateTime(QDate(2001, 11, 8), QTime(8, 30, 15, 250)));
        QTest::newRow("decimal") << "Numero" << QVariant(1234.56);
        QTest::newRow("negative decimal") << "Numero" << QVariant(-0.25);
        // The SQLite driver carries doubles as text of 15 significant digits,
        // which every decimal the program handles fits in.
        QTest::newRow("double") << "Real8" << QVariant(123456789.012345);
        QTest::newRow("integer") << "Entero" << QVariant(-42);
        QTest::newRow("big integer") << "Entero" << QVariant(2147483647);
        QTest::newRow("true") << "Marca" << QVariant(true);
        QTest::newRow("false") << "Marca" << QVariant(false);
        // Built from the type alone, these variants are null but typed. QVariant(QString()) would
        // not do, as Qt 6 does not count it as null.
        QTest::newRow("null text") << "Texto" << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("null date") << "Fecha" << QVariant(QMetaType::fromType<QDate>());
        QTest::newRow("null decimal") << "Numero" << QVariant(QMetaType::fromType<double>());
        QTest::newRow("null flag") << "Marca" << QVariant(QMetaType::fromType<bool>());
        // With no type in the value, nothing tells the driver what kind of null it is; the column
        // must take it all the same.
        QTest::newRow("untyped null") << "Entero" << QVariant();
    }
    void boundValuesRoundTrip() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        createValuesTable();
        auto connection = TestDatabase::connect();
        // A column name cannot be bound, so it is put into the text, while the value always goes
        // as a parameter. execute() gives the number of rows touched, here one.
        QCOMPARE(
            connection->execute(
                QStringLiteral("INSERT INTO PRUEBA_VALORES (Id, %1) VALUES (?, ?)").arg(column),
                {1, value}),
            1);
        const QVariant back = connection->scalar(
            QStringLiteral("SELECT %1 FROM PRUEBA_VALORES WHERE Id = ?").arg(column), {1});
        // A null from scalar() could also mean that no row was found, so the database itself is
        // asked whether the stored value is NULL. The checks further down on type and equality
        // make sense only for real values, hence the return.
        if (value.isNull()) {
            QVERIFY(back.isNull());
            QCOMPARE(
                connection
                    ->scalar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_VALORES WHERE %1 IS NULL")
                                 .arg(column))
                    .toInt(),
                1);
            return;
        }
        QVERIFY(!back.isNull());
        // Checked apart from the value, because QVariant compares numbers across types: an int 1
        // equals a double 1.0.
        QCOMPARE(back.metaType(), value.metaType());
        QCOMPARE(back, value);
        // The value bound again finds the row: what was read compares equal
        // to what is stored.
        QCOMPARE(
            connection
                ->scalar(
                    QStringLiteral("SELECT COUNT(*) FROM PRUEBA_VALORES WHERE %1 = ?").arg(column),
                    {back})
                .toInt(),
            1);
        // Still the three master areas, so the text with DROP TABLE in it did no harm.
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
    }

    void scalarWithoutRowIsNull() {
        auto connection = TestDatabase::connect();
        QVERIFY(connection
                    ->scalar(QStringLiteral("SELECT AreId FROM AREAS WHERE AreId = ?"),
                             {QStringLiteral("ZZ")})
                    .isNull());
        // A statement that matches no row is no error and gives 0; the next one matches A2 and A3
        // and gives 2.
        QCOMPARE(connection->execute(
                     QStringLiteral("UPDATE AREAS SET AreDescripcion = ? WHERE AreId = ?"),
                     {QStringLiteral("x"), QStringLiteral("ZZ")}),
                 0);
        QCOMPARE(connection->execute(
                     QStringLiteral("UPDATE AREAS SET AreDescripcion = ? WHERE AreId <> ?"),
                     {QStringLiteral("x"), QStringLiteral("A1")}),
                 2);
    }

    void lastInsertIdIsThisConnectionsInsert() {
        auto mine = TestDatabase::connect();
        auto other = TestDatabase::connect();
        const int first = dbtest::insertHora(*mine, QStringLiteral("A1"), QDate(2001, 11, 8), 2.0);
        // Goes in after the first insert and before its key is asked for again, so a key taken
        // from the table as a whole, such as the highest one, would come out wrong below.
        const int theirs =
            dbtest::insertHora(*other, QStringLiteral("A2"), QDate(2001, 11, 9), 3.0);
        // Makes sure the two keys differ; if they were equal the next check could not tell whose
        // insert was reported.
        QVERIFY(theirs > first);
        QCOMPARE(mine->lastInsertId().toInt(), first);
        QCOMPARE(
            TestDatabase::scalar(QStringLiteral("SELECT AreId FROM HORAS WHERE HorId = ?"), {first})
                .toString(),
            QStringLiteral("A1"));
    }

    void transactions_data() {
        // The four rows are all the combinations of the two flags, since taking the write lock at
        // the start must not change what commit and rollback do.
        QTest::addColumn<bool>("writeLock");
        QTest::addColumn<bool>("commit");
        QTest::newRow("rolled back") << false << false;
        QTest::newRow("write lock, rolled back") << true << false;
        QTest::newRow("committed") << false << true;
        QTest::newRow("write lock, committed") << true << true;
    }
    void transactions() {
        QFETCH(bool, writeLock);
        QFETCH(bool, commit);
        auto connection = TestDatabase::connect();
        connection->beginTransaction(writeLock);
        QVERIFY(connection->inTransaction());
        dbtest::insertHora(*connection, QStringLiteral("A1"), QDate(2001, 11, 8), 1.0);
        dbtest::insertHora(*connection, QStringLiteral("A2"), QDate(2001, 11, 8), 1.0);
        // The connection sees its own two rows before any commit.
        QCOMPARE(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM HORAS")).toInt(), 2);
        if (commit)
            connection->commit();
        else
            connection->rollback();
        QVERIFY(!connection->inTransaction());
        // Read on another connection, so the two rows count only if they were really committed.
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), commit ? 2L : 0L);
        // Autocommit again afterwards.
        dbtest::insertHora(*connection, QStringLiteral("A3"), QDate(2001, 11, 8), 1.0);
        // Closing the connection before counting is the point: had a transaction still been open,
        // the third insert would have gone with it. It stays, which gives 2 + 1 after a commit and
        // 0 + 1 after a rollback.
        connection.reset();
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), commit ? 3L : 1L);
    }

    // Reads inside the transaction, before and between the writes, do not
    // end it.
    void readsInsideATransactionKeepItOpen() {
        auto connection = TestDatabase::connect();
        {
            // Never committed on purpose. At the end of the block the destructor rolls everything
            // back, which works only if no read has ended the transaction on the way.
            Transaction transaction(connection, true);
            auto before = connection->openRecordset(
                QStringLiteral("SELECT * FROM AREAS WHERE AreId = ?"), {QStringLiteral("A1")});
            QCOMPARE(before->RecordCount(), 1L);
            before.reset();
            dbtest::insertHora(*connection, QStringLiteral("A1"), QDate(2001, 11, 8), 1.0);
            QCOMPARE(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM HORAS")).toInt(), 1);
            auto between = connection->openRecordset(QStringLiteral("SELECT * FROM HORAS"));
            // Closing a recordset with the insert pending is one of the moments at which a driver
            // could end the transaction.
            between.reset();
            connection->execute(QStringLiteral("DELETE FROM AREAS WHERE AreId = ?"),
                                {QStringLiteral("A3")});
        }
        // Had a read ended it early, the inserted hours would be in the table, and area A3,
        // deleted after the second read, would be gone.
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 0L);
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
    }

    void transactionMisuseIsAnError() {
        auto connection = TestDatabase::connect();
        expectError(ErrorNumber::DatabaseError, [&] { connection->commit(); });
        Transaction transaction(connection);
        // The second begin must be refused without touching the first transaction, which is still
        // open afterwards.
        expectError(ErrorNumber::DatabaseError, [&] { connection->beginTransaction(); });
        QVERIFY(connection->inTransaction());
    }

    void transactionRollsBackOnException() {
        auto connection = TestDatabase::connect();
        bool caught = false;
        try {
            Transaction transaction(connection, true);
            dbtest::insertHora(*connection, QStringLiteral("A1"), QDate(2001, 11, 8), 1.0);
            // Area NOEX does not exist, so the foreign key refuses the row after a first insert
            // that went well, and commit() is never reached. The destructor of Transaction rolls
            // back while the exception is on its way out, before the catch below runs.
            connection->execute(QStringLiteral("INSERT INTO HORAS (AreId) VALUES (?)"),
                                {QStringLiteral("NOEX")});
            transaction.commit();
        } catch (const RuntimeError&) {
            caught = true;
        }
        QVERIFY(caught);
        QVERIFY(!connection->inTransaction());
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 0L);
        {
            // The same connection must be able to start and commit a new transaction after the
            // rollback.
            Transaction transaction(connection);
            dbtest::insertHora(*connection, QStringLiteral("A1"), QDate(2001, 11, 8), 1.0);
            transaction.commit();
        }
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 1L);
    }

    // Fails each statement of a three-step write in turn: every failure
    // leaves nothing, and the write without a failure stores all three.
    void failingStatementInsideTransactionLeavesNothing() {
        auto connection = TestDatabase::connect();
        // Makes its own Transaction on each run, because failEachStatement() calls it again after
        // every failure and each run has to start from the untouched tables.
        const auto write = [&] {
            Transaction transaction(connection, true);
            dbtest::insertHora(*connection, QStringLiteral("A1"), QDate(2001, 11, 8), 1.0);
            connection->execute(
                QStringLiteral("UPDATE AREAS SET AreDescripcion = ? WHERE AreId = ?"),
                {QStringLiteral("cambiada"), QStringLiteral("A1")});
            connection->execute(QStringLiteral("DELETE FROM AREAS WHERE AreId = ?"),
                                {QStringLiteral("A3")});
            transaction.commit();
        };
        // The checks run disarmed and on the other connection. One that fails returns from this
        // lambda only; failEachStatement() then sees the failed test and stops, so the loop does
        // not go on over damaged data.
        const int failures = dbtest::failEachStatement(write, [](const RuntimeError& error) {
            QCOMPARE(error.number(), ErrorNumber::DatabaseError);
            QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 0L);
            QCOMPARE(TestDatabase::scalar(
                         QStringLiteral("SELECT AreDescripcion FROM AREAS WHERE AreId = ?"),
                         {QStringLiteral("A1")})
                         .toString(),
                     QStringLiteral("Área uno"));
            QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
        });
        // The insert with its key read-back, the contract look-up, the update
        // and the delete: every one of them was failed once.
        QCOMPARE(failures, 5);
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 1L);
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 2L);
    }

    void faultInjectionCountsEveryConnection() {
        auto a = TestDatabase::connect();
        auto b = TestDatabase::connect();
        // The preparation in init() has run statements of its own, so the counter is set to zero
        // before the three that are measured.
        FaultInjection::resetCounter();
        a->scalar(QStringLiteral("SELECT COUNT(*) FROM AREAS"));
        b->execute(QStringLiteral("UPDATE AREAS SET AreDescripcion = AreDescripcion"));
        a->openRecordset(QStringLiteral("SELECT * FROM AREAS"));
        QCOMPARE(FaultInjection::statementsExecuted(), 3);
        // Arming also starts the count again. The query on a is the first and passes, the one on b
        // is the second and fails, although it is the first that b runs from here on.
        FaultInjection::failStatement(2);
        a->scalar(QStringLiteral("SELECT 1"));
        expectError(ErrorNumber::DatabaseError, [&] { b->scalar(QStringLiteral("SELECT 1")); });
        QCOMPARE(b->scalar(QStringLiteral("SELECT 1")).toInt(), 1);  // only the Nth fails
        // The failed statement counts too: one on a and two on b. Had the count gone on from
        // before, it would be 6.
        QCOMPARE(FaultInjection::statementsExecuted(), 3);
    }

    // The month closing's pattern: copy and remove in one write transaction
    // while another user enters hours. The other user's row must end up in
    // exactly one of the tables, never lost and never copied twice.
    void writeLockKeepsConcurrentInsertsOut() {
        auto closing = TestDatabase::connect();
        // Two rows of A1 that the closing will move, with 1 and 2 hours, and one of A2 with 3 that
        // must stay where it is.
        dbtest::insertHora(*closing, QStringLiteral("A1"), QDate(2001, 11, 5), 1.0);
        dbtest::insertHora(*closing, QStringLiteral("A1"), QDate(2001, 11, 6), 2.0);
        dbtest::insertHora(*closing, QStringLiteral("A2"), QDate(2001, 11, 6), 3.0);
        // The copy takes SELECT * from HORAS, so this list must name the columns in the very order
        // of that table; a column added there has to be added here.
        const QString columns = QStringLiteral(
            "HORID,FUNCEDULA,AREID,ACTID,DESID,FUNINSID,HORFECHA,HORSEMANA,HORVALORHORA,HORHORAS,"
            "HORCATEGORIA,"
            "TIPID,HORMONEDA,HORHORARIOINICIAL,HORHORARIOFINAL");
        // Used for both the copy and the delete, so that the two pick rows by the same rule.
        const QVariantList cut{QDate(2001, 11, 30), QStringLiteral("A1")};

        // Looked up here because the second thread must not use the support library's connection.
        const int contract = dbtest::contractId();
        // Atomic because this thread reads it while the other may be writing it. otherError needs
        // no such care, as it is read only after the thread has been waited for.
        std::atomic<bool> inserted{false};
        bool insertedWhileLocked = false;
        QString otherError;
        // Kept by pointer so that it can be ended in the middle of the function, before the wait
        // for the other thread.
        auto transaction = std::make_unique<Transaction>(closing, true);
        // The dialect may ask for a lock on the table besides the write transaction; an empty text
        // means there is no statement to run. It has to come before the copy, or a row could slip
        // in between the two.
        if (const QString lock = closing->dialect().lockTableExclusive(QStringLiteral("HORAS"));
            !lock.isEmpty())
            closing->execute(lock);
        closing->execute(
            QStringLiteral(
                "INSERT INTO HHORAS (%1) SELECT * FROM HORAS WHERE HORFECHA <= ? AND AREID = ?")
                .arg(columns),
            cut);

        // The thread opens its own connection, since QtSql allows one to be used only in the
        // thread that made it. The error is caught here because an exception must not leave the
        // thread, and it is reported later as text.
        QThread* other = QThread::create([&] {
            try {
                auto user = TestDatabase::connect();
                // Dated 7 November in area A1, so it falls inside the cut. If it got in between
                // the copy and the delete, it would be deleted without ever having been copied.
                dbtest::insertHora(*user, QStringLiteral("A1"), QDate(2001, 11, 7), 4.0, contract);
                inserted = true;
            } catch (const RuntimeError& error) {
                otherError = error.description();
            }
        });
        other->start();
        // Gives the other insert a full second to try while the lock is held. The flag is then
        // read before the commit, as afterwards the insert is free to go through.
        QTest::qWait(1000);
        insertedWhileLocked = inserted;
        closing->execute(QStringLiteral("DELETE FROM HORAS WHERE HORFECHA <= ? AND AREID = ?"),
                         cut);
        transaction->commit();
        transaction.reset();
        // The insert waits for the commit above, so the thread can end only from here on. The
        // checks come after it, since a failed one returns from the function, and the thread uses
        // the function's variables by reference.
        const bool finished = other->wait(30000);
        delete other;
        QVERIFY(finished);
        QVERIFY2(!insertedWhileLocked,
                 "the other user's insert got in while the closing held the write lock");
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
        QVERIFY(inserted);

        // The archive holds the rows of 1 and 2 hours; HORAS keeps the 3 hours of A2 and the 4 the
        // other user entered. The two counts below look for those 4 hours by value: once in HORAS
        // and not at all in the archive.
        QCOMPARE(TestDatabase::count(QStringLiteral("HHORAS")), 2L);
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 2L);
        QCOMPARE(
            TestDatabase::count(QStringLiteral("HORAS"), QStringLiteral("HorHoras = ?"), {4.0}),
            1L);
        QCOMPARE(
            TestDatabase::count(QStringLiteral("HHORAS"), QStringLiteral("HorHoras = ?"), {4.0}),
            0L);
    }
};

VT_TEST_MAIN(tst_Connection)
#include "tst_Connection.moc"

// What the user reads when the database refuses something, on both
// databases, and a connection that the server dropped.

#include <QRegularExpression>
#include <QtTest>

#include "DbFixture.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/db/Transaction.h"
#include "support/TestSupport.h"

using vt::db::Connection;
using vt::db::Failure;
using vt::db::RuntimeError;
using vt::db::Transaction;
using vt::test::TestDatabase;
namespace ErrorNumber = vt::db::ErrorNumber;

// Registers Failure with Qt's meta-type system, because the data-driven test below keeps it in a
// table column and takes it out again with QFETCH.
Q_DECLARE_METATYPE(vt::db::Failure)

namespace {

// Runs the code and returns a copy of the RuntimeError it throws. When nothing is thrown the
// result carries number 0 and a text saying so, so a comparison with an expected error number
// fails instead of passing by accident. An exception of another type is not caught here and goes
// on to the caller.
RuntimeError failureOf(const std::function<void()>& code) {
    try {
        code();
    } catch (const RuntimeError& error) {
        return error;
    }
    return RuntimeError(0, QStringLiteral("no error raised"));
}

// Words of the drivers' own messages that must not reach the user.
void verifySpanish(const QString& description) {
    // The search is case-sensitive and by substring: the Spanish "conexión" does not match
    // "connection". A failed check leaves this helper only, so the calling test goes on to its
    // next line, although it is already marked as failed.
    for (const char* english : {"constraint", "violates", "ERROR", "[SQLite]", "locked",
                                "connection", "Failed", "DETAIL"})
        QVERIFY2(!description.contains(QLatin1String(english)), qPrintable(description));
}

// Ends the server session of a connection, as a server restart does.
void dropSession(Connection& connection) {
    // The process id has to be asked through the connection under test, since it identifies the
    // session that runs the query. If that session was dropped before, this query already runs on
    // the new one.
    const QVariant pid = connection.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    // A second connection ends the session, so that the one under test learns of it only with its
    // own next statement.
    TestDatabase::connect()->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    // pg_terminate_backend only signals the server process and returns. The pause gives that
    // process time to end before the test uses the connection again.
    QTest::qWait(100);
}

}  // namespace

class tst_DatabaseErrors : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        TestDatabase::reset();
        // The tests count on these rows: three AREAS, A1 to A3, and the row D1 in DESTINOS.
        // Changing them changes the expected counts below.
        dbtest::loadMasterRows();
        // The program reports these failures itself: the driver's own
        // warnings must not reach the terminal.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QODBC")));
    }

    // An empty "field" means that the description is not searched for a column name; "says" is a
    // fragment the description must contain.
    void usualFailuresHaveASpanishDescription_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("says");
        // 13 is one more than the number of months, so the refusal concerns the value itself and
        // not its type.
        QTest::newRow("month out of range")
            << "INSERT INTO CIERREMESES (CieMesMesCierre) VALUES (?)" << QVariantList{13}
            << Failure::OutOfRange << "CieMesMesCierre"
            << "fuera de lo permitido";
        // A1 is already there from init, so the insert collides on the key and not on the
        // description.
        QTest::newRow("duplicate key") << "INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"
                                       << QVariantList{QStringLiteral("A1"), QStringLiteral("otra")}
                                       << Failure::Duplicate << "AreId"
                                       << "Ya existe";
        // A QVariant built from a type alone is null, so NULL is bound. An empty QString would be
        // bound as a text and would not test the missing value.
        QTest::newRow("missing required value")
            << "INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"
            << QVariantList{QVariant(QMetaType::fromType<QString>()), QStringLiteral("x")}
            << Failure::Required << "AreId"
            << "obligatorio";
        // Both this case and the next are a RefusedKey, but in opposite directions: here the new
        // row points to something that does not exist, there an existing row is still pointed to.
        // The expected fragments differ so that the two texts cannot be swapped unnoticed.
        QTest::newRow("unknown staff member")
            << "INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId) VALUES (?, ?, ?)"
            << QVariantList{QStringLiteral("0"), QStringLiteral("I1"), QStringLiteral("A1")}
            << Failure::RefusedKey << ""
            << "Revise los valores";
        QTest::newRow("row still in use")
            << "DELETE FROM AREAS WHERE AreId = ?" << QVariantList{QStringLiteral("A1")}
            << Failure::RefusedKey << ""
            << "dependen";
    }
    void usualFailuresHaveASpanishDescription() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(Failure, failure);
        QFETCH(QString, field);
        QFETCH(QString, says);
        auto connection = TestDatabase::connect();
        const RuntimeError error = failureOf([&] { connection->execute(sql, params); });
        QCOMPARE(error.number(), ErrorNumber::DatabaseError);
        QCOMPARE(error.failure(), failure);
        QVERIFY2(error.description().contains(says), qPrintable(error.description()));
        // PostgreSQL folds unquoted names to lower case, so the column may appear in the
        // description as "areid"; hence the comparison without case.
        if (!field.isEmpty())
            QVERIFY2(error.description().contains(field, Qt::CaseInsensitive),
                     qPrintable(error.description()));
        verifySpanish(error.description());
        // The driver's own code stays available to the program even though its wording is kept out
        // of the description.
        QVERIFY(!error.nativeCode().isEmpty());
        // The connection goes on working.
        QCOMPARE(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM AREAS")).toInt(), 3);
    }

    // Another session holds the write lock for longer than this one waits.
    void lockedDatabaseSaysAnotherUserWrites() {
        auto holder = TestDatabase::connect();
        std::shared_ptr<Connection> waiter;
        // Lives until the end of the test, so the lock is held during the whole wait. On SQLite
        // the holder runs no further statement: the beginning of this transaction must itself take
        // the write lock.
        Transaction transaction(holder, true);
        if (TestDatabase::isPostgres()) {
            // On PostgreSQL beginning a transaction locks no table, so the lock is taken
            // explicitly. ACCESS EXCLUSIVE conflicts with every other table lock, including the
            // one an INSERT needs.
            holder->execute(QStringLiteral("LOCK TABLE AREAS IN ACCESS EXCLUSIVE MODE"));
            // The wait ends at the command time-out, as in the program (30 s).
            Connection::Options quick;
            // One second is enough, because the holder does not let go before the test ends.
            quick.commandTimeoutSeconds = 1;
            waiter = Connection::open(QStringLiteral("DSN=RRHHODBC"), quick);
        } else {
            waiter = Connection::open(QStringLiteral("DSN=RRHHODBC;Timeout=200"));
        }
        // A9 is not among the loaded areas, so the key gives no reason for a refusal and the lock
        // remains as the cause.
        const RuntimeError error = failureOf([&] {
            waiter->execute(
                QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
                {QStringLiteral("A9"), QStringLiteral("nueva")});
        });
        QCOMPARE(error.number(), ErrorNumber::DatabaseError);
        QVERIFY2(error.failure() == Failure::Locked, qPrintable(error.description()));
        QVERIFY2(error.description().contains(QStringLiteral("otro usuario está escribiendo")),
                 qPrintable(error.description()));
        QVERIFY2(error.description().contains(QStringLiteral("vuelva a intentarlo")),
                 qPrintable(error.description()));
        verifySpanish(error.description());
    }

    // A row written by another user since it was read, or gone meanwhile.
    void changedOrVanishedRowSaysAnotherUser_data() {
        QTest::addColumn<bool>("vanished");
        QTest::newRow("changed") << false;
        QTest::newRow("gone") << true;
    }
    void changedOrVanishedRowSaysAnotherUser() {
        QFETCH(bool, vanished);
        auto connection = TestDatabase::connect();
        // The row is read before the other write, so the recordset still holds the old description
        // when it saves.
        auto rows = connection->openRecordset(
            QStringLiteral("SELECT * FROM DESTINOS WHERE DesId = ?"), {QStringLiteral("D1")});
        if (vanished)
            TestDatabase::exec(QStringLiteral("DELETE FROM DESTINOS WHERE DesId = ?"),
                               {QStringLiteral("D1")});
        else
            TestDatabase::exec(QStringLiteral("UPDATE DESTINOS SET DesDescripcion = ?"),
                               {QStringLiteral("Otro")});
        // This changes the row in memory only; the conflict comes out in Update, when the old
        // values no longer match a stored row.
        rows->setField(QStringLiteral("DesDescripcion"), QStringLiteral("Mío"));
        const RuntimeError error = failureOf([&] { rows->Update(); });
        QCOMPARE(error.number(), ErrorNumber::RowChangedByOtherUser);
        QCOMPARE(error.failure(), Failure::RowChanged);
        QVERIFY2(error.description().contains(QStringLiteral("otro usuario")),
                 qPrintable(error.description()));
        QVERIFY2(error.description().contains(QStringLiteral("archivado")),
                 qPrintable(error.description()));
    }

    // The server ended the session (a restart does): the next statement
    // opens a new session and runs, every time it happens.
    void lostConnectionOpensANewOne() {
        if (!TestDatabase::isPostgres())
            QSKIP("An embedded SQLite database has no server to lose.");
        auto connection = TestDatabase::connect();
        // Opened before the first session is dropped and used again after the third, to show that
        // its rows do not depend on the session that read them.
        auto rows = connection->openRecordset(QStringLiteral("SELECT * FROM AREAS ORDER BY AreId"));
        // The second pass ends the session that the first pass made the connection open, so
        // reopening has to work more than once.
        for (int time = 0; time < 2; ++time) {
            dropSession(*connection);
            QCOMPARE(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM AREAS")).toInt(), 3);
        }
        // A recordset read before goes on writing through the same connection.
        dropSession(*connection);
        // The rows are ordered by AreId and nothing has moved since opening, so the current row is
        // A1.
        rows->setField(QStringLiteral("AreDescripcion"), QStringLiteral("Renombrada"));
        rows->Update();
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT AreDescripcion FROM AREAS WHERE "
                                                     "AreId = ?"),
                                      {QStringLiteral("A1")})
                     .toString(),
                 QStringLiteral("Renombrada"));
        // A transaction that had done nothing yet is begun again on the new session.
        dropSession(*connection);
        {
            // The session is already gone when the transaction begins, and no work has been done
            // in it that could be lost.
            Transaction transaction(connection, true);
            connection->execute(
                QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
                {QStringLiteral("A8"), QStringLiteral("nueva")});
            transaction.commit();
        }
        // Three loaded areas and A8 make four: the insert was stored, and once.
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 4L);
    }

    // Work of a transaction is lost with its session: that is reported, and
    // never half stored; the connection works again afterwards.
    void lostConnectionInsideATransactionIsReported() {
        if (!TestDatabase::isPostgres())
            QSKIP("An embedded SQLite database has no server to lose.");
        auto connection = TestDatabase::connect();
        // Declared outside the block because the checks have to run after the transaction object
        // is destroyed. Number 0 stands until a real error is assigned.
        RuntimeError error(0, {});
        {
            Transaction transaction(connection, true);
            // This insert gives the transaction work to lose. If the next statement just ran on a
            // new session, A9 would be stored without A8.
            connection->execute(
                QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
                {QStringLiteral("A8"), QStringLiteral("nueva")});
            dropSession(*connection);
            // The error is caught here, so the block ends normally and the transaction's
            // destructor runs on a connection whose session is gone.
            error = failureOf([&] {
                connection->execute(
                    QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
                    {QStringLiteral("A9"), QStringLiteral("otra")});
            });
        }
        QCOMPARE(error.number(), ErrorNumber::DatabaseError);
        QVERIFY2(error.failure() == Failure::ConnectionLost, qPrintable(error.description()));
        QVERIFY2(error.description().contains(QStringLiteral("Se perdió la conexión")),
                 qPrintable(error.description()));
        verifySpanish(error.description());
        // The connection must not believe that it is still in the lost transaction, or later
        // statements would wait for a commit that never comes.
        QVERIFY(!connection->inTransaction());
        // Still the three loaded areas: neither A8 nor A9 was stored.
        QCOMPARE(TestDatabase::count(QStringLiteral("AREAS")), 3L);
        QCOMPARE(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM AREAS")).toInt(), 3);
    }
};

VT_TEST_MAIN(tst_DatabaseErrors)
#include "tst_DatabaseErrors.moc"

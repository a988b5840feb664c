#pragma once

#include <QString>
#include <QTest>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/forms/MessageBox.h"

namespace vt::test {

// The database a test process works on. The process gets its own "RRHHODBC"
// (a user DSN file through ODBCINI, written before any connection opens):
// a SQLite file in a temporary folder, or, with VELTRANO_TEST_BACKEND=postgres,
// a database of its own on the server that scripts/test started
// (VELTRANO_PG_HOST, VELTRANO_PG_PORT, VELTRANO_PG_USER).
class TestDatabase {
public:
    static bool isPostgres();
    // True when the backend asked for can be used (PostgreSQL needs the server).
    static bool available();
    // Fresh, empty schema: call from init() so every test starts from nothing.
    static void reset();
    // A new connection to "RRHHODBC".
    static std::shared_ptr<db::Connection> connect();
    // Shorthands on a connection kept open by the support library.
    static int exec(const QString& sql, const QVariantList& params = {});
    static QVariant scalar(const QString& sql, const QVariantList& params = {});
    static long count(const QString& table, const QString& where = {},
                      const QVariantList& params = {});
    // Closes the support library's own connection (before the file is replaced).
    static void closeShared();
};

// Records every message and input box and answers them from a queue. A box
// that arrives when the queue is empty is recorded as unexpected, answered
// with OK/empty, and fails the test at the next check (VT_CHECK_NO_UNEXPECTED_BOXES)
// or in cleanup.
class Boxes {
public:
    static void install();
    static void clear();                            // forget records and answers
    static void answer(int msgAnswer);              // next box gets this answer
    static void answerInput(const QString& text);   // next input box gets this text
    static const QVector<forms::BoxRecord>& shown();
    static int unexpectedCount();
    static QString describeUnexpected();
};

// Standard main for window and database tests: offscreen platform, Spanish
// locale, the test's own DSN, the box recorder; skips the whole process when
// the PostgreSQL backend was asked for but no server is available.
int runTests(int argc, char** argv, QObject* testObject);

}  // namespace vt::test

#define VT_TEST_MAIN(TestClass)                                   \
    int main(int argc, char** argv) {                             \
        TestClass tc;                                             \
        return vt::test::runTests(argc, argv, &tc);               \
    }

#define VT_CHECK_NO_UNEXPECTED_BOXES() \
    QVERIFY2(vt::test::Boxes::unexpectedCount() == 0, qPrintable(vt::test::Boxes::describeUnexpected()))

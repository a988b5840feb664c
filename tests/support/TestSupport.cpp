#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <stdexcept>

#include "data/Schema.h"
#include "data/Values.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Fonts.h"

namespace vt::test {

namespace {

const QString kDsn = QStringLiteral("RRHHODBC");
// Second entry of the same file, on the server's maintenance database, from
// which the process creates and drops its own database.
const QString kAdminDsn = QStringLiteral("VeltranoTestAdmin");

QString env(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

struct Environment {
    std::unique_ptr<QTemporaryDir> folder;
    QString pgDatabase;  // empty for SQLite
    std::shared_ptr<db::Connection> shared;
    QString schemaFingerprint;  // of the schema the last full rebuild made
    bool ready = false;
};

Environment& environment() {
    static Environment e;
    return e;
}

// psqlODBC options the db layer relies on: booleans as booleans rather than
// '0'/'1' characters, text columns as VARCHAR (so they read as QString and
// not as long data), no limit low enough to cut a text short, texts byte for
// byte (no LF to CR LF conversion), and no communication log of statements.
QString postgresEntry(const QString& name, const QString& database) {
    QString entry;
    QTextStream out(&entry);
    out << '[' << name << "]\n"
        << "Driver = PostgreSQL Unicode\n"
        << "Servername = " << env("VELTRANO_PG_HOST") << '\n'
        << "Port = "
        << (env("VELTRANO_PG_PORT").isEmpty() ? QStringLiteral("5432") : env("VELTRANO_PG_PORT"))
        << '\n'
        << "Username = "
        << (env("VELTRANO_PG_USER").isEmpty() ? QStringLiteral("postgres")
                                              : env("VELTRANO_PG_USER"))
        << '\n'
        << "Database = " << database << '\n'
        << "BoolsAsChar = 0\n"
        << "TextAsLongVarchar = 0\n"
        << "UnknownSizes = 2\n"
        << "MaxVarcharSize = 65535\n"
        << "MaxLongVarcharSize = 1048576\n"
        << "LFConversion = 0\n"
        << "UseDeclareFetch = 0\n"
        << "UseServerSidePrepare = 1\n"
        << "ReadOnly = 0\n"
        << "CommLog = 0\n"
        << "Debug = 0\n";
    return entry;
}

void writeFile(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    file.write(text.toUtf8());
}

void dropPostgresDatabase() {
    Environment& e = environment();
    if (e.pgDatabase.isEmpty()) return;
    try {
        auto admin = db::Connection::open(QStringLiteral("DSN=") + kAdminDsn);
        // FORCE: a test object may still hold connections while the process ends.
        admin->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + e.pgDatabase +
                       QStringLiteral(" WITH (FORCE)"));
    } catch (const db::RuntimeError& error) {
        std::fprintf(stderr, "warning: could not drop test database %s: %s\n",
                     qPrintable(e.pgDatabase), qPrintable(error.description()));
    }
    e.pgDatabase.clear();
}

// The process's own copy of the driver list, with psqlODBC's communication
// log switched off: Debian registers the driver with CommLog=1, which leaves
// a log file in /tmp for every test process. It also hides the machine's
// system data sources from the tests.
void isolateDrivers(const QTemporaryDir& folder) {
    if (qEnvironmentVariableIsSet("ODBCSYSINI")) return;
    QFile drivers(QStringLiteral("/etc/odbcinst.ini"));
    if (!drivers.open(QIODevice::ReadOnly)) return;
    QStringList lines = QString::fromUtf8(drivers.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.trimmed().startsWith(QLatin1String("CommLog"), Qt::CaseInsensitive))
            line = QStringLiteral("CommLog=0");
    // A folder of its own: the system odbc.ini beside it must not be the
    // process's user DSN file.
    const QString dir = folder.filePath(QStringLiteral("system"));
    QDir().mkpath(dir);
    writeFile(dir + QStringLiteral("/odbcinst.ini"), lines.join(QLatin1Char('\n')));
    qputenv("ODBCSYSINI", QFile::encodeName(dir));
}

// Writes the process's own RRHHODBC and, for PostgreSQL, creates its database.
void setUp() {
    Environment& e = environment();
    if (e.ready) return;
    e.folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/veltrano-test-XXXXXX"));
    if (!e.folder->isValid()) throw std::runtime_error("cannot create a temporary folder");
    isolateDrivers(*e.folder);
    const QString ini = e.folder->filePath(QStringLiteral("odbc.ini"));
    if (TestDatabase::isPostgres()) {
        e.pgDatabase = QStringLiteral("vt_test_%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::global()->bounded(1u << 30));
        writeFile(ini, postgresEntry(kDsn, e.pgDatabase) + '\n' +
                           postgresEntry(kAdminDsn, QStringLiteral("postgres")));
        qputenv("ODBCINI", QFile::encodeName(ini));
        auto admin = db::Connection::open(QStringLiteral("DSN=") + kAdminDsn);
        admin->execute(QStringLiteral("CREATE DATABASE ") + e.pgDatabase +
                       QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0"));
    } else {
        // SyncPragma = OFF: a test database needs no durability and resets
        // before every test function.
        writeFile(ini, QStringLiteral(
                           "[%1]\nDriver = SQLite3\nDatabase = %2\nFKSupport = 1\nTimeout = 10000\n"
                           "SyncPragma = OFF\n")
                           .arg(kDsn, e.folder->filePath(QStringLiteral("test.db"))));
        qputenv("ODBCINI", QFile::encodeName(ini));
    }
    e.ready = true;
}

db::Connection& shared() {
    Environment& e = environment();
    setUp();
    if (!e.shared) e.shared = TestDatabase::connect();
    return *e.shared;
}

// Every table and view there is, including ones a test created itself.
void dropEverything(db::Connection& c) {
    if (TestDatabase::isPostgres()) {
        c.execute(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE"));
        c.execute(QStringLiteral("CREATE SCHEMA public"));
        return;
    }
    auto names = c.openRecordset(
        QStringLiteral("SELECT type, name FROM sqlite_master "
                       "WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%'"));
    QStringList views, tables;
    for (long row = 0; row < names->RecordCount(); ++row) {
        const QString type = names->value(row, 0).toString();
        (type == QLatin1String("view") ? views : tables) << names->value(row, 1).toString();
    }
    for (const QString& view : views) c.execute(QStringLiteral("DROP VIEW \"%1\"").arg(view));
    for (const QString& table : tables) c.execute(QStringLiteral("DROP TABLE \"%1\"").arg(table));
}

// Everything about the schema's structure that a test could change: tables,
// indexes, sequences and views, their columns and types, constraints and
// triggers.
QString schemaFingerprint(db::Connection& c) {
    if (TestDatabase::isPostgres())
        return c
            .scalar(QStringLiteral(
                "SELECT md5(string_agg(x, ',' ORDER BY x)) FROM ("
                "SELECT c.relname || ':' || CAST(c.relkind AS text) AS x FROM pg_class c "
                "WHERE c.relnamespace = 'public'::regnamespace "
                "UNION ALL SELECT c.relname || '.' || a.attname || ':' || a.atttypid || ':' || "
                "a.atttypmod || ':' || a.attnotnull FROM pg_attribute a JOIN pg_class c ON c.oid = "
                "a.attrelid WHERE c.relnamespace = 'public'::regnamespace AND a.attnum > 0 AND NOT "
                "a.attisdropped "
                "UNION ALL SELECT conname || ':' || CAST(contype AS text) FROM pg_constraint "
                "WHERE connamespace = 'public'::regnamespace "
                "UNION ALL SELECT t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                "WHERE c.relnamespace = 'public'::regnamespace) s"))
            .toString();
    return c
        .scalar(
            QStringLiteral("SELECT group_concat(type || ':' || name || ':' || COALESCE(sql, ''), "
                           "'|') FROM (SELECT type, name, sql FROM sqlite_master "
                           "WHERE name <> 'sqlite_sequence' ORDER BY type, name)"))
        .toString();
}

// Keys start again from 1, as in a new schema.
void restartGeneratedKeys(db::Connection& c) {
    if (!TestDatabase::isPostgres()) {
        // The table exists once a table with AUTOINCREMENT does.
        c.execute(QStringLiteral("DELETE FROM sqlite_sequence"));
        return;
    }
    const char* const keys[][2] = {
        {"funcionarios_institutos", "funinsid"}, {"horas", "horid"}, {"cierremeses", "ciemesid"}};
    for (const auto& key : keys)
        c.scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), 1, false)")
                     .arg(QLatin1String(key[0]), QLatin1String(key[1])));
}

struct BoxState {
    QVector<forms::BoxRecord> shown;
    std::deque<int> answers;
    std::deque<QString> inputs;
    QStringList unexpected;     // since the last clear()
    QStringList allUnexpected;  // whole run, with the test function's name
};

BoxState& boxes() {
    static BoxState s;
    return s;
}

QString describe(const forms::BoxRecord& box) {
    return QStringLiteral("%1 box \"%2\" (title \"%3\", style %4)")
        .arg(box.kind == forms::BoxRecord::Kind::Input ? QStringLiteral("input")
                                                       : QStringLiteral("message"),
             box.text, box.title)
        .arg(box.style);
}

int handleBox(const forms::BoxRecord& box, QString* input) {
    BoxState& s = boxes();
    s.shown.append(box);
    if (box.kind == forms::BoxRecord::Kind::Input) {
        if (!s.inputs.empty()) {
            if (input) *input = s.inputs.front();
            s.inputs.pop_front();
            return forms::Msg::OK;
        }
    } else if (!s.answers.empty()) {
        const int answer = s.answers.front();
        s.answers.pop_front();
        return answer;
    }
    const QString text = describe(box);
    s.unexpected << text;
    const char* function = QTest::currentTestFunction();
    s.allUnexpected << QStringLiteral("%1: %2").arg(
        function ? QString::fromLatin1(function) : QStringLiteral("?"), text);
    if (input) input->clear();
    return box.kind == forms::BoxRecord::Kind::Input ? forms::Msg::Cancel : forms::Msg::OK;
}

}  // namespace

bool TestDatabase::isPostgres() {
    return env("VELTRANO_TEST_BACKEND") == QLatin1String("postgres");
}

bool TestDatabase::available() {
    return !isPostgres() || !env("VELTRANO_PG_HOST").isEmpty();
}

void TestDatabase::reset() {
    db::Connection& c = shared();
    Environment& e = environment();
    // Rebuilding the schema costs PostgreSQL a tenth of a second; when the
    // structure is still exactly what the last rebuild made, emptying the
    // tables gives the same fresh start much faster.
    if (!e.schemaFingerprint.isEmpty() && schemaFingerprint(c) == e.schemaFingerprint) {
        db::Transaction emptying(e.shared);
        const QStringList tables = data::tableNames();
        for (auto it = tables.crbegin(); it != tables.crend(); ++it)
            c.execute(QStringLiteral("DELETE FROM ") + *it);
        restartGeneratedKeys(c);
        emptying.commit();
        return;
    }
    if (!isPostgres()) {
        // Dropping a referenced table runs an implicit delete that the
        // foreign keys would refuse; the pragma has no effect inside a
        // transaction, so it goes around it.
        c.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    }
    try {
        db::Transaction rebuilding(e.shared);
        dropEverything(c);
        data::createSchema(c);
        rebuilding.commit();
    } catch (...) {
        if (!isPostgres()) c.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        throw;
    }
    if (!isPostgres()) c.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    e.schemaFingerprint = schemaFingerprint(c);
}

std::shared_ptr<db::Connection> TestDatabase::connect() {
    setUp();
    return db::Connection::open(QStringLiteral("DSN=") + kDsn);
}

int TestDatabase::exec(const QString& sql, const QVariantList& params) {
    return shared().execute(sql, params);
}

QVariant TestDatabase::scalar(const QString& sql, const QVariantList& params) {
    return shared().scalar(sql, params);
}

long TestDatabase::count(const QString& table, const QString& where, const QVariantList& params) {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return shared().scalar(sql, params).toLongLong();
}

void TestDatabase::closeShared() {
    environment().shared.reset();
}

void Boxes::install() {
    forms::MessageSeam::setHandler(handleBox);
}

void Boxes::clear() {
    BoxState& s = boxes();
    s.shown.clear();
    s.answers.clear();
    s.inputs.clear();
    s.unexpected.clear();
}

void Boxes::answer(int msgAnswer) {
    boxes().answers.push_back(msgAnswer);
}

void Boxes::answerInput(const QString& text) {
    boxes().inputs.push_back(text);
}

const QVector<forms::BoxRecord>& Boxes::shown() {
    return boxes().shown;
}

int Boxes::unexpectedCount() {
    return int(boxes().unexpected.size());
}

QString Boxes::describeUnexpected() {
    return QStringLiteral("unexpected boxes: ") + boxes().unexpected.join(QStringLiteral("; "));
}

int runTests(int argc, char** argv, QObject* testObject) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (TestDatabase::isPostgres() && !TestDatabase::available()) {
        if (env("VELTRANO_REQUIRE_PG") == QLatin1String("1")) {
            std::fprintf(stderr,
                         "FAIL: PostgreSQL backend required but VELTRANO_PG_HOST is not set\n");
            return 1;
        }
        std::printf(
            "SKIP: PostgreSQL backend asked for but no server given (VELTRANO_PG_HOST unset)\n");
        return 0;
    }
    QApplication app(argc, argv);
    data::installLocale();
    forms::installFonts();
    try {
        setUp();
    } catch (const db::RuntimeError& error) {
        std::fprintf(stderr, "FAIL: cannot set up the test database: %s\n",
                     qPrintable(error.description()));
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "FAIL: cannot set up the test database: %s\n", error.what());
        return 1;
    }
    Boxes::install();
    int result = QTest::qExec(testObject, argc, argv);
    TestDatabase::closeShared();
    dropPostgresDatabase();
    const QStringList unexpected = boxes().allUnexpected;
    if (!unexpected.isEmpty()) {
        std::fprintf(stderr, "FAIL: %d unexpected message/input box(es):\n",
                     int(unexpected.size()));
        for (const QString& line : unexpected) std::fprintf(stderr, "  %s\n", qPrintable(line));
        if (result == 0) result = 1;
    }
    return result;
}

}  // namespace vt::test

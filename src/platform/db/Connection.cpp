#include "platform/db/Connection.h"

#include <sql.h>
#include <sqlext.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <atomic>

#include "platform/db/DatabaseErrors.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/db/Statement.h"

namespace vt::db {

namespace {

std::atomic<int> connectionCounter{0};

struct ConnectionString {
    QString dsn;
    bool readOnly = false;
    QStringList driverPairs;  // passed on to the driver unchanged
};

ConnectionString parse(const QString& text) {
    ConnectionString result;
    const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const int equals = part.indexOf(QLatin1Char('='));
        if (equals < 0) {
            // A bare name, as QODBC itself accepts it.
            if (result.dsn.isEmpty() && !part.trimmed().isEmpty()) result.dsn = part.trimmed();
            continue;
        }
        const QString key = part.left(equals).trimmed().toLower();
        const QString value = part.mid(equals + 1).trimmed();
        if (key == QLatin1String("dsn") || key == QLatin1String("data source")) {
            result.dsn = value;
        } else if (key == QLatin1String("mode")) {
            result.readOnly = value.compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0;
        } else if (key == QLatin1String("uid") || key == QLatin1String("user id") ||
                   key == QLatin1String("pwd") || key == QLatin1String("password") ||
                   key == QLatin1String("provider") || key == QLatin1String("data provider") ||
                   key == QLatin1String("persist security info")) {
            // Credentials come from the data source; provider keys have no
            // meaning over ODBC.
        } else {
            result.driverPairs << part.trimmed();
        }
    }
    return result;
}

QString errorText(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    return text;
}

DbKind detectKind(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>()) return DbKind::Other;
    SQLHDBC hdbc = *static_cast<const SQLHDBC*>(handle.constData());
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, name, sizeof name, &length)))
        return DbKind::Other;
    const QString dbms = QString::fromLatin1(reinterpret_cast<const char*>(name));
    if (dbms.contains(QLatin1String("sqlite"), Qt::CaseInsensitive)) return DbKind::SQLite;
    if (dbms.contains(QLatin1String("postgres"), Qt::CaseInsensitive)) return DbKind::PostgreSQL;
    return DbKind::Other;
}

// psqlODBC's communication log (/tmp/psqlodbc_*.log, readable by every local
// user) follows the driver list, which Debian ships with CommLog=1, whenever
// no open connection says otherwise: "CommLog = 0" in the data source keeps
// it off only while that connection is open, and the last one to close writes
// the file. Switching the connection's log on and off again leaves the driver
// counting one more connection without a log for the rest of the process, so
// no file is ever written, whatever the driver list or the data source say.
// That leans on the driver's bookkeeping; the README's set-up test, run with
// the machine's own driver list, fails if a log appears again.
constexpr SQLINTEGER kPsqlodbcCommLog = 65537;  // SQL_ATTR_PGOPT_COMMLOG

void turnDriverLogOff(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>()) return;
    SQLHDBC hdbc = *static_cast<const SQLHDBC*>(handle.constData());
    SQLSetConnectAttr(hdbc, kPsqlodbcCommLog, reinterpret_cast<SQLPOINTER>(1), SQL_IS_INTEGER);
    SQLSetConnectAttr(hdbc, kPsqlodbcCommLog, reinterpret_cast<SQLPOINTER>(0), SQL_IS_INTEGER);
}

}  // namespace

std::shared_ptr<Connection> Connection::open(const QString& connectionString) {
    return open(connectionString, Options{});
}

std::shared_ptr<Connection> Connection::open(const QString& connectionString,
                                             const Options& options) {
    quietDriverWarnings();
    const ConnectionString parsed = parse(connectionString);
    if (parsed.dsn.isEmpty())
        throw RuntimeError(
            ErrorNumber::DatabaseError,
            QStringLiteral("La cadena de conexión \"%1\" no indica el origen de datos.")
                .arg(connectionString));

    std::shared_ptr<Connection> connection(new Connection());
    connection->name_ = QStringLiteral("vt_db_%1").arg(++connectionCounter);
    connection->connectionString_ = connectionString;
    connection->readOnly_ = parsed.readOnly;
    connection->options_ = options;

    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connection->name_);
        // QODBC puts "DSN=" in front of the name itself.
        QString name = parsed.dsn;
        if (!parsed.driverPairs.isEmpty())
            name += QLatin1Char(';') + parsed.driverPairs.join(QLatin1Char(';'));
        db.setDatabaseName(name);
        QStringList connectOptions;
        if (options.connectTimeoutSeconds > 0)
            connectOptions
                << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(options.connectTimeoutSeconds);
        if (parsed.readOnly)
            connectOptions << QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
        db.setConnectOptions(connectOptions.join(QLatin1Char(';')));
        if (!db.open())
            failure = errorText(db.lastError());
        else
            connection->dialect_ = Dialect(detectKind(db));
        if (connection->dialect_.kind() == DbKind::PostgreSQL) turnDriverLogOff(db);
    }
    if (!failure.isNull())
        throw RuntimeError(ErrorNumber::DatabaseError,
                           QStringLiteral("No se pudo conectar con el origen de datos \"%1\": %2")
                               .arg(parsed.dsn, failure));

    if (parsed.readOnly) {
        // Neither driver acts on SQL_ATTR_ACCESS_MODE, so the session is made
        // read-only in the database.
        switch (connection->dialect_.kind()) {
            case DbKind::SQLite:
                Statement(*connection, QStringLiteral("PRAGMA query_only = 1"), {},
                          Statement::Counting::Uncounted);
                break;
            case DbKind::PostgreSQL:
                Statement(*connection,
                          QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"),
                          {}, Statement::Counting::Uncounted);
                break;
            case DbKind::Other:
                break;
        }
    }
    return connection;
}

Connection::~Connection() {
    if (name_.isEmpty() || !QSqlDatabase::contains(name_)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) {
            if (inTransaction_ && !lost_) {
                try {
                    rollback();
                } catch (const std::exception&) {
                    // Closing the connection drops the transaction anyway.
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(name_, false);
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    Statement statement(*this, sql, params);
    return statement.rowsAffected();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    Statement statement(*this, sql, params);
    if (!statement.next()) return {};
    const QVector<bool> bits = Statement::bitColumns(statement.query().record());
    return Statement::normalized(statement.query().value(0), !bits.isEmpty() && bits.first());
}

std::unique_ptr<Recordset> Connection::openRecordset(const QString& sql,
                                                     const QVariantList& params) {
    return std::make_unique<Recordset>(shared_from_this(), sql, params);
}

QVariant Connection::lastInsertId() {
    return scalar(dialect_.lastInsertIdQuery());
}

void Connection::beginTransaction(bool writeLock) {
    if (inTransaction_)
        throw RuntimeError(ErrorNumber::DatabaseError,
                           QStringLiteral("Ya hay una transacción abierta en esta conexión."));
    reviveIfLost();
    if (dialect_.kind() == DbKind::SQLite) {
        // The SQLite driver, with autocommit off, opens a deferred
        // transaction at the first statement, which cannot take the write
        // lock up front; so autocommit stays on and the transaction is the
        // database's own.
        Statement(*this, writeLock ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"),
                  {}, Statement::Counting::Uncounted);
        manualTransaction_ = true;
    } else {
        const auto begin = [this] {
            QSqlDatabase db = database();
            if (db.transaction()) return true;
            markLostIf(errorText(db.lastError()));
            if (!lost_) throw databaseError(db.lastError());
            return false;
        };
        // Nothing was done yet: a new session can take the transaction.
        if (!begin()) {
            reopen();
            if (!begin()) throw databaseError(QStringLiteral("connection lost"));
        }
        manualTransaction_ = false;
    }
    inTransaction_ = true;
    writeLock_ = writeLock;
    statementsInTransaction_ = 0;
}

void Connection::commit() {
    if (!inTransaction_)
        throw RuntimeError(ErrorNumber::DatabaseError,
                           QStringLiteral("No hay una transacción abierta en esta conexión."));
    if (manualTransaction_) {
        // A failed COMMIT leaves the transaction open: the caller rolls back.
        Statement(*this, QStringLiteral("COMMIT"), {}, Statement::Counting::Uncounted);
    } else {
        QSqlDatabase db = database();
        if (!db.commit()) {
            markLostIf(errorText(db.lastError()));
            throw databaseError(db.lastError());
        }
    }
    inTransaction_ = false;
}

void Connection::rollback() {
    if (!inTransaction_) return;
    inTransaction_ = false;
    // A lost session took its transaction with it.
    if (lost_) return;
    if (manualTransaction_) {
        Statement(*this, QStringLiteral("ROLLBACK"), {}, Statement::Counting::Uncounted);
    } else {
        QSqlDatabase db = database();
        if (!db.rollback()) {
            markLostIf(errorText(db.lastError()));
            if (!lost_) throw databaseError(db.lastError());
        }
    }
}

void Connection::markLostIf(const QString& failureText) {
    if (classify(failureText) == Failure::ConnectionLost) lost_ = true;
}

void Connection::reopen() {
    std::shared_ptr<Connection> fresh = open(connectionString_, options_);
    // This object keeps its identity (recordsets and data controls hold it);
    // the new session takes the place of the old, which goes with `fresh`.
    std::swap(name_, fresh->name_);
    dialect_ = fresh->dialect_;
    fresh->inTransaction_ = false;
    fresh->lost_ = true;
    lost_ = false;
    if (inTransaction_) {
        inTransaction_ = false;
        beginTransaction(writeLock_);
    }
}

void Connection::reviveIfLost() {
    if (lost_ && !inTransaction_) reopen();
}

bool Connection::reconnectForRetry() {
    lost_ = true;
    if (inTransaction_ && statementsInTransaction_ > 0) return false;
    reopen();
    return true;
}

namespace FaultInjection {

namespace {
std::atomic<int> armedStatement{0};
std::atomic<int> executed{0};
}  // namespace

void failStatement(int n) {
    executed = 0;
    armedStatement = n;
}

void disarm() {
    armedStatement = 0;
    executed = 0;
}

int statementsExecuted() {
    return executed;
}

void resetCounter() {
    executed = 0;
}

void countStatement() {
    const int n = ++executed;
    const int armed = armedStatement.load();
    if (armed > 0 && n == armed)
        throw RuntimeError(
            ErrorNumber::DatabaseError,
            QStringLiteral("Fallo provocado en la sentencia %1 (inyección de fallos).").arg(n));
}

}  // namespace FaultInjection

}  // namespace vt::db

/*
 * Runs one SQL statement entirely within the constructor, so that an object exists only once its
 * query has executed; rows are then read through the same query object. run() prepares, binds and
 * executes, and signals a lost connection by a flag and an exception, which the constructor
 * answers with at most one more run. The static helpers turn SQL_BIT columns into bool.
 */
#include "platform/db/Statement.h"

#include <sql.h>
#include <sqlext.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlResult>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseErrors.h"
#include "platform/db/RuntimeError.h"

namespace vt::db {

Statement::Statement(Connection& connection, const QString& sql, const QVariantList& params,
                     Counting counting) {
    // Stands outside the retry, so a statement that runs twice is counted once.
    if (counting == Counting::Counted) FaultInjection::countStatement();
    connection.reviveIfLost();
    try {
        run(connection, sql, params);
    } catch (const RuntimeError& error) {
        if (error.failure() != Failure::ConnectionLost) throw;
        // The server went away (a restart, a dropped network): a connection
        // that holds no unfinished work opens anew and runs the statement
        // once more; a second failure is the one reported.
        query_ = QSqlQuery();
        if (!connection.reconnectForRetry()) throw;
        run(connection, sql, params);
    }
    if (connection.inTransaction()) ++connection.statementsInTransaction_;
}

void Statement::run(Connection& connection, const QString& sql, const QVariantList& params) {
    query_ = QSqlQuery(connection.database());
    query_.setForwardOnly(true);
    // The flag is set before the throw, so it is already up when the constructor asks for a
    // reconnect.
    const auto fail = [&] {
        RuntimeError error = databaseError(query_.lastError());
        if (error.failure() == Failure::ConnectionLost) connection.lost_ = true;
        throw error;
    };
    if (!query_.prepare(sql)) fail();
    if (const int timeout = connection.options_.commandTimeoutSeconds; timeout > 0) {
        const QVariant handle = query_.result()->handle();
        // Only a driver whose handle is an SQLHANDLE gets the limit. It belongs between prepare(),
        // which allocates the handle, and exec(), which it governs.
        if (handle.metaType() == QMetaType::fromType<SQLHANDLE>()) {
            if (SQLHANDLE statement = *static_cast<const SQLHANDLE*>(handle.constData()))
                SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                               reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout)), 0);
        }
    }
    const Dialect& dialect = connection.dialect();
    // Binding is positional: params must follow the order of the placeholders.
    for (const QVariant& value : params) query_.addBindValue(dialect.parameter(value));
    if (!query_.exec()) fail();
}

QVector<bool> Statement::bitColumns(const QSqlRecord& record) {
    QVector<bool> bits(record.count(), false);
    for (int i = 0; i < record.count(); ++i) bits[i] = record.field(i).typeID() == SQL_BIT;
    return bits;
}

QVariant Statement::normalized(const QVariant& value, bool bit) {
    if (!bit) return value;
    // A null flag stays null; toBool() would make it false.
    if (value.isNull()) return QVariant(QMetaType::fromType<bool>());
    return QVariant(value.toBool());
}

QSqlRecord Statement::record() const {
    QSqlRecord record = query_.record();
    for (int i = 0; i < record.count(); ++i) {
        if (record.field(i).typeID() == SQL_BIT) {
            // field() returns a copy, so the retyped field has to be put back.
            QSqlField field = record.field(i);
            field.setMetaType(QMetaType::fromType<bool>());
            record.replace(i, field);
        }
    }
    return record;
}

}  // namespace vt::db

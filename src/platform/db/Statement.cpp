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

namespace {

QString describe(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    if (text.isEmpty()) text = QStringLiteral("La base de datos rechazó la sentencia.");
    return text;
}

// The SQLSTATE of the statement's last failure; Qt keeps only the driver's
// native code, which psqlODBC and the SQLite driver do not fill usefully.
QString sqlStateOf(const QSqlQuery& query) {
    const QVariant handle = query.result()->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>()) return {};
    SQLHANDLE statement = *static_cast<const SQLHANDLE*>(handle.constData());
    if (!statement) return {};
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(
            SQLGetDiagRec(SQL_HANDLE_STMT, statement, 1, state, &native, nullptr, 0, &length)))
        return {};
    return QString::fromLatin1(reinterpret_cast<const char*>(state));
}

RuntimeError failure(const QSqlQuery& query, const QString& sql) {
    return statementError(sqlStateOf(query), describe(query.lastError()), sql);
}

}  // namespace

Statement::Statement(Connection& connection, const QString& sql, const QVariantList& params,
                     Counting counting)
    : query_(connection.database()) {
    if (counting == Counting::Counted) FaultInjection::countStatement();
    query_.setForwardOnly(true);
    if (!query_.prepare(sql)) throw failure(query_, sql);
    if (const int timeout = connection.options_.commandTimeoutSeconds; timeout > 0) {
        const QVariant handle = query_.result()->handle();
        if (handle.metaType() == QMetaType::fromType<SQLHANDLE>()) {
            if (SQLHANDLE statement = *static_cast<const SQLHANDLE*>(handle.constData()))
                SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                               reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout)), 0);
        }
    }
    const Dialect& dialect = connection.dialect();
    for (const QVariant& value : params) query_.addBindValue(dialect.parameter(value));
    if (!query_.exec()) throw failure(query_, sql);
}

QVector<bool> Statement::bitColumns(const QSqlRecord& record) {
    QVector<bool> bits(record.count(), false);
    for (int i = 0; i < record.count(); ++i) bits[i] = record.field(i).typeID() == SQL_BIT;
    return bits;
}

QVariant Statement::normalized(const QVariant& value, bool bit) {
    if (!bit) return value;
    if (value.isNull()) return QVariant(QMetaType::fromType<bool>());
    return QVariant(value.toBool());
}

QSqlRecord Statement::record() const {
    QSqlRecord record = query_.record();
    for (int i = 0; i < record.count(); ++i) {
        if (record.field(i).typeID() == SQL_BIT) {
            QSqlField field = record.field(i);
            field.setMetaType(QMetaType::fromType<bool>());
            record.replace(i, field);
        }
    }
    return record;
}

}  // namespace vt::db

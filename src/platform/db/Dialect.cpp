#include "platform/db/Dialect.h"

#include <langinfo.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <cstring>

namespace vt::db {

QString Dialect::lastInsertIdQuery() const {
    if (kind_ == DbKind::SQLite) return QStringLiteral("SELECT last_insert_rowid()");
    return QStringLiteral("SELECT lastval()");
}

QString Dialect::currentDateQuery() const {
    if (kind_ == DbKind::SQLite) return QStringLiteral("SELECT date('now', 'localtime')");
    return QStringLiteral("SELECT CURRENT_DATE");
}

QString Dialect::lockTableExclusive(const QString& table) const {
    if (kind_ == DbKind::SQLite) return {};
    return QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(table);
}

QString Dialect::forUpdate() const {
    if (kind_ == DbKind::SQLite) return {};
    return QStringLiteral(" FOR UPDATE");
}

bool Dialect::narrowTextIsUtf8() const {
    switch (kind_) {
        case DbKind::SQLite:
            // The SQLite driver hands out the database's own UTF-8 as it is.
            return true;
        case DbKind::PostgreSQL: {
            // psqlODBC converts narrow texts from the session's UTF-8 to the
            // character set of the process's locale (and fails on what that
            // cannot hold): they stay UTF-8 under a UTF-8 locale.
            const char* codeset = nl_langinfo(CODESET);
            return codeset && std::strcmp(codeset, "UTF-8") == 0;
        }
        case DbKind::Other:
            break;
    }
    return false;
}

QVariant Dialect::parameter(const QVariant& value) const {
    // QODBC binds a null QString as NULL even when the variant holding it is
    // not null (the text of a combo box with no choice): that is the empty text.
    if (!value.isNull() && value.metaType().id() == QMetaType::QString &&
        static_cast<const QString*>(value.constData())->isNull())
        return QStringLiteral("");
    // psqlODBC sends every parameter as text of unknown type for the server
    // to infer, and writes a double as its 17-digit expansion: 1234.56
    // arrives as 1234.5599999999999, which a NUMERIC column stores and
    // compares as exactly that. The shortest text that reads back as the same
    // double is the decimal the program meant.
    if (kind_ == DbKind::PostgreSQL && !value.isNull() &&
        (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float))
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value;
}

QString Dialect::matchesValue(const QString& column, const QVariant& value,
                              QVariantList& params) const {
    // Whether the value is null decides the shape of the condition, never
    // the value itself: values are always bound.
    if (value.isNull()) return column + QStringLiteral(" IS NULL");

    const bool sqlite = kind_ == DbKind::SQLite;
    switch (value.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            // A decimal is read back as a double: the SQLite driver carries it
            // as text of 15 significant digits, and a PostgreSQL NUMERIC with
            // more digits than a double holds reads back rounded. Either way
            // a value written with more digits (by another program) would
            // never compare equal again; a relative margin far below any
            // decimal a user types absorbs that.
            const double v = value.toDouble();
            params << v << std::abs(v) * 1e-12;
            return QStringLiteral("ABS(%1 - ?) <= ?").arg(column);
        }
        case QMetaType::QDate:
            params << value;
            // SQLite keeps dates as text; date() reads any spelling of the
            // same day alike.
            return sqlite ? QStringLiteral("date(%1) = date(?)").arg(column)
                          : QStringLiteral("%1 = ?").arg(column);
        case QMetaType::QTime:
            params << value;
            // ODBC times carry whole seconds: SQLite's time() drops a stored
            // fraction as the driver does when it reads the value.
            return sqlite ? QStringLiteral("time(%1) = time(?)").arg(column)
                          : QStringLiteral("%1 = ?").arg(column);
        case QMetaType::QDateTime:
            params << value;
            // Timestamps read back to the millisecond; PostgreSQL stores
            // microseconds.
            return sqlite ? QStringLiteral(
                                "strftime('%Y-%m-%d %H:%M:%f', %1) = "
                                "strftime('%Y-%m-%d %H:%M:%f', ?)")
                                .arg(column)
                          : QStringLiteral("date_trunc('milliseconds', %1) = ?").arg(column);
        default:
            params << value;
            return QStringLiteral("%1 = ?").arg(column);
    }
}

}  // namespace vt::db

#include "platform/db/BlockFetch.h"

#include <sql.h>
#include <sqlext.h>

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QString>
#include <QTime>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform/db/Dialect.h"
#include "platform/db/Statement.h"

namespace vt::db::BlockFetch {

namespace {

std::atomic<bool> switchedOn{true};
std::atomic<long> readWhole{0};

// A block holds at most this many rows, and its arrays about this many
// bytes: a few hundred rows of the hours queries, fewer of wide ones.
constexpr size_t kMaxBlockRows = 500;
constexpr size_t kBlockBytes = 512 * 1024;
// A text column gets room for four UTF-8 bytes per character it reports,
// up to this; a longer value abandons the block path.
constexpr size_t kMaxTextBytes = 16 * 1024;
// Room for a text column that reports no size.
constexpr size_t kUnknownTextChars = 255;

enum class Kind { Int32, UInt32, Int64, UInt64, Double, Date, Time, Timestamp, Text, Flag };

// One result column: how it is bound and what its values become. Each
// follows what QtSql's ODBC driver reads for a column of that type (the
// same C type, the same null), so that both paths hand out equal values.
struct Column {
    Kind kind;
    SQLSMALLINT cType;
    size_t width;  // bytes of one value in the block
    QVariant null;
    size_t values = 0;      // offset of the value array in the block
    size_t indicators = 0;  // offset of the length/null indicator array
};

size_t aligned(size_t offset) {
    constexpr size_t alignment = alignof(std::max_align_t);
    return (offset + alignment - 1) / alignment * alignment;
}

// How each type that QtSql gives a column is bound: the C type QtSql reads it
// with, the room a value takes, and the null QtSql hands out for it (an
// unsigned column's null is typed int, as QtSql types it).
struct Binding {
    int type;
    Kind kind;
    SQLSMALLINT cType;
    size_t width;
    QMetaType null;
};
const Binding kBindings[] = {
    {QMetaType::Int, Kind::Int32, SQL_C_SLONG, sizeof(SQLINTEGER), QMetaType::fromType<int>()},
    {QMetaType::UInt, Kind::UInt32, SQL_C_ULONG, sizeof(SQLUINTEGER), QMetaType::fromType<int>()},
    {QMetaType::LongLong, Kind::Int64, SQL_C_SBIGINT, sizeof(SQLBIGINT),
     QMetaType::fromType<qlonglong>()},
    {QMetaType::ULongLong, Kind::UInt64, SQL_C_UBIGINT, sizeof(SQLUBIGINT),
     QMetaType::fromType<qlonglong>()},
    // Decimals are the driver's double, as QtSql reads them by default.
    {QMetaType::Double, Kind::Double, SQL_C_DOUBLE, sizeof(SQLDOUBLE),
     QMetaType::fromType<double>()},
    {QMetaType::QDate, Kind::Date, SQL_C_DATE, sizeof(DATE_STRUCT), QMetaType::fromType<QDate>()},
    {QMetaType::QTime, Kind::Time, SQL_C_TIME, sizeof(TIME_STRUCT), QMetaType::fromType<QTime>()},
    {QMetaType::QDateTime, Kind::Timestamp, SQL_C_TIMESTAMP, sizeof(TIMESTAMP_STRUCT),
     QMetaType::fromType<QDateTime>()},
    // The width of a text depends on its column (see describe).
    {QMetaType::QString, Kind::Text, SQL_C_CHAR, 0, QMetaType::fromType<QString>()},
};

// The column as the block path reads it; false for a type it does not know.
bool describe(const QSqlField& field, bool textIsUtf8, bool lowPrecisionDouble, Column& column) {
    const int type = field.metaType().id();
    if (field.typeID() == SQL_BIT) {
        // QtSql reads a flag as an integer, which the recordset makes a bool.
        if (type != QMetaType::Int && type != QMetaType::UInt) return false;
        column = {Kind::Flag,
                  type == QMetaType::Int ? SQLSMALLINT(SQL_C_SLONG) : SQLSMALLINT(SQL_C_ULONG),
                  sizeof(SQLINTEGER), QVariant(QMetaType::fromType<bool>())};
        return true;
    }
    const auto binding = std::find_if(std::begin(kBindings), std::end(kBindings),
                                      [type](const Binding& b) { return b.type == type; });
    if (binding == std::end(kBindings)) return false;
    if (binding->kind == Kind::Double && !lowPrecisionDouble) return false;
    if (binding->kind == Kind::Text && !textIsUtf8) return false;
    size_t width = binding->width;
    if (binding->kind == Kind::Text) {
        const size_t chars = field.length() > 0 ? size_t(field.length()) : kUnknownTextChars;
        width = std::min(chars, kMaxTextBytes / 4) * 4 + 1;
    }
    column = {binding->kind, binding->cType, width, QVariant(binding->null)};
    return true;
}

// Texts repeat down a column (the descriptions of a few codes): each text
// column keeps its last few distinct short values, so that a repeat shares
// the string already made instead of allocating another.
class RecentTexts {
  public:
    QString text(const char* utf8, size_t length) {
        if (length > kMaxLength) return QString::fromUtf8(utf8, qsizetype(length));
        for (const Entry& entry : entries_)
            if (entry.length == length && !entry.text.isNull() &&
                std::memcmp(entry.bytes, utf8, length) == 0)
                return entry.text;
        Entry& entry = entries_[next_];
        next_ = (next_ + 1) % kEntries;
        std::memcpy(entry.bytes, utf8, length);
        entry.length = length;
        entry.text = QString::fromUtf8(utf8, qsizetype(length));
        return entry.text;
    }

  private:
    static constexpr size_t kEntries = 8;
    static constexpr size_t kMaxLength = 48;
    struct Entry {
        size_t length = 0;
        char bytes[kMaxLength];
        QString text;  // null while the entry is unused
    };
    std::array<Entry, kEntries> entries_{};
    size_t next_ = 0;
};

template <typename T>
const T& at(const std::byte* block, const Column& column, size_t row) {
    return *reinterpret_cast<const T*>(block + column.values + row * column.width);
}

// Leaves the statement as QtSql left it (one row at a time, nothing bound)
// however the read ends: untouched when nothing was fetched, so that QtSql
// can read it instead; with its cursor closed once something was.
class BoundBlock {
  public:
    explicit BoundBlock(SQLHSTMT statement) : statement_(statement) {}
    void fetching() { fetched_ = true; }
    ~BoundBlock() {
        if (fetched_) SQLFreeStmt(statement_, SQL_CLOSE);
        SQLFreeStmt(statement_, SQL_UNBIND);
        SQLSetStmtAttr(statement_, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        SQLSetStmtAttr(statement_, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(statement_, SQL_ATTR_ROW_ARRAY_SIZE,
                       reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
    }
    BoundBlock(const BoundBlock&) = delete;
    BoundBlock& operator=(const BoundBlock&) = delete;

  private:
    SQLHSTMT statement_;
    bool fetched_ = false;
};

}  // namespace

Outcome readRows(Statement& statement, const Dialect& dialect, const RowSink& sink) {
    if (!enabled()) return Outcome::NotSuitable;
    QSqlQuery& query = statement.query();
    const QVariant handle = query.result()->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>()) return Outcome::NotSuitable;
    SQLHSTMT hstmt = *static_cast<const SQLHANDLE*>(handle.constData());
    if (!hstmt) return Outcome::NotSuitable;

    const QSqlRecord record = query.record();
    const int count = record.count();
    if (count == 0) return Outcome::NotSuitable;
    const bool textIsUtf8 = dialect.narrowTextIsUtf8();
    const bool lowPrecisionDouble = query.numericalPrecisionPolicy() == QSql::LowPrecisionDouble;
    std::vector<Column> columns(size_t(count), Column{Kind::Int32, 0, 0, {}});
    size_t rowBytes = 0;
    for (int i = 0; i < count; ++i) {
        if (!describe(record.field(i), textIsUtf8, lowPrecisionDouble, columns[size_t(i)]))
            return Outcome::NotSuitable;
        rowBytes += columns[size_t(i)].width + sizeof(SQLLEN);
    }

    size_t blockRows = std::clamp(kBlockBytes / rowBytes, size_t(1), kMaxBlockRows);
    // psqlODBC knows the size of the result; no need for room beyond it.
    if (const int expected = statement.rowsAffected(); expected > 0)
        blockRows = std::min(blockRows, size_t(expected));
    size_t blockSize = 0;
    for (Column& column : columns) {
        column.values = blockSize;
        blockSize = aligned(blockSize + column.width * blockRows);
        column.indicators = blockSize;
        blockSize = aligned(blockSize + sizeof(SQLLEN) * blockRows);
    }
    // One allocation for the block, reused by every fetch; the driver fills it.
    const auto block = std::make_unique_for_overwrite<std::byte[]>(blockSize);
    const auto status = std::make_unique_for_overwrite<SQLUSMALLINT[]>(blockRows);
    std::vector<RecentTexts> recent(static_cast<size_t>(count));
    SQLULEN fetched = 0;

    BoundBlock bound(hstmt);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(hstmt, SQL_ATTR_ROW_BIND_TYPE,
                                      reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_BIND_BY_COLUMN)),
                                      0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(hstmt, SQL_ATTR_ROW_ARRAY_SIZE,
                                      reinterpret_cast<SQLPOINTER>(SQLULEN(blockRows)), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(hstmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(hstmt, SQL_ATTR_ROW_STATUS_PTR, status.get(), 0)))
        return Outcome::NotSuitable;
    for (int i = 0; i < count; ++i) {
        Column& column = columns[size_t(i)];
        if (!SQL_SUCCEEDED(SQLBindCol(hstmt, SQLUSMALLINT(i + 1), column.cType,
                                      block.get() + column.values, SQLLEN(column.width),
                                      reinterpret_cast<SQLLEN*>(block.get() + column.indicators))))
            return Outcome::NotSuitable;
    }

    bound.fetching();
    for (;;) {
        const SQLRETURN fetch = SQLFetch(hstmt);
        if (fetch == SQL_NO_DATA) break;
        // Where a failed fetch leaves the cursor is up to the driver: only
        // running the statement again reads on from a known place.
        if (!SQL_SUCCEEDED(fetch)) return Outcome::Abandoned;
        for (SQLULEN row = 0; row < fetched; ++row) {
            if (status[row] != SQL_ROW_SUCCESS && status[row] != SQL_ROW_SUCCESS_WITH_INFO)
                return Outcome::Abandoned;
            std::vector<QVariant> values;
            values.reserve(size_t(count));
            for (size_t c = 0; c < columns.size(); ++c) {
                const Column& column = columns[c];
                const SQLLEN length =
                    reinterpret_cast<const SQLLEN*>(block.get() + column.indicators)[row];
                if (length == SQL_NULL_DATA) {
                    values.push_back(column.null);
                    continue;
                }
                const std::byte* data = block.get();
                switch (column.kind) {
                    case Kind::Int32:
                        values.emplace_back(int(at<SQLINTEGER>(data, column, row)));
                        break;
                    case Kind::UInt32:
                        values.emplace_back(uint(at<SQLUINTEGER>(data, column, row)));
                        break;
                    case Kind::Int64:
                        values.emplace_back(qlonglong(at<SQLBIGINT>(data, column, row)));
                        break;
                    case Kind::UInt64:
                        values.emplace_back(qulonglong(at<SQLUBIGINT>(data, column, row)));
                        break;
                    case Kind::Double:
                        values.emplace_back(double(at<SQLDOUBLE>(data, column, row)));
                        break;
                    case Kind::Date: {
                        const auto& d = at<DATE_STRUCT>(data, column, row);
                        values.emplace_back(QDate(d.year, d.month, d.day));
                        break;
                    }
                    case Kind::Time: {
                        const auto& t = at<TIME_STRUCT>(data, column, row);
                        values.emplace_back(QTime(t.hour, t.minute, t.second));
                        break;
                    }
                    case Kind::Timestamp: {
                        const auto& s = at<TIMESTAMP_STRUCT>(data, column, row);
                        values.emplace_back(QDateTime(
                            QDate(s.year, s.month, s.day),
                            QTime(s.hour, s.minute, s.second, int(s.fraction / 1000000))));
                        break;
                    }
                    case Kind::Text:
                        // A value that filled its room may have been cut short.
                        if (length == SQL_NO_TOTAL || length < 0 || size_t(length) >= column.width)
                            return Outcome::Abandoned;
                        values.emplace_back(
                            recent[c].text(reinterpret_cast<const char*>(data + column.values +
                                                                         row * column.width),
                                           size_t(length)));
                        break;
                    case Kind::Flag:
                        values.emplace_back(column.cType == SQL_C_SLONG
                                                ? at<SQLINTEGER>(data, column, row) != 0
                                                : at<SQLUINTEGER>(data, column, row) != 0);
                        break;
                }
            }
            sink(std::move(values));
        }
    }
    ++readWhole;
    return Outcome::Read;
}

void setEnabled(bool enabled) {
    switchedOn = enabled;
}

bool enabled() {
    return switchedOn;
}

long resultSetsRead() {
    return readWhole;
}

}  // namespace vt::db::BlockFetch

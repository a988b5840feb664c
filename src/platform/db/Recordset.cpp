/*
 * Keeps the rows of a query in memory under a cursor, current_, and writes changed rows back to
 * one table. open() reads the columns and, unless the fetch is deferred, the rows too; a deferred
 * query runs when a call first needs its rows. setField and AddNew attach a Pending to a row;
 * Update, or leaving the row, sends it through writeCurrent and insertRow or updateRow to
 * writeRow, which clears the Pending on success. Signal handlers may change the recordset in the
 * middle of a call, so the current row is checked again after aboutToLeaveRow.
 */
#include "platform/db/Recordset.h"

#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/db/BlockFetch.h"
#include "platform/db/DatabaseErrors.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/RuntimeError.h"
#include "platform/db/Statement.h"

namespace vt::db {

// Changes of a row not yet written: an added row, or a stored row that was
// edited (with the values it had when read, for the optimistic locking).
struct Recordset::Pending {
    bool isNew = false;
    // Stays empty for an added row, which has no stored values to compare with.
    std::vector<QVariant> original;
    // One entry for each column of the recordset, in the order of names_, not only for those of
    // the written table.
    std::vector<bool> dirty;  // columns set since the row was read or added
};

// The Pending is owned through a unique_ptr, so a Row can be moved but not copied; copyRows clones
// it where a copy is needed.
struct Recordset::Row {
    std::vector<QVariant> values;
    std::unique_ptr<Pending> pending;  // null: stored and unchanged
};

namespace {

RuntimeError noCurrentRow() {
    return RuntimeError(ErrorNumber::NoCurrentRow,
                        QStringLiteral("No hay fila actual: la posición está antes de la primera "
                                       "fila o después de la última, o la fila se eliminó."));
}

RuntimeError rowChangedByOtherUser() {
    return rowChangedError();
}

// Decides where a word ends, so that firstTableAfterFrom does not take the end of "valid_from" for
// a FROM.
bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Index just past the quote that closes the one at start ('' and "" inside
// count as one character).
qsizetype skipQuoted(const QString& sql, qsizetype start, QChar close) {
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            // A doubled quote is content: in 'it''s' the scan goes on after the pair and ends
            // behind the last quote. Brackets have no such pairs here and end at the first "]".
            if (close != QLatin1Char(']') && i + 1 < sql.size() && sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // A quote that is not closed runs to the end of the text, so the callers' loops still end.
    return i;
}

// The table named right after the outermost FROM, without its alias; empty
// when the FROM is followed by a subquery or there is none.
QString firstTableAfterFrom(const QString& sql) {
    const qsizetype n = sql.size();
    // Only a FROM at depth 0 counts, which passes over those in EXTRACT(YEAR FROM d) or in a
    // subquery of the select list.
    int depth = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // One less than the index past the quote, since the loop adds one itself.
            i = skipQuoted(sql, i, c) - 1;
        } else if (c == QLatin1Char('[')) {
            i = skipQuoted(sql, i, QLatin1Char(']')) - 1;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && (i == 0 || !isIdentifierChar(sql[i - 1])) &&
                   QStringView(sql).mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) ==
                       0 &&
                   (i + 4 == n || !isIdentifierChar(sql[i + 4]))) {
            qsizetype j = i + 4;
            while (j < n && sql[j].isSpace()) ++j;
            const qsizetype start = j;
            // Takes a name with its quotes and schema, such as public."My items", and stops at the
            // blank before an alias. After "FROM (" it stops at once, which gives the empty
            // result.
            while (j < n) {
                if (sql[j] == QLatin1Char('"'))
                    j = skipQuoted(sql, j, QLatin1Char('"'));
                else if (sql[j] == QLatin1Char('['))
                    j = skipQuoted(sql, j, QLatin1Char(']'));
                else if (isIdentifierChar(sql[j]) || sql[j] == QLatin1Char('.'))
                    ++j;
                else
                    break;
            }
            return sql.mid(start, j - start);
        }
    }
    return {};
}

bool sameValue(const QVariant& a, const QVariant& b) {
    // Two nulls are equal whatever their types, and a null never equals a value, so clearing a
    // filled field counts as a change.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return a == b;
}

// open() puts the query inside parentheses as a subquery, where a closing semicolon would be a
// syntax error.
QString withoutTrailingSemicolon(const QString& sql) {
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';'))) text.chop(1);
    return text;
}

// SQLite runs the statements of one recordset write (the write and the read
// back of the stored row) inside a savepoint, so that a failure of either
// leaves the database as it was and the write can be retried without a
// second insert. Inside a caller's transaction the savepoint nests.
class SqliteSavepoint {
  public:
    explicit SqliteSavepoint(Connection& connection) : connection_(connection) {
        Statement(connection_, QStringLiteral("SAVEPOINT vt_recordset_write"), {},
                  Statement::Counting::Uncounted);
    }
    // Runs the rollback unless release() went through. It catches what the statements throw,
    // because an exception leaving a destructor ends the program.
    ~SqliteSavepoint() {
        if (released_) return;
        try {
            Statement(connection_, QStringLiteral("ROLLBACK TO SAVEPOINT vt_recordset_write"), {},
                      Statement::Counting::Uncounted);
            // ROLLBACK TO undoes the changes but keeps the savepoint open; the release takes it
            // off the stack.
            Statement(connection_, QStringLiteral("RELEASE SAVEPOINT vt_recordset_write"), {},
                      Statement::Counting::Uncounted);
        } catch (const std::exception&) {
            // The error that brought us here is the one to report.
        }
    }
    // A copy would end the same savepoint twice.
    SqliteSavepoint(const SqliteSavepoint&) = delete;
    SqliteSavepoint& operator=(const SqliteSavepoint&) = delete;

    void release() {
        Statement(connection_, QStringLiteral("RELEASE SAVEPOINT vt_recordset_write"), {},
                  Statement::Counting::Uncounted);
        // Set only after the statement succeeded: when the release throws, the destructor still
        // rolls back.
        released_ = true;
    }

  private:
    Connection& connection_;
    bool released_ = false;
};

}  // namespace

Recordset::Recordset(std::shared_ptr<Connection> connection, QString source, QVariantList params)
    : Recordset(std::move(connection), std::move(source), std::move(params), Options{}) {}

Recordset::Recordset(std::shared_ptr<Connection> connection, QString source, QVariantList params,
                     Options options)
    : connection_(std::move(connection)),
      source_(std::move(source)),
      params_(std::move(params)),
      options_(options) {
    // Checked before open(), which dereferences the connection.
    if (!connection_)
        throw RuntimeError(ErrorNumber::ObjectNotSet,
                           QStringLiteral("El conjunto de registros no tiene conexión."));
    open();
}

// Defaulted here because destroying the rows needs the complete Row and Pending.
Recordset::~Recordset() = default;

// Serves the constructor and Requery. With deferFetch it asks only for the columns, through a
// subquery whose WHERE 1=0 yields no rows, and leaves the rows to fetchAllIfDeferred. Otherwise it
// reads everything and stands on the first row, or at -1 when there is none.
void Recordset::open() {
    if (options_.deferFetch) {
        // The same parameters, so that a query with placeholders describes
        // its columns as it will when it runs.
        Statement layout(
            *connection_,
            QStringLiteral("SELECT * FROM (%1) q WHERE 1=0").arg(withoutTrailingSemicolon(source_)),
            params_);
        setLayout(layout.record());
        rows_.clear();
        fetched_ = false;
        current_ = -1;
    } else {
        Statement statement(*connection_, source_, params_);
        setLayout(statement.record());
        // Filled apart from rows_, which is replaced only once the whole result has been read.
        std::vector<Row> rows;
        readRows(statement, rows);
        rows_ = std::move(rows);
        fetched_ = true;
        current_ = rows_.empty() ? -1 : 0;
    }
    addNewReturn_ = -1;
    // The resolved target holds column positions, which a new layout may shift, so the next write
    // works it out again.
    targetResolved_ = false;
}

void Recordset::setLayout(const QSqlRecord& record) {
    const int count = record.count();
    names_.clear();
    types_.clear();
    index_.clear();
    names_.reserve(count);
    types_.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QSqlField field = record.field(i);
        names_ << field.name();
        types_ << field.metaType();
        // Names are looked up without regard to case, and the first of equal names wins: with
        // "SELECT a.id, b.id", "ID" finds column 0, and column 1 is reached only by its number.
        if (const QString key = field.name().toLower(); !index_.contains(key))
            index_.insert(key, i);
    }
    bits_ = Statement::bitColumns(record);
}

// Appends the result to rows and keeps what is already there. The statement must have been run but
// not yet stepped, and its columns must match names_, types_ and bits_, so setLayout comes first.
void Recordset::readRows(Statement& statement, std::vector<Row>& rows) const {
    const int count = int(names_.size());
    // psqlODBC reads the whole result on execute and reports its size;
    // SQLite reports nothing, and the vector grows as it must.
    const int expected = statement.rowsAffected();
    // The reported size is only a hint for the allocation; zero, negative or very large figures
    // are ignored and the vector grows on its own.
    if (expected > 0 && expected < 10'000'000) rows.reserve(rows.size() + size_t(expected));
    // Rows come in blocks straight off the statement where the block path
    // knows every column; otherwise one value at a time through QtSql, from
    // this statement or, when a block was abandoned half-way, a new run of it.
    const size_t before = rows.size();
    const auto keep = [&rows](std::vector<QVariant>&& values) {
        rows.push_back({std::move(values), nullptr});
    };
    const BlockFetch::Outcome blocks =
        BlockFetch::readRows(statement, connection_->dialect(), keep);
    if (blocks == BlockFetch::Outcome::Read) return;
    std::optional<Statement> again;
    // Part of the result is already consumed, so the rows kept so far are dropped and the query
    // runs again; going on with the old statement would lose or repeat rows.
    if (blocks == BlockFetch::Outcome::Abandoned) {
        rows.erase(rows.begin() + std::ptrdiff_t(before), rows.end());
        again.emplace(*connection_, source_, params_);
    }
    QSqlQuery& query = again ? again->query() : statement.query();
    while (query.next()) {
        Row row;
        row.values.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            QVariant value = query.value(i);
            // An invalid value becomes a null of the column's type, so that a row's values keep
            // their types even where the database holds nothing.
            if (bits_[i])
                value = Statement::normalized(value, true);
            else if (!value.isValid())
                value = QVariant(types_[i]);
            row.values.push_back(std::move(value));
        }
        rows.push_back(std::move(row));
    }
    // next() returns false both at the end and on a failure; without this check a broken read
    // would pass for a shorter result.
    if (query.lastError().type() != QSqlError::NoError) throw databaseError(query.lastError());
}

// Runs a deferred query once and returns true only for the call that did so, which lets
// prepareNavigation announce the new rows. It is const because plain readers such as RecordCount
// trigger it too; they send no signal.
bool Recordset::fetchAllIfDeferred() const {
    if (fetched_) return false;
    Statement statement(*connection_, source_, params_);
    std::vector<Row> rows;
    readRows(statement, rows);
    // Rows added before the fetch and not yet written stay, after the fetched
    // ones; those already written come back with the query when it selects them.
    long current = -1;
    for (long i = 0; i < long(rows_.size()); ++i) {
        Row& row = rows_[size_t(i)];
        if (row.pending && row.pending->isNew) {
            // The size before the push is the row's new index: behind three fetched rows, a
            // current added row moves from 0 to 3 and stays current.
            if (i == current_) current = long(rows.size());
            rows.push_back(std::move(row));
        }
    }
    rows_ = std::move(rows);
    fetched_ = true;
    current_ = current >= 0 ? current : (rows_.empty() ? -1 : 0);
    // The old return position counted in the list before the fetch, so cancelling an added row now
    // leads to the first row instead.
    addNewReturn_ = rows_.empty() ? -1 : 0;
    return true;
}

// True while the query has not run and the cursor stands on a row added here. Such a row can be
// filled, written or cancelled without reading the table.
bool Recordset::hasLocalCurrent() const {
    return !fetched_ && current_ >= 0 && current_ < long(rows_.size());
}

void Recordset::needRows() const {
    if (!hasLocalCurrent()) fetchAllIfDeferred();
}

bool Recordset::hasCurrentRow() const {
    return current_ >= 0 && current_ < long(rows_.size());
}

// After this returns, current_ is a valid index into rows_. It may run the query and so change
// current_, hence callers copy the index only afterwards.
void Recordset::ensureCurrent() const {
    needRows();
    if (!hasCurrentRow()) throw noCurrentRow();
}

// Rows that have just arrived are announced before the move, so that listeners know them when
// moveComplete comes.
void Recordset::prepareNavigation() {
    if (fetchAllIfDeferred()) emit rowsReset();
}

// Changes not yet written are dropped with the old rows, since open() does not go through
// leaveCurrentRow. Calling leaveRow() first writes them where updateOnLeave is set.
void Recordset::Requery() {
    open();
    emit rowsReset();
    emit moveComplete();
}

// An empty set is at BOF and EOF at once, as EOF() tests for it too.
bool Recordset::BOF() const {
    needRows();
    return rows_.empty() || current_ < 0;
}

bool Recordset::EOF() const {
    needRows();
    return rows_.empty() || current_ >= long(rows_.size());
}

long Recordset::RecordCount() const {
    // Needs the full fetch even on an added row, where needRows would skip it; added rows not yet
    // written are counted as well.
    fetchAllIfDeferred();
    return long(rows_.size());
}

long Recordset::AbsolutePosition() const {
    needRows();
    if (rows_.empty()) return Position::Unknown;
    if (current_ < 0) return Position::BOF;
    if (current_ >= long(rows_.size())) return Position::EOF_;
    // Positions count from 1 while current_ counts from 0; setAbsolutePosition takes the one off
    // again.
    return current_ + 1;
}

void Recordset::setAbsolutePosition(long position) {
    prepareNavigation();
    if (position < 1 || position > long(rows_.size()))
        throw RuntimeError(
            ErrorNumber::ArgumentOutOfRange,
            QStringLiteral("La posición %1 está fuera del conjunto de registros (1 a %2).")
                .arg(position)
                .arg(rows_.size()));
    moveTo(position - 1);
}

// Takes any index from -1 (BOF) to the row count (EOF); the callers have checked the range.
void Recordset::moveTo(long index) {
    // Comes before the cursor changes: if writing the row throws, the cursor stays on it and its
    // edits are kept.
    leaveCurrentRow();
    current_ = index;
    emit moveComplete();
}

void Recordset::leaveRow() {
    if (!fetched_ && !hasLocalCurrent()) return;  // nothing read, nothing edited
    leaveCurrentRow();
}

// Lets the bound controls put their edits into the row and then, with updateOnLeave, writes it. A
// failing write throws to the caller, which stops the move or the AddNew.
void Recordset::leaveCurrentRow() {
    if (!hasCurrentRow()) return;
    emit aboutToLeaveRow();
    // Tested again because a handler of the signal may have deleted or cancelled the row.
    if (!options_.updateOnLeave || !hasCurrentRow()) return;
    const Pending* pending = rows_[size_t(current_)].pending.get();
    if (!pending) return;
    // A row added and left as it was started ("Nuevo", then another row or
    // a refresh) holds nothing the user meant to store.
    const bool untouched =
        pending->isNew &&
        std::none_of(pending->dirty.begin(), pending->dirty.end(), [](bool set) { return set; });
    if (!untouched) writeCurrent();
}

void Recordset::MoveFirst() {
    prepareNavigation();
    if (rows_.empty()) throw noCurrentRow();
    moveTo(0);
}

void Recordset::MoveLast() {
    prepareNavigation();
    if (rows_.empty()) throw noCurrentRow();
    moveTo(long(rows_.size()) - 1);
}

void Recordset::MoveNext() {
    prepareNavigation();
    // Stepping from the last row to EOF is allowed, a step from EOF is not: with three rows, 2
    // goes to 3, and 3 throws. MovePrevious mirrors this at BOF.
    if (rows_.empty() || current_ >= long(rows_.size())) throw noCurrentRow();
    moveTo(current_ + 1);
}

void Recordset::MovePrevious() {
    prepareNavigation();
    if (rows_.empty() || current_ < 0) throw noCurrentRow();
    moveTo(current_ - 1);
}

void Recordset::Move(long rows) {
    // Move(0) on an added row works on that row alone: no fetch.
    if (rows != 0 || !hasLocalCurrent()) prepareNavigation();
    const long size = long(rows_.size());
    // Move(0) stays on the row and only sends the two signals, so that controls hand in their
    // edits and show the row again. It does not write the row, even with updateOnLeave.
    if (rows == 0) {
        if (!hasCurrentRow()) throw noCurrentRow();
        emit aboutToLeaveRow();
        emit moveComplete();
        return;
    }
    if (size == 0 || (rows < 0 && current_ < 0) || (rows > 0 && current_ >= size))
        throw noCurrentRow();
    // A move too far ends at BOF or EOF without an error: with three rows and current_ 1, Move(5)
    // gives 3 and Move(-5) gives -1.
    moveTo(std::clamp(current_ + rows, -1L, size));
}

int Recordset::fieldCount() const {
    return int(names_.size());
}

QString Recordset::fieldName(int column) const {
    return column >= 0 && column < names_.size() ? names_[column] : QString();
}

int Recordset::fieldIndex(const QString& name) const {
    return index_.value(name.toLower(), -1);
}

QMetaType Recordset::fieldType(int column) const {
    return column >= 0 && column < types_.size() ? types_[column] : QMetaType();
}

// The throwing form of fieldIndex, for callers that cannot go on with -1.
int Recordset::existingColumn(const QString& name) const {
    const int column = fieldIndex(name);
    if (column < 0)
        throw RuntimeError(
            ErrorNumber::FieldNotFound,
            QStringLiteral("No existe el campo \"%1\" en el conjunto de registros.").arg(name));
    return column;
}

void Recordset::checkColumn(int column) const {
    if (column < 0 || column >= names_.size())
        throw RuntimeError(
            ErrorNumber::FieldNotFound,
            QStringLiteral("No existe el campo número %1 en el conjunto de registros.")
                .arg(column));
}

QVariant Recordset::Fields(const QString& name) const {
    return Fields(existingColumn(name));
}

QVariant Recordset::Fields(int column) const {
    // The column is checked before the row, so a wrong column raises its error without running a
    // deferred query.
    checkColumn(column);
    ensureCurrent();
    return rows_[size_t(current_)].values[size_t(column)];
}

void Recordset::setField(const QString& name, const QVariant& value) {
    setField(existingColumn(name), value);
}

// Changes the row in memory only. The first change of a stored row saves all its values as
// original, and updateRow later compares these with the database.
void Recordset::setField(int column, const QVariant& value) {
    checkColumn(column);
    ensureCurrent();
    const long index = current_;
    if (!rows_[size_t(index)].pending) {
        // Setting an equal value on an unchanged row starts no edit and sends no signal. Once a
        // row is pending, each column set is marked dirty, equal or not.
        if (sameValue(rows_[size_t(index)].values[size_t(column)], value)) return;
        // Sent before anything changes, so a handler that throws leaves the row as it was.
        emit willChangeRecord(ChangeReason::Edit);
        auto pending = std::make_unique<Pending>();
        pending->original = rows_[size_t(index)].values;
        pending->dirty.assign(names_.size(), false);
        rows_[size_t(index)].pending = std::move(pending);
    }
    // The reference is taken after the signal, because a handler that adds a row can make the
    // vector move its rows.
    Row& row = rows_[size_t(index)];
    row.values[size_t(column)] = value;
    row.pending->dirty[size_t(column)] = true;
    emit rowChanged(int(index));
}

QVariant Recordset::value(int row, int column) const {
    // Needs the whole result even when an added row is current, since the fetch puts its rows in
    // front and shifts the row numbers.
    fetchAllIfDeferred();
    // Outside the grid the answer is an invalid QVariant, not an error as in Fields().
    if (row < 0 || size_t(row) >= rows_.size() || column < 0 || column >= names_.size()) return {};
    return rows_[size_t(row)].values[size_t(column)];
}

int Recordset::currentRowIndex() const {
    needRows();
    return hasCurrentRow() ? int(current_) : -1;
}

// True for an added row as well as for an edited one; isNewRow tells them apart.
bool Recordset::isEditing() const {
    needRows();
    return hasCurrentRow() && rows_[size_t(current_)].pending != nullptr;
}

bool Recordset::isNewRow() const {
    needRows();
    return hasCurrentRow() && rows_[size_t(current_)].pending &&
           rows_[size_t(current_)].pending->isNew;
}

void Recordset::AddNew() {
    // A deferred query is not run here, so a recordset used only for adding rows never reads the
    // table.
    if (fetched_ || hasLocalCurrent()) leaveCurrentRow();
    emit willChangeRecord(ChangeReason::AddNew);
    Row row;
    row.values.reserve(size_t(names_.size()));
    // Each column starts as a null of its own type and not dirty, so insertRow leaves it to the
    // database unless it is set.
    for (const QMetaType& type : std::as_const(types_)) row.values.emplace_back(type);
    row.pending = std::make_unique<Pending>();
    row.pending->isNew = true;
    row.pending->dirty.assign(names_.size(), false);
    // Taken after the old row was left; CancelUpdate goes back to this position.
    addNewReturn_ = current_;
    rows_.push_back(std::move(row));
    current_ = long(rows_.size()) - 1;
    emit rowInserted(int(current_));
    emit moveComplete();
}

void Recordset::Update() {
    ensureCurrent();
    // Bound controls put their pending edits into the row first.
    emit aboutToLeaveRow();
    // A handler may have removed the row, and writeCurrent indexes rows_ without checking.
    if (!hasCurrentRow()) throw noCurrentRow();
    writeCurrent();
}

// Does nothing for an unchanged row. If any step throws, the Pending stays, so the write can be
// tried again or cancelled.
void Recordset::writeCurrent() {
    const long index = current_;
    if (!rows_[size_t(index)].pending) return;
    // Comes before the signal, so a query without a writable table fails before handlers are told
    // of an update.
    resolveUpdateTarget();
    emit willChangeRecord(ChangeReason::Update);
    if (rows_[size_t(index)].pending->isNew)
        insertRow(index);
    else
        updateRow(index);
    emit rowChanged(int(index));
}

void Recordset::CancelUpdate() {
    needRows();
    if (!hasCurrentRow()) return;
    const long index = current_;
    Row& row = rows_[size_t(index)];
    if (!row.pending) {
        // Bound controls may hold edits not yet put into the row: they show
        // the row as read again.
        emit moveComplete();
        return;
    }
    if (row.pending->isNew) {
        rows_.erase(rows_.begin() + index);
        emit rowRemoved(int(index));
        // Goes back to the row that was current before AddNew: from row 1 of three, the added row
        // is 3 and the cancel returns to 1. The clamp covers rows removed in the meantime.
        long back = addNewReturn_;
        if (back > index) --back;
        current_ = std::clamp(back, -1L, long(rows_.size()));
        addNewReturn_ = -1;
    } else {
        // The original values are moved back, so the Pending must be dropped right after.
        row.values = std::move(row.pending->original);
        row.pending.reset();
        emit rowChanged(int(index));
    }
    emit moveComplete();
}

void Recordset::Delete() {
    ensureCurrent();
    const long index = current_;
    // An added row was never stored, so it is only taken out of the list: no statement, and no
    // table to resolve.
    const bool isNew = rows_[size_t(index)].pending && rows_[size_t(index)].pending->isNew;
    if (!isNew) resolveUpdateTarget();
    emit willChangeRecord(ChangeReason::Delete);
    if (!isNew) {
        const Row& row = rows_[size_t(index)];
        // An edited row is looked for by the values it had when read; its unsaved edits are not in
        // the database.
        const std::vector<QVariant>& original = row.pending ? row.pending->original : row.values;
        // Without columns to compare, the WHERE would have no condition.
        if (baseColumns_.isEmpty())
            throw RuntimeError(
                ErrorNumber::DatabaseError,
                QStringLiteral("No se puede eliminar la fila: el conjunto de registros no tiene "
                               "columnas de la tabla %1.")
                    .arg(resolvedTable_));
        QVariantList params;
        const QString condition = matchingCondition(original, baseColumns_, params);
        Statement statement(
            *connection_, QStringLiteral("DELETE FROM %1 WHERE %2").arg(resolvedTable_, condition),
            params);
        // No row matched, so it was changed or deleted since it was read. The error leaves it in
        // the list.
        if (statement.rowsAffected() == 0) throw rowChangedByOtherUser();
    }
    rows_.erase(rows_.begin() + index);
    // Keeps the return position on the same row after the rows behind the deleted one move up.
    if (addNewReturn_ > index) --addNewReturn_;
    // The row that followed becomes current (EOF after the last one). No
    // MoveComplete: the program did not move, and handlers that act on a move
    // (the enabling of buttons) must not see the delete as one.
    current_ = std::min(index, long(rows_.size()));
    emit rowRemoved(int(index));
}

// An empty table name means the first one after FROM, and empty keys mean the table's primary key.
// The choice takes effect with the next write.
void Recordset::setUpdateTable(const QString& table, const QStringList& keyColumns) {
    updateTable_ = table;
    keyColumns_ = keyColumns;
    targetResolved_ = false;
}

// Works out, once per open() or setUpdateTable, which result columns belong to the written table
// and what its key is. The results are stored together at the end, so a failure half-way leaves no
// mixed state.
void Recordset::resolveUpdateTarget() {
    if (targetResolved_) return;
    const QString table = updateTable_.isEmpty() ? firstTableAfterFrom(source_) : updateTable_;
    if (table.isEmpty())
        throw RuntimeError(
            ErrorNumber::DatabaseError,
            QStringLiteral("No se puede escribir en el conjunto de registros: su consulta no "
                           "nombra una tabla."));
    QSqlDatabase db = connection_->database();
    QSqlRecord columns = db.record(table);
    if (columns.isEmpty()) {
        // The driver's catalogue call reports no failure: a statement tells
        // a missing table from a lost session, and opens a new one for it.
        db = QSqlDatabase();
        Statement(*connection_, QStringLiteral("SELECT 1"), {}, Statement::Counting::Uncounted);
        // Asked for again, since the statement may have opened a new session that the old handle
        // does not refer to.
        db = connection_->database();
        columns = db.record(table);
    }
    if (columns.isEmpty())
        throw RuntimeError(
            ErrorNumber::DatabaseError,
            QStringLiteral("No se encontró la tabla %1 para escribir en ella.").arg(table));

    QHash<QString, int> tableColumns;  // lower-case name -> column of the table
    for (int i = 0; i < columns.count(); ++i)
        if (const QString key = columns.fieldName(i).toLower(); !tableColumns.contains(key))
            tableColumns.insert(key, i);

    QVector<int> baseColumns;
    QStringList baseNames;
    QSet<QString> seen;
    for (int c = 0; c < names_.size(); ++c) {
        const QString lower = names_[c].toLower();
        // Columns are matched to the table by name alone, so just the first of equal names counts:
        // in "SELECT a.id, b.id FROM a JOIN b", the second id is not taken for a column of a.
        if (seen.contains(lower)) continue;
        seen.insert(lower);
        // Computed columns and those of joined tables with other names are left out here and so
        // are never written.
        if (const auto it = tableColumns.constFind(lower); it != tableColumns.cend()) {
            baseColumns << c;
            // Uses the table's own spelling, as quoting makes a name case-sensitive in some
            // databases. baseNames_ and baseColumns_ run in step.
            baseNames << db.driver()->escapeIdentifier(columns.fieldName(*it),
                                                       QSqlDriver::FieldName);
        }
    }

    QStringList keys = keyColumns_;
    if (keys.isEmpty()) {
        const QSqlIndex primary = db.primaryIndex(table);
        for (int i = 0; i < primary.count(); ++i) keys << primary.fieldName(i);
    }
    QVector<int> keyIndexes;
    for (const QString& key : std::as_const(keys)) {
        const int c = fieldIndex(key);
        if (c < 0 || !baseColumns.contains(c)) {
            // A key that is not wholly in the result is dropped, since part of a key could match
            // several rows.
            keyIndexes.clear();
            break;
        }
        keyIndexes << c;
    }
    // A single integer key is taken as one the database can generate; insertRow then leaves it out
    // when it is null.
    int autoKey = -1;
    if (keys.size() == 1 && keyIndexes.size() == 1) {
        const int tableColumn = tableColumns.value(keys.first().toLower(), -1);
        if (tableColumn >= 0 && isIntegerType(columns.field(tableColumn).metaType()))
            autoKey = keyIndexes.first();
    }

    resolvedTable_ = table;
    baseColumns_ = std::move(baseColumns);
    baseNames_ = std::move(baseNames);
    keyIndexes_ = std::move(keyIndexes);
    autoKeyColumn_ = autoKey;
    targetResolved_ = true;
}

QVariant Recordset::bindable(int column, const QVariant& value) const {
    // A null is bound with its column's type, so that the driver declares a
    // parameter type the database accepts for that column.
    if (value.isNull() && types_[column].isValid()) return QVariant(types_[column]);
    return value;
}

// The order is that of baseColumns_, and storedRow in writeRow reads the values back by that
// position.
QString Recordset::baseColumnList() const {
    return baseNames_.join(QStringLiteral(", "));
}

// Appends its values to params behind those already there, so it must be called in the order the
// marks stand in the SQL. values holds a whole row, and columns may name only members of
// baseColumns_.
QString Recordset::matchingCondition(const std::vector<QVariant>& values,
                                     const QVector<int>& columns, QVariantList& params) const {
    QStringList conditions;
    for (int c : columns)
        conditions << connection_->dialect().matchesValue(baseNames_[baseColumns_.indexOf(c)],
                                                          values[size_t(c)], params);
    return conditions.join(QStringLiteral(" AND "));
}

// Runs the INSERT or UPDATE, then takes over the row as stored, with defaults, generated keys and
// trigger changes, where the database can give it back. With mustMatch, a write that hits no row
// is an error.
void Recordset::writeRow(long index, QString sql, const QVariantList& params, bool mustMatch,
                         const QString& sqliteBackCondition, const QVariantList& sqliteBackParams) {
    const bool wantBack = !baseColumns_.isEmpty();
    const auto storedRow = [this](Statement& statement) {
        std::vector<QVariant> values;
        const QVector<bool> bits = Statement::bitColumns(statement.query().record());
        values.reserve(size_t(baseColumns_.size()));
        for (int j = 0; j < baseColumns_.size(); ++j) {
            QVariant value =
                Statement::normalized(statement.query().value(j), j < bits.size() && bits[j]);
            if (!value.isValid()) value = QVariant(types_[baseColumns_[j]]);
            values.push_back(std::move(value));
        }
        return values;
    };
    // Stays empty when nothing was read back; the row then keeps the values set in memory.
    std::vector<QVariant> stored;
    switch (connection_->dialect().kind()) {
        case DbKind::PostgreSQL: {
            if (wantBack) sql += QStringLiteral(" RETURNING ") + baseColumnList();
            Statement statement(*connection_, sql, params);
            // With RETURNING, a returned row is itself the proof of a match; only without it is
            // the count of affected rows needed.
            if (wantBack && statement.next())
                stored = storedRow(statement);
            else if (mustMatch && (wantBack || statement.rowsAffected() == 0))
                throw rowChangedByOtherUser();
            break;
        }
        case DbKind::SQLite: {
            // Declared before the statements, so that on an exception they are destroyed first and
            // the rollback runs after them.
            SqliteSavepoint savepoint(*connection_);
            Statement write(*connection_, sql, params);
            if (mustMatch && write.rowsAffected() == 0) throw rowChangedByOtherUser();
            // The condition is empty when updateRow found no usable key; the row is then written
            // but not read again.
            if (wantBack && !sqliteBackCondition.isEmpty()) {
                Statement back(*connection_,
                               QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                   .arg(baseColumnList(), resolvedTable_, sqliteBackCondition),
                               sqliteBackParams);
                if (back.next()) stored = storedRow(back);
            }
            savepoint.release();
            break;
        }
        // Nothing is read back here, so a generated key does not appear in the row until the query
        // runs again.
        case DbKind::Other: {
            Statement write(*connection_, sql, params);
            if (mustMatch && write.rowsAffected() == 0) throw rowChangedByOtherUser();
            break;
        }
    }
    // The row in memory changes only after the database accepted the write; an exception above
    // leaves its values and Pending untouched.
    Row& row = rows_[size_t(index)];
    for (size_t j = 0; j < stored.size(); ++j)
        row.values[size_t(baseColumns_[int(j)])] = std::move(stored[j]);
    row.pending.reset();
}

void Recordset::insertRow(long index) {
    const Row& row = rows_[size_t(index)];
    QStringList columns, marks;
    QVariantList params;
    for (int j = 0; j < baseColumns_.size(); ++j) {
        const int c = baseColumns_[j];
        // A column not set is left out rather than sent as null, so that its default in the
        // database applies.
        if (!row.pending->dirty[size_t(c)]) continue;
        if (c == autoKeyColumn_ && row.values[size_t(c)].isNull())
            continue;  // the database generates it
        columns << baseNames_[j];
        marks << QStringLiteral("?");
        params << bindable(c, row.values[size_t(c)]);
    }
    QString sql = QStringLiteral("INSERT INTO ") + resolvedTable_;
    // Reached when Update() follows AddNew with no field set; leaving such a row does not write
    // it.
    if (columns.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (%1) VALUES (%2)")
                   .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // rowid names the inserted row whatever the table's key is.
    writeRow(index, sql, params, false, QStringLiteral("rowid = last_insert_rowid()"), {});
}

// Sets only the dirty columns but compares all columns of the table with their values as read. If
// another user changed any of them, no row matches and writeRow reports it.
void Recordset::updateRow(long index) {
    const Row& row = rows_[size_t(index)];
    const Pending& pending = *row.pending;
    QStringList assignments;
    QVariantList params;
    for (int j = 0; j < baseColumns_.size(); ++j) {
        const int c = baseColumns_[j];
        if (pending.dirty[size_t(c)]) {
            assignments << baseNames_[j] + QStringLiteral(" = ?");
            params << bindable(c, row.values[size_t(c)]);
        }
    }
    // The edited values stay visible in memory, but the row no longer counts as changed.
    if (assignments.isEmpty()) {
        // Only columns of other tables changed: nothing of the base table to write.
        rows_[size_t(index)].pending.reset();
        return;
    }
    // The marks of SET come before those of WHERE, and params is filled in the same order:
    // matchingCondition appends to it here, before writeRow reads it.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(resolvedTable_, assignments.join(QStringLiteral(", ")),
                                 matchingCondition(pending.original, baseColumns_, params));
    // The row is found again by its key as it is now (the update may change it).
    QVariantList keyParams;
    const QString byKey =
        keyIndexes_.isEmpty() ? QString() : matchingCondition(row.values, keyIndexes_, keyParams);
    writeRow(index, sql, params, true, byKey, keyParams);
}

// Holds rows and positions but not the column layout, so it fits only a recordset whose columns
// are still the same.
struct Recordset::Snapshot {
    std::vector<Row> rows;
    bool fetched = false;
    long current = -1;
    long addNewReturn = -1;
};

namespace {

template <typename RowT>
std::vector<RowT> copyRows(const std::vector<RowT>& rows) {
    std::vector<RowT> copy;
    copy.reserve(rows.size());
    for (const RowT& row : rows) {
        RowT c;
        c.values = row.values;
        using PendingT = std::remove_reference_t<decltype(*row.pending)>;
        // The Pending is cloned, not shared, so later edits of the recordset cannot reach the
        // saved rows.
        if (row.pending) c.pending = std::make_unique<PendingT>(*row.pending);
        copy.push_back(std::move(c));
    }
    return copy;
}

}  // namespace

std::shared_ptr<const Recordset::Snapshot> Recordset::snapshot() const {
    auto saved = std::make_shared<Snapshot>();
    saved->rows = copyRows(rows_);
    saved->fetched = fetched_;
    saved->current = current_;
    saved->addNewReturn = addNewReturn_;
    return saved;
}

// Puts back the state in memory, unsaved edits included; the database is not touched. A null
// snapshot does nothing.
void Recordset::restore(const std::shared_ptr<const Snapshot>& saved) {
    if (!saved) return;
    // Copied again rather than moved, so the same snapshot can be restored more than once.
    rows_ = copyRows(saved->rows);
    fetched_ = saved->fetched;
    current_ = saved->current;
    addNewReturn_ = saved->addNewReturn;
    emit rowsReset();
    emit moveComplete();
}

}  // namespace vt::db

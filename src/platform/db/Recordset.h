#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <memory>
#include <vector>

#include "platform/db/Connection.h"

// Qt's headers pull in <cstdio>, whose EOF macro would swallow the
// recordset's EOF(); code that includes this header uses the method.
#ifdef EOF
#undef EOF
#endif

class QSqlRecord;

namespace vt::db {

class Statement;

// Positions that AbsolutePosition reports when there is no current row.
namespace Position {
constexpr long Unknown = -1;
constexpr long BOF = -2;
constexpr long EOF_ = -3;
}  // namespace Position

// Why a row is about to change (WillChangeRecord).
enum class ChangeReason { Edit, AddNew, Update, Delete };

// A static, client-side set of rows with a current-row pointer, as the windows
// expect of their data controls:
//  - opening fetches every row once; the rows are held once and read in place
//    (grids read through value(row, column), never through copies);
//  - BOF/EOF, MoveFirst/Last/Next/Previous, Move(n), 1-based AbsolutePosition
//    with Position::BOF, Position::EOF_, Position::Unknown. An empty
//    recordset is BOF and EOF at once with position Unknown; moving past the
//    last row gives EOF (position EOF_), before the first BOF (position BOF).
//    Moves that the position does not allow raise NoCurrentRow (3021):
//    MoveNext or Move(n > 0) at EOF, MovePrevious or Move(n < 0) at BOF,
//    MoveFirst/MoveLast on an empty recordset, Move(0) without a current row;
//    so do Fields/setField/Update/Delete without a current row;
//  - every move (Move(0) included) emits aboutToLeaveRow while the old row is
//    still current, then moveComplete; AddNew, CancelUpdate and Requery emit
//    moveComplete as well, since the current row changes (Delete does not,
//    see below);
//  - Fields(name) case-insensitive; a bare name finds the first column of
//    that name (joins of tables sharing a column name); an unknown name
//    raises 3265 naming the field;
//  - flags (bit columns) read as bool, on both databases;
//  - AddNew / Update / Delete write through to the base table: the first table
//    after FROM unless setUpdateTable() names another. Only the base table's
//    columns are written: a column belongs to it when the table has a column
//    of that name and it is the first column of that name in the recordset.
//    The key is the table's primary key; a single null integer key on insert
//    is left to the database and read back. After a write the row is read
//    back from the database, so it holds what was stored (rounded decimals,
//    defaults, the generated key);
//  - setField marks the row edited (willChangeRecord(Edit) before the first
//    change of a stored row); writing the value a column already holds is no
//    change. Update writes only the columns that were set (INSERT for a new
//    row, UPDATE for an edited one, nothing for an unchanged one); a failed
//    Update leaves the row as it was, still new or edited, so that it can be
//    retried;
//  - Updates and deletes use optimistic locking: the WHERE clause matches the
//    row's original values of every base-table column, so a row that another
//    user changed or deleted since it was read fails with
//    ErrorNumber::RowChangedByOtherUser instead of being overwritten;
//  - moving off an edited or new row keeps its changes pending; they are
//    written by Update once the row is current again, or dropped by
//    CancelUpdate or Requery. With Options::updateOnLeave (every data
//    control's recordset) the row is written instead before a move or an
//    AddNew leaves it, and a write that fails keeps it current, still pending;
//    an added row that nothing was put into stays pending unwritten (a
//    refresh drops it), since writing it would store an empty row;
//  - Delete removes the row; the row that followed becomes current without
//    a MoveComplete (nothing was moved);
//  - CancelUpdate puts back the row as read, and bound controls show it
//    again (their unwritten edits go too).
// With deferred fetching (the server-side cursor of windows that only add
// rows) opening reads the column layout alone; rows are fetched the first time
// they are needed (a move, RecordCount, a value, the position). AddNew and
// the work on the added row (setField, Update, Fields) need none.
class Recordset : public QObject {
    Q_OBJECT
  public:
    struct Options {
        bool deferFetch = false;
        // Write an edited or new row before a move or an AddNew leaves it.
        bool updateOnLeave = false;
    };

    Recordset(std::shared_ptr<Connection> connection, QString source, QVariantList params = {});
    Recordset(std::shared_ptr<Connection> connection, QString source, QVariantList params,
              Options options);
    ~Recordset() override;

    // Runs the query again; the first row becomes current. Pending edits are dropped.
    void Requery();

    const QString& Source() const { return source_; }
    const QVariantList& parameters() const { return params_; }
    std::shared_ptr<Connection> connection() const { return connection_; }

    // Navigation and position.
    bool BOF() const;
    bool EOF() const;
    long RecordCount() const;
    long AbsolutePosition() const;
    void setAbsolutePosition(long position);  // 1..RecordCount, else ArgumentOutOfRange
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // Move(0) stays on the row; it gives bound controls the chance to write
    // their pending edits into it (aboutToLeaveRow) and then reports MoveComplete.
    void Move(long rows);
    // The row is about to be left for good (its recordset is replaced): bound
    // controls write into it and, with updateOnLeave, a pending row is
    // written. Throws, leaving it pending, when the write fails.
    void leaveRow();

    // Columns.
    int fieldCount() const;
    QString fieldName(int column) const;
    int fieldIndex(const QString& name) const;  // -1 when absent
    // Type of a column as the driver reported it (for parsing typed-in text).
    QMetaType fieldType(int column) const;

    // Current row's value; throws NoCurrentRow when at BOF/EOF, and
    // FieldNotFound (3265) when the name is unknown.
    QVariant Fields(const QString& name) const;
    QVariant Fields(int column) const;
    void setField(const QString& name, const QVariant& value);
    void setField(int column, const QVariant& value);

    // Any row, for grids and lists (0-based row index); a null QVariant
    // outside the rows.
    QVariant value(int row, int column) const;
    int currentRowIndex() const;  // 0-based; -1 when BOF/EOF

    // Editing.
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    bool isEditing() const;  // current row has unsaved changes or is a new row
    bool isNewRow() const;

    // Base table and key for writes; defaults are guessed from the query.
    void setUpdateTable(const QString& table, const QStringList& keyColumns = {});
    QString updateTable() const { return updateTable_; }

    // Rollback support. A snapshot holds the rows with their pending changes
    // and the position; restoring one taken before the writes of a transaction
    // that then rolled back makes the rows written inside it new or edited
    // again (a deleted row comes back), so that the same writes can be retried
    // once. Restoring re-reads bound controls (rowsReset, moveComplete).
    struct Snapshot;
    std::shared_ptr<const Snapshot> snapshot() const;
    void restore(const std::shared_ptr<const Snapshot>& snapshot);

  signals:
    // Before the current row changes, is written or re-read: bound controls
    // write their pending edits now.
    void aboutToLeaveRow();
    void moveComplete();
    void willChangeRecord(vt::db::ChangeReason reason);
    // The whole row set was replaced (open, requery) or rows were added/removed.
    void rowsReset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

  private:
    struct Pending;
    struct Row;
    void open();
    void setLayout(const QSqlRecord& record);
    void readRows(Statement& statement, std::vector<Row>& rows) const;
    bool fetchAllIfDeferred() const;  // true when it fetched just now
    void needRows() const;            // fetches unless the current row is an added one
    int existingColumn(const QString& name) const;  // FieldNotFound when absent
    void checkColumn(int column) const;             // FieldNotFound when out of range
    bool hasLocalCurrent() const;
    bool hasCurrentRow() const;
    void ensureCurrent() const;
    void prepareNavigation();
    void resolveUpdateTarget();
    void moveTo(long index);  // -1 BOF, size EOF
    // Bound controls write into the current row; with updateOnLeave a
    // pending row is written (throws, staying on it, when that fails).
    void leaveCurrentRow();
    void writeCurrent();
    void insertRow(long index);
    void updateRow(long index);
    QVariant bindable(int column, const QVariant& value) const;
    QString baseColumnList() const;
    // "col = ? AND ..." over the given base-table columns, matching values.
    QString matchingCondition(const std::vector<QVariant>& values, const QVector<int>& columns,
                              QVariantList& params) const;
    // Runs the insert or update of the row at index and puts the stored row
    // back into it: by RETURNING on PostgreSQL, on SQLite by a select with the
    // condition given, inside the write's savepoint. mustMatch: a write that
    // touches no row is a conflict with another user.
    void writeRow(long index, QString sql, const QVariantList& params, bool mustMatch,
                  const QString& sqliteBackCondition, const QVariantList& sqliteBackParams);

    std::shared_ptr<Connection> connection_;
    QString source_;
    QVariantList params_;
    Options options_;
    QStringList names_;
    QVector<QMetaType> types_;
    QVector<bool> bits_;         // flag columns, converted to bool when read
    QHash<QString, int> index_;  // lower-case name -> first column of that name
    mutable std::vector<Row> rows_;
    mutable bool fetched_ = false;
    mutable long current_ = -1;       // 0-based; -1 BOF; rows_.size() EOF
    mutable long addNewReturn_ = -1;  // row that CancelUpdate of an added row goes back to
    QString updateTable_;
    QStringList keyColumns_;
    QString resolvedTable_;
    QVector<int> baseColumns_;  // recordset columns that belong to the update table
    QStringList baseNames_;     // their names as the database writes them, quoted
    QVector<int> keyIndexes_;   // recordset columns of the key; empty when incomplete
    int autoKeyColumn_ = -1;    // single integer key the database generates
    bool targetResolved_ = false;
};

}  // namespace vt::db

#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace vt::forms {

// The invisible data control of a window: one query against the data source,
// its recordset, and the events that bound controls and handlers rely on.
// Signals stay on the control across refreshes, so bound controls connect
// once. A row with pending edits is written before a move, an AddNew or a
// Refresh leaves it (a write that fails keeps it current and pending, and
// raises the error in the handler that moved or refreshed); a window that
// means to drop them calls CancelUpdate first. The connection is opened on the
// first Refresh (or shared by setConnection for windows that write several rows in one
// transaction).
class DataControl : public QObject {
    Q_OBJECT
  public:
    enum class CursorLocation { Client, Server };

    explicit DataControl(QObject* parent, const QString& name = QString());
    ~DataControl() override;

    QString ConnectionString = QStringLiteral("DSN=RRHHODBC");
    CursorLocation cursorLocation = CursorLocation::Client;

    // The query text and its bound parameters; takes effect at the next Refresh.
    void setRecordSource(const QString& sql, const QVariantList& params = {});
    const QString& RecordSource() const { return recordSource_; }
    const QVariantList& parameters() const { return params_; }

    void setConnection(std::shared_ptr<db::Connection> connection);
    std::shared_ptr<db::Connection> connection();  // opens it when needed

    // Writes a pending row (see above), then runs the query; the first row
    // becomes current; MoveComplete follows.
    // A query that fails leaves the previous rows in place. The recordset it
    // replaces stays valid until the event loop runs again, so a handler that
    // still holds it does not crash.
    void Refresh();
    // Refresh run twice, as the designed windows re-read a list that another
    // session may have changed; the statements they run stay as designed.
    void RefreshTwice() {
        Refresh();
        Refresh();
    }
    bool hasRecordset() const { return recordset_ != nullptr; }
    // The current recordset; throws ObjectNotSet (91) before the first Refresh.
    db::Recordset& Recordset();
    // Drops the recordset (e.g. a report closing its data) and, unless shared,
    // the connection.
    void close();

    // Write base for the next recordsets (see Recordset::setUpdateTable).
    void setUpdateTable(const QString& table, const QStringList& keyColumns = {});

  signals:
    // The current row changed (refresh, move, add-new; a delete gives
    // currentRowChanged alone). Bound controls show the new row on
    // currentRowChanged, which comes first; window handlers connect to
    // MoveComplete.
    void currentRowChanged();
    void MoveComplete();
    void WillChangeRecord(vt::db::ChangeReason reason);
    // Bound controls write their pending edits into the current row.
    void aboutToLeaveRow();
    // A new recordset replaced the old one (refresh); rows changed.
    void recordsetChanged();
    void rowsReset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

  private:
    void attach(db::Recordset* recordset);
    void retire(std::unique_ptr<db::Recordset> recordset);

    QString recordSource_;
    QVariantList params_;
    std::shared_ptr<db::Connection> connection_;
    bool sharedConnection_ = false;
    std::unique_ptr<db::Recordset> recordset_;
    QString updateTable_;
    QStringList updateKeys_;
};

}  // namespace vt::forms

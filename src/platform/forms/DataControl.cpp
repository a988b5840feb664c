#include "platform/forms/DataControl.h"

#include "platform/db/RuntimeError.h"

namespace vt::forms {

DataControl::DataControl(QObject* parent, const QString& name) : QObject(parent) {
    setObjectName(name);
}

DataControl::~DataControl() {
    // The recordset goes before the connection it runs on.
    recordset_.reset();
}

void DataControl::setRecordSource(const QString& sql, const QVariantList& params) {
    recordSource_ = sql;
    params_ = params;
}

void DataControl::setConnection(std::shared_ptr<db::Connection> connection) {
    connection_ = std::move(connection);
    sharedConnection_ = connection_ != nullptr;
}

std::shared_ptr<db::Connection> DataControl::connection() {
    if (!connection_) {
        connection_ = db::Connection::open(ConnectionString);
        sharedConnection_ = false;
    }
    return connection_;
}

void DataControl::Refresh() {
    if (recordSource_.trimmed().isEmpty())
        throw db::RuntimeError(db::ErrorNumber::DatabaseError,
                               QStringLiteral("No se ha establecido el origen de los registros."));
    // The row the user edited is left: written first, as a move writes it.
    if (recordset_) recordset_->leaveRow();
    db::Recordset::Options options;
    options.deferFetch = cursorLocation == CursorLocation::Server;
    // One rule for every window: a row with pending edits is written before
    // the control leaves it, as the user expects of a form that shows it,
    // so that no window shows as stored what is not.
    options.updateOnLeave = true;
    auto fresh = std::make_unique<db::Recordset>(connection(), recordSource_, params_, options);
    if (!updateTable_.isEmpty()) fresh->setUpdateTable(updateTable_, updateKeys_);
    std::unique_ptr<db::Recordset> old = std::move(recordset_);
    recordset_ = std::move(fresh);
    attach(recordset_.get());
    retire(std::move(old));
    emit recordsetChanged();
    emit rowsReset();
    emit currentRowChanged();
    emit MoveComplete();
}

db::Recordset& DataControl::Recordset() {
    if (!recordset_)
        throw db::RuntimeError(
            db::ErrorNumber::ObjectNotSet,
            QStringLiteral("Variable de tipo Object o la variable de bloque With no está "
                           "establecida."));
    return *recordset_;
}

void DataControl::close() {
    retire(std::move(recordset_));
    if (!sharedConnection_) connection_.reset();
    emit recordsetChanged();
    emit rowsReset();
    emit currentRowChanged();
}

void DataControl::setUpdateTable(const QString& table, const QStringList& keyColumns) {
    updateTable_ = table;
    updateKeys_ = keyColumns;
    if (recordset_) recordset_->setUpdateTable(table, keyColumns);
}

void DataControl::attach(db::Recordset* rs) {
    connect(rs, &db::Recordset::aboutToLeaveRow, this, &DataControl::aboutToLeaveRow);
    connect(rs, &db::Recordset::moveComplete, this, [this] {
        emit currentRowChanged();
        emit MoveComplete();
    });
    connect(rs, &db::Recordset::willChangeRecord, this, &DataControl::WillChangeRecord);
    connect(rs, &db::Recordset::rowsReset, this, &DataControl::rowsReset);
    connect(rs, &db::Recordset::rowInserted, this, &DataControl::rowInserted);
    connect(rs, &db::Recordset::rowRemoved, this, [this](int row) {
        emit rowRemoved(row);
        // Another row stands where the deleted one was: bound controls show it.
        emit currentRowChanged();
    });
    connect(rs, &db::Recordset::rowChanged, this, &DataControl::rowChanged);
}

void DataControl::retire(std::unique_ptr<db::Recordset> rs) {
    if (!rs) return;
    rs->disconnect(this);
    rs.release()->deleteLater();
}

}  // namespace vt::forms

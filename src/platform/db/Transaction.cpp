#include "platform/db/Transaction.h"

#include <utility>

#include "platform/db/RuntimeError.h"

namespace vt::db {

Transaction::Transaction(std::shared_ptr<Connection> connection, bool writeLock)
    : connection_(std::move(connection)) {
    connection_->beginTransaction(writeLock);
}

Transaction::~Transaction() {
    if (done_ || !connection_->inTransaction()) return;
    // A destructor may run while an exception is in flight: a failed rollback
    // must not replace it (the database drops the transaction when the
    // connection goes anyway).
    try {
        connection_->rollback();
    } catch (const std::exception&) {
    }
}

void Transaction::commit() {
    connection_->commit();
    done_ = true;
}

}  // namespace vt::db

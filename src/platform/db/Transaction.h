#pragma once

#include <memory>

#include "platform/db/Connection.h"

namespace vt::db {

// Rolls back unless commit() was called, so that an exception in flight never
// leaves half of a multi-step write behind.
class Transaction {
  public:
    explicit Transaction(std::shared_ptr<Connection> connection, bool writeLock = false);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

  private:
    std::shared_ptr<Connection> connection_;
    bool done_ = false;
};

}  // namespace vt::db

#pragma once

#include <QString>
#include <stdexcept>

namespace vt::db {

// Error numbers the windows test for or show. Every failure the database
// reports carries one generic number; its description tells them apart.
namespace ErrorNumber {
constexpr long InvalidArgument = 5;
constexpr long TypeMismatch = 13;  // a text that its column's type cannot take
constexpr long ObjectNotSet = 91;
constexpr long ArgumentOutOfRange = 3001;
constexpr long NoCurrentRow = 3021;
constexpr long FieldNotFound = 3265;
constexpr long RowChangedByOtherUser = -2147217864;  // optimistic-locking conflict
constexpr long DatabaseError = -2147467259;          // anything the database refused
}  // namespace ErrorNumber

// What the database refused, as far as the layer tells the usual cases
// apart on both databases (see DatabaseErrors.h).
enum class Failure {
    Other,           // anything else: the driver's own text is shown
    OutOfRange,      // a value the column's rule refuses (a month 13)
    BadValue,        // a text that does not read as the column's type
    TooLong,         // a text longer than its column
    Required,        // a missing value of a column that needs one
    Duplicate,       // a key or unique value that exists already
    RefusedKey,      // a reference to a row that does not exist, or a row still referred to
    Locked,          // another session holds the lock the statement waited for
    ConnectionLost,  // the connection to the server is gone
    RowChanged,      // the row changed or vanished since it was read
};

// A run-time error with a number and a description. Every failure of the
// platform layer is one of these; handlers report them, never crash on them.
// A database failure also says which usual case it is and carries the
// database's own error code.
class RuntimeError : public std::runtime_error {
  public:
    RuntimeError(long number, const QString& description, Failure failure = Failure::Other,
                 const QString& nativeCode = {});

    long number() const { return number_; }
    const QString& description() const { return description_; }
    Failure failure() const { return failure_; }
    const QString& nativeCode() const { return nativeCode_; }

  private:
    long number_;
    QString description_;
    Failure failure_;
    QString nativeCode_;
};

}  // namespace vt::db

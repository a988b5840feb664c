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

// A run-time error with a number and a description. Every failure of the
// platform layer is one of these; handlers report them, never crash on them.
class RuntimeError : public std::runtime_error {
  public:
    RuntimeError(long number, const QString& description);

    long number() const { return number_; }
    const QString& description() const { return description_; }

  private:
    long number_;
    QString description_;
};

}  // namespace vt::db

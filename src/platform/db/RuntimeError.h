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

// What a database refusal was about, where the database tells it (see
// DatabaseErrors.h); a window that explains a refusal in its own words
// decides by this, never by the database's text.
enum class Refusal {
    None,              // not a refusal of the data, or one not told apart
    DuplicateKey,      // a row with the same key (or unique value) exists
    MissingReference,  // a code that its referred table does not hold
    StillReferenced,   // other rows refer to the row deleted or re-keyed
    Reference,         // one of the two above, the database does not say which
    MissingValue,      // a column that must hold a value got none
    InvalidValue,      // a value its column does not take (type, range, check)
    TooLong,           // a text longer than its column takes
};

// A run-time error with a number and a description. Every failure of the
// platform layer is one of these; handlers report them, never crash on them.
class RuntimeError : public std::runtime_error {
  public:
    RuntimeError(long number, const QString& description, Refusal refusal = Refusal::None);

    long number() const { return number_; }
    const QString& description() const { return description_; }
    Refusal refusal() const { return refusal_; }

  private:
    long number_;
    QString description_;
    Refusal refusal_;
};

}  // namespace vt::db

#pragma once

#include <QString>
#include <stdexcept>

namespace vt::sheet {

// Error numbers of the spreadsheet stand-in, as its callers see them.
namespace SheetErrorNumber {
constexpr long TypeMismatch = 13;        // a value a cell cannot hold
constexpr long SubscriptOutOfRange = 9;  // no sheet of that name or index
constexpr long ObjectNotSet = 91;        // no active workbook or sheet
constexpr long Failed = 1004;            // the operation cannot be done on this data
}  // namespace SheetErrorNumber

// A failure of the spreadsheet: a number and a Spanish description, which
// is also what() (UTF-8), so a handler that knows only std::exception still
// shows the right text.
class SheetError : public std::runtime_error {
  public:
    SheetError(long number, const QString& description);

    long number() const { return number_; }
    const QString& description() const { return description_; }

  private:
    long number_;
    QString description_;
};

}  // namespace vt::sheet

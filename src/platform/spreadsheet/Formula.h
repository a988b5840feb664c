#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/spreadsheet/Address.h"
#include "platform/spreadsheet/Value.h"

namespace vt::sheet {

// Where a formula reads its cells. A range is walked through its stored
// cells only, so that SUM over whole columns stays cheap.
class CellSource {
  public:
    virtual ~CellSource() = default;
    virtual Value valueAt(CellRef cell) const = 0;
    virtual void forEachIn(const RangeRef& range,
                           const std::function<void(const Value&)>& visit) const = 0;
};

// Rows or columns inserted or deleted at `first`, `count` of them; how a
// reference to a row (or column) index moves with them.
struct Shift {
    enum class Axis { Rows, Columns };
    Axis axis = Axis::Rows;
    int first = 1;
    int count = 1;
    bool insert = true;

    // The new index, or 0 when the index was deleted or pushed off the sheet.
    int map(int index) const;
    // The new span of [lo, hi]; false when all of it was deleted.
    bool mapSpan(int& lo, int& hi) const;
};

// A cell formula, kept in R1C1 form: a relative reference is an offset from
// the cell that holds the formula, so a formula moved by a sort keeps
// reading the same neighbours, while insertions and deletions move the
// cells it reads (shifted()). Understands numbers, texts in quotes, TRUE and
// FALSE, cell and range references, + - * / &, unary minus, parentheses and
// SUM; any other function parses and gives #NAME? (or the result stored
// with the formula, for one read from a file).
class Formula {
  public:
    enum class Notation { R1C1, A1 };

    // `text` with or without its leading "="; A1 references are read as
    // seen from `host`. Throws SheetError (1004) when it does not parse.
    static std::shared_ptr<const Formula> parse(const QString& text, Notation notation,
                                                CellRef host = {});

    ~Formula();
    Formula(const Formula&) = delete;
    Formula& operator=(const Formula&) = delete;

    QString toR1C1() const;            // "=SUM(R[-4]C:R[-1]C)"
    QString toA1(CellRef host) const;  // "=SUM(D8:D11)" for host D12

    // nullopt when the formula calls a function this sheet does not know.
    std::optional<Value> evaluate(CellRef host, const CellSource& cells) const;

    // The formula after a shift, for a formula that moves from oldHost to
    // newHost with it; references to deleted cells become #REF!. Returns
    // nullptr when nothing it reads moves relative to it.
    std::shared_ptr<const Formula> shifted(CellRef oldHost, CellRef newHost,
                                           const Shift& shift) const;

    struct Node;

  private:
    Formula();
    std::unique_ptr<Node> root_;
};

}  // namespace vt::sheet

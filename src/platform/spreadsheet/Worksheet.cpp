/*
 * Stores a worksheet's cells as rows of uneven length and calculates, edits, shifts and sorts
 * them. Row r is rows_[r - 1], and removing cells trims empty ones off the ends, so the sizes tell
 * where the filled part stops. Reads go through cell() and value(); a formula goes on to
 * evaluate(), which hands it the sheet as its source, so its references can come back through
 * valueAt() and forEachIn(). These nested reads share results_ and underWay_, which even const
 * methods write, so formula reads of one sheet must not overlap across threads. Row and column
 * insertions and deletions meet in shift(), which adapts formulas before it moves cells.
 */
#include <algorithm>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"

namespace vt::sheet {

namespace {

// The longest text a cell of the file format holds.
constexpr qsizetype kMaxTextLength = 32767;

// Packs a position into one map key: the row above the low 16 bits, the column in them. Row 2,
// column 3 gives 2 * 65536 + 3 = 131075. Keys stay distinct as long as a column number fits in 16
// bits.
qint64 keyOf(CellRef at) {
    return (static_cast<qint64>(at.row) << 16) | at.col;
}

// Types missing from this list, such as dates, are not numbers to enter(), which rejects them with
// a type mismatch unless an earlier branch takes them.
bool isNumberType(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

// Sort order of two key values; empty cells go last whatever the order.
int compareKeys(const Value& a, const Value& b, SortOrder order) {
    // Decided before the order is applied, because the negation below would otherwise move empty
    // cells to the front of a descending sort.
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? 1 : -1);
    const int c = compareValues(a, b);
    return order == SortOrder::Ascending ? c : -c;
}

}  // namespace

Worksheet::Worksheet(Workbook& book, int id, const QString& name) : Sheet(book, id, name) {}
Worksheet::~Worksheet() = default;

// A position outside the stored rows or past the end of its row counts as empty, so callers need
// no bounds check. The pointer goes into rows_ and is good until the next edit that resizes or
// moves the storage.
const Cell* Worksheet::cell(CellRef at) const {
    if (at.row < 1 || at.row > rowCount()) return nullptr;
    const auto& row = rows_[at.row - 1];
    if (at.col < 1 || at.col > static_cast<int>(row.size())) return nullptr;
    const Cell& c = row[at.col - 1];
    return c.isEmpty() ? nullptr : &c;
}

// Grows the storage until the cell exists, so it is meant for writing; a read would leave empty
// cells behind. Row and column must be at least 1. The reference lasts until rows_ or its row is
// resized.
Cell& Worksheet::slot(CellRef at) {
    if (at.row > rowCount()) rows_.resize(at.row);
    auto& row = rows_[at.row - 1];
    if (at.col > static_cast<int>(row.size())) row.resize(at.col);
    return row[at.col - 1];
}

Value Worksheet::value(CellRef at) const {
    const Cell* c = cell(at);
    if (!c) return {};
    if (!c->formula) return c->value;
    return evaluate(at, *c);
}

// Calculates a formula once per outermost call. A formula met again while still under way reads as
// 0, which ends a circle: with A1 = A2 + 1 and A2 = A1 + 1, reading A1 takes A1 as 0 inside A2, so
// A2 gives 1 and A1 gives 2.
Value Worksheet::evaluate(CellRef at, const Cell& cell) const {
    // The outermost call keeps the results of this calculation, so a
    // formula read by many others is calculated once.
    std::unordered_map<qint64, Value> results;
    const bool outermost = results_ == nullptr;
    if (outermost) results_ = &results;
    // Runs on a throw as well as on return. results_ points at a local map of this call, so it
    // must be cleared before that map is destroyed; nested calls leave it alone for the outer one.
    struct Reset {
        const Worksheet* sheet;
        bool outermost;
        ~Reset() {
            if (outermost) sheet->results_ = nullptr;
        }
    } reset{this, outermost};

    const qint64 key = keyOf(at);
    // Finished results are looked up before the circle check, so a second reference to a completed
    // formula gets its real value and not 0.
    if (auto found = results_->find(key); found != results_->end()) return found->second;
    if (!underWay_.insert(key).second) return Value::ofNumber(0);
    std::optional<Value> result;
    try {
        result = cell.formula->evaluate(at, *this);
    } catch (...) {
        // Without this a formula that threw would stay marked as under way, and each later read of
        // it would be taken for a circle and give 0.
        underWay_.erase(key);
        throw;
    }
    underWay_.erase(key);
    // A function this sheet does not calculate: the result stored with the
    // formula (read from a file) is the best value there is.
    const Value v =
        result ? *result : (cell.value.isEmpty() ? Value::ofError(kNameError) : cell.value);
    results_->emplace(key, v);
    return v;
}

void Worksheet::setValue(CellRef at, const Value& value) {
    if (value.isEmpty()) return clearCell(at);
    Cell& c = slot(at);
    c.value = value;
    // Dropping the formula makes the new value count; value() would otherwise go on calculating
    // the old formula and ignore it.
    c.formula.reset();
}

void Worksheet::setFormula(CellRef at, std::shared_ptr<const Formula> formula,
                           const Value& cached) {
    Cell& c = slot(at);
    c.value = cached;
    c.formula = std::move(formula);
}

// Besides emptying the cell, trims the row's end and then the sheet's end. With A1 and C1 filled,
// clearing C1 also drops the stored empty B1, leaving a row of length 1. rowCount() and the room
// checks of the insert methods rely on this. A cell beyond the storage is already empty, and the
// row must be at least 1.
void Worksheet::clearCell(CellRef at) {
    if (at.row > rowCount()) return;
    auto& row = rows_[at.row - 1];
    if (at.col > static_cast<int>(row.size())) return;
    row[at.col - 1] = Cell{};
    while (!row.empty() && row.back().isEmpty()) row.pop_back();
    while (!rows_.empty() && rows_.back().empty()) rows_.pop_back();
}

void Worksheet::enter(CellRef at, const QVariant& input) {
    if (input.isNull() || !input.isValid()) return clearCell(at);
    if (input.metaType().id() == QMetaType::Bool)
        return setValue(at, Value::ofBoolean(input.toBool()));
    // Every numeric type is stored as a double, so whole numbers beyond 2^53 may be rounded:
    // 9007199254740993 becomes 9007199254740992.
    if (isNumberType(input)) return setValue(at, Value::ofNumber(input.toDouble()));
    if (input.metaType().id() == QMetaType::QString || input.metaType().id() == QMetaType::QChar) {
        const QString text = input.toString();
        if (text.isEmpty()) return clearCell(at);
        if (text.startsWith(QLatin1Char('='))) {
            // Parsing happens before setFormula() touches the cell, so a formula that fails to
            // parse leaves the old content in place.
            setFormula(at, Formula::parse(text, Formula::Notation::R1C1));
            return;
        }
        if (text.size() > kMaxTextLength)
            throw SheetError(
                SheetErrorNumber::Failed,
                QStringLiteral("Una celda admite hasta %1 caracteres.").arg(kMaxTextLength));
        return setValue(at, Value::ofText(text));
    }
    throw SheetError(SheetErrorNumber::TypeMismatch,
                     QStringLiteral("No coinciden los tipos: una celda no admite ese valor."));
}

QString Worksheet::formulaR1C1(CellRef at) const {
    const Cell* c = cell(at);
    if (!c) return {};
    if (c->formula) return c->formula->toR1C1();
    return valueText(c->value);
}

// Looks at each stored cell, as gaps may lie inside rows. With D1 and B3 filled, the range starts
// as D1 alone, then B3 pulls the left edge to B and the bottom to 3, giving B1:D3. A formula
// counts as filled even when its value is empty.
std::optional<RangeRef> Worksheet::usedRange() const {
    std::optional<RangeRef> used;
    for (int r = 1; r <= rowCount(); ++r) {
        const auto& row = rows_[r - 1];
        for (int c = 1; c <= static_cast<int>(row.size()); ++c) {
            if (row[c - 1].isEmpty()) continue;
            if (!used) {
                used = RangeRef{r, c, r, c};
            } else {
                used->top = std::min(used->top, r);
                used->bottom = std::max(used->bottom, r);
                used->left = std::min(used->left, c);
                used->right = std::max(used->right, c);
            }
        }
    }
    return used;
}

// The starting cell may itself be empty; filled neighbours still extend the block. From B2 with C3
// also filled, the row below is searched from A to C, finds C3 and moves the bottom to 3; the
// column search then moves the right edge to C, giving B2:C3.
RangeRef Worksheet::currentRegion(CellRef at) const {
    auto rowHasData = [this](int r, int left, int right) {
        if (r < 1 || r > rowCount()) return false;
        const auto& row = rows_[r - 1];
        // Callers pass bounds one step outside the block, so the left may be 0 and the right may
        // lie past the stored cells; both are clamped before indexing.
        const int last = std::min(right, static_cast<int>(row.size()));
        for (int c = std::max(left, 1); c <= last; ++c)
            if (!row[c - 1].isEmpty()) return true;
        return false;
    };
    auto columnHasData = [this](int c, int top, int bottom) {
        if (c < 1 || c > kMaxColumns) return false;
        const int last = std::min(bottom, rowCount());
        for (int r = std::max(top, 1); r <= last; ++r) {
            const auto& row = rows_[r - 1];
            if (c <= static_cast<int>(row.size()) && !row[c - 1].isEmpty()) return true;
        }
        return false;
    };
    RangeRef region = RangeRef::of(at);
    // Grows while a filled cell touches the block, corners included; each
    // side grows as far as it can at once, so a long list costs one pass.
    for (bool grown = true; grown;) {
        grown = false;
        while (region.top > 1 && rowHasData(region.top - 1, region.left - 1, region.right + 1)) {
            --region.top;
            grown = true;
        }
        while (region.bottom < kMaxRows &&
               rowHasData(region.bottom + 1, region.left - 1, region.right + 1)) {
            ++region.bottom;
            grown = true;
        }
        while (region.left > 1 &&
               columnHasData(region.left - 1, region.top - 1, region.bottom + 1)) {
            --region.left;
            grown = true;
        }
        while (region.right < kMaxColumns &&
               columnHasData(region.right + 1, region.top - 1, region.bottom + 1)) {
            ++region.right;
            grown = true;
        }
    }
    return region;
}

// Sets up one result map for the whole pass, so the evaluate() calls below are nested ones and a
// formula shared by many cells is calculated once for the sheet, not once per cell.
void Worksheet::recalculate() {
    std::unordered_map<qint64, Value> results;
    results_ = &results;
    try {
        for (int r = 1; r <= rowCount(); ++r) {
            auto& row = rows_[r - 1];
            for (int c = 1; c <= static_cast<int>(row.size()); ++c)
                if (row[c - 1].formula) row[c - 1].value = evaluate({r, c}, row[c - 1]);
        }
    } catch (...) {
        results_ = nullptr;
        throw;
    }
    results_ = nullptr;
}

void Worksheet::select(const RangeRef& range) {
    selection_ = range;
    active_ = range.topLeft();
}

void Worksheet::activate(CellRef at) {
    if (selection_.contains(at))
        active_ = at;
    else
        select(RangeRef::of(at));
}

// Clips the range to the stored cells, so a whole-column reference costs no more than its filled
// part. Empty cells are skipped, not visited as empty values. The range must start at row and
// column 1 or later, and visit must not edit the sheet, as references into its rows are held
// during the call.
void Worksheet::forEachIn(const RangeRef& range,
                          const std::function<void(const Value&)>& visit) const {
    const int bottom = std::min(range.bottom, rowCount());
    for (int r = range.top; r <= bottom; ++r) {
        const auto& row = rows_[r - 1];
        const int right = std::min(range.right, static_cast<int>(row.size()));
        for (int c = range.left; c <= right; ++c) {
            const Cell& cell = row[c - 1];
            if (cell.isEmpty()) continue;
            visit(cell.formula ? evaluate({r, c}, cell) : cell.value);
        }
    }
}

void Worksheet::shift(const Shift& s) {
    const bool rows = s.axis == Shift::Axis::Rows;
    // Formulas first, while every cell is still where its formula was written.
    for (int r = 1; r <= rowCount(); ++r) {
        auto& row = rows_[r - 1];
        for (int c = 1; c <= static_cast<int>(row.size()); ++c) {
            Cell& cell = row[c - 1];
            if (!cell.formula) continue;
            const CellRef oldHost{r, c};
            const int moved = s.map(rows ? r : c);
            if (moved == 0) continue;  // goes away with its row or column
            const CellRef newHost = rows ? CellRef{moved, c} : CellRef{r, moved};
            // Both positions are passed because the formula's own cell may move as well as the
            // cells it refers to. A null result keeps the present formula.
            if (auto next = cell.formula->shifted(oldHost, newHost, s)) cell.formula = next;
        }
    }
    if (rows) {
        const int first = s.first - 1;
        if (s.insert) {
            // Nothing is stored from the insertion point on when first reaches rowCount(), so
            // there is nothing to move and no empty rows are created.
            if (first < rowCount()) rows_.insert(rows_.begin() + first, s.count, {});
        } else if (first < rowCount()) {
            // The end is capped at the stored rows: with 5 rows stored, deleting 8 from row 4
            // removes just rows 4 and 5.
            rows_.erase(rows_.begin() + first,
                        rows_.begin() + std::min(rowCount(), first + s.count));
        }
    } else {
        for (auto& row : rows_) {
            const int first = s.first - 1;
            if (first >= static_cast<int>(row.size())) continue;
            if (s.insert)
                row.insert(row.begin() + first, s.count, Cell{});
            else
                row.erase(row.begin() + first,
                          row.begin() + std::min(static_cast<int>(row.size()), first + s.count));
        }
    }
    // A deletion can expose empty cells at an end, as when C goes from a row with A and C filled
    // and B is left last. Trimming restores what clearCell() keeps.
    for (auto& row : rows_)
        while (!row.empty() && row.back().isEmpty()) row.pop_back();
    while (!rows_.empty() && rows_.back().empty()) rows_.pop_back();

    auto moveRange = [&](RangeRef& range) {
        return rows ? s.mapSpan(range.top, range.bottom) : s.mapSpan(range.left, range.right);
    };
    if (autoFilter_) {
        // mapSpan() works on a copy and reports whether any of the span is left; a filter whose
        // rows or columns are all deleted is removed.
        RangeRef range = *autoFilter_;
        autoFilter_ = moveRange(range) ? std::optional<RangeRef>(range) : std::nullopt;
    }
    for (auto& pivot : pivots_) moveRange(pivot->area_);
    workbook().shiftReferences(*this, s);
}

// The room check comes before any change, so a refused insertion leaves the sheet as it was.
// Subtracting count from kMaxRows, not adding it to a row number, keeps a huge count from
// overflowing.
void Worksheet::insertRows(int first, int count) {
    if (count <= 0) return;
    // The last rows must be empty: the format has no room below them.
    if (rowCount() > kMaxRows - count)
        for (int r = kMaxRows - count + 1; r <= rowCount(); ++r)
            if (!rows_[r - 1].empty())
                throw SheetError(SheetErrorNumber::Failed,
                                 QStringLiteral("No se pueden insertar filas: las celdas con "
                                                "datos del final de la hoja quedarían fuera."));
    shift({Shift::Axis::Rows, first, count, true});
}

void Worksheet::deleteRows(int first, int count) {
    if (count > 0) shift({Shift::Axis::Rows, first, count, false});
}

void Worksheet::insertColumns(int first, int count) {
    if (count <= 0) return;
    // A trimmed row's length is the column of its last filled cell, so the length alone shows
    // whether that cell would still fit.
    for (const auto& row : rows_)
        if (static_cast<int>(row.size()) > kMaxColumns - count)
            throw SheetError(SheetErrorNumber::Failed,
                             QStringLiteral("No se pueden insertar columnas: las celdas con "
                                            "datos del final de la hoja quedarían fuera."));
    shift({Shift::Axis::Columns, first, count, true});
}

void Worksheet::deleteColumns(int first, int count) {
    if (count > 0) shift({Shift::Axis::Columns, first, count, false});
}

// Moves just the cells between the range's left and right edges; cells beside it stay in their
// rows. Keys are checked first, so a bad one throws before anything moves. With no keys all rows
// compare equal and the order is kept.
void Worksheet::sort(const RangeRef& range, const std::vector<SortKey>& keys, SortHeader header) {
    for (const SortKey& key : keys)
        if (key.column < range.left || key.column > range.right)
            throw SheetError(SheetErrorNumber::Failed,
                             QStringLiteral("La referencia de ordenación no es válida: la clave "
                                            "está fuera del rango a ordenar."));
    int top = range.top;
    bool hasHeader = header == SortHeader::Yes;
    if (header == SortHeader::Guess && range.rows() > 1) {
        // A first row of texts over a column that holds something else
        // below is taken as the headings.
        bool allText = false;
        bool overOther = false;
        // Headings "Name" and "Age" over "Ana" and 30 are taken as a header, since 30 is no text.
        // If the second row held only texts, the first row would be sorted with the rest. One
        // filled cell that is not text in the first row rules a header out.
        for (int c = range.left; c <= range.right; ++c) {
            const Value first = value({range.top, c});
            if (first.isEmpty()) continue;
            if (!first.isText()) {
                allText = false;
                overOther = false;
                break;
            }
            allText = true;
            const Value below = value({range.top + 1, c});
            if (!below.isEmpty() && !below.isText()) overOther = true;
        }
        hasHeader = allText && overOther;
    }
    if (hasHeader) ++top;
    // Rows and columns past the stored cells are empty: empty rows sort
    // last, so they stay where they are, and a whole column sorts only its
    // filled part.
    const int bottom = std::min(range.bottom, rowCount());
    if (top >= bottom) return;
    // Starts one column before the range, so a range without stored cells is recognised by right
    // staying below left.
    int right = range.left - 1;
    for (int r = top; r <= bottom; ++r)
        right = std::max(right, std::min(range.right, static_cast<int>(rows_[r - 1].size())));
    if (right < range.left) return;

    // A row's cells with its key values, both taken before anything is written back. Formula keys
    // are thus calculated from the unsorted sheet and stay fixed during the comparisons.
    struct Line {
        std::vector<Cell> cells;
        std::vector<Value> keys;
    };
    std::vector<Line> lines;
    lines.reserve(bottom - top + 1);
    for (int r = top; r <= bottom; ++r) {
        Line line;
        for (const SortKey& key : keys) line.keys.push_back(value({r, key.column}));
        const auto& row = rows_[r - 1];
        for (int c = range.left; c <= right; ++c)
            line.cells.push_back(c <= static_cast<int>(row.size()) ? row[c - 1] : Cell{});
        lines.push_back(std::move(line));
    }
    std::stable_sort(lines.begin(), lines.end(), [&keys](const Line& a, const Line& b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const int c = compareKeys(a.keys[k], b.keys[k], keys[k].order);
            if (c != 0) return c < 0;
        }
        return false;
    });
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const int r = top + i;
        for (int c = range.left; c <= right; ++c) {
            // The lines own copies of the cells, so it does no harm that clearCell() may shrink
            // rows_ on the way; slot() grows it again when a later line needs the room.
            Cell& cell = lines[i].cells[c - range.left];
            if (cell.isEmpty())
                clearCell({r, c});
            else
                slot({r, c}) = std::move(cell);
        }
    }
}

// Takes the source as calculated values, so later edits there do not change these records. All
// checks throw before the table is added.
PivotTable& Worksheet::addPivotTable(const QString& name, const Worksheet& source,
                                     const RangeRef& sourceRange) {
    QStringList headings;
    for (int c = sourceRange.left; c <= sourceRange.right; ++c) {
        const Value heading = source.value({sourceRange.top, c});
        if (heading.isEmpty())
            throw SheetError(SheetErrorNumber::Failed,
                             QStringLiteral("El nombre del campo de la tabla dinámica no es "
                                            "válido: la columna %1 no tiene título.")
                                 .arg(columnName(c)));
        headings << valueText(heading);
    }
    if (sourceRange.rows() < 2)
        throw SheetError(SheetErrorNumber::Failed,
                         QStringLiteral("El rango de la tabla dinámica no tiene datos bajo sus "
                                        "títulos."));
    std::vector<std::vector<Value>> records;
    // A source range may run far past the data: A1:C1000 with 20 stored rows gives 19 records,
    // rows 2 to 20. Empty rows between filled ones still become records of empty values.
    const int bottom = std::min(sourceRange.bottom, source.rowCount());
    for (int r = sourceRange.top + 1; r <= bottom; ++r) {
        std::vector<Value> record;
        for (int c = sourceRange.left; c <= sourceRange.right; ++c)
            record.push_back(source.value({r, c}));
        records.push_back(std::move(record));
    }
    // The constructor is private and open to Worksheet as a friend, which std::make_unique is not,
    // hence the plain new. Since the vector holds pointers, the returned reference stays valid
    // when more tables are added.
    pivots_.push_back(
        std::unique_ptr<PivotTable>(new PivotTable(*this, name, headings, std::move(records))));
    return *pivots_.back();
}

// Ignores case and returns the earliest added match; the sheet keeps ownership of the table.
PivotTable* Worksheet::pivotTable(const QString& name) {
    for (auto& pivot : pivots_)
        if (pivot->name().compare(name, Qt::CaseInsensitive) == 0) return pivot.get();
    return nullptr;
}

}  // namespace vt::sheet

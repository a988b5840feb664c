/*
 * Groups the source records by their row and column fields and writes the sums onto a sheet as a
 * summary with subtotals and a grand total. Each change of fields ends in render, which clears the
 * area written last time and builds everything anew from records_. Records become tuples of field
 * values, sorted maps turn those into distinct leaves, and linesOf lays the leaves out with their
 * totals. The position of a line in that list fixes its row or column on the sheet, for headings
 * and sums alike.
 */
#include <algorithm>
#include <map>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"

namespace vt::sheet {

namespace {

// Where the summary starts on its sheet, leaving room above it as the
// spreadsheet does for page fields.
constexpr CellRef kOrigin{3, 1};

const QString kBlankItem = QStringLiteral("(en blanco)");
const QString kTotal = QStringLiteral("Total");
const QString kGrandTotal = QStringLiteral("Total general");

using Tuple = std::vector<Value>;

// Orders items for the maps and also defines when two are the same: when neither is less than the
// other. Both tuples must have the same length, as the loop runs over the first and indexes the
// second.
struct TupleLess {
    bool operator()(const Tuple& a, const Tuple& b) const {
        for (size_t i = 0; i < a.size(); ++i) {
            // Blank items sort after every other item.
            if (a[i].isEmpty() != b[i].isEmpty()) return b[i].isEmpty();
            const int c = compareValues(a[i], b[i]);
            if (c != 0) return c < 0;
            // Same text in another case is the same item.
        }
        return false;
    }
};

// One line (row or column) of the summary: the items of a leaf, or the
// first `depth` items of a subtotal, or no item at all for the grand total.
struct Line {
    Tuple items;
    // Equals the number of fields for a leaf, the level of the group for a subtotal and 0 for the
    // grand total.
    size_t depth = 0;  // items that count
    bool total = false;
};

// Leaves in order, each group followed by its subtotal (except at the
// innermost level) and the whole followed by the grand total.
std::vector<Line> linesOf(const std::vector<Tuple>& leaves, size_t fields) {
    std::vector<Line> lines;
    for (size_t i = 0; i < leaves.size(); ++i) {
        lines.push_back({leaves[i], fields, false});
        // Close every group that ends here, innermost first.
        for (size_t depth = fields - 1; depth >= 1 && fields > 1; --depth) {
            // A group ends at the last leaf or where the next leaf differs in its first `depth`
            // items. The comparison goes through TupleLess, so that groups close by the same rule
            // that sorted them.
            const bool ends =
                i + 1 == leaves.size() ||
                !std::equal(leaves[i].begin(), leaves[i].begin() + depth, leaves[i + 1].begin(),
                            [](const Value& a, const Value& b) {
                                return !TupleLess()({a}, {b}) && !TupleLess()({b}, {a});
                            });
            if (ends)
                lines.push_back({Tuple(leaves[i].begin(), leaves[i].begin() + depth), depth, true});
            // Leaves before the unsigned `depth` can go down to 0, the level of the grand total
            // added below.
            if (depth == 1) break;
        }
    }
    lines.push_back({{}, 0, true});
    return lines;
}

// Replaces an empty item only for display; grouping and sorting still work with the empty value,
// which puts it last.
Value itemValue(const Value& v) {
    return v.isEmpty() ? Value::ofText(kBlankItem) : v;
}

}  // namespace

// The sheet is kept as a plain pointer and must outlive the table. area_ starts as the single
// origin cell, because render clears it before it draws.
PivotTable::PivotTable(Worksheet& sheet, const QString& name, const QStringList& headings,
                       std::vector<std::vector<Value>> records)
    : sheet_(&sheet),
      name_(name),
      headings_(headings),
      records_(std::move(records)),
      area_(RangeRef::of(kOrigin)) {
    render();
}

// Gives the position of the heading, which is also the position of the value in each record.
// Letter case is ignored and the first match wins.
int PivotTable::fieldIndex(const QString& field) const {
    for (int i = 0; i < headings_.size(); ++i)
        if (headings_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    throw SheetError(SheetErrorNumber::Failed,
                     QStringLiteral("La tabla dinámica no tiene el campo «%1».").arg(field));
}

void PivotTable::addFields(const QStringList& rowFields, const QStringList& columnFields) {
    // All names are looked up before the first list changes, so an unknown field throws and leaves
    // the layout as it was.
    for (const QString& f : rowFields) fieldIndex(f);
    for (const QString& f : columnFields) fieldIndex(f);
    for (const QString& f : rowFields) {
        columnFields_.removeAll(f);
        if (!rowFields_.contains(f, Qt::CaseInsensitive)) rowFields_ << f;
    }
    for (const QString& f : columnFields) {
        rowFields_.removeAll(f);
        if (!columnFields_.contains(f, Qt::CaseInsensitive)) columnFields_ << f;
    }
    render();
}

void PivotTable::setDataField(const QString& field) {
    // Called for its exception only: an unknown field must not replace the current one.
    fieldIndex(field);
    dataField_ = field;
    render();
}

void PivotTable::render() {
    // Clears the area of the previous drawing first, since the new summary may be smaller and
    // would leave old cells around it.
    for (int r = area_.top; r <= area_.bottom; ++r)
        for (int c = area_.left; c <= area_.right; ++c) sheet_->clearCell({r, c});

    std::vector<int> rowIdx;
    std::vector<int> colIdx;
    for (const QString& f : rowFields_) rowIdx.push_back(fieldIndex(f));
    for (const QString& f : columnFields_) colIdx.push_back(fieldIndex(f));
    // -1 stands for no data field; headings are then drawn without a caption or sums.
    const int dataIdx = dataField_.isEmpty() ? -1 : fieldIndex(dataField_);

    auto tupleOf = [](const std::vector<Value>& record, const std::vector<int>& idx) {
        Tuple t;
        for (int i : idx) t.push_back(record[i]);
        return t;
    };
    // Used as sorted sets of distinct tuples; the int carries nothing. emplace keeps the first
    // key, so of two spellings that differ only in case the one met first is shown.
    std::map<Tuple, int, TupleLess> rowLeaves;
    std::map<Tuple, int, TupleLess> colLeaves;
    for (const auto& record : records_) {
        rowLeaves.emplace(tupleOf(record, rowIdx), 0);
        colLeaves.emplace(tupleOf(record, colIdx), 0);
    }
    std::vector<Tuple> rowKeys;
    std::vector<Tuple> colKeys;
    for (const auto& [k, v] : rowLeaves) rowKeys.push_back(k);
    for (const auto& [k, v] : colLeaves) colKeys.push_back(k);

    // With no fields on an axis the summary has one line there: its total.
    const std::vector<Line> rows =
        rowIdx.empty() ? std::vector<Line>{{{}, 0, true}} : linesOf(rowKeys, rowIdx.size());
    const std::vector<Line> cols =
        colIdx.empty() ? std::vector<Line>{{{}, 0, true}} : linesOf(colKeys, colIdx.size());

    // At least one label column is kept, to hold the word for the total when there are no row
    // fields.
    const int rowLabelColumns = std::max<int>(1, static_cast<int>(rowIdx.size()));
    // One row for the caption and the column fields' names, then one for each level of column
    // items, at least one. With one row field and one column field the data starts at row 3 + 2 =
    // 5 and column 1 + 1 = 2.
    const int headerRows = 1 + std::max<int>(1, static_cast<int>(colIdx.size()));
    const int firstDataRow = kOrigin.row + headerRows;
    const int firstDataCol = kOrigin.col + rowLabelColumns;
    // Checked before any heading or sum is written. The last line sits at the first data index
    // plus the number of lines minus 1.
    if (firstDataCol + static_cast<int>(cols.size()) - 1 > kMaxColumns ||
        firstDataRow + static_cast<int>(rows.size()) - 1 > kMaxRows)
        throw SheetError(SheetErrorNumber::Failed,
                         QStringLiteral("La tabla dinámica no cabe en la hoja."));

    // Sums where a row line and a column line meet; cells with no data stay
    // empty. Each source row adds to the lines that hold it: its leaf, the
    // subtotal of each of its groups and the grand total.
    auto index = [](const std::vector<Line>& lines, size_t fields) {
        // One map for each depth from 0 to `fields`. Leaves go to the last one and totals to the
        // map of their own depth, so a subtotal and a leaf can't collide.
        std::vector<std::map<Tuple, size_t, TupleLess>> byDepth(fields + 1);
        for (size_t n = 0; n < lines.size(); ++n)
            byDepth[lines[n].depth].emplace(
                Tuple(lines[n].items.begin(), lines[n].items.begin() + lines[n].depth), n);
        return byDepth;
    };
    auto linesHolding = [](const std::vector<std::map<Tuple, size_t, TupleLess>>& byDepth,
                           const Tuple& items) {
        std::vector<size_t> found;
        for (size_t depth = 0; depth < byDepth.size(); ++depth) {
            auto it = byDepth[depth].find(Tuple(items.begin(), items.begin() + depth));
            if (it != byDepth[depth].end()) found.push_back(it->second);
        }
        return found;
    };
    const auto rowIndex = index(rows, rowIdx.size());
    const auto colIndex = index(cols, colIdx.size());
    std::map<std::pair<size_t, size_t>, double> sums;
    for (const auto& record : records_) {
        const Value data = dataIdx >= 0 ? record[dataIdx] : Value{};
        const auto inRows = linesHolding(rowIndex, tupleOf(record, rowIdx));
        const auto inCols = linesHolding(colIndex, tupleOf(record, colIdx));
        for (size_t r : inRows)
            for (size_t c : inCols) {
                // The entry is made even when the value is not a number, so a combination that
                // occurs in the records shows 0 instead of staying empty.
                double& sum = sums[{r, c}];
                if (data.isNumber()) sum += data.number;
            }
    }

    // Headings: the data field's caption, the column fields' names, their
    // items, and the row fields' names over their items.
    if (dataIdx >= 0)
        sheet_->setValue(kOrigin, Value::ofText(QStringLiteral("Suma de ") + headings_[dataIdx]));
    for (size_t i = 0; i < colIdx.size(); ++i)
        sheet_->setValue({kOrigin.row, firstDataCol + static_cast<int>(i)},
                         Value::ofText(headings_[colIdx[i]]));
    // The last header row, which also holds the innermost level of column items; the row field
    // names stand to the left of those.
    const int fieldNamesRow = firstDataRow - 1;
    for (size_t i = 0; i < rowIdx.size(); ++i)
        sheet_->setValue({fieldNamesRow, kOrigin.col + static_cast<int>(i)},
                         Value::ofText(headings_[rowIdx[i]]));

    // Writes the labels of one axis: `across` puts lines in columns and levels in header rows,
    // otherwise lines go in rows and levels in the label columns.
    auto labels = [&](const std::vector<Line>& lines, size_t fields, bool across) {
        Tuple previous;
        for (size_t n = 0; n < lines.size(); ++n) {
            const Line& line = lines[n];
            auto put = [&](size_t level, const Value& v) {
                const CellRef at = across ? CellRef{kOrigin.row + 1 + static_cast<int>(level),
                                                    firstDataCol + static_cast<int>(n)}
                                          : CellRef{firstDataRow + static_cast<int>(n),
                                                    kOrigin.col + static_cast<int>(level)};
                sheet_->setValue(at, v);
            };
            if (line.total) {
                if (line.depth == 0) {
                    put(0, Value::ofText(fields == 0 ? kTotal : kGrandTotal));
                } else {
                    const Value item = itemValue(line.items[line.depth - 1]);
                    // The label needs a text, so a number is written with up to 15 significant
                    // digits: the group 2024 gives "2024 Total".
                    const QString text =
                        item.isText() ? item.text : QString::number(item.number, 'g', 15);
                    // Stands at the level of the group it closes, in the same column or header row
                    // as that group's items.
                    put(line.depth - 1, Value::ofText(text + QLatin1Char(' ') + kTotal));
                }
                previous.clear();
                continue;
            }
            // Each item shows where its group starts.
            for (size_t level = 0; level < fields; ++level) {
                // Compares all levels down to this one, not just the item itself: when (South, A)
                // follows (North, A) directly, A is written again because its outer group has
                // changed. For the first leaf `previous` is empty and every level is written.
                const bool sameGroup =
                    previous.size() == fields &&
                    std::equal(previous.begin(), previous.begin() + level + 1, line.items.begin(),
                               [](const Value& a, const Value& b) {
                                   return !TupleLess()({a}, {b}) && !TupleLess()({b}, {a});
                               });
                if (!sameGroup) put(level, itemValue(line.items[level]));
            }
            previous = line.items;
        }
    };
    labels(rows, rowIdx.size(), false);
    labels(cols, colIdx.size(), true);

    // Only combinations found in the records are in `sums`, so the other cells of the grid are not
    // written.
    if (dataIdx >= 0)
        for (const auto& [at, sum] : sums)
            sheet_->setValue({firstDataRow + static_cast<int>(at.first),
                              firstDataCol + static_cast<int>(at.second)},
                             Value::ofNumber(sum));

    // Remembered for the next render, which clears exactly this rectangle; it runs from the origin
    // to the last line on both axes, headings included.
    area_ = {kOrigin.row, kOrigin.col, firstDataRow + static_cast<int>(rows.size()) - 1,
             firstDataCol + static_cast<int>(cols.size()) - 1};
}

}  // namespace vt::sheet

#pragma once

#include <QString>

namespace vt::sheet {

// Limits of the workbook format.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// A cell by its 1-based row and column.
struct CellRef {
    int row = 1;
    int col = 1;
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

// A rectangle of cells, corners included.
struct RangeRef {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    static RangeRef of(CellRef cell) { return {cell.row, cell.col, cell.row, cell.col}; }
    CellRef topLeft() const { return {top, left}; }
    int rows() const { return bottom - top + 1; }
    int columns() const { return right - left + 1; }
    bool contains(CellRef c) const {
        return c.row >= top && c.row <= bottom && c.col >= left && c.col <= right;
    }
    friend bool operator==(const RangeRef&, const RangeRef&) = default;
};

// "A" for 1, "Z" for 26, "AA" for 27.
QString columnName(int col);
// "D12"; a range of one cell is written as that cell, others "A4:D20".
QString cellName(CellRef cell);
QString rangeName(const RangeRef& range);

// Reads an address in A1 notation: a cell ("A4", "$A$4"), a rectangle
// ("A4:D20", corners in any order), whole columns ("D:D", "B:C") or whole
// rows ("3:5"). Case and surrounding blanks do not matter. Throws SheetError
// (1004) for anything else or for an address beyond the sheet.
RangeRef parseRange(const QString& a1);
// A single cell; a rectangle is refused.
CellRef parseCell(const QString& a1);
// A column's letters ("D"), without a row.
int parseColumn(const QString& letters);

}  // namespace vt::sheet

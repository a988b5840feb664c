/*
 * Converts between A1-style text and numeric cells and ranges, with rows and columns counted from
 * 1. Parsing splits the text at the colon, reads each side with parsePart(), and lets parseRange()
 * decide whether the two sides form cells, whole columns or whole rows. Helpers report a bad part
 * as 0 or not ok, and the public parsers turn that into a SheetError quoting the caller's text.
 */
#include "platform/spreadsheet/Address.h"

#include <utility>

#include "platform/spreadsheet/SheetError.h"

namespace vt::sheet {

namespace {

[[noreturn]] void badAddress(const QString& text) {
    throw SheetError(SheetErrorNumber::Failed,
                     QStringLiteral("La dirección de celda «%1» no es válida.").arg(text));
}

// Letters to a column number, 0 when the letters are not a column.
int lettersToColumn(QStringView letters) {
    if (letters.isEmpty() || letters.size() > 3) return 0;
    int col = 0;
    for (QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z') return 0;
        // Base 26 with digits 1 to 26 and no zero: "AB" gives 1, then 1 * 26 + 2 = 28. The
        // three-letter limit keeps this far from overflow.
        col = col * 26 + (u - u'A' + 1);
    }
    return col <= kMaxColumns ? col : 0;
}

// Returns 0 for text that is not a number, overflows or lies outside the sheet; 0 is free for this
// because rows start at 1.
int digitsToRow(QStringView digits) {
    bool ok = false;
    const int row = digits.toInt(&ok);
    return ok && row >= 1 && row <= kMaxRows ? row : 0;
}

}  // namespace

QString columnName(int col) {
    QString name;
    while (col > 0) {
        // Subtracting 1 first makes up for the missing zero digit: 28 gives rest 1, "B", then 27 /
        // 26 = 1, "A", so "AB"; 26 gives "Z" and stops. A column below 1 yields an empty name.
        const int rest = (col - 1) % 26;
        name.prepend(QChar(u'A' + rest));
        col = (col - 1) / 26;
    }
    return name;
}

QString cellName(CellRef cell) {
    return columnName(cell.col) + QString::number(cell.row);
}

QString rangeName(const RangeRef& range) {
    // A single cell gets no colon. Whole columns are written by their corner cells, not in the
    // "A:A" form.
    if (range.top == range.bottom && range.left == range.right) return cellName(range.topLeft());
    return cellName(range.topLeft()) + QLatin1Char(':') + cellName({range.bottom, range.right});
}

int parseColumn(const QString& letters) {
    const int col = lettersToColumn(QStringView(letters).trimmed());
    if (col == 0) badAddress(letters);
    return col;
}

namespace {

// One side of an address: "$A$4", "A4", "A" or "4"; 0 for a part it lacks.
struct Part {
    int col = 0;
    int row = 0;
    bool ok = false;
};

// Reads optional letters, then optional digits, each after an optional "$". The early returns
// leave ok false, so a column or row off the sheet is not mistaken for one that was left out.
Part parsePart(QStringView text) {
    Part part;
    qsizetype i = 0;
    auto dollar = [&] {
        if (i < text.size() && text[i] == QLatin1Char('$')) ++i;
    };
    dollar();
    const qsizetype letters = i;
    while (i < text.size() && i - letters < 4 && text[i].isLetter() && text[i].unicode() < 128) ++i;
    if (i > letters) {
        part.col = lettersToColumn(text.mid(letters, i - letters));
        if (part.col == 0) return part;
        dollar();
    }
    const qsizetype digits = i;
    while (i < text.size() && i - digits < 8 && text[i].isDigit()) ++i;
    if (i > digits) {
        part.row = digitsToRow(text.mid(digits, i - digits));
        if (part.row == 0) return part;
    }
    // Leftover text fails the part, so "4A" is refused, as is a row of more than 8 digits, where
    // the loop above stops early.
    part.ok = i == text.size() && (part.col != 0 || part.row != 0);
    return part;
}

}  // namespace

RangeRef parseRange(const QString& a1) {
    const QStringView text = QStringView(a1).trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0 && text.indexOf(QLatin1Char(':'), colon + 1) >= 0) badAddress(a1);
    const Part first = parsePart(colon < 0 ? text : text.left(colon).trimmed());
    // Without a colon both sides are the same part, so "B3" becomes a range of one cell.
    const Part second = colon < 0 ? first : parsePart(text.mid(colon + 1).trimmed());
    if (!first.ok || !second.ok) badAddress(a1);

    RangeRef range;
    // Both sides must have the same shape: "A1:B" is refused. A lone "A" or "4" is refused too,
    // since whole columns and rows need the colon; "B:D" spans columns 2 to 4 over all rows.
    const bool cells = first.col && first.row && second.col && second.row;
    const bool columns = colon >= 0 && first.col && !first.row && second.col && !second.row;
    const bool rows = colon >= 0 && !first.col && first.row && !second.col && second.row;
    if (cells)
        range = {first.row, first.col, second.row, second.col};
    else if (columns)
        range = {1, first.col, kMaxRows, second.col};
    else if (rows)
        range = {first.row, 1, second.row, kMaxColumns};
    else
        badAddress(a1);
    // Each axis is ordered by itself, so any two opposite corners work: "B7:D2" becomes rows 2 to
    // 7 and columns 2 to 4.
    if (range.top > range.bottom) std::swap(range.top, range.bottom);
    if (range.left > range.right) std::swap(range.left, range.right);
    return range;
}

CellRef parseCell(const QString& a1) {
    const RangeRef range = parseRange(a1);
    // Tests the size and not the spelling, so "A1:A1" passes as a cell.
    if (range.rows() != 1 || range.columns() != 1) badAddress(a1);
    return range.topLeft();
}

}  // namespace vt::sheet

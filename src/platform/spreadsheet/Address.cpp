#include "platform/spreadsheet/Address.h"

#include <QRegularExpression>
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
        col = col * 26 + (u - u'A' + 1);
    }
    return col <= kMaxColumns ? col : 0;
}

int digitsToRow(QStringView digits) {
    bool ok = false;
    const int row = digits.toInt(&ok);
    return ok && row >= 1 && row <= kMaxRows ? row : 0;
}

}  // namespace

QString columnName(int col) {
    QString name;
    while (col > 0) {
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
    if (range.top == range.bottom && range.left == range.right) return cellName(range.topLeft());
    return cellName(range.topLeft()) + QLatin1Char(':') + cellName({range.bottom, range.right});
}

int parseColumn(const QString& letters) {
    const int col = lettersToColumn(QStringView(letters).trimmed());
    if (col == 0) badAddress(letters);
    return col;
}

RangeRef parseRange(const QString& a1) {
    static const QRegularExpression cell(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    static const QRegularExpression column(QStringLiteral("^\\$?([A-Za-z]{1,3})$"));
    static const QRegularExpression row(QStringLiteral("^\\$?([0-9]{1,7})$"));

    const QString text = a1.trimmed();
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 2) badAddress(a1);
    const QString first = parts.front().trimmed();
    const QString second = parts.back().trimmed();

    RangeRef range;
    if (auto m1 = cell.match(first), m2 = cell.match(second); m1.hasMatch() && m2.hasMatch()) {
        range = {digitsToRow(m1.capturedView(2)), lettersToColumn(m1.capturedView(1)),
                 digitsToRow(m2.capturedView(2)), lettersToColumn(m2.capturedView(1))};
    } else if (auto c1 = column.match(first), c2 = column.match(second);
               parts.size() == 2 && c1.hasMatch() && c2.hasMatch()) {
        range = {1, lettersToColumn(c1.capturedView(1)), kMaxRows,
                 lettersToColumn(c2.capturedView(1))};
    } else if (auto r1 = row.match(first), r2 = row.match(second);
               parts.size() == 2 && r1.hasMatch() && r2.hasMatch()) {
        range = {digitsToRow(r1.capturedView(1)), 1, digitsToRow(r2.capturedView(1)), kMaxColumns};
    } else {
        badAddress(a1);
    }
    if (range.top == 0 || range.left == 0 || range.bottom == 0 || range.right == 0) badAddress(a1);
    if (range.top > range.bottom) std::swap(range.top, range.bottom);
    if (range.left > range.right) std::swap(range.left, range.right);
    return range;
}

CellRef parseCell(const QString& a1) {
    const RangeRef range = parseRange(a1);
    if (range.rows() != 1 || range.columns() != 1) badAddress(a1);
    return range.topLeft();
}

}  // namespace vt::sheet

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"

namespace vt::sheet {

void ChartSheet::setSourceData(const Worksheet& source, const RangeRef& range, PlotBy plotBy) {
    const bool byColumns = plotBy == PlotBy::Columns;
    // Lines are what becomes a series (columns when plotting by columns),
    // points run along them.
    const int lines = byColumns ? range.columns() : range.rows();
    const int points = byColumns ? range.rows() : range.columns();
    auto at = [&](int line, int point) {
        return byColumns ? CellRef{range.top + point, range.left + line}
                         : CellRef{range.top + line, range.left + point};
    };
    auto lineHasNumber = [&](int line, int fromPoint) {
        for (int p = fromPoint; p < points; ++p)
            if (source.value(at(line, p)).isNumber()) return true;
        return false;
    };

    int labelLines = 0;
    while (labelLines < lines && !lineHasNumber(labelLines, 0)) ++labelLines;
    if (labelLines == lines)
        throw SheetError(
            SheetErrorNumber::Failed,
            QStringLiteral("El rango %1 no tiene números para graficar.").arg(rangeName(range)));
    // A first point of texts over every series names the series.
    bool names = points > 1;
    for (int l = labelLines; l < lines && names; ++l)
        names = source.value(at(l, 0)).isText() && lineHasNumber(l, 1);
    const int firstPoint = names ? 1 : 0;

    auto span = [&](int line) {
        const CellRef a = at(line, firstPoint);
        const CellRef b = at(line, points - 1);
        return RangeRef{a.row, a.col, b.row, b.col};
    };
    series.clear();
    for (int l = labelLines; l < lines; ++l) {
        ChartSeries s;
        s.sheetId = source.id();
        if (names) s.name = at(l, 0);
        // With several label lines the one next to the numbers labels the
        // points: the file's chart takes one line of labels.
        if (labelLines > 0) s.categories = span(labelLines - 1);
        s.values = span(l);
        series.push_back(s);
    }
}

}  // namespace vt::sheet

#pragma once

// Reading a chart control's data grid in tests. Header only: the chart
// suites see the real control.

#include <QString>
#include <QStringList>

#include "platform/chart/Chart.h"

namespace vt::test::chart {

// The grid as text: a line of the column labels (levels joined by "|"), then
// one line per row, "labels;cell cell ...", an empty cell as "-".
inline QString gridText(const vt::chart::ChartDataGrid& grid) {
    QStringList lines;
    QStringList header;
    for (int c = 1; c <= grid.ColumnCount(); ++c) {
        QStringList levels;
        for (int l = 1; l <= grid.ColumnLabelCount(); ++l) levels.append(grid.ColumnLabel(c, l));
        header.append(levels.join(QLatin1Char('|')));
    }
    lines.append(header.join(QLatin1Char(' ')));
    for (int r = 1; r <= grid.RowCount(); ++r) {
        QStringList levels;
        for (int l = 1; l <= grid.RowLabelCount(); ++l) levels.append(grid.RowLabel(r, l));
        QStringList cells;
        for (int c = 1; c <= grid.ColumnCount(); ++c) {
            double value = -1;
            bool isNull = false;
            grid.GetData(r, c, value, isNull);
            cells.append(isNull ? QStringLiteral("-") : QString::number(value));
        }
        lines.append(levels.join(QLatin1Char('|')) + QLatin1Char(';') +
                     cells.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace vt::test::chart

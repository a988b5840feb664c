/*
 * Drives a chart widget through its data grid and checks what comes out at three levels: the grid
 * as text, the Qt Charts objects behind the drawing, and the pixels of the rendered picture. Each
 * test builds its own chart and fills it with the same three rows and two columns, then changes
 * data, type or flags and reads the result back. Grid rows, columns, label levels and series count
 * from 1, while the Qt lists compared with them count from 0, so column 2 is found at index 1.
 */
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>
#include <functional>

#include "platform/chart/Chart.h"
#include "support/ChartSupport.h"
#include "support/TestSupport.h"

using vt::chart::Chart;
using vt::chart::ChartDataGrid;
using vt::chart::ChartError;
namespace ChartType = vt::chart::ChartType;

namespace {

// The text puts the column labels on the first line, then one line per row with its labels, a
// semicolon and the cells; an empty cell reads "-" and label levels are joined by "|". One
// comparison thus covers labels, cells and their positions together.
QString dump(const ChartDataGrid& grid) {
    return vt::test::chart::gridText(grid);
}

// Rows "Clases", "Tutorías", "Guardias" by series "Docencia", "Servicios":
// 10 and 4, 3 and empty, 0 and 7,5.
void fill(Chart& chart) {
    ChartDataGrid& grid = chart.DataGrid();
    // The label levels come first because a label can only be written at a level that exists; with
    // one level, level 2 is refused as out of range.
    grid.InsertRowLabels(1, 1);
    grid.InsertColumnLabels(1, 1);
    grid.InsertColumns(1, 2);
    grid.setColumnLabel(1, 1, QStringLiteral("Docencia"));
    grid.setColumnLabel(2, 1, QStringLiteral("Servicios"));
    const QStringList rows = {QStringLiteral("Clases"), QStringLiteral("Tutorías"),
                              QStringLiteral("Guardias")};
    // Inserting at r, one past the current last row, appends: r = 1 goes into the grid without
    // rows, r = 2 after "Clases". The row must exist before its label is set.
    for (int r = 1; r <= rows.size(); ++r) {
        grid.InsertRows(r, 1);
        grid.setRowLabel(r, 1, rows[r - 1]);
    }
    // Arguments are row, column, value. Cell (2, 2) is deliberately never written, since the tests
    // rely on it being empty and not 0.
    grid.SetData(1, 1, 10);
    grid.SetData(1, 2, 4);
    grid.SetData(2, 1, 3);
    grid.SetData(3, 1, 0);
    grid.SetData(3, 2, 7.5);
}

// Turns a thrown ChartError into its number, with 0 for a step that finishes normally. Exceptions
// of other types pass through to the caller.
long errorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const ChartError& error) {
        return error.number();
    }
    return 0;
}

// How many pixels of the picture have exactly this colour.
int pixelsOf(const QImage& picture, const QColor& colour) {
    // RGB32 stores one 32-bit value per pixel, which is what allows the scan line to be read as
    // QRgb below. The mask drops the top byte, so only red, green and blue are compared; blended
    // edge pixels do not match and are not counted.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = colour.rgb();
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xffffff) == (wanted & 0xffffff)) ++found;
    }
    return found;
}

// The colours the chart is expected to paint for grid columns 1 and 2. The pixel counts match them
// exactly, so a change of palette in the chart must be repeated here.
const QColor kFirstSeries(0x1f, 0x5a, 0xa6);
const QColor kSecondSeries(0xd9, 0x41, 0x2b);

// Pixels of the depth faces: the lighter tops and darker sides of the series.
int depthPixels(const QImage& picture) {
    int found = 0;
    for (const QColor& colour : {kFirstSeries, kSecondSeries})
        found += pixelsOf(picture, colour.lighter(125)) + pixelsOf(picture, colour.darker(140));
    return found;
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them as test functions, so a
// new test has to be declared among them.
class TestChart : public QObject {
    Q_OBJECT

  private slots:
    void gridInsertsAndDeletesKeepingCellsAndLabelsInPlace() {
        Chart chart;
        fill(chart);
        ChartDataGrid& grid = chart.DataGrid();
        QCOMPARE(dump(grid), QStringLiteral("Docencia Servicios\n"
                                            "Clases;10 4\n"
                                            "Tutorías;3 -\n"
                                            "Guardias;0 7.5"));

        // A column and a row in the middle, a second level of labels in front.
        grid.InsertColumns(2, 1);
        grid.setColumnLabel(2, 1, QStringLiteral("Nueva"));
        // The new row lands between "Clases" and "Tutorías" with no label and no data.
        grid.InsertRows(2, 1);
        // Inserting at level 1 pushes the existing names to level 2, so "Clases" becomes
        // "a|Clases" and rows without a new label begin with "|".
        grid.InsertRowLabels(1, 1);
        grid.setRowLabel(1, 1, QStringLiteral("a"));
        QCOMPARE(dump(grid), QStringLiteral("Docencia Nueva Servicios\n"
                                            "a|Clases;10 - 4\n"
                                            "|;- - -\n"
                                            "|Tutorías;3 - -\n"
                                            "|Guardias;0 - 7.5"));

        grid.DeleteRows(2, 1);
        grid.DeleteColumns(2, 1);
        grid.DeleteRowLabels(1, 1);
        // With the last argument true the cell becomes empty and the value 99 is ignored, hence
        // "-" in the text below.
        grid.SetData(1, 2, 99, true);  // emptied again
        QCOMPARE(dump(grid), QStringLiteral("Docencia Servicios\n"
                                            "Clases;10 -\n"
                                            "Tutorías;3 -\n"
                                            "Guardias;0 7.5"));

        // Removing everything, as a reload does: count 0 is no error.
        grid.DeleteRows(1, grid.RowCount());
        grid.DeleteColumns(1, grid.ColumnCount());
        grid.DeleteColumnLabels(1, grid.ColumnLabelCount());
        grid.DeleteRowLabels(1, grid.RowLabelCount());
        // RowCount() is already 0 here, so this asks to delete zero rows from row 1 of an empty
        // grid, which must pass without an error.
        grid.DeleteRows(1, grid.RowCount());
        QCOMPARE(grid.RowCount(), 0);
        QCOMPARE(grid.ColumnCount(), 0);
        QCOMPARE(grid.RowLabelCount(), 0);
        QCOMPARE(grid.ColumnLabelCount(), 0);

        // Filling again works only because the label levels were removed too; leftovers would add
        // to the levels that fill() inserts.
        fill(chart);
        grid.clear();
        QCOMPARE(dump(grid), QString());
    }

    void gridRefusesIndexesOutsideItAndChangesNothing() {
        Chart chart;
        fill(chart);
        ChartDataGrid& grid = chart.DataGrid();
        const QString before = dump(grid);
        // The limits follow from three rows, two columns and one label level. Insertion may go one
        // past the end, so row 4 would be valid and row 5 is not; deleting two rows from row 3
        // would need a row 4.
        const QList<QPair<const char*, std::function<void()>>> steps = {
            {"insert row 0", [&] { grid.InsertRows(0, 1); }},
            {"insert row past the end + 1", [&] { grid.InsertRows(5, 1); }},
            {"insert a negative count", [&] { grid.InsertRows(1, -1); }},
            {"delete past the last row", [&] { grid.DeleteRows(3, 2); }},
            {"delete column 0", [&] { grid.DeleteColumns(0, 1); }},
            {"insert column label level 3", [&] { grid.InsertColumnLabels(3, 1); }},
            {"delete row label level 2", [&] { grid.DeleteRowLabels(2, 1); }},
            {"label of row 4", [&] { grid.setRowLabel(4, 1, QStringLiteral("x")); }},
            {"label level 2", [&] { (void)grid.ColumnLabel(1, 2); }},
            {"data of column 3", [&] { grid.SetData(1, 3, 1); }},
            {"data of row 0",
             [&] {
                 double v;
                 bool n;
                 grid.GetData(0, 1, v, n);
             }},
            {"marker of series 3", [&] { chart.setSeriesMarkerShown(3, false); }},
        };
        for (const auto& [what, step] : steps)
            QVERIFY2(errorOf(step) == vt::chart::ChartErrorNumber::SubscriptOutOfRange, what);
        // Compared once after all steps, so a refused call that had changed part of the grid would
        // show up here.
        QCOMPARE(dump(grid), before);

        // errorOf() keeps only the number, so the message text needs its own try block.
        try {
            grid.InsertRows(9, 1);
            QFAIL("no error");
        } catch (const ChartError& error) {
            QCOMPARE(error.description(), QStringLiteral("El subíndice está fuera del intervalo"));
        }
    }

    void twoDimensionalBarsDrawEveryCellUnderItsLabels() {
        Chart chart;
        chart.resize(600, 400);
        fill(chart);
        QChart* drawn = chart.drawnChart();
        // All bars form a single series: one bar set per column, holding one value per row.
        QCOMPARE(drawn->series().size(), 1);
        auto* bars = qobject_cast<QBarSeries*>(drawn->series().first());
        QVERIFY(bars);
        QCOMPARE(bars->count(), 2);
        QCOMPARE(bars->barSets()[0]->label(), QStringLiteral("Docencia"));
        QCOMPARE(bars->barSets()[1]->label(), QStringLiteral("Servicios"));
        const QList<qreal> docencia = {10, 3, 0};
        const QList<qreal> servicios = {4, 0, 7.5};  // the empty cell as 0
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(bars->barSets()[0]->at(r), docencia[r]);
            QCOMPARE(bars->barSets()[1]->at(r), servicios[r]);
        }
        auto* axis = qobject_cast<QBarCategoryAxis*>(drawn->axes(Qt::Horizontal).first());
        QCOMPARE(axis->categories(),
                 QStringList({QStringLiteral("Clases"), QStringLiteral("Tutorías"),
                              QStringLiteral("Guardias")}));

        // Two rows of one label keep a category each.
        chart.DataGrid().setRowLabel(3, 1, QStringLiteral("Clases"));
        // The axis is fetched anew after the edit instead of reusing the earlier pointer.
        // QBarCategoryAxis ignores duplicate categories, so passing "Clases" twice unchanged would
        // leave two categories for three rows.
        axis = qobject_cast<QBarCategoryAxis*>(chart.drawnChart()->axes(Qt::Horizontal).first());
        QCOMPARE(axis->count(), 3);
    }

    void eachTypeDrawsItsFormFromTheSameGrid() {
        struct Case {
            int code;
            const char* kind;
        };
        const Case cases[] = {
            {ChartType::Bar3d, "bars"},
            {ChartType::Bar2d, "bars"},
            {ChartType::Pie2d, "pies"},
            {ChartType::Area3d, "bands"},
        };
        Chart chart;
        chart.resize(600, 400);
        fill(chart);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QString grid = dump(chart.DataGrid());
        for (const Case& c : cases) {
            chart.setChartType(c.code);
            QCOMPARE(chart.chartType(), c.code);
            QCOMPARE(dump(chart.DataGrid()), grid);
            const QList<QAbstractSeries*> series = chart.drawnChart()->series();
            const QString kind = QLatin1String(c.kind);
            if (kind == QLatin1String("bars")) {
                QCOMPARE(series.size(), 1);
                QCOMPARE(qobject_cast<QBarSeries*>(series[0])->barSets()[1]->at(2), 7.5);
            } else if (kind == QLatin1String("pies")) {
                // A pie per row, a slice per column; the legend names the
                // columns once.
                QCOMPARE(series.size(), 3);
                auto* clases = qobject_cast<QPieSeries*>(series[0]);
                QCOMPARE(clases->name(), QStringLiteral("Clases"));
                QCOMPARE(clases->slices()[0]->label(), QStringLiteral("Docencia"));
                QCOMPARE(clases->slices()[0]->value(), 10.0);
                QCOMPARE(clases->slices()[1]->value(), 4.0);
                chart.picture();  // the legend laid out
                QLegend* legend = chart.drawnChart()->legend();
                // Each pie has slices with the same column names, so only the markers of the first
                // pie stay visible; otherwise the names would repeat for each row.
                for (int r = 0; r < 3; ++r)
                    for (QLegendMarker* marker : legend->markers(series[r]))
                        QCOMPARE(marker->isVisible(), r == 0);
            } else {
                // Stacked bands: the second lies on the first.
                QCOMPARE(series.size(), 2);
                auto* second = qobject_cast<QAreaSeries*>(series[1]);
                QCOMPARE(second->name(), QStringLiteral("Servicios"));
                // Row 1 stacks 4 on 10, so the second band runs from 10 to 14. In row 3 the first
                // value is 0, and the band's upper edge is 7.5 itself.
                QCOMPARE(second->upperSeries()->at(0).y(), 14.0);
                QCOMPARE(second->lowerSeries()->at(0).y(), 10.0);
                QCOMPARE(second->upperSeries()->at(2).y(), 7.5);
            }
        }

        // A code without a form here is refused and the type stays.
        for (int code : {2, 3, 5, -1, 99}) {
            // Area3d was the last case of the loop above, so it is the type that must survive each
            // refused code.
            QCOMPARE(errorOf([&] { chart.setChartType(code); }),
                     vt::chart::ChartErrorNumber::InvalidPropertyValue);
            QCOMPARE(chart.chartType(), ChartType::Area3d);
        }
    }

    void repaintOffKeepsThePictureUntilSwitchedOn() {
        Chart chart;
        chart.resize(600, 400);
        fill(chart);
        QVERIFY(chart.drawnChart()->series().size() == 1);

        chart.setRepaint(false);
        chart.DataGrid().SetData(1, 1, 42);
        chart.setChartType(ChartType::Pie2d);
        // Runs the event loop so that a queued redraw would get its chance; the bars must still
        // show the old 10, not 42.
        QTest::qWait(20);
        auto* bars = qobject_cast<QBarSeries*>(chart.drawnChart()->series().first());
        QVERIFY(bars);
        QCOMPARE(bars->barSets()[0]->at(0), 10.0);

        chart.setRepaint(true);
        QTest::qWait(20);
        // Switching repaint on brings in both held-back changes: three pies for the new type, and
        // 42 in the first slice.
        QCOMPARE(chart.drawnChart()->series().size(), 3);
        QCOMPARE(qobject_cast<QPieSeries*>(chart.drawnChart()->series()[0])->slices()[0]->value(),
                 42.0);
    }

    void markersOfEverySeriesCanBeHidden() {
        Chart chart;
        chart.resize(600, 400);
        fill(chart);
        chart.setChartType(ChartType::Area3d);
        QVERIFY(chart.seriesMarkerShown(1));
        QVERIFY(chart.seriesMarkerShown(2));
        QVERIFY(qobject_cast<QAreaSeries*>(chart.drawnChart()->series()[1])->pointsVisible());

        chart.setSeriesMarkerShown(2, false);
        QVERIFY(chart.seriesMarkerShown(1));
        QVERIFY(!chart.seriesMarkerShown(2));
        const QList<QAbstractSeries*> bands = chart.drawnChart()->series();
        QVERIFY(qobject_cast<QAreaSeries*>(bands[0])->pointsVisible());
        QVERIFY(!qobject_cast<QAreaSeries*>(bands[1])->pointsVisible());

        // The flag belongs to the column: it moves with it.
        chart.DataGrid().InsertColumns(1, 1);
        // The inserted column 1 starts with its marker shown, and the hidden flag of the former
        // column 2 is now found at 3.
        QVERIFY(chart.seriesMarkerShown(1));
        QVERIFY(!chart.seriesMarkerShown(3));
    }

    void editCopyPutsThePictureOnTheClipboard() {
        Chart chart;
        chart.resize(500, 300);
        fill(chart);
        // Emptied first so that an image left from earlier cannot satisfy the checks.
        QGuiApplication::clipboard()->clear();
        chart.EditCopy();
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(500, 300));
        // The bars themselves, not a blank picture.
        QVERIFY(pixelsOf(copied, kFirstSeries) > 500);
        // Both sides are converted to one format, so a different pixel format coming back from the
        // clipboard does not count as a difference.
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
                 chart.picture().convertToFormat(QImage::Format_RGB32));
    }

    // Pictures of every type to look at; the 3-D forms show their depth
    // faces and the flat ones do not.
    void everyTypeRendersOffscreen() {
        QDir().mkpath(QStringLiteral(VT_SCREENSHOT_DIR));
        struct Case {
            int code;
            const char* file;
            bool depth;
        };
        const Case cases[] = {
            {ChartType::Bar3d, "barras-3d.png", true},
            {ChartType::Bar2d, "barras-2d.png", false},
            {ChartType::Pie2d, "circulos.png", false},
            {ChartType::Area3d, "area-3d.png", true},
        };
        Chart chart;
        chart.resize(640, 420);
        fill(chart);
        for (const Case& c : cases) {
            chart.setChartType(c.code);
            // The chart is never shown in this test; picture() has to render it without a visible
            // window.
            const QImage picture = chart.picture();
            const QString path = QDir(QStringLiteral(VT_SCREENSHOT_DIR)).filePath(c.file);
            QVERIFY(picture.save(path));
            QVERIFY2(pixelsOf(picture, kFirstSeries) > 300, c.file);
            // Checked in both directions: the 3-D forms need more than 300 depth pixels, and the
            // flat ones must not exceed that number.
            QCOMPARE(depthPixels(picture) > 300, c.depth);
        }
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included below
// for its meta-object to be compiled.
VT_TEST_MAIN(TestChart)
#include "tst_Chart.moc"

#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <stdexcept>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace vt::chart {

// A refused chart operation (an index outside the grid, an unknown chart
// type), with a number and a Spanish description like every run-time error
// of the platform.
class ChartError : public std::runtime_error {
  public:
    ChartError(long number, const QString& description);

    long number() const { return number_; }
    const QString& description() const { return description_; }

  private:
    long number_;
    QString description_;
};

namespace ChartErrorNumber {
constexpr long SubscriptOutOfRange = 9;
constexpr long InvalidPropertyValue = 380;
}  // namespace ChartErrorNumber

// Chart types by the codes the windows write.
namespace ChartType {
constexpr int Bar3d = 0;
constexpr int Bar2d = 1;
constexpr int Area3d = 4;
constexpr int Pie2d = 14;
}  // namespace ChartType

class Chart;

// The chart's data: rows (categories) by columns (series), each cell a number
// or empty, with one or more levels of labels on each side. Rows, columns and
// label levels count from 1. Inserting at count + 1 appends; deleting count
// 0 does nothing. An index outside these bounds is refused with a ChartError
// and changes nothing.
class ChartDataGrid {
  public:
    int RowCount() const { return int(rowLabels_.size()); }
    int ColumnCount() const { return int(columnLabels_.size()); }
    int RowLabelCount() const { return rowLabelLevels_; }
    int ColumnLabelCount() const { return columnLabelLevels_; }

    void InsertRows(int row, int count);
    void DeleteRows(int row, int count);
    void InsertColumns(int column, int count);
    void DeleteColumns(int column, int count);
    void InsertRowLabels(int level, int count);
    void DeleteRowLabels(int level, int count);
    void InsertColumnLabels(int level, int count);
    void DeleteColumnLabels(int level, int count);

    QString RowLabel(int row, int level) const;
    void setRowLabel(int row, int level, const QString& text);
    QString ColumnLabel(int column, int level) const;
    void setColumnLabel(int column, int level, const QString& text);

    // A cell's value; isNull is true for a cell that holds none (value 0).
    void GetData(int row, int column, double& value, bool& isNull) const;
    void SetData(int row, int column, double value, bool isNull = false);

    // No rows, columns or labels of either side.
    void clear();

  private:
    friend class Chart;
    explicit ChartDataGrid(Chart* owner) : owner_(owner) {}

    struct Cell {
        double value = 0;
        bool isNull = true;
    };

    void changed();

    Chart* owner_;
    QVector<QStringList> rowLabels_;     // per row, one text per level
    QVector<QStringList> columnLabels_;  // per column, one text per level
    QVector<QVector<Cell>> cells_;       // [row][column]
    QVector<bool> markers_;              // per column: its series shows point markers
    int rowLabelLevels_ = 0;
    int columnLabelLevels_ = 0;
};

class ChartCanvas;

// The chart control: a data grid drawn as 2-D or 3-D bars, a 3-D area or
// 2-D pies (one pie per row, a slice per column), with one series per
// column, the first level of labels naming categories and series. Drawing is
// deferred to the next turn of the event loop (or to the next picture taken),
// so a grid filled cell by cell is drawn once; with Repaint off nothing is
// redrawn until it is switched on again.
class Chart : public QWidget {
    Q_OBJECT
  public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    ChartDataGrid& DataGrid() { return grid_; }
    const ChartDataGrid& DataGrid() const { return grid_; }

    int chartType() const { return type_; }
    // One of the ChartType codes; any other is refused.
    void setChartType(int code);

    bool Repaint() const { return repaint_; }
    void setRepaint(bool on);

    // The point markers of a series (a column, from 1). New series show them.
    bool seriesMarkerShown(int series) const;
    void setSeriesMarkerShown(int series, bool show);

    // Puts the chart's picture, as drawn now, on the clipboard as an image.
    void EditCopy();
    // The chart's picture at its current size.
    QImage picture();

    // What is drawn, for checks of the drawing: brought up to date first
    // (unless Repaint is off).
    QChart* drawnChart();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class ChartDataGrid;
    void gridChanged();
    void sizePies();
    void scheduleDraw();
    void drawIfNeeded();
    void draw();

    ChartDataGrid grid_;
    ChartCanvas* canvas_ = nullptr;
    QChart* chart_ = nullptr;
    int type_ = ChartType::Bar2d;
    bool repaint_ = true;
    bool dirty_ = true;
    bool drawScheduled_ = false;
};

}  // namespace vt::chart

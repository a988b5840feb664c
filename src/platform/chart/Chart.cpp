/*
 * Keeps a grid of labelled numbers and draws it with Qt Charts as bars, stacked bands or pies. A
 * change to the grid, the type or a marker goes through gridChanged, which marks the chart dirty
 * and, while Repaint is on, queues a draw. draw discards the old series and axes and builds new
 * ones from the grid; ChartCanvas then paints walls, depth faces or pie labels from the series it
 * finds on the chart. drawnChart, picture and EditCopy do not wait for the queue but draw at once
 * if needed. The grid's methods count from 1, its vectors from 0.
 */
#include "platform/chart/Chart.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QResizeEvent>
#include <QSet>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace vt::chart {

ChartError::ChartError(long number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

namespace {

void outOfRange() {
    throw ChartError(ChartErrorNumber::SubscriptOutOfRange,
                     QStringLiteral("El subíndice está fuera del intervalo"));
}

// Where `count` items may be inserted before `index` (size + 1 appends).
void checkInsert(int index, int count, int size) {
    // The index is checked even when count is 0: with size 3, indexes 1 to 4 pass and 5 throws.
    if (count < 0 || index < 1 || index > size + 1) outOfRange();
}

// Items index .. index + count - 1 exist (count 0: index may also be size + 1).
void checkRange(int index, int count, int size) {
    // With size 3 and index 2, a count of 2 ends at item 3 and passes; a count of 3 would end at 4
    // and throws.
    if (count < 0 || index < 1 || index + count - 1 > size || index > size + 1) outOfRange();
}

// With size 0 even index 1 throws, so callers need no separate test for an empty grid.
void checkIndex(int index, int size) {
    if (index < 1 || index > size) outOfRange();
}

// Depth of the 3-D forms, in pixels: how far the back wall stands to the
// right of and above the front plane.
constexpr qreal kDepthX = 14;
// Scene coordinates grow downwards, so the drawing code uses this with a minus sign to go up.
constexpr qreal kDepthY = 10;
constexpr int kMargin = 8;

// The colours repeat after ten: column 10, counted from 0, looks like column 0. The column must
// not be negative.
QColor seriesColour(int column) {
    static const QColor palette[] = {QColor(0x1f, 0x5a, 0xa6), QColor(0xd9, 0x41, 0x2b),
                                     QColor(0xf2, 0xb1, 0x34), QColor(0x2e, 0x9e, 0x5b),
                                     QColor(0x7b, 0x4f, 0xa0), QColor(0x1a, 0xa3, 0xb8),
                                     QColor(0xe0, 0x7b, 0x26), QColor(0x8c, 0x62, 0x39),
                                     QColor(0xc4, 0x37, 0x8a), QColor(0x6b, 0x7a, 0x8f)};
    return palette[column % int(std::size(palette))];
}

// The category axis drops a repeated text; a repeat gets invisible
// zero-width spaces so that every row keeps its place and its label.
QStringList distinctLabels(const QStringList& labels) {
    // "A", "A", "A" become "A", "A" with one invisible space and "A" with two; the loop adds
    // spaces until the text is new.
    QStringList out;
    out.reserve(labels.size());
    QSet<QString> seen;
    for (QString label : labels) {
        // An empty category is dropped too: it gets a blank of its own.
        if (label.isEmpty()) label = QChar(0x200B);
        while (seen.contains(label)) label += QChar(0x200B);
        seen.insert(label);
        out.append(label);
    }
    return out;
}

// Pies per line: the grid of pies as near to square as the count allows.
int pieColumns(int pies) {
    // Five pies give 3 columns, as the root 2.24 is rounded up. The result is at least 1, so
    // callers can divide by it.
    return std::max(1, int(std::ceil(std::sqrt(double(pies)))));
}

QPolygonF shifted(const QPolygonF& polygon, qreal dx, qreal dy) {
    return polygon.translated(dx, dy);
}

QPolygonF quad(QPointF a, QPointF b, QPointF c, QPointF d) {
    return QPolygonF({a, b, c, d});
}

}  // namespace

// --- Data grid -------------------------------------------------------------

void ChartDataGrid::changed() {
    // Each edit reports separately, but the owner merges the reports of one run of edits into a
    // single queued draw.
    owner_->gridChanged();
}

// Labels and cells grow at the same place by the same count, so index r means the same row in
// both. The new rows get an empty text per label level and a default cell per column.
void ChartDataGrid::InsertRows(int row, int count) {
    checkInsert(row, count, RowCount());
    if (count == 0) return;
    rowLabels_.insert(row - 1, count, QStringList(QVector<QString>(rowLabelLevels_)));
    cells_.insert(row - 1, count, QVector<Cell>(ColumnCount()));
    changed();
}

void ChartDataGrid::DeleteRows(int row, int count) {
    checkRange(row, count, RowCount());
    if (count == 0) return;
    rowLabels_.remove(row - 1, count);
    cells_.remove(row - 1, count);
    changed();
}

// A column lives in three places, its labels, its marker and a cell in each row, and all must grow
// together. With no rows there are no cells to widen; rows inserted later are made with the full
// column count.
void ChartDataGrid::InsertColumns(int column, int count) {
    checkInsert(column, count, ColumnCount());
    if (count == 0) return;
    columnLabels_.insert(column - 1, count, QStringList(QVector<QString>(columnLabelLevels_)));
    markers_.insert(column - 1, count, true);
    for (QVector<Cell>& cells : cells_) cells.insert(column - 1, count, Cell());
    changed();
}

// Each row loses the same cells as the labels and markers do, because draw reads a cell for every
// row and column without checking the lengths.
void ChartDataGrid::DeleteColumns(int column, int count) {
    checkRange(column, count, ColumnCount());
    if (count == 0) return;
    columnLabels_.remove(column - 1, count);
    markers_.remove(column - 1, count);
    for (QVector<Cell>& cells : cells_) cells.remove(column - 1, count);
    changed();
}

namespace {

// The number of levels is kept apart from the texts because the grid may have no rows or columns
// yet; those inserted later get their empty texts by this number.
void insertLevels(QVector<QStringList>& labels, int& levels, int level, int count) {
    checkInsert(level, count, levels);
    for (QStringList& texts : labels)
        for (int i = 0; i < count; ++i) texts.insert(level - 1, QString());
    levels += count;
}

// Deleting level 1 moves level 2 into its place, and that is then the text the chart shows.
void deleteLevels(QVector<QStringList>& labels, int& levels, int level, int count) {
    checkRange(level, count, levels);
    for (QStringList& texts : labels) texts.remove(level - 1, count);
    levels -= count;
}

}  // namespace

// A bad level or count throws in the helper before any label is touched. A count of 0 passes but
// changes nothing, so it asks for no draw.
void ChartDataGrid::InsertRowLabels(int level, int count) {
    insertLevels(rowLabels_, rowLabelLevels_, level, count);
    if (count) changed();
}

void ChartDataGrid::DeleteRowLabels(int level, int count) {
    deleteLevels(rowLabels_, rowLabelLevels_, level, count);
    if (count) changed();
}

void ChartDataGrid::InsertColumnLabels(int level, int count) {
    insertLevels(columnLabels_, columnLabelLevels_, level, count);
    if (count) changed();
}

void ChartDataGrid::DeleteColumnLabels(int level, int count) {
    deleteLevels(columnLabels_, columnLabelLevels_, level, count);
    if (count) changed();
}

QString ChartDataGrid::RowLabel(int row, int level) const {
    checkIndex(row, RowCount());
    checkIndex(level, rowLabelLevels_);
    return rowLabels_[row - 1][level - 1];
}

// The chart shows only level 1; texts on further levels are stored for RowLabel to read back.
void ChartDataGrid::setRowLabel(int row, int level, const QString& text) {
    checkIndex(row, RowCount());
    checkIndex(level, rowLabelLevels_);
    rowLabels_[row - 1][level - 1] = text;
    changed();
}

QString ChartDataGrid::ColumnLabel(int column, int level) const {
    checkIndex(column, ColumnCount());
    checkIndex(level, columnLabelLevels_);
    return columnLabels_[column - 1][level - 1];
}

void ChartDataGrid::setColumnLabel(int column, int level, const QString& text) {
    checkIndex(column, ColumnCount());
    checkIndex(level, columnLabelLevels_);
    columnLabels_[column - 1][level - 1] = text;
    changed();
}

// Both results are written after both checks, so when this throws the caller's variables keep
// their old values.
void ChartDataGrid::GetData(int row, int column, double& value, bool& isNull) const {
    checkIndex(row, RowCount());
    checkIndex(column, ColumnCount());
    const Cell& cell = cells_[row - 1][column - 1];
    value = cell.value;
    isNull = cell.isNull;
}

void ChartDataGrid::SetData(int row, int column, double value, bool isNull) {
    checkIndex(row, RowCount());
    checkIndex(column, ColumnCount());
    // For a null the given value is dropped and the default cell stored. draw takes a cell's value
    // without looking at isNull, so that default is what a null cell is drawn with.
    cells_[row - 1][column - 1] = isNull ? Cell() : Cell{value, false};
    changed();
}

// The label levels go too: until InsertRowLabels and InsertColumnLabels are called again, setting
// a label throws for any level.
void ChartDataGrid::clear() {
    rowLabels_.clear();
    columnLabels_.clear();
    cells_.clear();
    markers_.clear();
    rowLabelLevels_ = 0;
    columnLabelLevels_ = 0;
    changed();
}

// --- Drawing ---------------------------------------------------------------

// The view of the chart. Qt Charts draws every form flat; for the 3-D forms
// this view paints, behind the flat shapes, the walls of the box and the
// oblique extrusion of every bar or band (its top and right-hand faces), so
// that the flat shapes become the front faces of solid ones. Behind is enough
// because all front faces stand in one plane, in front of every depth face.
// For the pies it writes each row's label under its pie.
class ChartCanvas : public QChartView {
  public:
    ChartCanvas(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
        setRenderHint(QPainter::Antialiasing);
        setFrameShape(QFrame::NoFrame);
        setBackgroundBrush(Qt::white);
        // A picture to look at: nothing in it takes keys.
        setFocusPolicy(Qt::NoFocus);
    }

    // Set by draw and not by setChartType, so that the painting fits the series now on the chart
    // while a new type still waits to be drawn.
    int type = ChartType::Bar2d;

  protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override {
        // The base call fills the background, so it must come before the walls or it would cover
        // them.
        QChartView::drawBackground(painter, rect);
        if (type != ChartType::Bar3d && type != ChartType::Area3d) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        drawWalls(painter);
        if (type == ChartType::Bar3d)
            drawBarDepth(painter);
        else
            drawAreaDepth(painter);
        painter->restore();
    }

    void drawForeground(QPainter* painter, const QRectF& rect) override {
        QChartView::drawForeground(painter, rect);
        if (type != ChartType::Pie2d) return;
        painter->save();
        const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
        // A pie's size is a share of the plot's shorter side: 0.5 on a plot of 400 by 300 gives a
        // radius of 75 pixels.
        const qreal side = std::min(plot.width(), plot.height());
        const QFontMetricsF metrics(font());
        for (QAbstractSeries* s : chart()->series()) {
            auto* pie = qobject_cast<QPieSeries*>(s);
            if (!pie) continue;
            const QPointF centre(plot.left() + pie->horizontalPosition() * plot.width(),
                                 plot.top() + pie->verticalPosition() * plot.height());
            const qreal radius = pie->pieSize() * side / 2;
            const QString text =
                metrics.elidedText(pie->name(), Qt::ElideRight, std::max<qreal>(radius * 2.4, 40));
            // For a radius of 50 the text is cut at 120 pixels and the box is 160 wide, centred on
            // the pie; the extra 40 leave room for the text at small radii, where its limit is 40.
            const QRectF box(centre.x() - radius * 1.2 - 20, centre.y() + radius + 2,
                             radius * 2.4 + 40, metrics.height());
            painter->setPen(Qt::black);
            painter->drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
        }
        painter->restore();
    }

  private:
    QAbstractSeries* firstSeries() const {
        const auto all = chart()->series();
        return all.isEmpty() ? nullptr : all.first();
    }

    // Turns axis values into scene pixels. The first series can stand for all because draw
    // attaches each bar or band series to the same two axes; callers make sure there is one.
    QPointF at(qreal x, qreal y) const {
        return chart()->mapToScene(chart()->mapToPosition(QPointF(x, y), firstSeries()));
    }

    // Paints the back wall, the left side and the floor by carrying the plot's edges along d, then
    // the value grid over them. An empty chart has no series and gets no walls.
    void drawWalls(QPainter* painter) const {
        QAbstractSeries* series = firstSeries();
        if (!series) return;
        const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
        const QPointF d(kDepthX, -kDepthY);
        painter->setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1));
        painter->setBrush(QColor(0xf3, 0xf3, 0xf3));
        painter->drawPolygon(shifted(QPolygonF(plot), d.x(), d.y()));
        painter->setBrush(QColor(0xe6, 0xe6, 0xe6));
        painter->drawPolygon(
            quad(plot.bottomLeft(), plot.topLeft(), plot.topLeft() + d, plot.bottomLeft() + d));
        painter->setBrush(QColor(0xd8, 0xd8, 0xd8));
        painter->drawPolygon(quad(plot.bottomLeft(), plot.bottomRight(), plot.bottomRight() + d,
                                  plot.bottomLeft() + d));
        const auto vertical = chart()->axes(Qt::Vertical, series);
        auto* axis = vertical.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(vertical.first());
        if (!axis || axis->tickCount() < 2) return;
        painter->setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 1));
        for (int i = 0; i < axis->tickCount(); ++i) {
            // Ticks lie evenly over the range: 0 to 10 with 6 ticks gives 0, 2, 4 and so on to 10.
            // A single tick would divide by zero, hence the test before the loop.
            const qreal v = axis->min() + i * (axis->max() - axis->min()) / (axis->tickCount() - 1);
            const qreal y = at(0, v).y();
            const QPointF left(plot.left(), y);
            // Each grid line runs slanted over the left side and then level across the back wall.
            painter->drawLine(left, left + d);
            painter->drawLine(left + d, QPointF(plot.right(), y) + d);
        }
    }

    void drawBarDepth(QPainter* painter) const {
        auto* bars = qobject_cast<QBarSeries*>(firstSeries());
        if (!bars || bars->count() == 0) return;
        const QList<QBarSet*> sets = bars->barSets();
        const qreal setCount = sets.size();
        const qreal width = bars->barWidth();
        // The first set can speak for all, since draw gives each set one value per row.
        const int categories = sets.first()->count();
        const QPointF d(kDepthX, -kDepthY);
        painter->setPen(Qt::NoPen);
        // Left to right: a face further right stands in front of the side
        // face of the bar to its left.
        for (int c = 0; c < categories; ++c) {
            for (int s = 0; s < sets.size(); ++s) {
                // The flat bar's place, as the bar series lays it out.
                const qreal x0 = c - width / 2 + s / setCount * width;
                // Category c is centred on x = c: with a width of 0.5 and two sets, category 0
                // reaches from -0.25 to 0.25 and its first bar ends at 0.
                const qreal x1 = c - width / 2 + (s + 1) / setCount * width;
                // The value of a negative bar lies below the zero line, which gives a rectangle of
                // negative height; without normalized the next test would skip it.
                const QRectF front = QRectF(at(x0, sets[s]->at(c)), at(x1, 0)).normalized();
                if (front.height() < 0.5) continue;  // nothing to extrude
                const QColor colour = sets[s]->color();
                painter->setBrush(colour.lighter(125));
                painter->drawPolygon(quad(front.topLeft(), front.topLeft() + d,
                                          front.topRight() + d, front.topRight()));
                painter->setBrush(colour.darker(140));
                painter->drawPolygon(quad(front.topRight(), front.topRight() + d,
                                          front.bottomRight() + d, front.bottomRight()));
            }
        }
    }

    void drawAreaDepth(QPainter* painter) const {
        QList<QAreaSeries*> bands;
        for (QAbstractSeries* s : chart()->series())
            if (auto* band = qobject_cast<QAreaSeries*>(s)) bands.append(band);
        if (bands.isEmpty()) return;
        const QPointF d(kDepthX, -kDepthY);
        painter->setPen(QPen(QColor(0, 0, 0, 60), 1));
        // Bands are stacked in series order, so the last one's upper line is the total of all
        // columns.
        const QList<QPointF> top = bands.last()->upperSeries()->points();
        // The top of the stack: each stretch takes the colour of the highest
        // band that is not empty there.
        for (int i = 0; i + 1 < top.size(); ++i) {
            QColor colour = bands.last()->color();
            for (int b = int(bands.size()) - 1; b >= 0; --b) {
                const QList<QPointF> upper = bands[b]->upperSeries()->points();
                // The lowest band has no lower series; it stands on zero.
                const QLineSeries* lowerSeries = bands[b]->lowerSeries();
                // The same index fits every line, because draw gives all of them the same number
                // of points.
                const qreal lowA = lowerSeries ? lowerSeries->at(i).y() : 0;
                const qreal lowB = lowerSeries ? lowerSeries->at(i + 1).y() : 0;
                // A band is empty on a stretch when its two edges meet at both ends. With columns
                // of 3 and 0 the upper band adds nothing, so the stretch takes the lower one's
                // colour. If all are empty, the last band's colour stays.
                if (upper[i].y() != lowA || upper[i + 1].y() != lowB) {
                    colour = bands[b]->color();
                    break;
                }
            }
            const QPointF a = at(top[i].x(), top[i].y());
            const QPointF b = at(top[i + 1].x(), top[i + 1].y());
            painter->setBrush(colour.lighter(125));
            painter->drawPolygon(quad(a, a + d, b + d, b));
        }
        // The right-hand end of every band.
        for (QAreaSeries* band : bands) {
            // There is always a last point here, as draw gives each line two points even for a
            // single row.
            const QPointF upper = band->upperSeries()->points().last();
            const qreal low = band->lowerSeries() ? band->lowerSeries()->points().last().y() : 0;
            const QPointF a = at(upper.x(), low);
            const QPointF b = at(upper.x(), upper.y());
            painter->setBrush(band->color().darker(140));
            painter->drawPolygon(quad(a, b, b + d, a + d));
        }
    }
};

Chart::Chart(QWidget* parent) : QWidget(parent), grid_(this) {
    // The view takes ownership of the chart and this widget owns the view, so neither is deleted
    // by hand.
    chart_ = new QChart;
    // Without animation the shapes are final as soon as they are drawn, which picture depends on.
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setBackgroundVisible(false);
    chart_->setLocale(QLocale(QLocale::Spanish, QLocale::Uruguay));
    // The locale set above reaches the axis numbers only while this is on.
    chart_->setLocalizeNumbers(true);
    chart_->legend()->setAlignment(Qt::AlignRight);
    canvas_ = new ChartCanvas(chart_, this);
    canvas_->setObjectName(QStringLiteral("chartCanvas"));
    // The pies' sizes follow the room the axes and the legend leave them.
    connect(chart_, &QChart::plotAreaChanged, this, [this](const QRectF&) { sizePies(); });
}

Chart::~Chart() = default;

void Chart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the canvas, so it must be fitted here; when that changes the plot area,
    // the signal connected in the constructor resizes the pies.
    canvas_->setGeometry(rect());
}

// An unknown code throws and leaves the current type as it was; setting the same type again causes
// no draw.
void Chart::setChartType(int code) {
    if (code != ChartType::Bar3d && code != ChartType::Bar2d && code != ChartType::Area3d &&
        code != ChartType::Pie2d)
        throw ChartError(ChartErrorNumber::InvalidPropertyValue,
                         QStringLiteral("El valor de la propiedad no es válido"));
    if (code == type_) return;
    type_ = code;
    gridChanged();
}

// Turn it off to fill the grid without drawing in between: dirty_ remembers the changes and
// turning it on queues the draw. A draw queued before it went off does nothing, since drawIfNeeded
// tests the flag again.
void Chart::setRepaint(bool on) {
    repaint_ = on;
    if (on && dirty_) scheduleDraw();
}

bool Chart::seriesMarkerShown(int series) const {
    checkIndex(series, grid_.ColumnCount());
    return grid_.markers_[series - 1];
}

// Markers appear only in the area form, as points on the band's edge, but a change queues a draw
// in every form.
void Chart::setSeriesMarkerShown(int series, bool show) {
    checkIndex(series, grid_.ColumnCount());
    if (grid_.markers_[series - 1] == show) return;
    grid_.markers_[series - 1] = show;
    gridChanged();
}

void Chart::gridChanged() {
    dirty_ = true;
    if (repaint_) scheduleDraw();
}

void Chart::scheduleDraw() {
    if (drawScheduled_) return;
    drawScheduled_ = true;
    // A delay of 0 runs this once control is back in the event loop, after the caller's other
    // edits. With this as context, the call is dropped if the chart is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before drawing, so that a change made during the draw can queue another.
        drawScheduled_ = false;
        drawIfNeeded();
    });
}

void Chart::drawIfNeeded() {
    if (repaint_ && dirty_) draw();
}

// With Repaint off this returns the chart as last drawn, even if the grid has changed since.
QChart* Chart::drawnChart() {
    drawIfNeeded();
    return chart_;
}

QImage Chart::picture() {
    drawIfNeeded();
    // Qt Charts removes the items of replaced series and axes, and lays the
    // chart out, in posted events: a picture taken before they ran would show
    // the previous chart beside the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Laying out now can change the plot area, and through it the pies' sizes, so it must come
    // before the grab.
    if (chart_->layout()) chart_->layout()->activate();
    return grab().toImage();
}

void Chart::EditCopy() {
    QApplication::clipboard()->setImage(picture());
}

void Chart::sizePies() {
    // The pies drawn now: with Repaint off the type may already say another.
    QList<QPieSeries*> pies;
    for (QAbstractSeries* series : chart_->series())
        if (auto* pie = qobject_cast<QPieSeries*>(series)) pies.append(pie);
    if (pies.isEmpty()) return;
    const int across = pieColumns(int(pies.size()));
    // Rounds up: 5 pies with 3 across need (5 + 2) / 3 = 2 lines.
    const int down = (int(pies.size()) + across - 1) / across;
    const QRectF plot = chart_->plotArea();
    // At least 1, because a plot without any size yet would make the division below divide by
    // zero.
    const qreal side = std::max<qreal>(1, std::min(plot.width(), plot.height()));
    // Each pie fills most of its cell, leaving a line under it for its label.
    const qreal diameter = std::min(plot.width() / across, plot.height() * 0.85 / down) * 0.85;
    // Four pies on a plot of 600 by 400 have cells 300 wide with 170 of usable height, so the
    // diameter is 144.5 and the size 144.5 / 400, about 0.36.
    for (QPieSeries* pie : pies) pie->setPieSize(std::clamp(diameter / side, 0.0, 1.0));
}

void Chart::draw() {
    // Cleared first, so that a change made from here on marks the chart dirty again.
    dirty_ = false;
    canvas_->type = type_;
    for (QAbstractSeries* series : chart_->series()) {
        for (QAbstractAxis* axis : series->attachedAxes()) series->detachAxis(axis);
        // removeSeries gives the series back to the caller, as removeAxis does the axis; without
        // the deletes each draw would leak the old ones.
        chart_->removeSeries(series);
        delete series;
    }
    // The axes go last, when no series is attached to them any more.
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }

    const bool threeD = type_ == ChartType::Bar3d || type_ == ChartType::Area3d;
    // The back wall rises kDepthY above the plot, so the 3-D forms need that much more room at the
    // top.
    chart_->setMargins(QMargins(kMargin, kMargin + (threeD ? int(kDepthY) : 0), kMargin, kMargin));
    // Room between the plot and the legend for the depth of the 3-D forms.
    chart_->legend()->setContentsMargins(threeD ? kDepthX + 4 : 0, 0, 0, 0);

    const int rows = grid_.RowCount();
    const int columns = grid_.ColumnCount();
    // Without a label level there is no first text to read, so each row or column gets an empty
    // one.
    QStringList rowLabels, columnLabels;
    for (int r = 0; r < rows; ++r)
        rowLabels.append(grid_.rowLabelLevels_ ? grid_.rowLabels_[r][0] : QString());
    for (int c = 0; c < columns; ++c)
        columnLabels.append(grid_.columnLabelLevels_ ? grid_.columnLabels_[c][0] : QString());
    auto value = [this](int r, int c) { return grid_.cells_[r][c].value; };

    // The old series are already gone, so an empty grid leaves a blank chart; the update wipes the
    // walls or pie labels painted for them.
    if (rows == 0 || columns == 0) {
        canvas_->viewport()->update();
        return;
    }

    if (type_ == ChartType::Pie2d) {
        // One pie per row, laid out in a grid; a slice per column, each
        // column in the same colour in every pie. The legend names the
        // columns once.
        const int across = pieColumns(rows);
        const int down = (rows + across - 1) / across;
        for (int r = 0; r < rows; ++r) {
            auto* pie = new QPieSeries;
            pie->setName(rowLabels[r]);
            for (int c = 0; c < columns; ++c) {
                // A pie cannot show a negative share, so -3 counts as 0.
                const double v = std::max(0.0, value(r, c));
                QPieSlice* slice = pie->append(columnLabels[c], v);
                slice->setColor(seriesColour(c));
                // An empty slice would still draw its border as a line.
                if (v > 0)
                    slice->setBorderColor(Qt::white);
                else
                    slice->setPen(Qt::NoPen);
            }
            // Positions are shares of the plot: the fifth pie, r = 4, with 3 across and 2 down
            // stands at 0.5 and 0.725. Using 0.45 instead of 0.5 lifts each pie a little and
            // leaves room for its label.
            pie->setHorizontalPosition((r % across + 0.5) / across);
            pie->setVerticalPosition((r / across + 0.45) / down);
            // The legend has markers for a pie only once it is on the chart, so hiding those of
            // the later pies must follow this.
            chart_->addSeries(pie);
            if (r > 0)
                for (QLegendMarker* marker : chart_->legend()->markers(pie))
                    marker->setVisible(false);
        }
        // New pies may leave the plot area as it was, and then no signal would size them.
        sizePies();
        canvas_->viewport()->update();
        return;
    }

    // Starting both at 0 keeps zero within the axis even when all values lie on one side of it.
    double low = 0, high = 0;
    auto* categories = new QBarCategoryAxis;
    // Category r lies at x = r, and the bands and depth faces use row numbers as x, so a dropped
    // label would shift all the rows after it.
    categories->append(distinctLabels(rowLabels));
    auto* values = new QValueAxis;
    // An axis must be on the chart before a series can be attached to it.
    chart_->addAxis(categories, Qt::AlignBottom);
    chart_->addAxis(values, Qt::AlignLeft);

    if (type_ == ChartType::Area3d) {
        // The series stacked, each a band over the one before.
        QVector<double> total(rows, 0.0);
        QLineSeries* below = nullptr;
        for (int c = 0; c < columns; ++c) {
            auto* upper = new QLineSeries;
            for (int r = 0; r < rows; ++r) {
                // Columns of 3 and 4 give lines at 3 and 7. The axis range follows these running
                // totals, not the single values.
                total[r] += value(r, c);
                if (rows == 1) {
                    // A single category still shows as a band.
                    upper->append(r - 0.4, total[r]);
                    upper->append(r + 0.4, total[r]);
                } else {
                    upper->append(r, total[r]);
                }
                low = std::min(low, total[r]);
                high = std::max(high, total[r]);
            }
            QLineSeries* lower = nullptr;
            if (below) {
                lower = new QLineSeries;
                // The points are copied so that each band has lines of its own; a shared line
                // would be deleted along with the first band that owned it.
                lower->append(below->points());
            }
            auto* band = new QAreaSeries(upper, lower);
            // With the band as parent, its lines are deleted with it at the next draw.
            upper->setParent(band);
            if (lower) lower->setParent(band);
            band->setName(columnLabels[c]);
            band->setColor(seriesColour(c));
            band->setBorderColor(seriesColour(c).darker(150));
            band->setPointsVisible(grid_.markers_[c]);
            chart_->addSeries(band);
            band->attachAxis(categories);
            band->attachAxis(values);
            below = upper;
        }
    } else {
        auto* bars = new QBarSeries;
        for (int c = 0; c < columns; ++c) {
            auto* set = new QBarSet(columnLabels[c]);
            set->setColor(seriesColour(c));
            set->setBorderColor(seriesColour(c).darker(150));
            for (int r = 0; r < rows; ++r) {
                set->append(value(r, c));
                low = std::min(low, value(r, c));
                high = std::max(high, value(r, c));
            }
            // The series owns its sets from here on, so deleting it at the next draw frees them
            // too.
            bars->append(set);
        }
        chart_->addSeries(bars);
        bars->attachAxis(categories);
        bars->attachAxis(values);
    }
    // When everything is 0 the range would be empty; it becomes 0 to 1.
    if (high <= low) high = low + 1;
    values->setRange(low, high);
    // Widens the range to round limits and picks the tick count; drawWalls reads both from the
    // axis, so its grid lines follow.
    values->applyNiceNumbers();
    // The 3-D forms draw their grid on the back wall.
    values->setGridLineVisible(!threeD);
    categories->setGridLineVisible(!threeD);
    canvas_->viewport()->update();
}

}  // namespace vt::chart

/*
 * Lays out worksheets and chart sheets on a printer or into a PDF. printSheets and printRange turn
 * their arguments into Parts and hand them to a Printout, which drops parts with nothing to print,
 * opens the device, works out the page measures and draws the rest in order. Cells become a paged
 * table and a chart becomes a pie with a legend, both through newPage, whose page count runs on
 * across the parts. The drawing methods rely on the printer, painter, font and measures that print
 * sets up first.
 */
#include "platform/spreadsheet/Printing.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"

namespace vt::sheet {

namespace {

[[noreturn]] void fail(const QString& description) {
    throw SheetError(SheetErrorNumber::Failed, description);
}

// Text for paper, unlike valueText: numbers follow the default locale with up to 10 significant
// digits, so 1/3 gives 0.3333333333 where the decimal sign is a point, and truth values are in
// Spanish.
QString shownText(const Value& v) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (v.type) {
        case Value::Type::Number:
            return locale.toString(v.number, 'g', 10);
        case Value::Type::Boolean:
            return v.number != 0 ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
        case Value::Type::Text:
        case Value::Type::Error:
            return v.text;
        case Value::Type::Empty:
            break;
    }
    return {};
}

// One part of a print-out: a range of a worksheet or a chart sheet.
struct Part {
    const Sheet* sheet = nullptr;
    // Unset when the worksheet has nothing to print, which makes print drop the part.
    std::optional<RangeRef> range;  // worksheets
};

// Serves one print job. It keeps a reference to the job, and its printer and painter pointers
// refer to locals of print, so they must not be used after print returns.
class Printout {
  public:
    explicit Printout(const PrintJob& job) : job_(job) {}

    void print(const std::vector<Part>& parts, const QString& documentName) {
        std::vector<Part> printable;
        for (const Part& part : parts)
            if (part.sheet->kind() == Sheet::Kind::Chart || part.range) printable.push_back(part);
        // Leaves before a printer is looked for, so a job with nothing to print raises no error
        // even where no printer is installed.
        if (printable.empty()) return;

        QPrinter printer(QPrinter::HighResolution);
        if (!job_.toFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(job_.toFile);
        } else if (QPrinterInfo::defaultPrinter().isNull()) {
            fail(QStringLiteral("No hay ninguna impresora instalada."));
        }
        printer.setDocName(documentName);
        printer.setCopyCount(std::max(1, job_.copies));
        printer.setCollateCopies(job_.collate);
        printer_ = &printer;

        QPainter painter;
        if (!painter.begin(&printer))
            fail(job_.toFile.isEmpty()
                     ? QStringLiteral("No se pudo imprimir en la impresora predeterminada.")
                     : QStringLiteral("No se puede escribir el archivo «%1».").arg(job_.toFile));
        painter_ = &painter;
        font_ = QFont(QStringLiteral("Arial"), 10);
        painter.setFont(font_);
        const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
        // The painter's origin is already the corner of the printable area, so the rectangle is
        // moved to 0,0; keeping its offset would count the margins twice.
        page_ = QRectF(0, 0, page.width(), page.height());
        // Measured against the printer, so that sizes come out in its own pixels rather than the
        // screen's.
        const QFontMetricsF metrics(font_, &printer);
        lineHeight_ = metrics.height() * 1.4;
        // Two line heights are kept free at each end: one for the heading or page number, one as a
        // gap.
        body_ = page_.adjusted(0, lineHeight_ * 2, 0, -lineHeight_ * 2);

        for (const Part& part : printable) {
            if (part.sheet->kind() == Sheet::Kind::Chart)
                printChart(static_cast<const ChartSheet&>(*part.sheet));
            else
                printCells(static_cast<const Worksheet&>(*part.sheet), *part.range);
        }
        painter.end();
    }

  private:
    void newPage(const QString& sheetName) {
        // Starting the painter has already opened the first page; asking for another here would
        // leave a blank one in front.
        if (pages_ > 0) printer_->newPage();
        ++pages_;
        painter_->drawText(QRectF(page_.left(), page_.top(), page_.width(), lineHeight_),
                           Qt::AlignCenter, sheetName);
        painter_->drawText(
            QRectF(page_.left(), page_.bottom() - lineHeight_, page_.width(), lineHeight_),
            Qt::AlignCenter, QStringLiteral("Página %1").arg(pages_));
    }

    // Reads the whole range first, because widths and run-on texts depend on neighbouring cells.
    // The columns are then split into groups that fit a page, and each group is printed from top
    // to bottom before the next one starts.
    void printCells(const Worksheet& sheet, const RangeRef& range) {
        const QFontMetricsF metrics(font_, printer_);
        const double padding = metrics.averageCharWidth();
        std::vector<std::vector<QString>> texts(range.rows(),
                                                std::vector<QString>(range.columns()));
        std::vector<std::vector<Value>> values(range.rows(), std::vector<Value>(range.columns()));
        for (int r = 0; r < range.rows(); ++r)
            for (int c = 0; c < range.columns(); ++c) {
                values[r][c] = sheet.value({range.top + r, range.left + c});
                texts[r][c] = shownText(values[r][c]);
            }
        // A text runs on over the empty cells to its right, as on screen.
        auto overflows = [&](int r, int c) {
            // The last column counts as free on its right. Texts that run on are left out of the
            // width measure below, so a long title does not widen its column.
            return values[r][c].isText() &&
                   (c + 1 == range.columns() || values[r][c + 1].isEmpty());
        };
        // Columns as wide as their longest value that stays inside them,
        // between 8 characters and half a page; longer ones are cut.
        std::vector<double> widths(range.columns(), metrics.averageCharWidth() * 8 + padding * 2);
        for (int r = 0; r < range.rows(); ++r)
            for (int c = 0; c < range.columns(); ++c)
                if (!overflows(r, c))
                    widths[c] =
                        std::max(widths[c], metrics.horizontalAdvance(texts[r][c]) + padding * 2);
        for (double& w : widths) w = std::min(w, body_.width() / 2);

        // Columns that fit across a page, rows that fit down it.
        std::vector<std::pair<int, int>> across;
        // Packs columns into pairs of first column and one past the last. With a body 100 wide and
        // widths 40, 40 and 30, the third would reach 110, so the pairs are {0, 2} and {2, 3}. The
        // test last == c takes the first column whatever its width, so each round moves c on.
        for (int c = 0; c < range.columns();) {
            double used = 0;
            int last = c;
            while (last < range.columns() && (last == c || used + widths[last] <= body_.width()))
                used += widths[last++];
            across.push_back({c, last});
            c = last;
        }
        // At least one row, or the loop over firstRow would not advance on a very low page. With
        // 50 rows a page, 120 rows take pages of 50, 50 and 20.
        const int rowsPerPage = std::max(1, static_cast<int>(body_.height() / lineHeight_));
        for (const auto& [firstCol, endCol] : across) {
            for (int firstRow = 0; firstRow < range.rows(); firstRow += rowsPerPage) {
                newPage(sheet.name());
                const int endRow = std::min(range.rows(), firstRow + rowsPerPage);
                for (int r = firstRow; r < endRow; ++r) {
                    double x = body_.left();
                    const double y = body_.top() + (r - firstRow) * lineHeight_;
                    for (int c = firstCol; c < endCol; ++c) {
                        double width = widths[c];
                        // The run-on stops at the first filled cell or at the end of this column
                        // group; the text is not continued on the next group's page.
                        if (overflows(r, c))
                            for (int next = c + 1; next < endCol && values[r][next].isEmpty();
                                 ++next)
                                width += widths[next];
                        // No column follows the last one, so its text may use what is left of the
                        // body.
                        if (overflows(r, c) && c + 1 == range.columns())
                            width = std::max(width, body_.right() - x);
                        const QRectF cell(x + padding, y, width - padding * 2, lineHeight_);
                        const Value& v = values[r][c];
                        const Qt::Alignment align = v.isNumber() ? Qt::AlignRight
                                                    : v.type == Value::Type::Boolean || v.isError()
                                                        ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
                        // The clip cuts a text that is wider than its cell. Without the restore it
                        // would still apply to the next page's heading.
                        painter_->save();
                        painter_->setClipRect(cell);
                        painter_->drawText(cell, align | Qt::AlignVCenter, texts[r][c]);
                        painter_->restore();
                        // Advances by the column's own width, not the widened one, so later cells
                        // stay in their columns.
                        x += widths[c];
                    }
                }
            }
        }
    }

    void printChart(const ChartSheet& chart) {
        // The page is started before the checks below, so a chart without series or positive
        // numbers still prints its name and page number.
        newPage(chart.name());
        if (chart.series.empty()) return;
        // A pie of the first series, as the chart shows it; other chart
        // types print the same way, which is enough to read their numbers.
        const ChartSeries& series = chart.series.front();
        // The series refers to its sheet by id, which finds nothing once that sheet has been
        // removed from the workbook.
        const Sheet* source = chart.workbook().findById(series.sheetId);
        if (!source || source->kind() != Sheet::Kind::Worksheet) return;
        const auto& cells = static_cast<const Worksheet&>(*source);

        struct Slice {
            QString label;
            double value;
        };
        std::vector<Slice> slices;
        double total = 0;
        const RangeRef& values = series.values;
        for (int r = values.top; r <= values.bottom; ++r)
            for (int c = values.left; c <= values.right; ++c) {
                const Value v = cells.value({r, c});
                // Zero and negative numbers have no share in a pie. Skipping them also means that
                // total is positive as soon as there is a slice.
                if (!v.isNumber() || v.number <= 0) continue;
                QString label = QString::number(slices.size() + 1);
                if (series.categories) {
                    // Distance of the value from the start of its row or column. For values in
                    // rows 2 to 5, the one in row 4 has offset 2 and takes the third category
                    // cell, counted downwards if the categories span several rows, otherwise to
                    // the right.
                    const int offset = (r - values.top) + (c - values.left);
                    const RangeRef& cat = *series.categories;
                    const CellRef at = cat.rows() > 1 ? CellRef{cat.top + offset, cat.left}
                                                      : CellRef{cat.top, cat.left + offset};
                    label = shownText(cells.value(at));
                }
                slices.push_back({label, v.number});
                total += v.number;
            }
        // No slice was kept; this also keeps the division by total below from dividing by zero.
        if (total <= 0) return;

        // At most 60% of the width, which leaves room for the legend on the right.
        const double side = std::min(body_.width() * 0.6, body_.height());
        const QRectF pie(body_.left(), body_.top() + (body_.height() - side) / 2, side, side);
        const QFontMetricsF metrics(font_, printer_);
        double angle = 90 * 16;  // from twelve o'clock, clockwise
        double legendY = body_.top();
        for (size_t i = 0; i < slices.size(); ++i) {
            // Steps of 137 degrees set neighbouring slices well apart in hue: 0, 137, 274, then
            // 411 - 360 = 51.
            const QColor color = QColor::fromHsv(static_cast<int>((i * 137) % 360), 160, 220);
            // drawPie counts in sixteenths of a degree, and a negative span runs clockwise. Values
            // 30 and 10 give spans of -4320 and -1440: the first slice goes from 1440 to -2880,
            // the second on to -4320, which is twelve o'clock again.
            const double span = -slices[i].value / total * 360 * 16;
            painter_->setBrush(color);
            painter_->drawPie(pie, static_cast<int>(std::lround(angle)),
                              static_cast<int>(std::lround(span)));
            // Adds the unrounded span, so rounding errors do not build up from slice to slice.
            angle += span;
            // Once the body is full, further slices are still drawn but get no legend entry.
            if (legendY + lineHeight_ <= body_.bottom()) {
                const double box = metrics.height() * 0.8;
                const double x = pie.right() + lineHeight_;
                painter_->drawRect(QRectF(x, legendY + (lineHeight_ - box) / 2, box, box));
                painter_->drawText(
                    QRectF(x + box * 1.5, legendY, body_.right() - x - box * 1.5, lineHeight_),
                    Qt::AlignLeft | Qt::AlignVCenter, slices[i].label);
                legendY += lineHeight_;
            }
        }
        painter_->setBrush(Qt::NoBrush);
    }

    const PrintJob& job_;
    QPrinter* printer_ = nullptr;
    QPainter* painter_ = nullptr;
    QFont font_;
    QRectF page_;
    QRectF body_;
    double lineHeight_ = 0;
    int pages_ = 0;
};

}  // namespace

// The pointers must not be null. The document is named after the workbook of the first sheet, even
// if that sheet itself prints nothing.
void printSheets(const std::vector<const Sheet*>& sheets, const PrintJob& job) {
    std::vector<Part> parts;
    for (const Sheet* sheet : sheets) {
        Part part{sheet, std::nullopt};
        if (sheet->kind() == Sheet::Kind::Worksheet)
            part.range = static_cast<const Worksheet*>(sheet)->usedRange();
        parts.push_back(part);
    }
    if (parts.empty()) return;
    Printout(job).print(parts, parts.front().sheet->workbook().name());
}

void printRange(const Worksheet& sheet, const RangeRef& range, const PrintJob& job) {
    // Only the filled part of the range: a whole column prints its cells,
    // not a million empty rows.
    Part part{&sheet, std::nullopt};
    if (const auto used = sheet.usedRange()) {
        // The overlap of the two ranges: rows 1 to 1000 over used rows 3 to 20 give 3 to 20. Rows
        // 30 to 40 would give top 30 and bottom 20, so the part keeps no range and nothing is
        // printed.
        const RangeRef clipped{std::max(range.top, used->top), std::max(range.left, used->left),
                               std::min(range.bottom, used->bottom),
                               std::min(range.right, used->right)};
        if (clipped.top <= clipped.bottom && clipped.left <= clipped.right) part.range = clipped;
    }
    Printout(job).print({part}, sheet.workbook().name());
}

}  // namespace vt::sheet

#include "platform/report/ReportRender.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <vector>

#include "platform/db/RuntimeError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Fonts.h"

namespace vt::report {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;
// A line of the designs is one pixel of the screen they were drawn on.
constexpr int kLineWidth = 15;
// The original platform's "path/file access error".
constexpr long kFileAccessError = 75;

QPageLayout layoutOf(const Document& document) {
    const QPageSize size(QSizeF(double(document.paperWidth) / kTwipsPerInch,
                                double(document.paperHeight) / kTwipsPerInch),
                         QPageSize::Inch, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

Qt::Alignment alignmentOf(Align align) {
    switch (align) {
        case Align::Center:
            return Qt::AlignHCenter;
        case Align::Right:
            return Qt::AlignRight;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft;
}

// The few faces of the designs, made once: a painter switches faster between
// fonts it has seen than between new ones of the same face. Never freed, so
// that no font outlives the application in a static destructor.
const QFont& cachedFont(const ReportFont& face) {
    static auto* fonts = new std::vector<std::pair<ReportFont, QFont>>;
    for (const auto& [known, font] : *fonts)
        if (known == face) return font;
    fonts->emplace_back(face, fontOf(face));
    return fonts->back().second;
}

void paintText(QPainter& painter, const PageItem& item) {
    if (item.opaque) painter.fillRect(item.rect, item.backColor);
    if (item.text.isEmpty()) return;
    painter.setFont(cachedFont(item.font));
    painter.setPen(item.foreColor);
    // A field wider than its box is cut at the box's sides, as designed; the
    // box's height is no limit, so that no descender is lost.
    QRect box = item.rect;
    box.setHeight(std::max(box.height(), int(item.font.points * kTwipsPerPoint * 2)));
    int flags = int(alignmentOf(item.align) | Qt::AlignTop | Qt::TextSingleLine);
    if (!item.cutToBox) flags |= Qt::TextDontClip;
    painter.drawText(box, flags, item.text);
}

void paintPicture(QPainter& painter, const PageItem& item) {
    if (item.picture.isNull()) return;
    const QSize fitted = item.picture.size().scaled(item.rect.size(), Qt::KeepAspectRatio);
    const QRect target(item.rect.left() + (item.rect.width() - fitted.width()) / 2,
                       item.rect.top() + (item.rect.height() - fitted.height()) / 2, fitted.width(),
                       fitted.height());
    painter.drawImage(target, item.picture);
}

// Opens a painter on the device with the twip as its unit.
void paintPages(const Document& document, QPagedPaintDevice& device, QPainter& painter, int first,
                int last) {
    const double scale = double(device.logicalDpiX()) / kTwipsPerInch;
    for (int i = first; i <= last; ++i) {
        if (i > first) device.newPage();
        painter.save();
        painter.scale(scale, double(device.logicalDpiY()) / kTwipsPerInch);
        paintPage(painter, document.pages[size_t(i)]);
        painter.restore();
    }
}

}  // namespace

QFont fontOf(const ReportFont& face) {
    vt::forms::installFonts();
    QFont font(face.family);
    font.setPixelSize(qRound(face.points * kTwipsPerPoint));
    font.setBold(face.bold);
    font.setItalic(face.italic);
    // Outlines at the designed size: hinting would move glyphs off the widths
    // the designs were laid out for.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

void paintPage(QPainter& painter, const Page& page) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
            case PageItem::Kind::Text:
                paintText(painter, item);
                break;
            case PageItem::Kind::Line:
                painter.setPen(QPen(item.foreColor, kLineWidth));
                painter.drawLine(item.rect.left(), item.rect.top(),
                                 item.rect.left() + item.rect.width(),
                                 item.rect.top() + item.rect.height());
                break;
            case PageItem::Kind::Rectangle:
                if (item.opaque) painter.fillRect(item.rect, item.backColor);
                if (item.outlined) {
                    painter.setPen(QPen(item.foreColor, kLineWidth));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(item.rect);
                }
                break;
            case PageItem::Kind::Picture:
                paintPicture(painter, item);
                break;
        }
    }
}

void printDocument(const Document& document, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(document));
    if (printer.docName().isEmpty()) printer.setDocName(document.caption);
    if (document.pages.empty()) return;
    int first = 0;
    int last = int(document.pages.size()) - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::min(printer.fromPage() - 1, last);
        if (printer.toPage() > 0) last = std::min(printer.toPage() - 1, last);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw vt::db::RuntimeError(kFileAccessError,
                                   QStringLiteral("No se pudo imprimir el informe."));
    paintPages(document, printer, painter, first, last);
    painter.end();
}

void writePdf(const Document& document, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(kTwipsPerInch);
    writer.setPageLayout(layoutOf(document));
    writer.setTitle(document.caption);
    writer.setCreator(vt::forms::Application::Title());
    QPainter painter;
    if (!painter.begin(&writer))
        throw vt::db::RuntimeError(kFileAccessError,
                                   QStringLiteral("No se pudo escribir el archivo %1.").arg(path));
    if (!document.pages.empty())
        paintPages(document, writer, painter, 0, int(document.pages.size()) - 1);
    painter.end();
}

}  // namespace vt::report

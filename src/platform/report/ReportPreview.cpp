/*
 * Shows one page of a laid-out document on a child widget inside a scroll area. The zoom, whether
 * set or fitted, ends in applyZoom(), which sizes the sheet in pixels; the sheet then derives its
 * painting scale back from its own width. Page changes only swap the index and repaint.
 */
#include "platform/report/ReportPreview.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include "platform/report/ReportRender.h"

namespace vt::report {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kMargin = 24;  // pixels of grey around the page
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;

}  // namespace

// The paper of the page shown.
class ReportPreview::Sheet : public QWidget {
  public:
    explicit Sheet(ReportPreview* view) : QWidget(view), view_(view) {
        // Promises Qt that each paint covers the whole widget, which is why paintEvent() fills it
        // with white before anything else.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const Document* doc = view_->document_;
        if (!doc || doc->pages.empty()) return;
        // One scale serves both axes: a sheet 816 pixels wide for 12240 twips gives 1/15 pixel per
        // twip.
        const double scale = double(width()) / doc->paperWidth;
        painter.scale(scale, scale);
        paintPage(painter, doc->pages[size_t(view_->page_)]);
    }

  private:
    ReportPreview* view_;
};

ReportPreview::ReportPreview(QWidget* parent) : QScrollArea(parent), sheet_(new Sheet(this)) {
    setWidget(sheet_);
    // Leaves the sheet's size to applyZoom(); a resizable widget would be stretched to the
    // viewport.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    sheet_->resize(0, 0);
}

void ReportPreview::setDocument(const Document* document) {
    document_ = document;
    page_ = 0;
    applyZoom();
    emit pageChanged();
}

int ReportPreview::pageCount() const {
    return document_ ? int(document_->pages.size()) : 0;
}

void ReportPreview::setCurrentPage(int page) {
    const int last = std::max(0, pageCount() - 1);
    // Turns the 1-based page into an index within the document: page 9 of 3 becomes index 2.
    // Asking for the page already shown emits no signal.
    const int wanted = std::clamp(page - 1, 0, last);
    if (wanted == page_) return;
    page_ = wanted;
    verticalScrollBar()->setValue(0);
    sheet_->update();
    emit pageChanged();
}

void ReportPreview::setZoomFactor(double factor) {
    // Drops the fit, or the next resize would overwrite the chosen zoom.
    fit_ = Fit::None;
    zoom_ = std::clamp(factor, kMinZoom, kMaxZoom);
    applyZoom();
}

void ReportPreview::zoomIn(double step) {
    setZoomFactor(zoom_ * step);
}

void ReportPreview::zoomOut(double step) {
    setZoomFactor(zoom_ / step);
}

void ReportPreview::fitToWidth() {
    fit_ = Fit::Width;
    applyZoom();
}

void ReportPreview::fitInView() {
    fit_ = Fit::Page;
    applyZoom();
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // A fit depends on the viewport's size and is worked out again; a fixed zoom stays as it is.
    if (fit_ != Fit::None) applyZoom();
}

void ReportPreview::applyZoom() {
    if (!document_ || document_->paperWidth <= 0 || document_->paperHeight <= 0) return;
    // The paper's real size on this screen at zoom 1.
    const double width = document_->paperWidth / kTwipsPerInch * logicalDpiX();
    const double height = document_->paperHeight / kTwipsPerInch * logicalDpiY();
    // In a viewport 840 pixels wide, 792 remain beside the margins; Letter paper at 96 dpi is 816
    // wide, so fitting the width gives a zoom of about 0.97. A viewport smaller than the margins
    // makes this negative, and kMinZoom takes over.
    const QSize room = viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
    if (fit_ == Fit::Width) zoom_ = std::max(kMinZoom, room.width() / width);
    if (fit_ == Fit::Page)
        zoom_ = std::max(kMinZoom, std::min(room.width() / width, room.height() / height));
    sheet_->resize(qRound(width * zoom_), qRound(height * zoom_));
    sheet_->update();
}

}  // namespace vt::report

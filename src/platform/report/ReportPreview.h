#pragma once

#include <QScrollArea>

#include "platform/report/ReportLayout.h"

namespace vt::report {

// The report window's view of its pages: one page at a time, painted from
// the page model when it is shown (a long report costs nothing until its
// pages are looked at), zoomed to a factor, to the window's width or to the
// whole page.
class ReportPreview : public QScrollArea {
    Q_OBJECT
  public:
    enum class Fit { None, Width, Page };

    explicit ReportPreview(QWidget* parent = nullptr);

    // The document is not copied: it must outlive the view.
    void setDocument(const Document* document);
    int pageCount() const;
    int currentPage() const { return page_ + 1; }  // 1-based
    void setCurrentPage(int page);                 // kept within the pages

    // 1.0 shows the page at its real size on the screen.
    double zoomFactor() const { return zoom_; }
    void setZoomFactor(double factor);
    void zoomIn(double step);
    void zoomOut(double step);
    void fitToWidth();
    void fitInView();

  signals:
    void pageChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    class Sheet;
    void applyZoom();

    const Document* document_ = nullptr;
    Sheet* sheet_;
    int page_ = 0;
    double zoom_ = 1.0;
    Fit fit_ = Fit::None;
};

}  // namespace vt::report

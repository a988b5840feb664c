#pragma once

#include <QColor>
#include <QDate>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

#include "platform/report/ReportData.h"
#include "platform/report/ReportDesign.h"

namespace vt::report {

// What one control left on a page: its box in twips from the paper's
// top-left corner, and the text it shows with the codes already replaced.
struct PageItem {
    enum class Kind { Text, Line, Rectangle, Picture };

    Kind kind = Kind::Text;
    QString section;  // name of the section that printed it
    QString control;  // name of the control
    QRect rect;       // twips on the paper
    QString text;
    ReportFont font;
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;
    bool opaque = false;
    bool outlined = false;
    Align align = Align::Left;
    // A field's text is cut at its box's sides; a label's is not, since the
    // codes it holds may print longer than its box (a long date).
    bool cutToBox = false;
    QImage picture;
};

struct Page {
    std::vector<PageItem> items;
};

// The laid-out report: what the preview shows, the printer prints and the
// PDF holds, page by page.
struct Document {
    QString caption;
    int paperWidth = 0;   // twips
    int paperHeight = 0;  // twips
    std::vector<Page> pages;

    // Texts of a page in the order they were laid out (tests, search).
    QStringList texts(int page) const;
    // Items of a page printed by a control, in order.
    std::vector<const PageItem*> itemsOf(int page, const QString& control) const;
};

struct LayoutOptions {
    QDate today = QDate::currentDate();  // what "%D" prints
};

// Lays the sections out on pages: the report header on the first page, the
// page header and footer on every page, for each row of level 0 its group
// header, its rows of the next level (recursively) and its group footer, one
// detail band per row of the last level, the report footer after the last
// band. A band that does not fit in what is left of a page starts a new one;
// a group header starts a new page too when the band that follows it (the
// next header or the first detail) would not fit beside it. Takes time in
// proportion to the number of bands. Throws RuntimeError when a control
// names a field that its level does not have.
Document layOut(const ReportDesign& design, const ReportData& data,
                const LayoutOptions& options = {});

// The long date form that "%D" prints ("sábado, 19 de diciembre de 2026").
QString longDate(const QDate& date);

}  // namespace vt::report

#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace vt::report {

// A face as the designs name it: family, size in points, weight and slant.
struct ReportFont {
    QString family = QStringLiteral("Arial");
    double points = 8.25;
    bool bold = false;
    bool italic = false;

    bool operator==(const ReportFont&) const = default;
};

enum class Align { Left, Center, Right };

// One control of a section, at a twip position inside it.
//  - Label: fixed text; the codes "%D" (today's date, long form), "%p" (page
//    number) and "%P" (number of pages) are replaced when the pages are laid out.
//  - Field: the value of a field of the section's row, in its default text form.
//  - Sum: the sum of a numeric field over every row that the section covers
//    (a group footer: the group's rows at the level that holds the field).
//  - Line: from (left, top) to (left + width, top + height).
//  - Rectangle: filled with backColor when opaque, outlined in foreColor
//    when outlined.
//  - Picture: an image fitted into its box.
struct ReportControl {
    enum class Kind { Label, Field, Sum, Line, Rectangle, Picture };

    Kind kind = Kind::Label;
    QString name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString text;                    // Label
    QString field;                   // Field, Sum
    std::optional<ReportFont> font;  // none: the report's font
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;
    bool opaque = false;    // background filled (labels, fields, rectangles)
    bool outlined = false;  // Rectangle: border drawn
    Align align = Align::Left;
    QImage picture;
};

// Shorthands for the designs.
ReportControl label(const QString& name, const QString& text, int left, int top, int width,
                    int height, std::optional<ReportFont> font = std::nullopt,
                    Align align = Align::Left);
ReportControl field(const QString& name, const QString& field, int left, int top, int width,
                    int height, std::optional<ReportFont> font = std::nullopt,
                    Align align = Align::Left);
ReportControl sum(const QString& name, const QString& field, int left, int top, int width,
                  int height, std::optional<ReportFont> font = std::nullopt);
ReportControl line(const QString& name, int left, int top, int width, int height = 0);
ReportControl filledRectangle(const QString& name, int left, int top, int width, int height,
                              const QColor& color);
ReportControl picture(const QString& name, const QImage& image, int left, int top, int width,
                      int height);

struct ReportSection {
    QString name;
    int height = 0;  // twips; a section 0 high prints nothing
    std::vector<ReportControl> controls;
};

// A banded report: paper, margins, report font and sections, all in twips.
// Group level k (0 = outermost) prints once per row of data level k; the
// detail prints once per row of the last data level (see ReportData).
struct ReportDesign {
    QString caption;
    int width = 9360;         // printable width the sections are laid out on
    int paperWidth = 12240;   // Letter, 8.5 in
    int paperHeight = 15840;  // 11 in
    int leftMargin = 1440;
    int rightMargin = 1440;
    int topMargin = 720;
    int bottomMargin = 720;
    ReportFont font;

    ReportSection reportHeader;               // first page only, before the page header
    ReportSection pageHeader;                 // top of every page
    std::vector<ReportSection> groupHeaders;  // outermost first
    ReportSection detail;
    std::vector<ReportSection> groupFooters;  // outermost first, as many as headers
    ReportSection pageFooter;                 // bottom of every page
    ReportSection reportFooter;               // after the last band
};

}  // namespace vt::report

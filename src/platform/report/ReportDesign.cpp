/*
 * Builds the controls of a report design as plain values, one function for each kind. They all
 * start from control(), which sets the kind, name and box, and then fill in what their kind needs;
 * everything else keeps the defaults of ReportControl.
 */
#include "platform/report/ReportDesign.h"

namespace vt::report {

namespace {

// The four measures are all plain ints, so swapped arguments compile without complaint; keep to
// left, top, width, height.
ReportControl control(ReportControl::Kind kind, const QString& name, int left, int top, int width,
                      int height) {
    ReportControl c;
    c.kind = kind;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

}  // namespace

ReportControl label(const QString& name, const QString& text, int left, int top, int width,
                    int height, std::optional<ReportFont> font, Align align) {
    ReportControl c = control(ReportControl::Kind::Label, name, left, top, width, height);
    c.text = text;
    // An empty font is passed on as empty; no default is chosen here.
    c.font = std::move(font);
    c.align = align;
    return c;
}

ReportControl field(const QString& name, const QString& fieldName, int left, int top, int width,
                    int height, std::optional<ReportFont> font, Align align) {
    ReportControl c = control(ReportControl::Kind::Field, name, left, top, width, height);
    // Only the field's name is kept; no data is read at design time.
    c.field = fieldName;
    c.font = std::move(font);
    c.align = align;
    return c;
}

// Takes no alignment, so a sum keeps the default of ReportControl.
ReportControl sum(const QString& name, const QString& fieldName, int left, int top, int width,
                  int height, std::optional<ReportFont> font) {
    ReportControl c = control(ReportControl::Kind::Sum, name, left, top, width, height);
    c.field = fieldName;
    c.font = std::move(font);
    return c;
}

ReportControl line(const QString& name, int left, int top, int width, int height) {
    return control(ReportControl::Kind::Line, name, left, top, width, height);
}

ReportControl filledRectangle(const QString& name, int left, int top, int width, int height,
                              const QColor& color) {
    ReportControl c = control(ReportControl::Kind::Rectangle, name, left, top, width, height);
    c.backColor = color;
    c.opaque = true;
    return c;
}

ReportControl picture(const QString& name, const QImage& image, int left, int top, int width,
                      int height) {
    ReportControl c = control(ReportControl::Kind::Picture, name, left, top, width, height);
    // QImage shares its pixels between copies, so this does not duplicate the picture.
    c.picture = image;
    return c;
}

}  // namespace vt::report

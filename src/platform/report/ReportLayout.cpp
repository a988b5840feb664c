/*
 * Turns a banded design and its rows into pages of positioned items. The constructor ties sections
 * to data levels and bound controls to columns, so a missing field throws before a page exists.
 * run() then walks the rows depth first, while walk(), place() and newPage() share y_, the next
 * free twip, and pageHasBand_ to decide the page breaks. printSection() creates the items and
 * moves y_ down, and run() fills in the page numbers once the page count is known.
 */
#include "platform/report/ReportLayout.h"

#include <QLocale>

#include "platform/db/RuntimeError.h"
#include "platform/forms/Format.h"

namespace vt::report {

namespace {

using Kind = ReportControl::Kind;

// Where a bound control finds its value: the level that holds the field and
// the field's column there.
struct Binding {
    int level = -1;
    // Negative for a control with nothing to look up, such as a label, and while a field has not
    // been found.
    int column = -1;
};

struct BoundSection {
    // Points into the design, which must stay alive and unchanged while the pages are laid out.
    const ReportSection* section = nullptr;
    int level = -1;                 // the data level whose row it prints; -1 for none
    std::vector<Binding> bindings;  // one per control
};

[[noreturn]] void missingField(const ReportSection& section, const ReportControl& control) {
    throw vt::db::RuntimeError(
        vt::db::ErrorNumber::FieldNotFound,
        QStringLiteral("El informe no encuentra el campo \"%1\" del control %2 (sección %3).")
            .arg(control.field, control.name, section.name));
}

class Layouter {
  public:
    Layouter(const ReportDesign& design, const ReportData& data, const LayoutOptions& options)
        : d_(design), data_(data), today_(longDate(options.today)) {
        groups_ = int(design.groupHeaders.size());
        // Each group needs both a header and a footer, and the level after the last group feeds
        // the detail: two groups need at least three data levels. Levels deeper than that are not
        // read.
        if (int(design.groupFooters.size()) != groups_ || data.levelCount() < groups_ + 1)
            throw vt::db::RuntimeError(
                vt::db::ErrorNumber::InvalidArgument,
                QStringLiteral(
                    "Los grupos del informe no corresponden a los niveles de sus datos."));
        current_.assign(size_t(groups_ + 1), -1);
        reportHeader_ = bind(design.reportHeader, -1);
        reportFooter_ = bind(design.reportFooter, -1);
        pageHeader_ = bind(design.pageHeader, -1);
        pageFooter_ = bind(design.pageFooter, -1);
        detail_ = bind(design.detail, groups_);
        for (int k = 0; k < groups_; ++k) {
            headers_.push_back(bind(design.groupHeaders[size_t(k)], k));
            footers_.push_back(bind(design.groupFooters[size_t(k)], k));
        }
        doc_.caption = design.caption;
        doc_.paperWidth = design.paperWidth;
        doc_.paperHeight = design.paperHeight;
        // The page footer's height is held back from the body: with 15840 of paper, a 720 margin
        // and a 360 footer, bands should end by 14760.
        bodyBottom_ = design.paperHeight - design.bottomMargin - design.pageFooter.height;
    }

    Document run() {
        // Opened before the walk, so a report without rows still yields a page with its headers
        // and footers.
        newPage();
        walk(0, data_.topRows());
        place(reportFooter_);
        finishPage();
        // The total is known only after the last page is closed, so %P and %p wait until here.
        // Page indices count from 0, hence the + 1.
        const QString count = QString::number(doc_.pages.size());
        for (const auto& [page, index] : pageCodes_) {
            QString& text = doc_.pages[size_t(page)].items[size_t(index)].text;
            text.replace(QLatin1String("%P"), count);
            text.replace(QLatin1String("%p"), QString::number(page + 1));
        }
        // Moves the result out, so run() can be called only once on a Layouter.
        return std::move(doc_);
    }

  private:
    // Resolves names to columns once, so printing needs no lookups. A Field in a report or page
    // section (level -1) always throws, as its loop has no level to try; a Sum there starts at
    // level 0 and takes the first level that holds the name.
    BoundSection bind(const ReportSection& section, int level) const {
        BoundSection bound{&section, level, {}};
        bound.bindings.resize(section.controls.size());
        for (size_t i = 0; i < section.controls.size(); ++i) {
            const ReportControl& c = section.controls[i];
            if (c.kind == Kind::Field) {
                // The section's own row first, then the rows it belongs to.
                for (int l = level; l >= 0 && bound.bindings[i].column < 0; --l)
                    bound.bindings[i] = {l, data_.fieldIndex(l, c.field)};
                if (bound.bindings[i].column < 0) missingField(section, c);
            } else if (c.kind == Kind::Sum) {
                // The nearest level at or below the section's that holds the field.
                for (int l = std::max(level, 0); l <= groups_ && bound.bindings[i].column < 0; ++l)
                    bound.bindings[i] = {l, data_.fieldIndex(l, c.field)};
                if (bound.bindings[i].column < 0) missingField(section, c);
            }
        }
        return bound;
    }

    void walk(int level, std::span<const int> rows) {
        for (const int row : rows) {
            // Set before anything prints and left alone while the child rows go out, so the
            // group's footer still reads its own row.
            current_[size_t(level)] = row;
            if (level == groups_) {
                place(detail_);
                continue;
            }
            const BoundSection& header = headers_[size_t(level)];
            // Keeps a header with the band after it. With the body ending at 14760 and y_ at
            // 14000, a 400 header and a 400 detail would reach 14800, so the page breaks first.
            // place() alone would leave the header at the foot of the page.
            if (header.section->height > 0 && pageHasBand_ &&
                y_ + header.section->height + following(level, row) > bodyBottom_)
                newPage();
            place(header);
            walk(level + 1, data_.children(level, row));
            place(footers_[size_t(level)]);
        }
    }

    // Height of the band that prints right after the header of a row of
    // this level: the next level's header chain down to the first detail,
    // or the group's footer when it owns no rows.
    int following(int level, int row) const {
        const std::span<const int> children = data_.children(level, row);
        if (children.empty()) return footers_[size_t(level)].section->height;
        if (level + 1 == groups_) return detail_.section->height;
        // Only the first child counts, since its header prints next. A header 0 high adds nothing,
        // and the chain goes on below it.
        return headers_[size_t(level + 1)].section->height + following(level + 1, children[0]);
    }

    // Closes the page in progress before opening the next. The headers go through printSection()
    // and not place(), so they neither cause a break nor count as a band.
    void newPage() {
        if (!doc_.pages.empty()) finishPage();
        doc_.pages.emplace_back();
        y_ = d_.topMargin;
        if (doc_.pages.size() == 1) printSection(reportHeader_);
        printSection(pageHeader_);
        pageHasBand_ = false;
    }

    void finishPage() {
        // Jumps to the fixed footer position however short the page is, so the footer ends at the
        // bottom margin.
        y_ = bodyBottom_;
        printSection(pageFooter_);
    }

    void place(const BoundSection& section) {
        if (section.section->height <= 0) return;
        // A band taller than the body cannot fit anywhere, so it prints on a page without bands
        // and runs past bodyBottom_. Without the pageHasBand_ test it would leave a page with no
        // bands before it.
        if (pageHasBand_ && y_ + section.section->height > bodyBottom_) newPage();
        printSection(section);
        pageHasBand_ = true;
    }

    // Descends from a row to the target level and adds the values that are not null. The any flag
    // lets sumText() tell a total of 0 from no values at all: 5 and -5 give a 0 to format, two
    // nulls give an empty text.
    double sumOver(int level, int row, int target, int column, bool& any) const {
        if (level == target) {
            const QVariant v = data_.value(level, row, column);
            if (v.isNull()) return 0;
            any = true;
            return v.toDouble();
        }
        double total = 0;
        for (const int child : data_.children(level, row))
            total += sumOver(level + 1, child, target, column, any);
        return total;
    }

    QString sumText(const BoundSection& section, const Binding& b) const {
        bool any = false;
        double total = 0;
        // A section without a row of its own covers the whole report, so a sum in a page header or
        // footer is the grand total on every page, not a running one.
        if (section.level < 0) {
            for (const int row : data_.topRows()) total += sumOver(0, row, b.level, b.column, any);
        } else {
            total = sumOver(section.level, current_[size_t(section.level)], b.level, b.column, any);
        }
        // Nothing to add up prints nothing, as an empty field would.
        return any ? vt::forms::formatValue(total, QString()) : QString();
    }

    void printSection(const BoundSection& section) {
        const ReportSection& s = *section.section;
        if (s.height <= 0) return;
        // The reference stays valid because no page is added while a section prints.
        Page& page = doc_.pages.back();
        for (size_t i = 0; i < s.controls.size(); ++i) {
            const ReportControl& c = s.controls[i];
            PageItem item;
            item.section = s.name;
            item.control = c.name;
            item.rect = QRect(d_.leftMargin + c.left, y_ + c.top, c.width, c.height);
            item.font = c.font.value_or(d_.font);
            item.foreColor = c.foreColor;
            item.backColor = c.backColor;
            item.opaque = c.opaque;
            item.outlined = c.outlined;
            item.align = c.align;
            switch (c.kind) {
                case Kind::Label:
                    item.text = c.text;
                    if (item.text.contains(QLatin1Char('%'))) {
                        item.text.replace(QLatin1String("%D"), today_);
                        // Remembers the place by index, since a pointer to the item would dangle
                        // when the vectors grow. The index is right because this item is the next
                        // one appended.
                        if (item.text.contains(QLatin1String("%p")) ||
                            item.text.contains(QLatin1String("%P")))
                            pageCodes_.emplace_back(int(doc_.pages.size() - 1),
                                                    int(page.items.size()));
                    }
                    break;
                case Kind::Field: {
                    const Binding& b = section.bindings[i];
                    // The level may lie above the section's own; the value then comes from the
                    // enclosing group's current row.
                    const int row = current_[size_t(b.level)];
                    item.text = vt::forms::formatValue(data_.value(b.level, row, b.column), {});
                    item.cutToBox = true;
                    break;
                }
                case Kind::Sum:
                    item.text = sumText(section, section.bindings[i]);
                    item.cutToBox = true;
                    break;
                case Kind::Line:
                    item.kind = PageItem::Kind::Line;
                    break;
                case Kind::Rectangle:
                    item.kind = PageItem::Kind::Rectangle;
                    break;
                case Kind::Picture:
                    item.kind = PageItem::Kind::Picture;
                    item.picture = c.picture;
                    break;
            }
            page.items.push_back(std::move(item));
        }
        // Moves by the section's height, not by what its controls cover, so a control that reaches
        // below its section can overlap the next band.
        y_ += s.height;
    }

    const ReportDesign& d_;
    const ReportData& data_;
    const QString today_;
    int groups_ = 0;
    BoundSection reportHeader_, reportFooter_, pageHeader_, pageFooter_, detail_;
    std::vector<BoundSection> headers_, footers_;
    std::vector<int> current_;  // row printed at each level
    Document doc_;
    int y_ = 0;
    int bodyBottom_ = 0;
    bool pageHasBand_ = false;
    std::vector<std::pair<int, int>> pageCodes_;  // page, item holding %p or %P
};

}  // namespace

// Pages count from 0 here, and at() throws std::out_of_range for an index outside the document.
QStringList Document::texts(int page) const {
    QStringList result;
    for (const PageItem& item : pages.at(size_t(page)).items)
        if (item.kind == PageItem::Kind::Text) result << item.text;
    return result;
}

// The pointers lead into this document's own items, so they go stale when it is destroyed or its
// pages change.
std::vector<const PageItem*> Document::itemsOf(int page, const QString& control) const {
    std::vector<const PageItem*> result;
    for (const PageItem& item : pages.at(size_t(page)).items)
        if (item.control == control) result.push_back(&item);
    return result;
}

Document layOut(const ReportDesign& design, const ReportData& data, const LayoutOptions& options) {
    return Layouter(design, data, options).run();
}

QString longDate(const QDate& date) {
    // Language and form come from the application's default locale.
    return QLocale().toString(date, QLocale::LongFormat);
}

}  // namespace vt::report

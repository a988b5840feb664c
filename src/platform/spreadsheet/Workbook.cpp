/*
 * Keeps the sheets of a workbook and the list of open workbooks. A Workbook owns its sheets in tab
 * order and tracks the active one by zero-based position and the selected ones by id, so a change
 * to the list has to be followed by activate wherever it moves the active sheet. Sheets are
 * checked for a valid, unique name before they are appended or renamed. Charts refer to worksheets
 * by id, and shiftReferences keeps their ranges in step when rows or columns move. Application
 * owns the workbooks and treats the last one added as active.
 */
#include "platform/spreadsheet/Workbook.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/XlsxReader.h"

namespace vt::sheet {

Workbook::Workbook(const QString& name) : name_(name) {}
Workbook::~Workbook() = default;

void Workbook::setPath(const QString& path) {
    path_ = path;
    // The name becomes the file name with its extension, as in "Ventas.xlsx", and replaces the one
    // given at construction.
    name_ = QFileInfo(path).fileName();
}

// Positions count from 1 here, while sheets_ and active_ count from 0.
Sheet& Workbook::sheet(int index) const {
    if (index < 1 || index > count())
        throw SheetError(SheetErrorNumber::SubscriptOutOfRange,
                         QStringLiteral("El libro no tiene una hoja %1.").arg(index));
    return *sheets_[index - 1];
}

Sheet& Workbook::sheet(const QString& name) const {
    if (Sheet* found = find(name)) return *found;
    throw SheetError(SheetErrorNumber::SubscriptOutOfRange,
                     QStringLiteral("El libro no tiene una hoja «%1».").arg(name));
}

// Ignores case, so "DATOS" finds "Datos". Gives null when there is no match, where sheet throws.
Sheet* Workbook::find(const QString& name) const {
    for (const auto& s : sheets_)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0) return s.get();
    return nullptr;
}

Sheet* Workbook::findById(int id) const {
    for (const auto& s : sheets_)
        if (s->id() == id) return s.get();
    return nullptr;
}

// Compares addresses, not names, and gives a position from 1, or 0 for a sheet that is not in this
// workbook.
int Workbook::indexOf(const Sheet& sheet) const {
    for (int i = 0; i < count(); ++i)
        if (sheets_[i].get() == &sheet) return i + 1;
    return 0;
}

Worksheet& Workbook::activeWorksheet() const {
    Sheet& active = activeSheet();
    if (active.kind() != Sheet::Kind::Worksheet)
        throw SheetError(SheetErrorNumber::Failed,
                         QStringLiteral("La hoja activa «%1» es un gráfico, no una hoja de "
                                        "cálculo.")
                             .arg(active.name()));
    return static_cast<Worksheet&>(active);
}

// The sheet must belong to this workbook: for another one indexOf gives 0 and active_ would become
// -1. Any earlier selection is replaced by this sheet alone.
void Workbook::activate(Sheet& sheet) {
    active_ = indexOf(sheet) - 1;
    selected_ = {sheet.id()};
}

// The result follows the order of the sheets, not that of the selection. Selected ids without a
// sheet are passed over, and if none is left the active sheet stands in.
std::vector<Sheet*> Workbook::selectedSheets() const {
    std::vector<Sheet*> selected;
    for (const auto& s : sheets_)
        if (std::find(selected_.begin(), selected_.end(), s->id()) != selected_.end())
            selected.push_back(s.get());
    if (selected.empty() && !sheets_.empty()) selected.push_back(&activeSheet());
    return selected;
}

QString Workbook::nextName(const QString& base, int& counter) const {
    QString name;
    // The counter moves on past taken names and keeps its place between calls. At 1, with "Sheet2"
    // already there, it gives "Sheet3".
    do name = base + QString::number(++counter);
    while (find(name));
    return name;
}

template <class T>
T& Workbook::insertSheet(std::unique_ptr<T> sheet, int position) {
    // Taken before the move empties the pointer. The sheet itself stays where it is in memory, so
    // the reference remains valid. active_ is not adjusted here; that is left to the caller.
    T& added = *sheet;
    sheets_.insert(sheets_.begin() + position, std::move(sheet));
    return added;
}

Worksheet& Workbook::addWorksheet() {
    // Inserting at the active position puts the new sheet in front of the active one.
    const int position = sheets_.empty() ? 0 : active_;
    auto& added =
        insertSheet(std::make_unique<Worksheet>(
                        *this, nextId_++, nextName(QStringLiteral("Sheet"), worksheetCounter_)),
                    position);
    activate(added);
    return added;
}

ChartSheet& Workbook::addChartSheet() {
    const int position = sheets_.empty() ? 0 : active_;
    auto& added =
        insertSheet(std::make_unique<ChartSheet>(*this, nextId_++,
                                                 nextName(QStringLiteral("Chart"), chartCounter_)),
                    position);
    activate(added);
    return added;
}

Worksheet& Workbook::appendWorksheet(const QString& name) {
    // Checked before anything is created, so a refused name leaves the workbook as it was.
    checkName(name, nullptr);
    auto& added = insertSheet(std::make_unique<Worksheet>(*this, nextId_++, name), count());
    // The sheet goes to the end, so active_ still points at the same sheet; the first one has to
    // be activated because nothing was active before.
    if (count() == 1) activate(added);
    return added;
}

ChartSheet& Workbook::appendChartSheet(const QString& name) {
    checkName(name, nullptr);
    auto& added = insertSheet(std::make_unique<ChartSheet>(*this, nextId_++, name), count());
    if (count() == 1) activate(added);
    return added;
}

// The sheet being renamed is passed as renamed so that it does not clash with itself, which allows
// "datos" to become "Datos". New sheets pass null.
void Workbook::checkName(const QString& name, const Sheet* renamed) const {
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    const bool badChar =
        std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
    if (name.isEmpty() || name.size() > 31 || badChar || name.startsWith(QLatin1Char('\'')) ||
        name.endsWith(QLatin1Char('\'')))
        throw SheetError(SheetErrorNumber::Failed,
                         QStringLiteral("«%1» no es un nombre de hoja válido: debe tener de 1 a 31 "
                                        "caracteres, sin : \\ / ? * [ ] ni apóstrofos en los "
                                        "extremos.")
                             .arg(name));
    const Sheet* other = find(name);
    if (other && other != renamed)
        throw SheetError(SheetErrorNumber::Failed,
                         QStringLiteral("Ya hay una hoja llamada «%1» en el libro.").arg(name));
}

void Workbook::rename(Sheet& sheet, const QString& name) {
    checkName(name, &sheet);
    sheet.name_ = name;
}

// The worksheet check comes before any change, so a refusal removes nothing. Removed sheets are
// destroyed, and pointers to them, including those in the argument, must not be used afterwards.
void Workbook::remove(const std::vector<Sheet*>& sheets) {
    const auto removed = [&sheets](const Sheet* s) {
        return std::find(sheets.begin(), sheets.end(), s) != sheets.end();
    };
    const bool worksheetLeft = std::any_of(sheets_.begin(), sheets_.end(), [&](const auto& s) {
        return s->kind() == Sheet::Kind::Worksheet && !removed(s.get());
    });
    if (!worksheetLeft)
        throw SheetError(SheetErrorNumber::Failed,
                         QStringLiteral("Un libro debe contener al menos una hoja de cálculo."));
    // The sheet after the first one removed becomes active, or the last.
    int firstRemoved = count();
    for (int i = 0; i < count(); ++i)
        if (removed(sheets_[i].get())) {
            firstRemoved = i;
            break;
        }
    sheets_.erase(std::remove_if(sheets_.begin(), sheets_.end(),
                                 [&](const auto& s) { return removed(s.get()); }),
                  sheets_.end());
    // With sheets A, B, C and D, removing B and C gives position 1, now D. Removing C and D gives
    // 2, which is cut to 1, so B becomes active.
    activate(*sheets_[std::min(firstRemoved, count() - 1)]);
}

void Workbook::recalculate() {
    for (const auto& s : sheets_)
        if (s->kind() == Sheet::Kind::Worksheet) static_cast<Worksheet&>(*s).recalculate();
}

// Adjusts the chart series that read from the given sheet. A series whose values no longer exist
// is erased, while lost categories or a lost name cell are just cleared and the series stays.
void Workbook::shiftReferences(const Worksheet& sheet, const Shift& shift) {
    const bool rows = shift.axis == Shift::Axis::Rows;
    auto moveRange = [&](RangeRef& range) {
        return rows ? shift.mapSpan(range.top, range.bottom)
                    : shift.mapSpan(range.left, range.right);
    };
    for (const auto& s : sheets_) {
        if (s->kind() != Sheet::Kind::Chart) continue;
        auto& chart = static_cast<ChartSheet&>(*s);
        for (auto it = chart.series.begin(); it != chart.series.end();) {
            if (it->sheetId != sheet.id()) {
                ++it;
                continue;
            }
            bool keep = moveRange(it->values);
            if (keep && it->categories && !moveRange(*it->categories)) it->categories.reset();
            if (keep && it->name) {
                // Zero means that the name's row or column is gone.
                const int moved = shift.map(rows ? it->name->row : it->name->col);
                if (moved == 0)
                    it->name.reset();
                else
                    (rows ? it->name->row : it->name->col) = moved;
            }
            // erase gives the iterator to the next series; the old one is no longer valid after
            // it.
            it = keep ? it + 1 : chart.series.erase(it);
        }
    }
}

Application::Application() = default;
Application::~Application() = default;

Workbook& Application::addWorkbook() {
    books_.push_back(
        std::make_unique<Workbook>(QStringLiteral("Book") + QString::number(++bookCounter_)));
    books_.back()->addWorksheet();
    return *books_.back();
}

Workbook& Application::openWorkbook(const QString& path) {
    // If reading throws, nothing has been added and the active workbook stays the same.
    books_.push_back(readXlsx(path));
    return *books_.back();
}

Workbook* Application::activeWorkbook() const {
    return books_.empty() ? nullptr : books_.back().get();
}

// Destroys the workbooks, so references handed out by addWorkbook and openWorkbook end here and
// activeWorkbook gives null.
void Application::quit() {
    books_.clear();
}

}  // namespace vt::sheet

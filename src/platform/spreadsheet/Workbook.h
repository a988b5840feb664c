#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/spreadsheet/Address.h"
#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/Value.h"

namespace vt::sheet {

class Workbook;
class Worksheet;

// A cell: its value, or a formula with the value it last gave.
struct Cell {
    Value value;
    std::shared_ptr<const Formula> formula;

    bool isEmpty() const { return value.isEmpty() && !formula; }
};

// A sheet of a workbook: a worksheet of cells or a chart sheet.
class Sheet {
  public:
    enum class Kind { Worksheet, Chart };

    virtual ~Sheet() = default;
    virtual Kind kind() const = 0;
    const QString& name() const { return name_; }
    // Stays the same while the sheet lives, whatever its name or place.
    int id() const { return id_; }
    Workbook& workbook() const { return *book_; }

  protected:
    Sheet(Workbook& book, int id, const QString& name) : book_(&book), id_(id), name_(name) {}

  private:
    friend class Workbook;
    Workbook* book_;
    int id_;
    QString name_;
};

// The order of a sort key.
enum class SortOrder { Ascending, Descending };
// Whether the first row of a sorted range is a header that stays in place.
enum class SortHeader { No, Yes, Guess };

struct SortKey {
    int column = 1;  // column of the sheet
    SortOrder order = SortOrder::Ascending;
};

// The summary a pivot table shows, computed from its source range: one row
// per combination of the row fields' items, one column per combination of
// the column fields' items, the sum of the data field where they meet, with
// subtotals and grand totals, laid out from A3 of its own sheet. It is
// computed again whenever its fields change; the cells are plain values
// (the file keeps the summary, not a live pivot table).
class PivotTable {
  public:
    const QString& name() const { return name_; }
    // Adds row and column fields by their headings in the source's first
    // row, after those already there. Throws SheetError (1004) for a
    // heading the source does not have.
    void addFields(const QStringList& rowFields, const QStringList& columnFields);
    // The field whose values are summed (one data field per table).
    void setDataField(const QString& field);

    const QStringList& rowFields() const { return rowFields_; }
    const QStringList& columnFields() const { return columnFields_; }
    const QString& dataField() const { return dataField_; }
    // The cells the summary takes on its sheet.
    const RangeRef& area() const { return area_; }

  private:
    friend class Worksheet;
    PivotTable(Worksheet& sheet, const QString& name, const QStringList& headings,
               std::vector<std::vector<Value>> records);
    int fieldIndex(const QString& field) const;
    void render();

    Worksheet* sheet_;
    QString name_;
    QStringList headings_;
    std::vector<std::vector<Value>> records_;  // the source rows below the headings
    QStringList rowFields_;
    QStringList columnFields_;
    QString dataField_;
    RangeRef area_;
};

// A worksheet: cells addressed by row and column, a selection with its
// active cell, an optional automatic filter, pivot tables.
class Worksheet : public Sheet, public CellSource {
  public:
    Worksheet(Workbook& book, int id, const QString& name);
    ~Worksheet() override;
    Kind kind() const override { return Kind::Worksheet; }

    // The stored cell, or nullptr when it is empty.
    const Cell* cell(CellRef at) const;
    // The cell's value; a formula is calculated afresh.
    Value value(CellRef at) const;
    void setValue(CellRef at, const Value& value);
    void setFormula(CellRef at, std::shared_ptr<const Formula> formula, const Value& cached = {});
    void clearCell(CellRef at);

    // Enters a value as the cell's R1C1 formula: a number stays a number,
    // true/false a truth value, a text beginning with "=" becomes a formula
    // in R1C1 notation and any other text stays text; a null value or the
    // empty text clears the cell. Throws SheetError for a value of another
    // kind (13), a text longer than a cell holds or a formula that does not
    // parse (1004).
    void enter(CellRef at, const QVariant& input);
    // The cell as its R1C1 formula reads: the formula, or the value as text.
    QString formulaR1C1(CellRef at) const;

    // Rows 1..rowCount() may hold cells; the cells of a row by column.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const std::vector<Cell>& rowCells(int row) const { return rows_[row - 1]; }
    // The rectangle from A1-wise first to last stored cell; nullopt when empty.
    std::optional<RangeRef> usedRange() const;
    // The block of filled cells around a cell, bounded by empty rows and
    // columns (the cell alone when it has no filled neighbour).
    RangeRef currentRegion(CellRef at) const;

    // Stores every formula's result in its cell (before the file is written).
    void recalculate();

    const RangeRef& selection() const { return selection_; }
    CellRef activeCell() const { return active_; }
    // Selects the range; its top-left cell becomes the active cell.
    void select(const RangeRef& range);
    // Inside the selection, the cell becomes the active cell and the
    // selection stays; elsewhere the cell alone is selected.
    void activate(CellRef at);

    // Whole rows or columns; the cells after them move, and every reference
    // to a moved cell (formulas, charts, the filter, the selection) moves
    // with it. Throws SheetError (1004) when an insertion would push filled
    // cells off the sheet.
    void insertRows(int first, int count);
    void deleteRows(int first, int count);
    void insertColumns(int first, int count);
    void deleteColumns(int first, int count);

    // Sorts the rows of the range by the keys: numbers before texts before
    // truth values before errors, texts without regard to case, empty cells
    // last; rows that compare equal keep their order.
    void sort(const RangeRef& range, const std::vector<SortKey>& keys, SortHeader header);

    const std::optional<RangeRef>& autoFilter() const { return autoFilter_; }
    void setAutoFilter(const std::optional<RangeRef>& range) { autoFilter_ = range; }

    // A new pivot table on this sheet over `source` of another sheet (its
    // first row the headings); throws SheetError (1004) when the source has
    // no rows below its headings or a heading is empty.
    PivotTable& addPivotTable(const QString& name, const Worksheet& source,
                              const RangeRef& sourceRange);
    PivotTable* pivotTable(const QString& name);
    const std::vector<std::unique_ptr<PivotTable>>& pivotTables() const { return pivots_; }

    // CellSource
    Value valueAt(CellRef at) const override { return value(at); }
    void forEachIn(const RangeRef& range,
                   const std::function<void(const Value&)>& visit) const override;

  private:
    friend class Workbook;
    Cell& slot(CellRef at);
    Value evaluate(CellRef at, const Cell& cell) const;
    void shift(const Shift& shift);

    std::vector<std::vector<Cell>> rows_;
    RangeRef selection_;
    CellRef active_;
    std::optional<RangeRef> autoFilter_;
    std::vector<std::unique_ptr<PivotTable>> pivots_;
    // While a value is calculated: the results found so far, and the
    // formulas under way (a circular reference gives 0, as it must stop).
    mutable std::unordered_map<qint64, Value>* results_ = nullptr;
    mutable std::unordered_set<qint64> underWay_;
};

enum class ChartType { Pie, Doughnut, Column, Bar, Line, Area };
enum class PlotBy { Rows, Columns };

// One data series of a chart: cells of a worksheet of the same workbook.
struct ChartSeries {
    int sheetId = 0;
    std::optional<CellRef> name;
    std::optional<RangeRef> categories;
    RangeRef values;
};

// A chart sheet: a chart of series read from worksheets.
class ChartSheet : public Sheet {
  public:
    ChartSheet(Workbook& book, int id, const QString& name) : Sheet(book, id, name) {}
    Kind kind() const override { return Kind::Chart; }

    ChartType type = ChartType::Column;
    bool hasTitle = false;
    std::vector<ChartSeries> series;

    // The series of a range plotted by rows or columns: leading columns
    // (rows) without numbers are the category labels, a first row (column)
    // of texts over the numbers names the series, every other column (row)
    // is a series. Throws SheetError (1004) when the range holds no numbers.
    void setSourceData(const Worksheet& source, const RangeRef& range, PlotBy plotBy);
};

// A workbook: its sheets in order, the active one and the selected ones,
// and the file it was opened from or last saved to.
class Workbook {
  public:
    explicit Workbook(const QString& name);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // "Book1" until it is saved, then its file's name.
    const QString& name() const { return name_; }
    const QString& path() const { return path_; }
    void setPath(const QString& path);

    int count() const { return static_cast<int>(sheets_.size()); }
    // By 1-based index or by name (case does not matter); throws SheetError
    // (9) when there is no such sheet.
    Sheet& sheet(int index) const;
    Sheet& sheet(const QString& name) const;
    Sheet* find(const QString& name) const;
    Sheet* findById(int id) const;
    int indexOf(const Sheet& sheet) const;  // 1-based

    Sheet& activeSheet() const { return *sheets_[active_]; }
    // Throws SheetError (1004) when the active sheet is a chart sheet.
    Worksheet& activeWorksheet() const;
    // The sheet becomes the active and only selected sheet.
    void activate(Sheet& sheet);
    std::vector<Sheet*> selectedSheets() const;

    // A new sheet named "Sheet<n>" ("Chart<n>") with the next number, placed
    // before the active sheet, and made active.
    Worksheet& addWorksheet();
    ChartSheet& addChartSheet();
    // Sheets in file order, for a workbook being read; the first is active.
    Worksheet& appendWorksheet(const QString& name);
    ChartSheet& appendChartSheet(const QString& name);

    // Throws SheetError (1004) for a name that is empty, longer than 31
    // characters, holds one of : \ / ? * [ ] or is another sheet's.
    void rename(Sheet& sheet, const QString& name);
    // Throws SheetError (1004) when no worksheet would be left.
    void remove(const std::vector<Sheet*>& sheets);

    void recalculate();

  private:
    friend class Worksheet;
    void checkName(const QString& name, const Sheet* renamed) const;
    QString nextName(const QString& base, int& counter) const;
    void shiftReferences(const Worksheet& sheet, const Shift& shift);
    template <class T>
    T& insertSheet(std::unique_ptr<T> sheet, int position);

    QString name_;
    QString path_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    int active_ = 0;
    std::vector<int> selected_;  // ids
    int nextId_ = 1;
    int worksheetCounter_ = 0;
    int chartCounter_ = 0;
};

// The spreadsheet application: its open workbooks, the active one, whether
// it is shown, and where it prints.
class Application {
  public:
    Application();
    ~Application();

    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // A new workbook with one worksheet, "Sheet1"; it becomes active.
    Workbook& addWorkbook();
    // Reads an .xlsx file into a new active workbook; throws SheetError.
    Workbook& openWorkbook(const QString& path);
    // The active workbook, or nullptr when none is open.
    Workbook* activeWorkbook() const;
    const std::vector<std::unique_ptr<Workbook>>& workbooks() const { return books_; }

    // Where print-outs go: the default printer when empty, otherwise a PDF
    // file of that name (each print-out replaces it).
    QString printToFile;

    // Closes every workbook without saving.
    void quit();

  private:
    bool visible_ = false;
    std::vector<std::unique_ptr<Workbook>> books_;
    int bookCounter_ = 0;
};

}  // namespace vt::sheet

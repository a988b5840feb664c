#pragma once

#include <QAbstractTableModel>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QWidget>

#include "platform/forms/DataControl.h"

namespace vt::forms {

// Column of a data grid: which field, its caption, format and visibility.
struct GridColumn {
    GridColumn() = default;
    GridColumn(QString field_, QString caption_ = {}, QString format_ = {}, bool visible_ = true,
               int widthTwips_ = 0, int maxLength_ = 0)
        : field(std::move(field_)),
          caption(std::move(caption_)),
          format(std::move(format_)),
          visible(visible_),
          widthTwips(widthTwips_),
          maxLength(maxLength_) {}

    QString field;
    QString caption;
    QString format;  // display format, see Format.h
    bool visible = true;
    int widthTwips = 0;
    int maxLength = 0;  // most characters typed into a cell; 0 = no limit
};

// A grid over a data control's recordset (rows are read in place, never
// copied). Choosing a row makes it the current row of the data control;
// moves of the recordset move the grid's selection. With no columns set it
// shows every field under its own name; those columns can be changed through
// Columns() like set ones, and keep their changes while the fields stay the
// same.
//
// The grid is read-only unless AllowUpdate is set. Then a cell is edited in
// place (double click, F2 or typing) with an editor that fits its column: a
// "Si"/"No" list for flags, a date box with a calendar for dates, and for
// other columns a box that takes only what the column reads: numbers with a
// decimal comma or point, times "H:mm", texts up to the column's maxLength.
// The edit goes into the row as a bound box's does, through the column's
// type (text that does not read as one is refused with an error); an editor
// still open when its row is left, moved by 0 or updated writes first.
class DataGrid : public QWidget {
    Q_OBJECT
  public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setDataSource(DataControl* source);
    DataControl* dataSource() const { return source_; }

    void setAllowUpdate(bool allow);
    bool AllowUpdate() const { return allowUpdate_; }

    void setCaption(const QString& caption);
    QString Caption() const;

    void setColumns(const QVector<GridColumn>& columns);
    int columnCount() const;
    GridColumn& Columns(int index);  // change, then call applyColumns()
    void applyColumns();

    void Refresh();  // re-reads the rows from the data control's recordset

    QTableView* view() const;
    int rowCount() const;
    QString cellText(int row, int column) const;  // as shown (formatted)
    // Simulates the user clicking a row (tests, keyboard): moves the current row, then Click.
    void clickRow(int row);

  signals:
    void Click();

  private:
    class Model;
    class View;
    class CellEditors;
    void resetModel();
    void syncSelection();
    void moveTo(int row);
    void applyColumnLayout();
    void commitOpenEditor();

    QPointer<DataControl> source_;
    QLabel* caption_;
    View* view_;
    Model* model_;
    QVector<GridColumn> columns_;
    bool autoColumns_ = true;
    bool allowUpdate_ = false;
    bool syncing_ = false;
    QList<QMetaObject::Connection> links_;
};

}  // namespace vt::forms

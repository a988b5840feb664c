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
               int widthTwips_ = 0)
        : field(std::move(field_)),
          caption(std::move(caption_)),
          format(std::move(format_)),
          visible(visible_),
          widthTwips(widthTwips_) {}

    QString field;
    QString caption;
    QString format;  // display format, see Format.h
    bool visible = true;
    int widthTwips = 0;
};

// A read-only grid over a data control's recordset (rows are read in place,
// never copied). Choosing a row makes it the current row of the data control;
// moves of the recordset move the grid's selection. With no columns set it
// shows every field under its own name; those columns can be changed through
// Columns() like set ones, and keep their changes while the fields stay the
// same.
class DataGrid : public QWidget {
    Q_OBJECT
  public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setDataSource(DataControl* source);
    DataControl* dataSource() const { return source_; }

    void setCaption(const QString& caption);
    QString Caption() const;

    void setColumns(const QVector<GridColumn>& columns);
    int columnCount() const;
    GridColumn& Columns(int index);  // change, then call applyColumns()
    void applyColumns();

    void Refresh();  // re-reads the rows from the data control's recordset

    QTableView* view() const { return view_; }
    int rowCount() const;
    QString cellText(int row, int column) const;  // as shown (formatted)
    // Simulates the user clicking a row (tests, keyboard): moves the current row, then Click.
    void clickRow(int row);

  signals:
    void Click();

  private:
    class Model;
    void resetModel();
    void syncSelection();
    void moveTo(int row);
    void applyColumnLayout();

    QPointer<DataControl> source_;
    QLabel* caption_;
    QTableView* view_;
    Model* model_;
    QVector<GridColumn> columns_;
    bool autoColumns_ = true;
    bool syncing_ = false;
    QList<QMetaObject::Connection> links_;
};

}  // namespace vt::forms

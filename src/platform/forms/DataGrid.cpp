/*
 * Shows a data control's recordset as a table and keeps the view's current row and the recordset's
 * in step both ways. A row chosen in the view goes through moveTo to the recordset, and
 * syncSelection then sets the view from where the recordset stands; syncing_ marks the grid's own
 * selection changes so that they do not come back as moves. Cells are read through fieldIndex, so
 * resetModel must run after the columns or the recordset change. An edit goes from its editor
 * widget through Model::setData into the current row, and an open editor is committed before that
 * row is left.
 */
#include "platform/forms/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "platform/db/FieldTypes.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Screen.h"

namespace vt::forms {

namespace {

constexpr long kInvalidColumnIndex = 6148;

// What kind of editor a cell gets, by its column's type and format.
enum class CellKind { Text, Number, Time, Date, Flag };

// The order of the tests matters: the flag format wins over the type, so a whole-number column
// shown with FlagFormat gets the list of two entries and not the number box.
CellKind cellKind(QMetaType type, const QString& format) {
    if (format == FlagFormat || type.id() == QMetaType::Bool) return CellKind::Flag;
    if (type.id() == QMetaType::QDate || type.id() == QMetaType::QDateTime) return CellKind::Date;
    if (type.id() == QMetaType::QTime) return CellKind::Time;
    if (db::isNumericType(type)) return CellKind::Number;
    return CellKind::Text;
}

// The list editor holds kYes at index 0 and kNo at index 1; setEditorData and setModelData rely on
// that order, not on the words.
const QString kYes = QStringLiteral("Si");
const QString kNo = QStringLiteral("No");
// Dates are typed as day, month and year in figures.
const QString kDateEditFormat = QStringLiteral("dd/MM/yyyy");

}  // namespace

// The grid's table, with a way to write an open editor into its row.
// Moving the current row with the keyboard (arrows, page keys, Home, End)
// is choosing that row, as a click is.
class DataGrid::View : public QTableView {
  public:
    using QTableView::QTableView;
    std::function<void()> chosenByKeyboard;

    // Commits to the model first and closes the editor afterwards, so the view is still in its
    // editing state while setData runs. If setData has to move the recordset, aboutToLeaveRow can
    // lead back here; committing_ stops that second pass.
    void commitEditor() {
        if (state() != QAbstractItemView::EditingState || committing_) return;
        QWidget* editor = indexWidget(currentIndex());
        if (!editor) return;
        committing_ = true;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        committing_ = false;
    }

  protected:
    // The base class moves the current index, and the grid's currentRowChanged handler moves the
    // recordset within that call, so the callback runs with the new record already current. If
    // going from row 3 to 4 is refused, syncSelection puts the view back on 3, both numbers are
    // equal and no choice is reported.
    void keyPressEvent(QKeyEvent* event) override {
        const int before = currentIndex().isValid() ? currentIndex().row() : -1;
        QTableView::keyPressEvent(event);
        const int after = currentIndex().isValid() ? currentIndex().row() : -1;
        if (after >= 0 && after != before && chosenByKeyboard) chosenByKeyboard();
    }

  private:
    bool committing_ = false;
};

// Reads the recordset in place: nothing is copied, and only the cells the
// view asks for (the visible ones) are read and formatted.
class DataGrid::Model : public QAbstractTableModel {
  public:
    explicit Model(DataGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    // Borrowed from the data control. Its Refresh and close emit rowsReset before the old
    // recordset is deleted, which lets reset replace this pointer in time.
    db::Recordset* recordset = nullptr;
    // The row count the view has been told of. It changes only between the begin and end calls
    // below, as Qt requires, so for a moment it can differ from the recordset's own count.
    int rows = 0;
    QVector<int> fieldIndex;  // per grid column: recordset column, or -1

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(grid_->columns_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !recordset || !index.isValid()) return {};
        const int column = fieldIndex.value(index.column(), -1);
        // A column whose field is not in the recordset shows blank cells, and so does a row the
        // recordset no longer has while rows still counts it.
        if (column < 0 || index.row() >= recordset->RecordCount()) return {};
        // The view calls this while painting, where an exception must not pass through Qt; a value
        // that cannot be read or formatted leaves its cell blank.
        try {
            return formatValue(recordset->value(index.row(), column),
                               grid_->columns_.at(index.column()).format);
        } catch (const std::exception&) {
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // A column without a recordset field stays read-only even when updates are allowed, since
        // an edit would have nowhere to go.
        if (grid_->allowUpdate_ && fieldIndex.value(index.column(), -1) >= 0)
            f |= Qt::ItemIsEditable;
        return f;
    }

    // The cell's value as its editor starts from: the stored value.
    QVariant stored(const QModelIndex& index) const {
        const int column = fieldIndex.value(index.column(), -1);
        if (!recordset || column < 0) return {};
        return recordset->value(index.row(), column);
    }
    QMetaType typeOf(const QModelIndex& index) const {
        const int column = fieldIndex.value(index.column(), -1);
        return recordset && column >= 0 ? recordset->fieldType(column) : QMetaType();
    }

    // An edited cell goes into its row, which becomes the current one.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !recordset || !index.isValid()) return false;
        const int column = fieldIndex.value(index.column(), -1);
        if (column < 0) return false;
        bool written = false;
        // The value is converted before the recordset moves, so text that is refused leaves both
        // the current row and the field as they were. The flag written is set last and is true
        // only when every step went through.
        runGuarded([&] {
            QVariant typed = value;
            const QMetaType type = recordset->fieldType(column);
            // Only text is parsed. A yes/no choice becomes a number for a numeric column (true
            // gives 1) and stays a bool for bool and text columns; a date is passed on as it is.
            if (value.typeId() == QMetaType::QString)
                typed = valueOfText(value.toString(), type, recordset->fieldName(column));
            else if (value.typeId() == QMetaType::Bool && type.id() != QMetaType::Bool &&
                     !db::isTextType(type))
                typed.convert(type);  // flags stored as numbers
            // setField takes no row and works on the current one, so the edited row must be
            // current first. Positions count from 1: view row 4 is position 5. When the row is
            // already current the move is skipped, as moving would leave the row and write its
            // pending edits.
            if (recordset->currentRowIndex() != index.row())
                recordset->setAbsolutePosition(index.row() + 1);
            recordset->setField(column, typed);
            written = true;
        });
        return written;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Horizontal) return grid_->columns_.value(section).caption;
        return {};
    }

    // fieldIndex gets one entry per grid column in the order of columns_, so it is valid only
    // until columns_ changes. With no recordset, the rows drop to 0 and all the entries are -1,
    // while the headers stay.
    void reset(db::Recordset* rs) {
        beginResetModel();
        recordset = rs;
        rows = rs ? int(rs->RecordCount()) : 0;
        fieldIndex.clear();
        for (const GridColumn& c : grid_->columns_)
            fieldIndex << (rs ? rs->fieldIndex(c.field) : -1);
        endResetModel();
    }

    // Only announces a row that the recordset has already inserted; no data is touched here, nor
    // in removeRow.
    void insertRow(int row) {
        beginInsertRows({}, row, row);
        ++rows;
        endInsertRows();
    }
    void removeRow(int row) {
        beginRemoveRows({}, row, row);
        --rows;
        endRemoveRows();
    }
    void changeRow(int row) {
        // Without columns the last index would be column -1, which is no valid cell to report.
        if (row < 0 || row >= rows || grid_->columns_.isEmpty()) return;
        emit dataChanged(index(row, 0), index(row, int(grid_->columns_.size()) - 1));
    }

  private:
    DataGrid* grid_;
};

// The editor of a cell, by its column: a "Si"/"No" list, a date box with a
// calendar, or a box that takes only what the column reads.
class DataGrid::CellEditors : public QStyledItemDelegate {
  public:
    CellEditors(DataGrid* grid, Model* model)
        : QStyledItemDelegate(grid), grid_(grid), model_(model) {}

    // The kind is worked out from the column's type and format, the same two inputs setEditorData
    // uses. Number, time and text all end in the line edit below and differ only in the validator.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const GridColumn& column = grid_->columns_.at(index.column());
        switch (cellKind(model_->typeOf(index), column.format)) {
            case CellKind::Flag: {
                auto* list = new QComboBox(parent);
                list->addItems({kYes, kNo});
                return list;
            }
            case CellKind::Date: {
                auto* date = new QDateEdit(parent);
                date->setCalendarPopup(true);
                date->setDisplayFormat(kDateEditFormat);
                return date;
            }
            case CellKind::Number:
            case CellKind::Time:
            case CellKind::Text:
                break;
        }
        auto* box = new QLineEdit(parent);
        // Filters keystrokes only, and has to let unfinished input such as "-" or "12," through.
        // "-12,5" fits; "1.234,5" does not, because one separator at most is allowed. Whether the
        // final text is a number is decided by valueOfText in setData.
        static const QRegularExpression number(QStringLiteral("^[+-]?\\d*([.,]\\d*)?$"));
        // Takes one to three groups of up to two digits, such as "8", "08:30" or "08:30:15". It
        // does not check ranges, so "99:99" can be typed too and is left to valueOfText.
        static const QRegularExpression time(QStringLiteral("^\\d{0,2}(:\\d{0,2}(:\\d{0,2})?)?$"));
        const CellKind kind = cellKind(model_->typeOf(index), column.format);
        if (kind == CellKind::Number)
            box->setValidator(new QRegularExpressionValidator(number, box));
        else if (kind == CellKind::Time)
            box->setValidator(new QRegularExpressionValidator(time, box));
        // A maxLength of 0 sets no limit of its own; the columns made from the recordset's fields
        // have 0.
        if (column.maxLength > 0) box->setMaxLength(column.maxLength);
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QVariant value = model_->stored(index);
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // A null value, or one that does not read as a flag, starts as "No".
            list->setCurrentIndex(db::flagValue(value).value_or(false) ? 0 : 1);
        } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
            // An empty date starts from today.
            const QDate day = value.toDate();
            date->setDate(day.isValid() ? day : QDate::currentDate());
        } else if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            const GridColumn& column = grid_->columns_.at(index.column());
            // The shown text, so that a number keeps its decimal comma.
            const bool time = cellKind(model_->typeOf(index), column.format) == CellKind::Time;
            // A time column without a format of its own is edited as hours and minutes; one with a
            // format is edited in that format.
            const QString format =
                time && column.format.isEmpty() ? QStringLiteral("H:mm") : column.format;
            box->setText(formatValue(value, format));
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // Each editor hands over its own type: a bool, a date or text. The bool comes from the
        // list's position, so the caption words never reach the recordset.
        if (auto* list = qobject_cast<QComboBox*>(editor))
            model->setData(index, list->currentIndex() == 0, Qt::EditRole);
        else if (auto* date = qobject_cast<QDateEdit*>(editor))
            model->setData(index, date->date(), Qt::EditRole);
        else if (auto* box = qobject_cast<QLineEdit*>(editor))
            model->setData(index, box->text(), Qt::EditRole);
    }

  private:
    DataGrid* grid_;
    Model* model_;
};

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), caption_(new QLabel(this)), view_(new View(this)) {
    model_ = new Model(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameShape(QFrame::StyledPanel);
    caption_->hide();
    layout->addWidget(caption_);
    layout->addWidget(view_);
    view_->setObjectName(QStringLiteral("view"));
    // Setting a model gives the view a new selection model, so this has to come before the
    // currentRowChanged connection below, which would otherwise be made to the old one.
    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab moves on to the next control, as in every other box; the arrow keys
    // move within the grid. Otherwise a keyboard user would have to Tab
    // through every cell to get past a grid.
    view_->setTabKeyNavigation(false);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows as high as their text needs, so that a small grid shows several.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The last column takes the width left, so that no blank half remains.
    view_->horizontalHeader()->setStretchLastSection(true);
    caption_->setBuddy(view_);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Selection changes made by the grid itself are skipped, and so is the loss of the
                // current cell. Moving sideways within a row does not get here, as the signal is
                // for row changes.
                if (syncing_ || !current.isValid()) return;
                const int row = current.row();
                runGuarded([this, row] { moveTo(row); });
                syncSelection();  // shows where the recordset really is
            });
    // The press has already made the row current and moved the recordset, so a Click handler reads
    // the clicked record.
    connect(view_, &QTableView::clicked, this, [this] { emit Click(); });
    view_->chosenByKeyboard = [this] { emit Click(); };
    // The view does not own its delegate; the grid does, as its parent.
    view_->setItemDelegate(new CellEditors(this, model_));
}

QTableView* DataGrid::view() const {
    return view_;
}

// Editing passes two gates: the triggers set here start an editor, and Model::flags, which reads
// allowUpdate_ on each call, says which cells accept one.
void DataGrid::setAllowUpdate(bool allow) {
    allowUpdate_ = allow;
    view_->setEditTriggers(allow ? QAbstractItemView::DoubleClicked |
                                       QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
}

void DataGrid::commitOpenEditor() {
    view_->commitEditor();
}

void DataGrid::setDataSource(DataControl* source) {
    // Kept as connection handles because several of the slots are lambdas, which cannot be named
    // when disconnecting.
    for (const auto& link : links_) disconnect(link);
    links_.clear();
    source_ = source;
    if (source) {
        links_ << connect(source, &DataControl::rowsReset, this, &DataGrid::resetModel);
        // The model must grow before the selection is set: if the new last row is the current one,
        // syncSelection would find it out of range and clear the selection.
        links_ << connect(source, &DataControl::rowInserted, this, [this](int row) {
            model_->insertRow(row);
            syncSelection();
        });
        links_ << connect(source, &DataControl::rowRemoved, this, [this](int row) {
            model_->removeRow(row);
            syncSelection();
        });
        links_ << connect(source, &DataControl::rowChanged, this,
                          [this](int row) { model_->changeRow(row); });
        // On a refresh the control emits rowsReset before this signal, so the model already holds
        // the new recordset when the selection is set.
        links_ << connect(source, &DataControl::currentRowChanged, this, &DataGrid::syncSelection);
        // Comes while the row being left is still current, so that the text in an open editor goes
        // into that row.
        links_ << connect(source, &DataControl::aboutToLeaveRow, this, &DataGrid::commitOpenEditor);
    }
    // Also runs for a null source, which empties the grid.
    resetModel();
}

void DataGrid::setCaption(const QString& caption) {
    caption_->setText(caption);
    caption_->setVisible(!caption.isEmpty());
    view_->setAccessibleName(caption);
}

QString DataGrid::Caption() const {
    return caption_->text();
}

void DataGrid::setColumns(const QVector<GridColumn>& columns) {
    columns_ = columns;
    // An empty list means that the columns follow the recordset's fields; resetModel builds them
    // once there is a recordset.
    autoColumns_ = columns.isEmpty();
    applyColumns();
}

int DataGrid::columnCount() const {
    return int(columns_.size());
}

// The reference allows a column to be changed in place; a new width, format or visibility is fully
// taken over at applyColumns. It must not be kept across setColumns or a reset, which can replace
// the whole list.
GridColumn& DataGrid::Columns(int index) {
    if (index < 0 || index >= columns_.size())
        throw db::RuntimeError(kInvalidColumnIndex, QStringLiteral("Índice de columna no válido."));
    return columns_[index];
}

void DataGrid::applyColumns() {
    resetModel();
}

// Reads the current recordset again without running the query; that is the data control's Refresh.
void DataGrid::Refresh() {
    resetModel();
}

int DataGrid::rowCount() const {
    return model_->rowCount();
}

QString DataGrid::cellText(int row, int column) const {
    // A row or column out of range gives an invalid index, for which data returns nothing, so the
    // result is an empty string.
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

// Does in code what a mouse click does, using the first visible column. A row out of range is
// ignored, without a Click.
void DataGrid::clickRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    int column = 0;
    while (column < columns_.size() && view_->isColumnHidden(column)) ++column;
    view_->setCurrentIndex(model_->index(row, column < columns_.size() ? column : 0));
    // Setting the current index moves the recordset only if the view's row changed. This call
    // covers a view already on that row while the recordset stands elsewhere, and does nothing
    // when both agree.
    runGuarded([this, row] { moveTo(row); });
    syncSelection();
    emit Click();
}

void DataGrid::resetModel() {
    db::Recordset* rs = source_ && source_->hasRecordset() ? &source_->Recordset() : nullptr;
    if (autoColumns_ && rs) {
        QStringList names;
        for (int c = 0; c < rs->fieldCount(); ++c) names << rs->fieldName(c);
        QStringList current;
        for (const GridColumn& c : columns_) current << c.field;
        // Only the field names are compared, so captions, widths and formats set on automatic
        // columns survive a refresh that returns the same fields in the same order.
        if (names != current) {
            columns_.clear();
            for (const QString& name : names) columns_.append(GridColumn{name, name, {}, true, 0});
        }
    }
    // Whatever the reset does to the current cell must not be taken for the user's choice and move
    // the recordset.
    syncing_ = true;
    model_->reset(rs);
    syncing_ = false;
    // Follows the model reset, which gives the header its sections, and precedes syncSelection,
    // which needs to know the hidden columns.
    applyColumnLayout();
    syncSelection();
}

void DataGrid::applyColumnLayout() {
    QHeaderView* header = view_->horizontalHeader();
    for (int i = 0; i < columns_.size(); ++i) {
        view_->setColumnHidden(i, !columns_[i].visible);
        int width = columns_[i].widthTwips > 0 ? twips(columns_[i].widthTwips) : 0;
        // Never narrower than its caption: a cut caption names no column.
        // The style may draw a caption bold (the current column's): room for that.
        if (i < header->count())
            width = std::max(
                width, header->sectionSizeHint(i) + 2 * header->fontMetrics().averageCharWidth());
        // A column with a set width gets it again at each reset. One without is only ever widened:
        // if its caption needs 94 pixels, a column of 70 becomes 94, while one dragged to 150
        // stays.
        if (width > view_->columnWidth(i) || columns_[i].widthTwips > 0)
            view_->setColumnWidth(i, width);
    }
}

void DataGrid::syncSelection() {
    db::Recordset* rs = model_->recordset;
    int row = -1;
    // The identity test comes before any use of rs, so a recordset that the control has already
    // replaced is not asked for its position. Before the first or after the last record no row is
    // selected.
    if (rs && source_ && source_->hasRecordset() && &source_->Recordset() == rs && !rs->BOF() &&
        !rs->EOF())
        row = rs->currentRowIndex();
    // Without this, setting the current cell would call the currentRowChanged handler, which calls
    // moveTo and then this method again.
    syncing_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        // The cursor keeps its column when the row changes. If that column is hidden, the next
        // visible one to its right is taken: with 2 hidden and 3 shown it lands on 3. With none to
        // the right it falls back to 0.
        int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
        while (column < columns_.size() && view_->isColumnHidden(column)) ++column;
        if (column >= columns_.size()) column = 0;
        const QModelIndex index = model_->index(row, column);
        view_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_->scrollTo(index);
    } else {
        view_->selectionModel()->clearSelection();
        // clearSelection leaves the current cell in place, so it is cleared separately; otherwise
        // the keyboard would go on from a row that is not current.
        view_->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }
    syncing_ = false;
}

void DataGrid::moveTo(int row) {
    if (!source_ || !source_->hasRecordset()) return;
    db::Recordset& rs = source_->Recordset();
    if (row < 0 || row >= rs.RecordCount()) return;
    // A row that is already current is not moved to again, which would fire the move events and
    // write its pending edits. At BOF or EOF there is no current record whatever the index says,
    // so the move is made even if the numbers match.
    if (rs.currentRowIndex() != row || rs.BOF() || rs.EOF()) rs.setAbsolutePosition(row + 1);
}

}  // namespace vt::forms

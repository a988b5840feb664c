/*
 * Ties edit widgets and lists to the current row of a data control's recordset. A row change makes
 * the control show its column; an edit only raises a dirty flag, and the value enters the
 * recordset when aboutToLeaveRow arrives, while the old row is still current. Text boxes and check
 * boxes do this through FieldBinder. Lists use ListBinding, which also fills itself from a row
 * source and translates between item index and key value. Loading and syncing flags keep values
 * being displayed from being taken for edits.
 */
#include "platform/forms/BoundControls.h"

#include <QEvent>
#include <QTimer>
#include <algorithm>

#include "platform/db/FieldTypes.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"

namespace vt::forms {

namespace {

// The data control's recordset when it stands on a row (an added one too).
db::Recordset* currentRecordset(DataControl* source) {
    if (!source || !source->hasRecordset()) return nullptr;
    db::Recordset& rs = source->Recordset();
    if (rs.BOF() || rs.EOF()) return nullptr;
    return &rs;
}

// Gives an invalid QVariant when there is no row, no such column or the read fails, so the control
// shows an empty value instead of raising an error.
QVariant currentValue(DataControl* source, const QString& field) {
    db::Recordset* rs = currentRecordset(source);
    if (!rs) return {};
    const int column = rs->fieldIndex(field);
    if (column < 0) return {};
    try {
        return rs->Fields(column);
    } catch (const db::RuntimeError&) {
        return {};
    }
}

// Key values compare as numbers when either side is a number and both read as
// one (BoundText is a text, keys may be integers), otherwise as exact texts.
bool sameValue(const QVariant& a, const QVariant& b) {
    // Null equals nothing, not even another null, so a null key finds no item.
    if (!a.isValid() || !b.isValid() || a.isNull() || b.isNull()) return false;
    if (db::isNumericType(a.metaType()) || db::isNumericType(b.metaType())) {
        auto number = [](const QVariant& v) -> std::optional<double> {
            if (db::isNumericType(v.metaType())) return v.toDouble();
            return db::numberFromText(v.toString());
        };
        // The text "7" matches the integer 7 here. Two texts never get this far, so "07" and "7"
        // differ; a number beside an unreadable text falls through to the text comparison.
        const auto x = number(a), y = number(b);
        if (x && y) return *x == *y;
    }
    return a.toString() == b.toString();
}

}  // namespace

QVariant valueOfText(const QString& text, QMetaType type, const QString& field) {
    const QVariant value = parseValue(text, type);
    // A string returned for a column that is not text means the input could not be read as the
    // column's type. It is refused here, where the field can still be named.
    if (value.typeId() == QMetaType::QString && !db::isTextType(type))
        throw db::RuntimeError(db::ErrorNumber::TypeMismatch,
                               QStringLiteral("No coinciden los tipos: \"%1\" no es un valor "
                                              "válido para %2.")
                                   .arg(text, field));
    return value;
}

// --- FieldBinder ------------------------------------------------------------

FieldBinder::FieldBinder(QObject* owner, Show show, Take take)
    : owner_(owner), show_(std::move(show)), take_(std::move(take)) {}

// The connected lambdas hold this binder, but the connections live as long as the owner. They are
// cut here so that no later signal reaches a destroyed binder.
FieldBinder::~FieldBinder() {
    unbind();
}

// Binding again first drops the old links along with any edit not yet written; call it after the
// edit has been saved if it matters.
void FieldBinder::bind(DataControl* source, const QString& field) {
    unbind();
    source_ = source;
    field_ = field;
    if (!source) return;
    links_ << QObject::connect(source, &DataControl::currentRowChanged, owner_,
                               [this] { reread(); });
    links_ << QObject::connect(source, &DataControl::aboutToLeaveRow, owner_,
                               [this] { writeToRow(); });
    reread();
}

void FieldBinder::unbind() {
    for (const auto& link : links_) QObject::disconnect(link);
    links_.clear();
    source_ = nullptr;
    field_.clear();
    dirty_ = false;
}

// Showing a value makes the widget emit its change signal too; without the loading_ test every row
// change would mark the field as edited.
void FieldBinder::changed() {
    if (!loading_) dirty_ = true;
}

// Replaces whatever the control shows, so an unwritten edit is lost; this is how a cancelled row
// shows its stored values again. loading_ comes down on an exception as well, or later typing
// would go unnoticed.
void FieldBinder::reread() {
    loading_ = true;
    try {
        show_(currentValue(source_, field_));
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
    dirty_ = false;
}

void FieldBinder::writeToRow() {
    if (!dirty_) return;
    db::Recordset* rs = currentRecordset(source_);
    if (!rs) return;
    const int column = rs->fieldIndex(field_);
    if (column < 0) return;
    // take_ throws when the text does not fit the column's type, and setField can throw too.
    // dirty_ is cleared only afterwards, so a refused edit stays pending and is tried again at the
    // next leave.
    rs->setField(column, take_(rs->fieldType(column)));
    dirty_ = false;
}

// --- BoundTextBox / BoundMultiLineTextBox / BoundCheckBox --------------------

BoundTextBox::BoundTextBox(QWidget* parent)
    : QLineEdit(parent),
      BoundControl(
          this, [this](const QVariant& value) { setText(formatValue(value, format_)); },
          [this](QMetaType type) { return valueOfText(text(), type, binder_.dataField()); }) {
    // textChanged also fires for texts set by code, which therefore count as edits unless reread()
    // is showing them. textEdited reports the user's typing alone, the moment when a raised limit
    // may come down.
    connect(this, &QLineEdit::textChanged, this, [this] { binder_.changed(); });
    connect(this, &QLineEdit::textEdited, this, [this] { fitLengthLimit(); });
}

void BoundTextBox::setMaxLength(int length) {
    typedLimit_ = length;
    fitLengthLimit();
}

void BoundTextBox::setText(const QString& text) {
    if (text.size() > maxLength()) QLineEdit::setMaxLength(int(text.size()));
    QLineEdit::setText(text);
    fitLengthLimit();
}

// QLineEdit cuts any text, the program's too, to its limit: the limit is
// raised to a longer text the program put here, and comes back down as the
// user shortens it.
void BoundTextBox::fitLengthLimit() {
    // With a limit of 5 and a stored text of 8 characters the limit becomes 8. Deleting two
    // characters lowers it to 6, and from 5 characters down it stays at 5.
    const int limit = std::max(typedLimit_, int(text().size()));
    if (limit == maxLength()) return;
    // Changing the limit puts the caret at the end; the user's place is kept.
    const int caret = cursorPosition();
    QLineEdit::setMaxLength(limit);
    setCursorPosition(caret);
}

void BoundTextBox::setDisplayFormat(const QString& format) {
    format_ = format;
    // Rereading would discard what the user typed, so with an edit pending the new format waits
    // for the next reread.
    if (binder_.dataSource() && !binder_.dataChanged()) binder_.reread();
}

BoundMultiLineTextBox::BoundMultiLineTextBox(QWidget* parent)
    : QPlainTextEdit(parent),
      BoundControl(
          this, [this](const QVariant& value) { setPlainText(formatValue(value, QString())); },
          [this](QMetaType type) {
              return valueOfText(toPlainText(), type, binder_.dataField());
          }) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] { binder_.changed(); });
}

BoundCheckBox::BoundCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent),
      BoundControl(
          this, [this](const QVariant& value) { setChecked(db::flagSet(value)); },
          [this](QMetaType type) {
              // Bool and text columns receive this bool as it is.
              QVariant value(isChecked());
              // Flags stored as numbers (databases without a Boolean type) get 1 and 0.
              if (type.id() != QMetaType::Bool && !db::isTextType(type)) value.convert(type);
              return value;
          }) {
    connect(this, &QCheckBox::toggled, this, [this] { binder_.changed(); });
}

// --- ListBinding -------------------------------------------------------------

ListBinding::ListBinding(QObject* parent) : QObject(parent) {}

void ListBinding::setRowSource(DataControl* rowSource) {
    for (const auto& link : rowSourceLinks_) disconnect(link);
    rowSourceLinks_.clear();
    rowSource_ = rowSource;
    if (rowSource) {
        rowSourceLinks_ << connect(rowSource, &DataControl::rowsReset, this, &ListBinding::refill);
        rowSourceLinks_ << connect(rowSource, &DataControl::rowInserted, this,
                                   &ListBinding::refill);
        rowSourceLinks_ << connect(rowSource, &DataControl::rowRemoved, this, &ListBinding::refill);
    }
    // Runs for a null source too, which empties the list.
    refill();
}

void ListBinding::setListField(const QString& field) {
    listField_ = field;
    if (rowSource_ && rowSource_->hasRecordset()) refill();
}

void ListBinding::setBoundColumn(const QString& column) {
    boundColumn_ = column;
    if (rowSource_ && rowSource_->hasRecordset()) refill();
}

void ListBinding::setDataSource(DataControl* source, const QString& field) {
    for (const auto& link : dataSourceLinks_) disconnect(link);
    dataSourceLinks_.clear();
    dataSource_ = source;
    dataField_ = source ? field : QString();
    dirty_ = false;
    if (!source) return;
    dataSourceLinks_ << connect(source, &DataControl::currentRowChanged, this,
                                &ListBinding::readFromRow);
    dataSourceLinks_ << connect(source, &DataControl::aboutToLeaveRow, this,
                                &ListBinding::writeToRow);
    readFromRow();
}

void ListBinding::Refresh() {
    refill();
}

QString ListBinding::BoundText() const {
    if (chosen_ < 0) return {};
    return formatValue(values_.at(chosen_), QString());
}

void ListBinding::setBoundText(const QString& value) {
    // An empty text, or a value that is not in the list, leaves nothing chosen. Either way it
    // counts as a choice and will be written to the bound row.
    chooseInternal(value.isEmpty() ? -1 : indexOfValue(value), true);
}

QString ListBinding::Text() const {
    return chosen_ < 0 ? QString() : texts_.at(chosen_);
}

void ListBinding::choose(int index) {
    chooseInternal(index, true);
}

// Unlike choose(), this emits Change even when the text stays the same, since picking the shown
// entry again is still an action of the user.
void ListBinding::pick(int index) {
    chooseInternal(index, true, true);
}

int ListBinding::count() const {
    return int(texts_.size());
}

QString ListBinding::itemText(int index) const {
    return texts_.value(index);
}

// The first match wins, so of several items with equal keys only the first can be found by value.
int ListBinding::indexOfValue(const QVariant& value) const {
    for (int i = 0; i < values_.size(); ++i)
        if (sameValue(values_.at(i), value)) return i;
    return -1;
}

void ListBinding::refill() {
    // The value to keep: the bound row's, unless the user chose since; else
    // the current choice.
    QVariant keep;
    if (dataSource_ && !dirty_)
        keep = currentValue(dataSource_, dataField_);
    else if (chosen_ >= 0)
        keep = values_.at(chosen_);

    QStringList texts;
    QVariantList values;
    if (rowSource_ && rowSource_->hasRecordset()) {
        db::Recordset& rs = rowSource_->Recordset();
        // When only one of the two columns is named it serves as both the shown text and the key.
        const QString& shown = listField_.isEmpty() ? boundColumn_ : listField_;
        const QString& bound = boundColumn_.isEmpty() ? listField_ : boundColumn_;
        const int textColumn = rs.fieldIndex(shown);
        const int valueColumn = rs.fieldIndex(bound);
        const long rows = rs.RecordCount();
        texts.reserve(rows);
        values.reserve(rows);
        // Each row yields an item even if a column is missing, which keeps item index and row
        // index equal. chooseInternal() depends on that to move the row source.
        for (long r = 0; r < rows; ++r) {
            texts << (textColumn < 0 ? QString() : formatValue(rs.value(r, textColumn), {}));
            values << (valueColumn < 0 ? QVariant() : rs.value(r, valueColumn));
        }
    }
    texts_ = texts;
    values_ = values;
    // The old index may lie outside the new items, and the widgets read chosenIndex() while
    // handling itemsChanged. They see no choice until the kept value has been looked up again.
    chosen_ = -1;
    emit itemsChanged();
    chooseInternal(keep.isValid() ? indexOfValue(keep) : -1, false);
}

// Every change of choice passes through here. byChoice marks it as an edit to be written; a refill
// or a row change passes false and leaves dirty_ as it stands.
void ListBinding::chooseInternal(int index, bool byChoice, bool picked) {
    if (index < -1 || index >= texts_.size()) index = -1;
    chosen_ = index;
    if (byChoice) dirty_ = true;
    // The chosen item's row becomes current, so that a window can read the
    // item's other columns from the row source.
    if (index >= 0 && rowSource_ && rowSource_->hasRecordset()) {
        db::Recordset& rs = rowSource_->Recordset();
        // A needless move would still announce that the row is being left and make bound controls
        // write, so a row source already on the item's row is not touched.
        if (rs.currentRowIndex() != index && index < rs.RecordCount()) {
            movingRowSource_ = true;
            try {
                // Positions count from 1 and items from 0: item 0 is position 1. While
                // movingRowSource_ is up, readFromRow() ignores the move, which would otherwise
                // clear dirty_ and lose the choice just made.
                rs.setAbsolutePosition(index + 1);
            } catch (...) {
                movingRowSource_ = false;
                throw;
            }
            movingRowSource_ = false;
        }
    }
    if (chosen_ != index) return;  // a handler of that move chose again
    emit choiceChanged(index);
    const QString text = Text();
    // lastText_ outlives a refill, so reloading a list that ends on the same text emits
    // choiceChanged but not Change.
    if (text != lastText_ || picked) {
        lastText_ = text;
        emit Change();
    }
}

void ListBinding::readFromRow() {
    // A list whose data source is its own row source sees its own moves here.
    if (!dataSource_ || movingRowSource_) return;
    dirty_ = false;
    const QVariant value = currentValue(dataSource_, dataField_);
    // A null in the row, or a value without an item, shows as no choice; passing false keeps this
    // from being written back.
    chooseInternal(value.isValid() && !value.isNull() ? indexOfValue(value) : -1, false);
}

void ListBinding::writeToRow() {
    if (!dirty_) return;
    db::Recordset* rs = currentRecordset(dataSource_);
    if (!rs) return;
    const int column = rs->fieldIndex(dataField_);
    if (column < 0) return;
    // No choice is written as an invalid QVariant. As in FieldBinder, dirty_ falls only after
    // setField has succeeded.
    rs->setField(column, chosen_ >= 0 ? values_.at(chosen_) : QVariant());
    dirty_ = false;
}

// --- DataCombo / DataList ----------------------------------------------------

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent), ListControl(new ListBinding(this)) {
    setEditable(false);
    connect(binding_, &ListBinding::itemsChanged, this, [this] {
        // QComboBox selects the first entry by itself when an empty box is filled. The real choice
        // is set afterwards, and syncing_ keeps all these index changes from returning as picks.
        syncing_ = true;
        clear();
        addItems(binding_->items());
        setCurrentIndex(binding_->chosenIndex());
        syncing_ = false;
    });
    connect(binding_, &ListBinding::choiceChanged, this, [this](int index) {
        syncing_ = true;
        setCurrentIndex(index);
        syncing_ = false;
    });
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (syncing_) return;
        handledIndex_ = index;
        // A change by code gets no activation: forget it once the event ends.
        QTimer::singleShot(0, this, [this] { handledIndex_ = -2; });
        runGuarded([this, index] { binding_->pick(index); });
    });
    // The user picked an entry: when it is the one already shown no index
    // changed, yet it is a choice all the same.
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Picking entry 2 while 0 is shown first raises currentIndexChanged(2), which picks it and
        // stores 2, so this activation is skipped. Picking 2 again raises only the activation,
        // which finds -2 and picks. The resting value is -2 because -1 is a real index, no entry.
        const bool handled = handledIndex_ == index;
        handledIndex_ = -2;
        if (handled || syncing_) return;
        runGuarded([this, index] { binding_->pick(index); });
    });
    connect(binding_, &ListBinding::Change, this, &DataCombo::Change);
}

DataList::DataList(QWidget* parent) : QListWidget(parent), ListControl(new ListBinding(this)) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(binding_, &ListBinding::itemsChanged, this, [this] {
        syncing_ = true;
        clear();
        addItems(binding_->items());
        setCurrentRow(binding_->chosenIndex());
        syncing_ = false;
    });
    connect(binding_, &ListBinding::choiceChanged, this, [this](int index) {
        syncing_ = true;
        setCurrentRow(index);
        // Qt keeps the current row and the selection apart, so the highlight is removed
        // explicitly.
        if (index < 0) clearSelection();
        syncing_ = false;
    });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (syncing_) return;
        // pick() can throw when moving the row source fails, and Qt does not support exceptions
        // that leave a slot.
        runGuarded([this, row] { binding_->pick(row); });
    });
    // Mouse presses are delivered to the viewport, not to the list widget itself.
    viewport()->installEventFilter(this);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A click on the entry already chosen chooses it again.
        const int clicked = row(item);
        // Clicking row 3 while row 1 is current has already picked 3 through currentRowChanged;
        // rowAtPress_ is 1, so nothing is repeated. A second click finds 3 in both and picks
        // again. Click follows the pick, so its handlers see the new choice.
        if (clicked == rowAtPress_ && clicked == currentRow())
            runGuarded([this, clicked] { binding_->pick(clicked); });
        emit Click();
    });
    connect(binding_, &ListBinding::Change, this, &DataList::Change);
}

// The filter sees the press before the list acts on it, so currentRow() is still the earlier row.
// The event is passed on, not consumed.
bool DataList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::MouseButtonPress)
        rowAtPress_ = currentRow();
    return QListWidget::eventFilter(watched, event);
}

}  // namespace vt::forms

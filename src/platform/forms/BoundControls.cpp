#include "platform/forms/BoundControls.h"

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

bool isTextType(QMetaType type) {
    switch (type.id()) {
        case QMetaType::UnknownType:
        case QMetaType::QString:
        case QMetaType::QByteArray:
        case QMetaType::QChar:
        case QMetaType::QVariant:
            return true;
        default:
            return false;
    }
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

// Key values compare as numbers when either side is a number and both read as
// one (BoundText is a text, keys may be integers), otherwise as exact texts.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid() || a.isNull() || b.isNull()) return false;
    if (isNumber(a) || isNumber(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB) return x == y;
    }
    return a.toString() == b.toString();
}

bool isTrue(const QVariant& v) {
    return !v.isNull() && formatValue(v, FlagFormat) == QStringLiteral("Si");
}

}  // namespace

// --- BoundTextBox -----------------------------------------------------------

BoundTextBox::BoundTextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!loading_) dirty_ = true;
    });
}

void BoundTextBox::bind(DataControl* source, const QString& field) {
    unbind();
    source_ = source;
    field_ = field;
    if (!source) return;
    links_ << connect(source, &DataControl::currentRowChanged, this, &BoundTextBox::readFromRow);
    links_ << connect(source, &DataControl::aboutToLeaveRow, this, &BoundTextBox::writeToRow);
    readFromRow();
}

void BoundTextBox::unbind() {
    for (const auto& link : links_) disconnect(link);
    links_.clear();
    source_ = nullptr;
    field_.clear();
    dirty_ = false;
}

void BoundTextBox::setDisplayFormat(const QString& format) {
    format_ = format;
    if (source_ && !dirty_) readFromRow();
}

void BoundTextBox::readFromRow() {
    const QString shown = formatValue(currentValue(source_, field_), format_);
    loading_ = true;
    setText(shown);
    loading_ = false;
    dirty_ = false;
}

void BoundTextBox::writeToRow() {
    if (!dirty_) return;
    db::Recordset* rs = currentRecordset(source_);
    if (!rs) return;
    const int column = rs->fieldIndex(field_);
    if (column < 0) return;
    const QMetaType type = rs->fieldType(column);
    const QVariant value = parseValue(text(), type);
    if (value.typeId() == QMetaType::QString && !isTextType(type))
        throw db::RuntimeError(kTypeMismatch,
                               QStringLiteral("No coinciden los tipos: \"%1\" no es un valor "
                                              "válido para %2.")
                                   .arg(text(), field_));
    rs->setField(column, value);
    dirty_ = false;
}

// --- BoundMultiLineTextBox -------------------------------------------------

BoundMultiLineTextBox::BoundMultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_) dirty_ = true;
    });
}

void BoundMultiLineTextBox::bind(DataControl* source, const QString& field) {
    unbind();
    source_ = source;
    field_ = field;
    if (!source) return;
    links_ << connect(source, &DataControl::currentRowChanged, this,
                      &BoundMultiLineTextBox::readFromRow);
    links_ << connect(source, &DataControl::aboutToLeaveRow, this,
                      &BoundMultiLineTextBox::writeToRow);
    readFromRow();
}

void BoundMultiLineTextBox::unbind() {
    for (const auto& link : links_) disconnect(link);
    links_.clear();
    source_ = nullptr;
    field_.clear();
    dirty_ = false;
}

void BoundMultiLineTextBox::readFromRow() {
    loading_ = true;
    setPlainText(formatValue(currentValue(source_, field_), QString()));
    loading_ = false;
    dirty_ = false;
}

void BoundMultiLineTextBox::writeToRow() {
    if (!dirty_) return;
    db::Recordset* rs = currentRecordset(source_);
    if (!rs) return;
    const int column = rs->fieldIndex(field_);
    if (column < 0) return;
    const QString text = toPlainText();
    rs->setField(column, text.isEmpty() ? QVariant(rs->fieldType(column)) : QVariant(text));
    dirty_ = false;
}

// --- BoundCheckBox ----------------------------------------------------------

BoundCheckBox::BoundCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    connect(this, &QCheckBox::toggled, this, [this] {
        if (!loading_) dirty_ = true;
    });
}

void BoundCheckBox::bind(DataControl* source, const QString& field) {
    unbind();
    source_ = source;
    field_ = field;
    if (!source) return;
    links_ << connect(source, &DataControl::currentRowChanged, this, &BoundCheckBox::readFromRow);
    links_ << connect(source, &DataControl::aboutToLeaveRow, this, &BoundCheckBox::writeToRow);
    readFromRow();
}

void BoundCheckBox::unbind() {
    for (const auto& link : links_) disconnect(link);
    links_.clear();
    source_ = nullptr;
    field_.clear();
    dirty_ = false;
}

void BoundCheckBox::readFromRow() {
    loading_ = true;
    setChecked(isTrue(currentValue(source_, field_)));
    loading_ = false;
    dirty_ = false;
}

void BoundCheckBox::writeToRow() {
    if (!dirty_) return;
    db::Recordset* rs = currentRecordset(source_);
    if (!rs) return;
    const int column = rs->fieldIndex(field_);
    if (column < 0) return;
    const bool on = isChecked();
    QVariant value(on);
    // Flags stored as numbers (databases without a Boolean type) get 1 and 0.
    const QMetaType type = rs->fieldType(column);
    if (type.id() != QMetaType::Bool && !isTextType(type)) value.convert(type);
    rs->setField(column, value);
    dirty_ = false;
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
    chooseInternal(value.isEmpty() ? -1 : indexOfValue(value), true);
}

QString ListBinding::Text() const {
    return chosen_ < 0 ? QString() : texts_.at(chosen_);
}

void ListBinding::choose(int index) {
    chooseInternal(index, true);
}

int ListBinding::count() const {
    return int(texts_.size());
}

QString ListBinding::itemText(int index) const {
    return texts_.value(index);
}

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
        const QString& shown = listField_.isEmpty() ? boundColumn_ : listField_;
        const QString& bound = boundColumn_.isEmpty() ? listField_ : boundColumn_;
        const int textColumn = rs.fieldIndex(shown);
        const int valueColumn = rs.fieldIndex(bound);
        const long rows = rs.RecordCount();
        texts.reserve(rows);
        values.reserve(rows);
        for (long r = 0; r < rows; ++r) {
            texts << (textColumn < 0 ? QString() : formatValue(rs.value(r, textColumn), {}));
            values << (valueColumn < 0 ? QVariant() : rs.value(r, valueColumn));
        }
    }
    texts_ = texts;
    values_ = values;
    chosen_ = -1;
    emit itemsChanged();
    chooseInternal(keep.isValid() ? indexOfValue(keep) : -1, false);
}

void ListBinding::chooseInternal(int index, bool byChoice) {
    if (index < -1 || index >= texts_.size()) index = -1;
    chosen_ = index;
    if (byChoice) dirty_ = true;
    // The chosen item's row becomes current, so that a window can read the
    // item's other columns from the row source.
    if (index >= 0 && rowSource_ && rowSource_->hasRecordset()) {
        db::Recordset& rs = rowSource_->Recordset();
        if (rs.currentRowIndex() != index && index < rs.RecordCount()) {
            movingRowSource_ = true;
            try {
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
    if (text != lastText_) {
        lastText_ = text;
        emit Change();
    }
}

void ListBinding::readFromRow() {
    // A list whose data source is its own row source sees its own moves here.
    if (!dataSource_ || movingRowSource_) return;
    dirty_ = false;
    const QVariant value = currentValue(dataSource_, dataField_);
    chooseInternal(value.isValid() && !value.isNull() ? indexOfValue(value) : -1, false);
}

void ListBinding::writeToRow() {
    if (!dirty_) return;
    db::Recordset* rs = currentRecordset(dataSource_);
    if (!rs) return;
    const int column = rs->fieldIndex(dataField_);
    if (column < 0) return;
    rs->setField(column, chosen_ >= 0 ? values_.at(chosen_) : QVariant());
    dirty_ = false;
}

// --- DataCombo / DataList ----------------------------------------------------

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent), binding_(new ListBinding(this)) {
    setEditable(false);
    connect(binding_, &ListBinding::itemsChanged, this, [this] {
        syncing_ = true;
        clear();
        QStringList items;
        for (int i = 0; i < binding_->count(); ++i) items << binding_->itemText(i);
        addItems(items);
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
        runGuarded([this, index] { binding_->choose(index); });
    });
    connect(binding_, &ListBinding::Change, this, &DataCombo::Change);
}

DataList::DataList(QWidget* parent) : QListWidget(parent), binding_(new ListBinding(this)) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(binding_, &ListBinding::itemsChanged, this, [this] {
        syncing_ = true;
        clear();
        QStringList items;
        for (int i = 0; i < binding_->count(); ++i) items << binding_->itemText(i);
        addItems(items);
        setCurrentRow(binding_->chosenIndex());
        syncing_ = false;
    });
    connect(binding_, &ListBinding::choiceChanged, this, [this](int index) {
        syncing_ = true;
        setCurrentRow(index);
        if (index < 0) clearSelection();
        syncing_ = false;
    });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (syncing_) return;
        runGuarded([this, row] { binding_->choose(row); });
    });
    connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
    connect(binding_, &ListBinding::Change, this, &DataList::Change);
}

}  // namespace vt::forms

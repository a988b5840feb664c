#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/forms/DataControl.h"

namespace vt::forms {

// Text typed into a bound control (a box, a grid's cell) as a value of its
// column's type; text that does not read as one is refused with a run-time
// error (type mismatch) naming the field, rather than stored as text.
QVariant valueOfText(const QString& text, QMetaType type, const QString& field);

// The binding that the bound text boxes and the check box share. It shows
// the DataField of the data control's current row whenever that row changes,
// and once the control's value changed since (by the user or by code) it
// writes that value into the row when the row is left, moved by 0, or
// updated. The control supplies how a value is shown and what value it holds
// for a column of a given type (which may refuse with a run-time error).
class FieldBinder {
  public:
    using Show = std::function<void(const QVariant& value)>;
    using Take = std::function<QVariant(QMetaType columnType)>;

    FieldBinder(QObject* owner, Show show, Take take);
    ~FieldBinder();
    FieldBinder(const FieldBinder&) = delete;
    FieldBinder& operator=(const FieldBinder&) = delete;

    void bind(DataControl* source, const QString& field);
    void unbind();
    DataControl* dataSource() const { return source_; }
    const QString& dataField() const { return field_; }
    bool dataChanged() const { return dirty_; }

    // The control's value changed; changes made while showing a row do not count.
    void changed();
    // Shows the current row's value again (a change not yet written is dropped).
    void reread();

  private:
    void writeToRow();

    QObject* owner_;
    Show show_;
    Take take_;
    QPointer<DataControl> source_;
    QString field_;
    bool dirty_ = false;
    bool loading_ = false;
    QList<QMetaObject::Connection> links_;
};

// What the bound text boxes and the check box expose of their FieldBinder.
class BoundControl {
  public:
    void bind(DataControl* source, const QString& field) { binder_.bind(source, field); }
    void unbind() { binder_.unbind(); }
    DataControl* dataSource() const { return binder_.dataSource(); }
    const QString& dataField() const { return binder_.dataField(); }
    bool dataChanged() const { return binder_.dataChanged(); }

  protected:
    BoundControl(QObject* owner, FieldBinder::Show show, FieldBinder::Take take)
        : binder_(owner, std::move(show), std::move(take)) {}
    ~BoundControl() = default;

    FieldBinder binder_;
};

// A text box bound to a column of a data control's current row, shown through
// its display format; changed text is parsed to the column's type.
class BoundTextBox : public QLineEdit, public BoundControl {
    Q_OBJECT
  public:
    explicit BoundTextBox(QWidget* parent = nullptr);

    void setDisplayFormat(const QString& format);  // "0,00", "H:mm", ...
    const QString& displayFormat() const { return format_; }

    QString Text() const { return text(); }

    // The length limit holds for what the user types; a text that the program
    // puts here (a stored value, a contract's rate) is shown whole, never cut.
    void setMaxLength(int length);
    void setText(const QString& text);

  private:
    void fitLengthLimit();

    QString format_;
    int typedLimit_ = 32767;
};

// A multi-line text box bound to a text column: the same reading and
// writing as BoundTextBox, for comments of several lines.
class BoundMultiLineTextBox : public QPlainTextEdit, public BoundControl {
    Q_OBJECT
  public:
    explicit BoundMultiLineTextBox(QWidget* parent = nullptr);

    QString Text() const { return toPlainText(); }
};

// A check box bound to a flag column; ticked for a true value (null is false).
class BoundCheckBox : public QCheckBox, public BoundControl {
    Q_OBJECT
  public:
    explicit BoundCheckBox(const QString& caption, QWidget* parent = nullptr);
};

// The list half of a data combo or data list: RowSource, ListField,
// BoundColumn and the optional DataSource/DataField.
//  - the list shows ListField of every row of RowSource, in its order; it is
//    read again whenever RowSource gets new rows (its Refresh) and by Refresh;
//  - choosing an entry makes its row the current row of RowSource and sets
//    BoundText to that row's BoundColumn; Change is emitted whenever the shown
//    text changes (a choice, a refill that loses the choice, a bound value),
//    and after every entry the user picks, even the one already shown (after
//    a refill the same text may stand for a choice the window has not seen);
//    a refill keeps the chosen value when the new list still holds it;
//  - with a DataSource, the current row's DataField value chooses the entry
//    (the first whose BoundColumn equals it) whenever that row changes, and a
//    choice since then is written into DataField when the row is left/written.
// Changes made by code (setBoundText, choose) count as choices; none of them
// is reported while the list is being re-read, only the outcome.
class ListBinding : public QObject {
    Q_OBJECT
  public:
    explicit ListBinding(QObject* parent);

    void setRowSource(DataControl* rowSource);
    void setListField(const QString& field);
    void setBoundColumn(const QString& column);
    void setDataSource(DataControl* source, const QString& field);  // nullptr unbinds
    DataControl* rowSource() const { return rowSource_; }
    DataControl* dataSource() const { return dataSource_; }
    const QString& dataField() const { return dataField_; }
    // A choice since the bound row was read, not yet written into it.
    bool dataChanged() const { return dirty_; }

    // Re-reads the list from the row source's current recordset.
    void Refresh();

    QString BoundText() const;                // empty when nothing is chosen
    void setBoundText(const QString& value);  // chooses the matching entry, or none
    QString Text() const;                     // the shown ListField text
    int chosenIndex() const { return chosen_; }
    void choose(int index);  // -1 clears the choice
    // The user picked the entry (-1: cleared it): Change follows in any case.
    void pick(int index);
    int count() const;
    QString itemText(int index) const;
    const QStringList& items() const { return texts_; }

    const QString& listField() const { return listField_; }
    const QString& boundColumn() const { return boundColumn_; }

  signals:
    void itemsChanged();
    void choiceChanged(int index);
    void Change();

  private:
    void chooseInternal(int index, bool byChoice, bool picked = false);
    void readFromRow();
    void writeToRow();
    void refill();
    int indexOfValue(const QVariant& value) const;

    QPointer<DataControl> rowSource_;
    QPointer<DataControl> dataSource_;
    QString listField_, boundColumn_, dataField_;
    QStringList texts_;
    QVariantList values_;
    int chosen_ = -1;
    QString lastText_;
    bool dirty_ = false;
    bool movingRowSource_ = false;
    QList<QMetaObject::Connection> rowSourceLinks_;
    QList<QMetaObject::Connection> dataSourceLinks_;
};

// What a data combo and a data list expose of their ListBinding, as the
// windows use it.
class ListControl {
  public:
    ListBinding& binding() { return *binding_; }
    const ListBinding& binding() const { return *binding_; }

    void setRowSource(DataControl* rowSource) { binding_->setRowSource(rowSource); }
    void setListField(const QString& f) { binding_->setListField(f); }
    void setBoundColumn(const QString& c) { binding_->setBoundColumn(c); }
    void setDataSource(DataControl* s, const QString& f) { binding_->setDataSource(s, f); }
    void Refresh() { binding_->Refresh(); }
    QString BoundText() const { return binding_->BoundText(); }
    void setBoundText(const QString& v) { binding_->setBoundText(v); }
    QString Text() const { return binding_->Text(); }

  protected:
    explicit ListControl(ListBinding* binding) : binding_(binding) {}
    ~ListControl() = default;

    ListBinding* binding_;  // owned by the widget, as its QObject child
    bool syncing_ = false;  // the widget is being set from the binding
};

// Data combo: a pick-only drop-down over a ListBinding.
class DataCombo : public QComboBox, public ListControl {
    Q_OBJECT
  public:
    explicit DataCombo(QWidget* parent = nullptr);

  signals:
    void Change();

  private:
    // Index the current-index signal just handled, until the user's
    // activation that may follow it in the same event.
    int handledIndex_ = -2;
};

// Data list: the same binding shown as an always-open list.
class DataList : public QListWidget, public ListControl {
    Q_OBJECT
  public:
    explicit DataList(QWidget* parent = nullptr);

  signals:
    void Change();
    void Click();

  private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    int rowAtPress_ = -2;  // current row when the mouse went down on the list
};

}  // namespace vt::forms

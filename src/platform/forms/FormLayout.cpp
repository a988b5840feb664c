/*
 * Turns a table of Control rows into child widgets of a window, in a single pass from top to
 * bottom. For each row, buildLayout finds the owner, puts the label in place, has create() make
 * the widget, then positions it, styles it and hands it to the caller's member. A widget stands
 * either in a cell of a Qt layout or on a rectangle in twips. Because frames are looked up by name
 * during the pass, a frame's row has to come before the rows inside it. Tab order is linked last,
 * once all the widgets exist.
 */
#include "platform/forms/FormLayout.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "platform/forms/BoundControls.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/Screen.h"

namespace vt::forms {

namespace {

// Screen readers say a caption without its access-key marker ("&Guardar").
QString withoutAccessKeys(QString caption) {
    // Each ampersand is dropped together with its special meaning and the character after it is
    // kept: "&Guardar" becomes "Guardar" and "A && B" becomes "A & B".
    static const QRegularExpression accessKey(QStringLiteral("&(.)"));
    return caption.replace(accessKey, QStringLiteral("\\1"));
}

// Changes only what the row sets, so a row without font or colour keeps what the widget inherits.
// The palette is copied and altered in one role, which leaves its other colours as they were.
void lookOf(QWidget* widget, const Control& row) {
    if (row.font) widget->setFont(*row.font);
    if (row.color.isValid()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, row.color);
        widget->setPalette(palette);
    }
}

QLabel* label(QWidget* parent, const Control& row) {
    auto* created = new QLabel(row.text, parent);
    created->setWordWrap(row.wordWrap);
    // Zero means that the row names no alignment; QLabel then keeps its own, left and vertically
    // centred.
    if (row.align) created->setAlignment(row.align);
    return created;
}

// Makes the widget and applies the settings peculiar to its kind. Name, position, font, tooltip
// and enabled state are common to all kinds and are left to buildLayout.
QWidget* create(QWidget* parent, const Control& row) {
    switch (row.kind) {
        case Kind::Label:
            return label(parent, row);
        case Kind::Image: {
            auto* image = new QLabel(parent);
            // A standard icon takes precedence over a picture and is shown at its own size, while
            // a picture is stretched to fill the label, whatever its proportions.
            if (row.icon) {
                image->setPixmap(parent->style()->standardIcon(*row.icon).pixmap(16, 16));
            } else {
                image->setPixmap(QPixmap(row.picture));
                image->setScaledContents(true);
            }
            return image;
        }
        case Kind::TextBox: {
            auto* box = new BoundTextBox(parent);
            if (!row.format.isEmpty()) box->setDisplayFormat(row.format);
            if (row.maxLength > 0) box->setMaxLength(row.maxLength);
            if (row.bind.source) box->bind(row.bind.source, row.bind.field);
            return box;
        }
        case Kind::MultiLineTextBox: {
            auto* box = new BoundMultiLineTextBox(parent);
            // A comment needs no tab characters; the keyboard user needs Tab.
            box->setTabChangesFocus(true);
            if (row.bind.source) box->bind(row.bind.source, row.bind.field);
            return box;
        }
        case Kind::CheckBox: {
            auto* check = new BoundCheckBox(row.text, parent);
            check->setAccessibleName(withoutAccessKeys(row.text));
            if (row.bind.source) check->bind(row.bind.source, row.bind.field);
            return check;
        }
        case Kind::OptionButton: {
            auto* option = new QRadioButton(row.text, parent);
            option->setAccessibleName(withoutAccessKeys(row.text));
            return option;
        }
        case Kind::Button: {
            auto* button = new QPushButton(row.text, parent);
            if (row.icon) button->setIcon(parent->style()->standardIcon(*row.icon));
            button->setAccessibleName(withoutAccessKeys(row.text));
            return button;
        }
        case Kind::PictureButton: {
            auto* button = new QToolButton(parent);
            button->setText(row.text);
            button->setIcon(QIcon(row.picture));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            // The picture takes what the caption beneath it leaves.
            const int side = twips(std::min(row.rect.width, row.rect.height)) -
                             button->fontMetrics().height() - 14;
            // Worked in pixels: a shorter side of 60 with a font height of 16 leaves 60 - 16 - 14
            // = 30. A side of 40 would leave 10 and is raised to 16; one of 100 would leave 70 and
            // is cut to 48.
            button->setIconSize(QSize(std::clamp(side, 16, 48), std::clamp(side, 16, 48)));
            button->setAccessibleName(withoutAccessKeys(row.text));
            return button;
        }
        case Kind::ComboBox: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(false);
            combo->addItems(row.items);
            // Adding items to an empty combo box selects the first one; this puts it back to no
            // selection.
            combo->setCurrentIndex(-1);
            return combo;
        }
        case Kind::DataCombo:
        case Kind::DataList: {
            // Both pointers refer to the same object, once as a widget and once as a list, so the
            // settings below are written once for both kinds.
            QWidget* widget = nullptr;
            ListControl* list = nullptr;
            if (row.kind == Kind::DataCombo) {
                auto* combo = new DataCombo(parent);
                widget = combo;
                list = combo;
            } else {
                auto* dataList = new DataList(parent);
                widget = dataList;
                list = dataList;
            }
            list->setRowSource(row.list.rows);
            list->setListField(row.list.listField);
            list->setBoundColumn(row.list.boundColumn);
            if (row.bind.source) list->setDataSource(row.bind.source, row.bind.field);
            return widget;
        }
        case Kind::DataGrid: {
            auto* grid = new DataGrid(parent);
            if (!row.text.isEmpty()) grid->setCaption(row.text);
            // The grid shows a whole recordset, so the row's bind.field plays no part here.
            if (row.bind.source) grid->setDataSource(row.bind.source);
            return grid;
        }
        case Kind::Frame:
            return new QGroupBox(row.text, parent);
        case Kind::DatePicker: {
            auto* picker = new QDateEdit(parent);
            picker->setCalendarPopup(true);
            if (!row.format.isEmpty()) picker->setDisplayFormat(row.format);
            return picker;
        }
        case Kind::Calendar: {
            auto* calendar = new QCalendarWidget(parent);
            calendar->setSelectedDate(QDate::currentDate());
            return calendar;
        }
        case Kind::Line: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::HLine);
            // A plain line is drawn in the WindowText colour that lookOf sets later; a sunken one
            // is drawn from the palette's light and dark shades and would not show the row's
            // colour.
            line->setFrameShadow(row.color.isValid() ? QFrame::Plain : QFrame::Sunken);
            return line;
        }
    }
    qFatal("buildLayout: %s has an unknown kind", row.name);
}

// The widget that Tab stops at for a control: a grid takes the focus in its
// table, not on the frame around it.
QWidget* tabStop(QWidget* control) {
    if (control->focusPolicy() & Qt::TabFocus) return control;
    // The first descendant that accepts Tab stands in for the control. If there is none, the
    // control itself is returned, so the caller never gets null.
    for (QWidget* part : control->findChildren<QWidget*>())
        if (part->focusPolicy() & Qt::TabFocus) return part;
    return control;
}

void addToLayout(const Cell& cell, QWidget* widget, const char* name) {
    if (auto* grid = qobject_cast<QGridLayout*>(cell.layout))
        grid->addWidget(widget, cell.row, cell.column);
    else if (auto* box = qobject_cast<QBoxLayout*>(cell.layout))
        box->addWidget(widget, cell.stretch);
    else
        qFatal("buildLayout: the layout of %s is neither a box nor a grid", name);
}

// A row's place in a Qt layout: its own cell, or, inside a frame that stands
// in a cell, the frame's column. Without either the row stands on its rect.
Cell cellOf(const Control& row, QWidget* owner, bool ownerLaidOut) {
    // The row's own cell wins. Otherwise the first row in a laid-out frame creates the frame's
    // column and later rows join it, stacked in table order.
    if (row.cell.layout || !ownerLaidOut) return row.cell;
    if (!owner->layout()) new QVBoxLayout(owner);
    return {owner->layout()};
}

void placeLabel(QLabel* label, const Control& row, const Cell& controlCell) {
    if (row.label.cell.layout) {
        addToLayout(row.label.cell, label, row.name);
    } else if (controlCell.layout) {
        // In a box the label simply lands ahead of its control, because it is added first. A grid
        // has no such order, and the control's cell says nothing about where the label belongs.
        if (qobject_cast<QGridLayout*>(controlCell.layout))
            qFatal("buildLayout: the label of %s needs a cell of its own in the grid", row.name);
        addToLayout({controlCell.layout}, label, row.name);
    } else {
        placeTwips(label, row.label.rect);
    }
}

}  // namespace

void placeTwips(QWidget* widget, const Twips& rect) {
    // The geometry is relative to the parent, so a control inside a frame is measured from the
    // frame's corner, not the window's.
    widget->setGeometry(twips(rect.left), twips(rect.top), twips(rect.width), twips(rect.height));
}

// Follows the same cell rules as addToLayout. The outer layout takes ownership, so the nested one
// must not have a parent yet.
void nestLayout(const Cell& cell, QLayout* layout) {
    if (auto* grid = qobject_cast<QGridLayout*>(cell.layout))
        grid->addLayout(layout, cell.row, cell.column);
    else if (auto* box = qobject_cast<QBoxLayout*>(cell.layout))
        box->addLayout(layout, cell.stretch);
    else
        qFatal("nestLayout: a layout goes into a box or a grid");
}

void buildLayout(QWidget* parent, std::initializer_list<Control> rows) {
    buildLayout(parent, std::vector<Control>(rows));
}

void buildLayout(QWidget* parent, const std::vector<Control>& rows) {
    QHash<QString, QWidget*> frames;
    QSet<QString> laidOutFrames;  // those in a cell of a Qt layout
    std::vector<std::pair<int, QWidget*>> tabOrder;

    for (const Control& row : rows) {
        QWidget* owner = parent;
        if (row.in) {
            owner = frames.value(QString::fromUtf8(row.in));
            // Also reached when the name is misspelt, since an unknown name yields a null owner.
            if (!owner) qFatal("buildLayout: frame %s of %s is not above it", row.in, row.name);
        }
        const Cell cell =
            cellOf(row, owner, row.in && laidOutFrames.contains(QString::fromUtf8(row.in)));
        // The label first, as in the designs: it stands before its control.
        QLabel* beside = nullptr;
        if (!row.label.text.isEmpty()) {
            beside = new QLabel(row.label.text, owner);
            beside->setObjectName(QString::fromUtf8(row.label.name));
            beside->setWordWrap(row.label.wordWrap);
            placeLabel(beside, row, cell);
        }

        QWidget* widget = create(owner, row);
        widget->setObjectName(QString::fromUtf8(row.name));
        if (cell.layout)
            addToLayout(cell, widget, row.name);
        else
            placeTwips(widget, row.rect);
        lookOf(widget, row);
        if (!row.toolTip.isEmpty()) widget->setToolTip(row.toolTip);
        if (!row.enabled) widget->setEnabled(false);
        // The label's access key now moves the focus to the control. This has to wait until here
        // because the label is created first.
        if (beside) beside->setBuddy(widget);
        if (row.kind == Kind::Frame) {
            // Names key this map, so a second frame with the same name would take over the rows
            // that follow it.
            frames.insert(QString::fromUtf8(row.name), widget);
            // The cell is the one cellOf worked out, so a frame nested in a laid-out frame counts
            // as laid out too and passes this on to its own rows.
            if (cell.layout) laidOutFrames.insert(QString::fromUtf8(row.name));
        }
        // Rows without a positive number are left out of the explicit chain.
        if (row.tab > 0) tabOrder.emplace_back(row.tab, tabStop(widget));

        if (row.into.wanted()) {
            // Checked before the assignment, so a mismatch between table and member stops the
            // program with both type names instead of storing a pointer of the wrong class.
            if (!row.into.takes(widget))
                qFatal("buildLayout: %s is a %s, which its member (%s) cannot hold", row.name,
                       widget->metaObject()->className(), row.into.typeName());
            row.into(widget);
        }
    }

    // Stable, so rows that share a number keep their table order.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Links each stop to the one before it: numbers 30, 10, 20 are sorted and joined as 10 to 20,
    // then 20 to 30. With fewer than two stops nothing is linked.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

}  // namespace vt::forms

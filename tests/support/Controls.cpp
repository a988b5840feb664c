/*
 * Drives lists, text boxes, buttons, tabs and grids mostly through simulated mouse and key events,
 * and reads back the texts they hold. The grid helpers build on each other: clickRowWith looks a
 * text up through column and then calls clickCell, while editCell opens the editor through
 * openCellEditor and fills it with choose, a date or typeInto. Positions for clicks are in
 * viewport coordinates, so cells and entries are scrolled into view first.
 */
#include "support/Controls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "platform/forms/DataGrid.h"

namespace vt::test {

bool choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    if (index < 0) return false;
    // Emits currentIndexChanged only when the index really changes, and never activated, so a slot
    // connected to activated does not run.
    list->setCurrentIndex(index);
    return true;
}

bool choose(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    return true;
}

QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

QStringList items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

void typeInto(QWidget* box, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    // Sent even when the text is empty, so typing "" into a line edit clears it.
    QTest::keyClick(box, Qt::Key_Delete);
    // QTest::keyClicks stops the process on a character outside ASCII: those
    // go as key events that carry their text.
    for (const QChar character : text) {
        if (character.unicode() < 0x80) {
            QTest::keyClick(box, character.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
    }
}

void press(QWidget* button) {
    // A check box or option button answers only on its mark and caption,
    // which need not reach the middle of its designed width.
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        // Six pixels from the left edge falls on the mark in a left-to-right layout.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList column(vt::forms::DataGrid* grid, int column) {
    QStringList cells;
    for (int row = 0; row < grid->rowCount(); ++row) cells << grid->cellText(row, column);
    return cells;
}

QStringList gridRows(vt::forms::DataGrid* grid, int columns) {
    // The default of -1 takes every column; with 2, a row "a", "b", "c" gives "a|b".
    if (columns < 0) columns = grid->columnCount();
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << grid->cellText(row, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList captions(vt::forms::DataGrid* grid) {
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c) texts << grid->Columns(c).caption;
    return texts;
}

void clickCell(vt::forms::DataGrid* grid, int row, int column) {
    QTableView* view = grid->view();
    const QModelIndex index = view->model()->index(row, column);
    if (!index.isValid())
        qFatal("no cell %d,%d in %s", row, column, qPrintable(grid->objectName()));
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

bool clickRowWith(vt::forms::DataGrid* grid, int column, const QString& text) {
    // The list holds one entry per row from row 0, so the index found is the row number, the first
    // one when texts repeat. The qualified name is needed because the parameter hides the
    // function.
    const int row = int(vt::test::column(grid, column).indexOf(text));
    if (row < 0) return false;
    clickCell(grid, row, column);
    return true;
}

QWidget* openCellEditor(vt::forms::DataGrid* grid, int row, int column) {
    QTableView* view = grid->view();
    const QModelIndex index = view->model()->index(row, column);
    if (!index.isValid()) return nullptr;
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    // F2 edits the current cell, which the click before it has just set. When no editor opens,
    // indexWidget gives nullptr.
    QTest::keyClick(view, Qt::Key_F2);
    return view->indexWidget(index);
}

bool editCell(vt::forms::DataGrid* grid, int row, int column, const QString& text) {
    QWidget* editor = openCellEditor(grid, row, column);
    if (!editor) return false;
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // A text missing from the list, like an invalid date below, returns before Enter is sent,
        // so the editor stays open.
        if (!choose(list, text)) return false;
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        // As the day is picked in the calendar.
        const QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!day.isValid()) return false;
        date->setDate(day);
    } else {
        typeInto(editor, text);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    return true;
}

void chooseTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    if (!bar->isVisible()) qFatal("tabs %s not shown", qPrintable(tabs->objectName()));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void flushDeferredDeletes() {
    // processEvents alone can leave deletions posted by deleteLater pending, so they are sent
    // explicitly, for all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace vt::test

#pragma once

// Driving a window's real controls as a user does, for every window suite:
// controls are found by object name (the control's name in the design), and
// tests type, choose and press through them, never through a window's members.

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace vt::forms {
class DataGrid;
}

namespace vt::test {

// A control of a window by its name; stops the test process when it is
// missing or of another type (every later step would only crash on it).
template <typename T = QWidget>
T* control(QWidget* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found) qFatal("control %s not found", qPrintable(name));
    return found;
}

// Chooses the entry with this text, as the user would; false when absent.
bool choose(QComboBox* list, const QString& text);
// Clicks the entry with this text in a shown list; false when absent.
bool choose(QListWidget* list, const QString& text);
QStringList items(const QComboBox* list);
QStringList items(const QListWidget* list);

// Types into a text box as the user would, replacing what it held; accented
// characters are typed too.
void typeInto(QWidget* box, const QString& text);
// Presses a button with the mouse.
void press(QWidget* button);
// Clicks the caption of a tab of a shown tab control.
void chooseTab(QTabWidget* tabs, int index);

// A grid's cells as shown: one column from the first row to the last; every
// row, its first `columns` cells (all when -1) joined by "|"; the captions.
QStringList column(vt::forms::DataGrid* grid, int column);
QStringList gridRows(vt::forms::DataGrid* grid, int columns = -1);
QStringList captions(vt::forms::DataGrid* grid);
// Clicks a cell of a grid with the mouse; stops the test process when the
// grid has no such cell.
void clickCell(vt::forms::DataGrid* grid, int row, int column = 0);
// Clicks the row whose cell in the column shows the text; false when none does.
bool clickRowWith(vt::forms::DataGrid* grid, int column, const QString& text);

// Opens the editor of a grid's cell as the user does (a click on the cell,
// then F2) and hands it back, or nullptr when the cell cannot be edited.
QWidget* openCellEditor(vt::forms::DataGrid* grid, int row, int column);
// Edits a cell as the user does: opens its editor, types the text (chooses
// it in a list; a date, "dd/MM/yyyy", as picked in the calendar), and
// presses Enter.
// False when the cell cannot be edited.
bool editCell(vt::forms::DataGrid* grid, int row, int column, const QString& text);

// Destroys what unloaded windows left behind.
void flushDeferredDeletes();

}  // namespace vt::test

#pragma once

// What the suites of the administrator's windows share: opening a window as
// the menu does, reading and clicking its grids, and reading tables back.

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/forms/DataControl.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "support/Controls.h"
#include "support/TestSupport.h"

namespace vt::test::admin {

using vt::forms::DataGrid;
using vt::forms::twips;
using vt::test::Boxes;
using vt::test::captions;
using vt::test::choose;
using vt::test::clickCell;
using vt::test::clickRowWith;
using vt::test::column;
using vt::test::control;
using vt::test::editCell;
using vt::test::flushDeferredDeletes;
using vt::test::items;
using vt::test::press;
using vt::test::TestDatabase;
using vt::test::typeInto;
namespace Msg = vt::forms::Msg;

// The window's default instance, loaded and shown as the menu shows it.
template <typename Window>
Window& open() {
    Window& window = vt::forms::DefaultInstance<Window>::get();
    window.Show();
    return window;
}

// Unloads every window of the administrator and destroys what they left.
void closeAllWindows();

// Whether the window's default instance is loaded (after pending deletes).
template <typename Window>
bool isOpen() {
    flushDeferredDeletes();
    return vt::forms::DefaultInstance<Window>::isLoaded();
}

// How many of the named controls of the window are enabled.
int enabledCount(QWidget* window, const QStringList& names);
// The row the grid shows as current, or -1.
int currentRow(vt::forms::DataGrid* grid);

// A data control of a window by its name (data controls are never shown;
// a test moves one only where no control of the window can).
vt::forms::DataControl* dataControl(QWidget* window, const QString& name);

// Every row of a table as text, in the order given, for "nothing changed".
QStringList tableDump(const QString& table, const QString& orderBy);
// One column of a table's rows in the order given.
QStringList columnOf(const QString& table, const QString& column, const QString& orderBy,
                     const QString& where = {}, const QVariantList& params = {});

// The text of the boxes shown since the last clear.
QStringList boxTexts();

}  // namespace vt::test::admin

/*
 * Drives the program under test through its windows as a person would: a step waits on the agent's
 * snapshots until its target can be used, sends clicks and keys through the X display, then in
 * most cases waits until the screen shows the result. The steps share the running program, the
 * input, the last error text and a running picture number. Windows and controls found in a
 * snapshot are pointers into it, so a snapshot or a copy must be kept for as long as they are
 * used. The desk at the end owns display, input, program and user: it is started once, and each
 * login then replaces the program and the user.
 */
#include "X11User.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

namespace vt::test::x11 {

namespace {

// Drops each ampersand that is not followed by another one, so an access-key mark goes and a
// doubled ampersand leaves one: "&Data" gives "Data" and "A && B" gives "A & B".
QString plain(QString caption) {
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return caption;
}

}  // namespace

// Pictures are numbered from firstShot + 1, because the counter is raised before it is used. The
// folder is made here, with its parents, before the first picture is saved.
User::User(Program& program, Input& input, QString shotFolder, int firstShot)
    : program_(program), input_(input), folder_(std::move(shotFolder)), shots_(firstShot) {
    QDir().mkpath(folder_);
}

// Returns false so that a bool step can end with "return fail(...)"; steps that return an optional
// or a string call it and then return their own empty value. Only the latest reason is kept.
bool User::fail(const QString& why) {
    error_ = why;
    return false;
}

std::optional<Window> User::window(const QString& name, int ms) {
    // Shown, and where the window manager has put it: the same place in two
    // looks one after the other, so that a click lands where it is aimed.
    QString last;
    // Starts as a null rectangle, which no placed window matches, so the first look only records
    // the frame and the second is the earliest that can pass.
    QRect before;
    auto s = program_.waitUntil(
        [&](const Snapshot& s) {
            const Window* w = s.find(name);
            if (!w) return false;
            const bool settled = w->frame == before;
            before = w->frame;
            return settled;
        },
        ms, &last);
    if (!s) {
        fail(QStringLiteral("window %1 not shown; shown: %2").arg(name, last));
        return std::nullopt;
    }
    // The condition held on this very snapshot, so the search cannot come back empty. The window
    // is copied out because the snapshot ends with this call.
    return *s->find(name);
}

// Gets a control that a click can reach: shown, enabled, in a window that has stopped moving and
// with no other modal window open. The wait covers all of this together, so callers may click the
// returned place without checks of their own.
std::optional<Control> User::control(const QString& window, const QString& name,
                                     const QString& inside, int ms) {
    QString last;
    QRect before;
    auto s = program_.waitUntil(
        [&](const Snapshot& s) {
            const Window* w = s.find(window);
            const Control* c = w ? w->find(name, inside) : nullptr;
            // A modal box over the window takes the input: wait for it to go.
            const Window* m = s.modal();
            // And the window where it stays (see window() above).
            const bool settled = w && w->frame == before;
            // A window that is missing resets the remembered frame, so when it comes back it must
            // again be seen twice in the same place.
            before = w ? w->frame : QRect();
            // The modal window may be the one asked for; otherwise no control inside a dialog
            // could ever be reached.
            return c && c->enabled && (!m || m->name == window) && settled;
        },
        ms, &last);
    if (!s) {
        fail(QStringLiteral("control %1 of %2 not shown and enabled; shown: %3")
                 .arg(name, window, last));
        return std::nullopt;
    }
    return *s->find(window)->find(name, inside);
}

// Waits for an exact match of the text. Unlike control(), it accepts a disabled control and one
// behind a modal box, since nothing is clicked.
bool User::waitText(const QString& window, const QString& name, const QString& text, int ms) {
    QString last;
    if (!program_.waitUntil(
            [&](const Snapshot& s) {
                const Window* w = s.find(window);
                const Control* c = w ? w->find(name) : nullptr;
                return c && c->text == text;
            },
            ms, &last))
        return fail(QStringLiteral("%1 of %2 does not show \"%3\"; shown: %4")
                        .arg(name, window, text, last));
    return true;
}

// True means that the click was sent, not that it had an effect; the caller waits for whatever
// should follow.
bool User::press(const QString& window, const QString& name, const QString& inside) {
    const auto c = control(window, name, inside);
    return c && input_.click(c->centre());
}

// Replaces the whole content: ctrl+a selects what is there, so that the typed text overwrites it.
// An empty text types nothing that could overwrite, so the selection is removed with Delete
// instead.
bool User::typeInto(const QString& window, const QString& name, const QString& text,
                    const QString& inside) {
    const auto c = control(window, name, inside);
    if (!c || !input_.click(c->centre()) || !input_.key(QStringLiteral("ctrl+a")) ||
        !(text.isEmpty() ? input_.key(QStringLiteral("Delete")) : input_.type(text)))
        return false;
    // For a masked box only the length can be compared: "abc" is accepted when the box shows "abc"
    // or "***".
    QString last;
    // Typed when the box shows it (a password box shows its mask).
    if (!program_.waitUntil(
            [&](const Snapshot& s) {
                const Window* w = s.find(window);
                const Control* box = w ? w->find(name, inside) : nullptr;
                return box &&
                       (box->text == text || (box->text.size() == text.size() &&
                                              box->text.count(QLatin1Char('*')) == text.size()));
            },
            10000, &last))
        return fail(QStringLiteral("%1 of %2 does not show \"%3\"; shown: %4")
                        .arg(name, window, text, last));
    return true;
}

// Picks an entry of a combo box through its opened list, by a click when the entry is in sight and
// by arrow keys when it is not. It succeeds only once the list has closed and the box shows the
// text.
bool User::choose(const QString& window, const QString& name, const QString& text,
                  const QString& inside) {
    const auto c = control(window, name, inside);
    if (!c) return false;
    // With the entry already chosen the list is never opened, so no change is triggered in the
    // program.
    if (c->text == text) return true;
    // The position is taken from the closed box, whose items hold all entries, while the opened
    // list reports just its visible cells. It also lets a wrong text fail before anything is
    // clicked.
    const int wanted = int(c->items.indexOf(text));
    if (wanted < 0)
        return fail(QStringLiteral("%1 of %2 has no entry \"%3\" (has: %4)")
                        .arg(name, window, text, c->items.join(QStringLiteral(", "))));
    if (!input_.click(c->centre())) return false;
    QString last;
    // The list counts as open only when its view has cells; a popup that is up but still empty
    // would give no row to aim at.
    const auto listIn = [](const Snapshot& s) -> const Control* {
        const Window* popup = s.popup();
        if (!popup) return nullptr;
        for (const Control& v : popup->controls)
            if (v.view && !v.cells.isEmpty()) return &v;
        return nullptr;
    };
    auto s =
        program_.waitUntil([&](const Snapshot& s) { return listIn(s) != nullptr; }, 10000, &last);
    if (!s) return fail(QStringLiteral("the list of %1 did not open; shown: %2").arg(name, last));
    // Points into the snapshot held by s, which stays alive until the choice is made.
    const Control* list = listIn(*s);
    const int row = list->rowWith(0, text);
    const QRect at = row >= 0 ? list->cellRect(row, 0) : QRect();
    if (!at.isEmpty()) {
        // A list opened by a press ignores a release that comes sooner than
        // a double click could (Qt takes it for the end of press-drag-release).
        QThread::msleep(QApplication::doubleClickInterval() + 50);
        if (!input_.click(at.center())) return false;
    } else {
        // Out of sight in the list: the arrow keys walk to it from the
        // current entry.
        const int from = list->current;
        // With no current row the first Down is taken to land on row 0, so entry 2 needs three of
        // them. From row 5 to entry 2 the difference is -3, which gives three Ups; when it is 0,
        // Return alone is sent.
        const int steps = from < 0 ? wanted + 1 : wanted - from;
        QStringList keys;
        for (int i = 0; i < std::abs(steps); ++i)
            keys << (steps > 0 ? QStringLiteral("Down") : QStringLiteral("Up"));
        keys << QStringLiteral("Return");
        if (!input_.key(keys)) return false;
    }
    // Waiting for the popup to go as well keeps the next step from clicking on a list that still
    // covers the window.
    if (!program_.waitUntil(
            [&](const Snapshot& s) {
                const Window* w = s.find(window);
                const Control* box = w ? w->find(name, inside) : nullptr;
                return !s.popup() && box && box->text == text;
            },
            10000, &last))
        return fail(QStringLiteral("%1 of %2 did not take \"%3\"; shown: %4")
                        .arg(name, window, text, last));
    return true;
}

// The caption is compared without access-key marks, and the first tab that matches in any of the
// window's tab bars is taken. Each of the four attempts takes a fresh look, so the tab's place is
// never older than the attempt.
bool User::chooseTab(const QString& window, const QString& caption) {
    // A window just shown may still be moved into place by the window
    // manager, and a click at its old place is lost: as a user would, look
    // again and click once more when the tab did not come.
    QString last;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const auto w = this->window(window);
        if (!w) return false;
        const Control* found = nullptr;
        int index = -1;
        for (const Control* bar : w->ofClass(QStringLiteral("QTabBar")))
            for (int i = 0; i < bar->tabs.size() && !found; ++i)
                if (plain(bar->tabs.at(i).toObject().value(QStringLiteral("text")).toString()) ==
                    caption) {
                    found = bar;
                    index = i;
                }
        if (!found) return fail(QStringLiteral("no tab %1 in %2").arg(caption, window));
        // This covers a tab that was in front from the start, and also one that came forward only
        // after the previous attempt had stopped waiting.
        if (found->index == index) return true;
        const QJsonArray r =
            found->tabs.at(index).toObject().value(QStringLiteral("rect")).toArray();
        const QRect rect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        if (!input_.click(rect.center())) return false;
        // A bar from a later snapshot cannot be compared by pointer, so it is recognised by its
        // number of tabs. Without that, another bar in the window that happens to have the same
        // current index would pass for this one.
        const qsizetype tabs = found->tabs.size();
        if (program_.waitUntil(
                [&](const Snapshot& s) {
                    const Window* now = s.find(window);
                    if (!now) return false;
                    for (const Control* b : now->ofClass(QStringLiteral("QTabBar")))
                        if (b->index == index && b->tabs.size() == tabs) return true;
                    return false;
                },
                10000, &last))
            return true;
    }
    return fail(QStringLiteral("tab %1 not shown; shown: %2").arg(caption, last));
}

namespace {

// Finds the item view that is the named grid or lies inside it. Gives nullptr while another modal
// window is open, so the waits built on it also wait for that box to go. The result points into
// the snapshot passed in.
const Control* viewIn(const Snapshot& s, const QString& window, const QString& grid) {
    const Window* w = s.find(window);
    if (!w || (s.modal() && s.modal()->name != window)) return nullptr;
    // The path is compared part by part, so a grid called "lines" is not mistaken for one called
    // "lines2".
    for (const Control& v : w->controls)
        if (v.view && v.path.split(QLatin1Char('/')).contains(grid)) return &v;
    return nullptr;
}

// Row number of the first visible cell, or -1 for a view without cells. clickRow() compares it
// before and after a turn of the wheel to learn whether the view scrolled.
int firstRowShown(const Control& view) {
    return view.cells.isEmpty() ? -1
                                : view.cells.first().toObject().value(QStringLiteral("r")).toInt();
}

}  // namespace

// Clicks the first visible row that holds all the texts, each in a cell of its own. It searches by
// scrolling, so the grid may be left at another position than before, also when the row is not
// found.
bool User::clickRow(const QString& window, const QString& grid, const QStringList& texts) {
    // The row is looked for among the rows in sight; the wheel scrolls the
    // grid down to its end, then up to its start, until it shows.
    int direction = 5;  // X's wheel-down button
    // Counts the ends reached. The first stop, at the bottom, turns the search upwards; the
    // second, at the top, ends it, since by then the whole grid has passed by.
    int turns = 0;
    QString last, seen;
    // The limit keeps the search finite in a grid that goes on scrolling; normally the second end
    // stops it much sooner.
    for (int attempt = 0; attempt < 500; ++attempt) {
        auto s = program_.waitUntil(
            [&](const Snapshot& s) { return viewIn(s, window, grid) != nullptr; }, 30000, &last);
        if (!s) break;
        const Control* view = viewIn(*s, window, grid);
        // Keeps the texts of up to 40 cells from the latest look, so that a failure shows what was
        // in the grid instead of the wanted row.
        seen.clear();
        for (int i = 0; i < view->cells.size() && i < 40; ++i)
            seen += view->cells.at(i).toObject().value(QStringLiteral("text")).toString() +
                    QLatin1Char('|');
        // The texts may match through hidden columns, so the row must also have a rectangle on the
        // screen before it can be clicked.
        const int row = view->rowWith(texts);
        if (row >= 0 && !view->rowRect(row).isEmpty())
            return input_.click(view->rowRect(row).center());
        // Taken before the wheel turns. If the first row is still the same after one second, the
        // grid is held to be at its end.
        const int first = firstRowShown(*view);
        if (!input_.click(view->centre(), direction)) return false;
        const bool moved = program_
                               .waitUntil(
                                   [&](const Snapshot& s) {
                                       const Control* v = viewIn(s, window, grid);
                                       return v && firstRowShown(*v) != first;
                                   },
                                   1000)
                               .has_value();
        if (!moved) {
            if (++turns > 1) break;
            direction = direction == 5 ? 4 : 5;
        }
    }
    return fail(QStringLiteral("no row with %1 in %2 of %3; cells in sight: %4; shown: %5")
                    .arg(texts.join(QStringLiteral(", ")), grid, window, seen, last));
}

// Edits one cell by keyboard: brings its column into sight, clicks it, opens the editor with F2,
// enters the value and confirms with Return. The row must already be in sight, because scrolling
// here goes sideways only; otherwise the wait for it runs out. Row and column are the numbers the
// agent reports for the cells.
bool User::editCell(const QString& window, const QString& grid, int row, int column,
                    const QString& text) {
    QString last;
    QRect at;
    int from = -1;
    QPoint middle;
    // Besides testing the snapshot, this stores the cell's rectangle, the grid's centre and the
    // first visible column of the row for the loop below. It also passes when only another cell of
    // the row is visible, since that is enough to know which way to scroll.
    const auto look = [&](const Snapshot& s) {
        const Control* v = viewIn(s, window, grid);
        if (!v) return false;
        at = v->cellRect(row, column);
        middle = v->centre();
        from = -1;
        // Stops at the first visible column, looking at columns 0 to 63. For column 12 with column
        // 3 the first in sight the wheel goes right (7); for column 1 it goes left (6).
        for (int c = 0; c < 64 && from < 0; ++c)
            if (!v->cellRect(row, c).isEmpty()) from = c;
        return !at.isEmpty() || from >= 0;
    };
    for (int attempt = 0; attempt < 60; ++attempt) {
        if (!program_.waitUntil(look, 30000, &last))
            return fail(
                QStringLiteral("row %1 of %2 not shown; shown: %3").arg(row).arg(grid, last));
        if (!at.isEmpty()) break;
        // Scrolled out of sight: the sideways wheel (X's buttons 6 and 7)
        // brings it, without moving the current cell.
        if (!input_.click(middle, column > from ? 7 : 6)) return false;
    }
    if (at.isEmpty())
        return fail(QStringLiteral("cell %1,%2 of %3 not shown; shown: %4")
                        .arg(row)
                        .arg(column)
                        .arg(grid, last));
    // The click makes the cell current, so that F2 opens the editor of this cell and not of the
    // one that was current before.
    if (!input_.click(at.center()) || !input_.key(QStringLiteral("F2"))) return false;
    // The editor: the focused box inside the grid.
    const auto editorIn = [&](const Snapshot& s) -> const Control* {
        const Window* w = s.find(window);
        if (!w) return nullptr;
        for (const Control& c : w->controls)
            if (c.focus && c.path.split(QLatin1Char('/')).contains(grid) &&
                (c.cls == QLatin1String("QLineEdit") || c.cls.contains(QLatin1String("Combo"))))
                return &c;
        return nullptr;
    };
    auto s =
        program_.waitUntil([&](const Snapshot& s) { return editorIn(s) != nullptr; }, 10000, &last);
    if (!s)
        return fail(QStringLiteral("no editor for cell %1,%2 of %3; shown: %4")
                        .arg(row)
                        .arg(column)
                        .arg(grid, last));
    const Control* editor = editorIn(*s);
    QStringList keys;
    if (editor->cls.contains(QLatin1String("Combo"))) {
        const int wanted = int(editor->items.indexOf(text));
        if (wanted < 0)
            return fail(QStringLiteral("the list of cell %1,%2 has no \"%3\"")
                            .arg(row)
                            .arg(column)
                            .arg(text));
        // Counted from the editor's own current entry: from entry 1 to entry 3 gives two Downs,
        // from 3 to 1 two Ups, and none when the value is already there.
        const int steps = wanted - editor->index;
        for (int i = 0; i < std::abs(steps); ++i)
            keys << (steps > 0 ? QStringLiteral("Down") : QStringLiteral("Up"));
    } else {
        if (!input_.key(QStringLiteral("ctrl+a")) || !input_.type(text)) return false;
        // Return must not be sent before the editor holds the full text, or a part of it could be
        // committed.
        if (!program_.waitUntil(
                [&](const Snapshot& s) {
                    const Control* e = editorIn(s);
                    return e && e->text == text;
                },
                10000, &last))
            return fail(QStringLiteral("the editor of cell %1,%2 does not show %3; shown: %4")
                            .arg(row)
                            .arg(column)
                            .arg(text, last));
    }
    // For a text editor the list is still empty here, so only Return is sent; for a combo box it
    // follows the arrow keys in the same call.
    keys << QStringLiteral("Return");
    if (!input_.key(keys)) return false;
    // The closed editor is the sign that the edit has ended. The text that the cell then shows is
    // not compared, so a caller who depends on it checks it separately.
    if (!program_.waitUntil([&](const Snapshot& s) { return editorIn(s) == nullptr; }, 10000,
                            &last))
        return fail(QStringLiteral("the editor of cell %1,%2 stays open; shown: %3")
                        .arg(row)
                        .arg(column)
                        .arg(last));
    return true;
}

// The key is the button's object name, looked up like that of any other control, so it also waits
// until the button is enabled.
bool User::toolbar(const QString& window, const QString& key) {
    return press(window, key);
}

// Opens the menu of a toolbar button and clicks the entry with the given object name, not its
// caption. The click lands four pixels inside the right edge: a button from x = 100 that is 40
// wide has its right edge at 139 and is clicked at 135.
bool User::menuItem(const QString& window, const QString& key, const QString& item) {
    const auto c = control(window, key);
    if (!c) return false;
    // The arrow at the button's right side opens its menu.
    if (!input_.click(QPoint(c->rect.right() - 4, c->rect.center().y()))) return false;
    QString last;
    // Filled by the condition below when the entry is found; it stays empty, and the wait goes on,
    // while the entry is missing or has no place on the screen yet.
    QRect at;
    auto s = program_.waitUntil(
        [&](const Snapshot& s) {
            const Window* popup = s.popup();
            if (!popup) return false;
            for (const QJsonValue& v : popup->controls.first().actions) {
                const QJsonObject a = v.toObject();
                if (a.value(QStringLiteral("name")).toString() != item) continue;
                const QJsonArray r = a.value(QStringLiteral("rect")).toArray();
                at = QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
            }
            return !at.isEmpty();
        },
        10000, &last);
    if (!s)
        return fail(
            QStringLiteral("menu entry %1 of %2 not shown; shown: %3").arg(item, key, last));
    return input_.click(at.center());
}

// Waits for a modal window by its class, which suits standard dialogs that carry no object name of
// their own. A modal window of another class does not end the wait, but it is named in the error.
std::optional<Window> User::modal(const QString& cls, int ms) {
    QString last;
    auto s = program_.waitUntil(
        [&](const Snapshot& s) {
            const Window* m = s.modal();
            return m && m->cls == cls;
        },
        ms, &last);
    if (!s) {
        fail(QStringLiteral("no %1 shown; shown: %2").arg(cls, last));
        return std::nullopt;
    }
    return *s->modal();
}

// Answers a message box by the button's caption and returns the box's text. A null string means
// failure, while a box without text gives an empty string that is not null, so callers must test
// with isNull() and not isEmpty().
QString User::answer(const QString& caption, const QString& shot) {
    const auto box = modal(QStringLiteral("QMessageBox"));
    if (!box) return {};
    const Control* label = box->find(QStringLiteral("qt_msgbox_label"));
    const QString text = label ? label->text : QString();
    if (!shot.isEmpty()) shotOf(*box, shot);
    const Control* button = box->button(caption);
    if (!button) {
        fail(QStringLiteral("box \"%1\" has no button %2").arg(text, caption));
        return {};
    }
    if (!input_.click(button->centre())) return {};
    // The box is followed by its win value rather than by class, so a second message box that
    // opens at once is not taken for the first one staying.
    const QString win = box->win;
    if (!program_.waitUntil(
            [&](const Snapshot& s) {
                for (const Window& w : s.windows)
                    if (w.win == win) return false;
                return true;
            },
            30000)) {
        fail(QStringLiteral("box \"%1\" stays after %2").arg(text, caption));
        return {};
    }
    // Turns a null text into an empty one, because null is kept for failure.
    return text.isNull() ? QStringLiteral("") : text;
}

// Fills in an input dialog, confirms it and returns its prompt, made of the texts of all its
// labels joined together. As in answer(), a null string means failure.
QString User::answerInput(const QString& text, const QString& shot) {
    const auto box = modal(QStringLiteral("QInputDialog"));
    if (!box) return {};
    QString prompt;
    for (const Control* l : box->ofClass(QStringLiteral("QLabel"))) prompt += l->text;
    const auto edits = box->ofClass(QStringLiteral("QLineEdit"));
    if (edits.isEmpty()) {
        fail(QStringLiteral("input box without a text box"));
        return {};
    }
    if (!input_.click(edits.first()->centre()) || !input_.key(QStringLiteral("ctrl+a")) ||
        !input_.type(text))
        return {};
    // Confirming before the whole text has arrived would hand the program a shortened value.
    if (!program_.waitUntil(
            [&](const Snapshot& s) {
                const Window* m = s.modal();
                const auto e =
                    m ? m->ofClass(QStringLiteral("QLineEdit")) : QVector<const Control*>();
                return !e.isEmpty() && e.first()->text == text;
            },
            10000)) {
        fail(QStringLiteral("the input box does not show %1").arg(text));
        return {};
    }
    if (!shot.isEmpty()) shotOf(*program_.snapshot()->modal(), shot);
    // The button is looked for by its Spanish caption first and then by the English one, so the
    // step works with the dialog in either language.
    const Control* ok = box->button(QStringLiteral("Aceptar"));
    if (!ok) ok = box->button(QStringLiteral("OK"));
    if (!ok || !input_.click(ok->centre())) {
        fail(QStringLiteral("input box without its OK button"));
        return {};
    }
    const QString win = box->win;
    program_.waitUntil(
        [&](const Snapshot& s) {
            for (const Window& w : s.windows)
                if (w.win == win) return false;
            return true;
        },
        30000);
    return prompt.isNull() ? QStringLiteral("") : prompt;
}

// Types the path into the file dialog's name box and confirms with Return, which needs no button
// caption and so works for opening and saving alike. It waits for the exact path to show before
// confirming.
bool User::answerFile(const QString& path, const QString& shot) {
    const auto dialog = modal(QStringLiteral("QFileDialog"));
    if (!dialog) return false;
    const Control* name = dialog->find(QStringLiteral("fileNameEdit"));
    if (!name) return fail(QStringLiteral("file dialog without its file name box"));
    if (!input_.click(name->centre()) || !input_.key(QStringLiteral("ctrl+a")) ||
        !input_.type(path))
        return false;
    if (!program_.waitUntil(
            [&](const Snapshot& s) {
                const Window* m = s.modal();
                const Control* e = m ? m->find(QStringLiteral("fileNameEdit")) : nullptr;
                return e && e->text == path;
            },
            10000))
        return fail(QStringLiteral("the file dialog does not show %1").arg(path));
    if (!shot.isEmpty()) shotOf(*program_.snapshot()->modal(), shot);
    if (!input_.key(QStringLiteral("Return"))) return false;
    const QString win = dialog->win;
    if (!program_.waitUntil(
            [&](const Snapshot& s) {
                for (const Window& w : s.windows)
                    if (w.win == win) return false;
                return true;
            },
            30000))
        return fail(QStringLiteral("the file dialog stays open"));
    return true;
}

// Closes a window by keyboard, as Alt+F4. The title bar is clicked first so that the window has
// the focus and the keys do not go to another one.
bool User::close(const QString& window) {
    const auto w = this->window(window);
    if (!w) return false;
    // The middle of the strip between the frame's top and the window's top: with the frame at 100
    // and the window at 124 the click goes to y = 112, outside the window's own controls.
    const QPoint title(w->frame.center().x(),
                       w->frame.top() + (w->rect.top() - w->frame.top()) / 2);
    if (w->rect.top() <= w->frame.top())
        return fail(QStringLiteral("%1 has no title bar").arg(window));
    if (!input_.click(title) || !input_.key(QStringLiteral("alt+F4"))) return false;
    // A window that refuses to close often does so with a question, so the failure includes the
    // text of any modal box now open.
    if (!program_.waitGone(window))
        return fail(QStringLiteral("%1 stays open after Alt+F4; %2").arg(window, boxShown()));
    return true;
}

// For buttons that should close their window. The wait ends either when the window is gone or when
// a different modal window appears, so an error box is reported at once instead of after the full
// 30 seconds.
bool User::pressAndWaitGone(const QString& window, const QString& name) {
    if (!press(window, name)) return false;
    QString last;
    auto s = program_.waitUntil(
        [&](const Snapshot& s) {
            return !s.find(window) || (s.modal() && s.modal()->name != window);
        },
        30000, &last);
    if (!s)
        return fail(QStringLiteral("%1 stays open after %2; shown: %3").arg(window, name, last));
    // If the window is still there, the wait can only have ended because of another modal window,
    // so modal() is not null in this message.
    if (s->find(window))
        return fail(
            QStringLiteral("%1 shows a box after %2: %3")
                .arg(window, name, s->modal()->cls + QStringLiteral(" ") + s->modal()->texts()));
    return true;
}

// Class and texts of the modal window open at this moment, without waiting for one. Empty when
// there is none or the agent does not answer.
QString User::boxShown() {
    const auto s = program_.snapshot();
    const Window* m = s ? s->modal() : nullptr;
    return m ? m->cls + QStringLiteral(": ") + m->texts() : QString();
}

// Saves a picture under the next number, padded to two digits so that files sort in the order
// taken: the first, named "login", becomes "01-login.png". The number is used up even when the
// picture fails.
bool User::shotOf(const Window& w, const QString& name) {
    const QString file = QStringLiteral("%1/%2-%3.png")
                             .arg(folder_)
                             .arg(++shots_, 2, 10, QLatin1Char('0'))
                             .arg(name);
    if (!program_.grab(w, file)) return fail(QStringLiteral("no picture of %1").arg(w.name));
    return true;
}

// Goes through window(), so the picture is taken only after the window has stopped moving.
bool User::shot(const QString& window, const QString& name) {
    const auto w = this->window(window);
    return w && shotOf(*w, name);
}

// Must succeed before logIn(), which uses the input made here without checking for it.
bool Desk::start(QString* error) {
    if (!display_.start(error)) return false;
    input_ = std::make_unique<Input>(display_);
    return true;
}

// Starts a new program and takes it through the login dialog until the given window shows. The
// steps are joined by &&, so the first one that fails ends the login and its reason is what
// error() returns. The ms limit applies only to the wait for that last window.
bool Desk::logIn(const QString& login, const QString& password, const QString& window,
                 const QString& shotFolder, bool keepShots, int ms) {
    // The numbering goes on across logins in the same desk: after three pictures the next user
    // starts with 04 and does not overwrite them.
    const int firstShot = user_ ? user_->shots() : 0;
    // The user holds a reference to the program, so it has to go before the program is replaced.
    user_.reset();
    program_ = std::make_unique<Program>(display_);
    user_ = std::make_unique<User>(*program_, *input_, shotFolder, firstShot);
    // An old start error must be cleared, since error() prefers it and would hide what goes wrong
    // in this login.
    startError_.clear();
    if (!program_->start(&startError_)) return false;
    const QString dialog = QStringLiteral("frmLogin");
    return user_->window(dialog) && user_->typeInto(dialog, QStringLiteral("txtLogin"), login) &&
           user_->typeInto(dialog, QStringLiteral("txtPassword"), password) &&
           (!keepShots || user_->shot(dialog, QStringLiteral("login-") + login)) &&
           user_->press(dialog, QStringLiteral("cmdOK")) && user_->window(window, ms) &&
           (!keepShots || user_->shot(window, window));
}

// Does nothing before the first login. The user object stays, so its error and picture number can
// still be read afterwards.
void Desk::kill() {
    if (program_) program_->kill();
}

// A failed start comes first, because then no step has run and the user has no error to tell.
// Empty before the first login.
QString Desk::error() const {
    if (!startError_.isEmpty()) return startError_;
    return user_ ? user_->error() : QString();
}

// Polls a condition outside the snapshots, about every 20 ms. It is tested before the clock is
// read, so it runs at least once even with ms = 0. The thread sleeps between tests without
// handling Qt events, so the condition must not depend on this thread's event loop unless it runs
// that itself.
bool eventually(const std::function<bool()>& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

}  // namespace vt::test::x11

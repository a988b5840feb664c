// Loaded into the real program with LD_PRELOAD by the X11 tests, it only
// reports: on a local socket named by VELTRANO_AGENT_SOCKET (in a folder of
// the test's own, mode 0700) it answers "tree" with the shown top-level
// windows and their shown widgets (name, class, screen rectangle, text,
// state, the visible cells of item views, tabs and menu entries) as one line
// of JSON, and "grab <window> <file>" with a picture of that window as the
// X server shows it. It never presses, types or changes anything: the test
// does that with real X input at the places it reports.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QWidget>

namespace {

// The order x, y, width, height is a contract with the reader in X11Session.cpp, which takes the
// four numbers by position.
QJsonArray rectOf(const QRect& r) {
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

// Measured without the window manager's frame; tree() reports the frame of a window separately.
QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Object names of the named ancestors inside the window, outermost first.
QString pathOf(const QWidget* w) {
    QStringList names;
    // The walk stops before the window itself, so its name is not in the path. Names beginning
    // with qt_ belong to Qt's own inner widgets and are left out: a field in "box" on "page" gives
    // "page/box".
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(p->objectName());
    return names.join(QLatin1Char('/'));
}

void addItemView(QJsonObject& o, const QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    // Without a model no "rows" key is written, and the reader takes that key as the sign of an
    // item view.
    if (!model) return;
    const QRect port = view->viewport()->rect();
    QJsonArray cells;
    const int rows = model->rowCount(view->rootIndex());
    const int columns = model->columnCount(view->rootIndex());
    for (int r = 0; r < rows; ++r) {
        const QRect first = view->visualRect(model->index(r, 0, view->rootIndex()));
        if (first.bottom() < port.top()) continue;
        // Rows run from top to bottom, so the first one below the viewport ends the work, however
        // long the table is.
        if (first.top() > port.bottom()) break;
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model->index(r, c, view->rootIndex());
            // Hidden columns too (with an empty rectangle): a row is often
            // known by its key, which the grid does not show.
            const QRect cell = view->visualRect(index).intersected(port);
            // The rectangle is clipped to the viewport, so the middle of a half-hidden cell can
            // still be clicked: a cell from 20 to 39 in a viewport ending at 29 is reported 10
            // high.
            cells.append(QJsonObject{
                {QStringLiteral("r"), r},
                {QStringLiteral("c"), c},
                {QStringLiteral("text"), index.data(Qt::DisplayRole).toString()},
                {QStringLiteral("rect"),
                 rectOf(QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size()))}});
        }
    }
    // The model's full row count, not the number of rows in "cells": a table of 500 rows with 20
    // in view reports 500.
    o.insert(QStringLiteral("rows"), rows);
    o.insert(QStringLiteral("cells"), cells);
    if (view->selectionModel()) {
        const QModelIndex current = view->selectionModel()->currentIndex();
        o.insert(QStringLiteral("current"), current.isValid() ? current.row() : -1);
    }
}

// Serves windows and inner widgets alike. The text comes from the first type that matches, and
// other classes get an empty text; views, tab bars and menus then add their own keys. Combo boxes
// and tab bars share the key "index", which cannot clash because no widget is both.
QJsonObject describe(const QWidget* w) {
    QJsonObject o{{QStringLiteral("name"), w->objectName()},
                  {QStringLiteral("class"), QString::fromLatin1(w->metaObject()->className())},
                  {QStringLiteral("path"), pathOf(w)},
                  {QStringLiteral("rect"), rectOf(globalRect(w))},
                  {QStringLiteral("enabled"), w->isEnabled()},
                  {QStringLiteral("focus"), w->hasFocus()}};
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        // The access key mark stays in the text ("&Guardar"); the test side removes it when it
        // looks for a caption.
        text = b->text();
        o.insert(QStringLiteral("checked"), b->isChecked());
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        // What a password box shows, never what it holds.
        text = e->echoMode() == QLineEdit::Normal ? e->text() : e->displayText();
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        text = l->text();
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        text = c->currentText();
        QJsonArray items;
        for (int i = 0; i < c->count(); ++i) items.append(c->itemText(i));
        o.insert(QStringLiteral("items"), items);
        o.insert(QStringLiteral("index"), c->currentIndex());
    } else if (auto* d = qobject_cast<const QDateTimeEdit*>(w)) {
        text = d->text();
    } else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
        text = p->toPlainText();
    }
    o.insert(QStringLiteral("text"), text);
    if (auto* v = qobject_cast<const QAbstractItemView*>(w)) addItemView(o, v);
    if (auto* t = qobject_cast<const QTabBar*>(w)) {
        QJsonArray tabs;
        for (int i = 0; i < t->count(); ++i)
            tabs.append(QJsonObject{
                {QStringLiteral("text"), t->tabText(i)},
                {QStringLiteral("rect"),
                 rectOf(QRect(t->mapToGlobal(t->tabRect(i).topLeft()), t->tabRect(i).size()))}});
        o.insert(QStringLiteral("tabs"), tabs);
        o.insert(QStringLiteral("index"), t->currentIndex());
    }
    if (auto* m = qobject_cast<const QMenu*>(w)) {
        QJsonArray actions;
        for (QAction* a : m->actions()) {
            // Skipped entries leave no gap, so a position in this list is not the position in the
            // menu. Disabled entries stay, with their state.
            if (a->isSeparator() || !a->isVisible()) continue;
            const QRect r = m->actionGeometry(a);
            actions.append(QJsonObject{
                {QStringLiteral("name"), a->objectName()},
                {QStringLiteral("text"), a->text()},
                {QStringLiteral("enabled"), a->isEnabled()},
                {QStringLiteral("rect"), rectOf(QRect(m->mapToGlobal(r.topLeft()), r.size()))}});
        }
        o.insert(QStringLiteral("actions"), actions);
    }
    return o;
}

QByteArray tree() {
    QJsonArray windows;
    const QWidget* active = QApplication::activeWindow();
    const QWidget* modal = QApplication::activeModalWidget();
    const QWidget* popup = QApplication::activePopupWidget();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        QJsonObject o = describe(w);
        o.insert(QStringLiteral("title"), w->windowTitle());
        o.insert(QStringLiteral("frame"), rectOf(w->frameGeometry()));
        // Sent as text because a JSON number may pass through a double; grab() turns the same
        // digits back into the id.
        o.insert(QStringLiteral("win"), QString::number(w->winId()));
        o.insert(QStringLiteral("active"), w == active);
        o.insert(QStringLiteral("modal"), w == modal);
        o.insert(QStringLiteral("popup"), w == popup);
        QJsonArray widgets;
        // findChildren descends through all levels, so the list is flat and only "path" tells the
        // nesting. Dialogs owned by this window are left out by isWindow(), since
        // topLevelWidgets() already lists them and they would appear twice.
        for (QWidget* child : w->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->isWindow()) continue;
            widgets.append(describe(child));
        }
        o.insert(QStringLiteral("widgets"), widgets);
        windows.append(o);
    }
    // Compact output has no line breaks, and those inside texts are escaped, so the newline added
    // after the answer is a sure end mark.
    return QJsonDocument(QJsonObject{{QStringLiteral("windows"), windows},
                                     {QStringLiteral("pid"), QCoreApplication::applicationPid()}})
        .toJson(QJsonDocument::Compact);
}

QByteArray grab(const QByteArray& arguments) {
    // Only the first space separates, so a file name may contain spaces: "41 /tmp/a b.png" gives
    // window 41 and "/tmp/a b.png".
    const int space = arguments.indexOf(' ');
    if (space < 0) return "error";
    const WId id = WId(arguments.left(space).toULongLong());
    const QString file = QString::fromUtf8(arguments.mid(space + 1));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The id must belong to a shown window of this program; other windows on the display are
        // answered with "error".
        if (!w->isVisible() || w->winId() != id) continue;
        QScreen* screen = w->screen();
        if (!screen) return "error";
        return screen->grabWindow(id).save(file, "PNG") ? "ok" : "error";
    }
    return "error";
}

QByteArray answer(const QByteArray& request) {
    if (request == "tree") return tree();
    // 5 is the length of "grab " with its space.
    if (request.startsWith("grab ")) return grab(request.mid(5));
    return "error";
}

void startAgent() {
    const QString name = qEnvironmentVariable("VELTRANO_AGENT_SOCKET");
    // Without the variable the program runs as if the agent were not loaded.
    if (name.isEmpty()) return;
    auto* server = new QLocalServer(QCoreApplication::instance());
    // The access option takes effect when the socket is created, so it has to come before
    // listen().
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        qWarning("window agent: cannot listen on %s", qPrintable(name));
        return;
    }
    // Requests are handled in the event loop of the application's thread, the only one that may
    // touch widgets. Loops run by modal dialogs and menus serve them too, but a program busy in a
    // long call answers only afterwards.
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                // One readyRead may bring part of a line or several lines: an incomplete one waits
                // for the next signal, and complete ones are answered in order.
                while (socket->canReadLine()) {
                    const QByteArray request = socket->readLine().trimmed();
                    socket->write(answer(request) + '\n');
                    socket->flush();
                }
            });
        }
    });
}

}  // namespace

// Qt calls the function while the application object is being constructed, so the program needs no
// call of its own.
Q_COREAPP_STARTUP_FUNCTION(startAgent)

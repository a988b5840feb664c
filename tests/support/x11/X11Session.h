#pragma once

// The real program under a virtual X display, as its users meet it: an Xvfb
// of the test's own (a free display number, a cookie only the test knows),
// the program's binary started on it with the window agent preloaded, and
// real X input (xdotool) at the places the agent reports. The agent only
// reports windows and controls; every key and click goes through the X
// server, as a user's would.

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace vt::test::x11 {

// One shown control as the agent saw it.
struct Control {
    QString name, cls, path, text;
    QRect rect;
    bool enabled = false, focus = false, checked = false;
    QStringList items;   // a combo box's entries
    int index = -1;      // a combo box's or tab bar's current entry
    bool view = false;   // an item view
    int rows = 0;        // an item view's rows
    int current = -1;    // an item view's current row
    QJsonArray cells;    // an item view's visible cells: r, c, text, rect
    QJsonArray tabs;     // a tab bar's tabs: text, rect
    QJsonArray actions;  // a menu's entries: name, text, enabled, rect

    QPoint centre() const { return rect.center(); }
    // The text of a visible cell, or a null text.
    QString cell(int row, int column) const;
    // The screen rectangle of a visible cell; empty when not visible.
    QRect cellRect(int row, int column) const;
    // The first visible row whose column holds the text, or -1.
    int rowWith(int column, const QString& text) const;
    // The first visible row that holds every text, each in a cell of its
    // own (hidden columns count), or -1.
    int rowWith(const QStringList& texts) const;
    // The rectangle of the row's first shown cell; empty when not visible.
    QRect rowRect(int row) const;
};

// One shown top-level window and its shown controls.
struct Window {
    QString name, cls, title, win;
    QRect rect, frame;  // the window, and with the window manager's frame
    bool active = false, modal = false, popup = false;
    QVector<Control> controls;

    // The shown control of that name (optionally inside a named ancestor);
    // nullptr when there is none.
    const Control* find(const QString& name, const QString& inside = {}) const;
    // Shown controls of a class (e.g. "QPushButton"), in the window's order.
    QVector<const Control*> ofClass(const QString& cls) const;
    // A shown button whose caption, without its access-key mark, is the text.
    const Control* button(const QString& caption) const;
    // Every label's and box's text, for a failure's message.
    QString texts() const;
};

struct Snapshot {
    QVector<Window> windows;
    qint64 pid = 0;
    // The shown window of that object name (or, when it has none, class).
    const Window* find(const QString& name) const;
    const Window* modal() const;
    const Window* popup() const;
    QString describe() const;  // window names and titles, for a failure's message
};

// A virtual X display for as long as the object lives.
class VirtualDisplay {
  public:
    VirtualDisplay();
    ~VirtualDisplay();
    bool start(QString* error);
    QString name() const { return display_; }
    QString authority() const { return authority_; }
    // DISPLAY and XAUTHORITY added to the environment.
    QProcessEnvironment environment(QProcessEnvironment base) const;

  private:
    bool startWindowManager(QString* error);
    bool addAccentedKeys(QString* error);
    QTemporaryDir dir_;
    QProcess server_, manager_;
    QString display_, authority_;
};

// The program's binary on a display, with the agent preloaded.
class Program {
  public:
    explicit Program(const VirtualDisplay& display);
    ~Program();
    // Starts the program; it inherits the test's environment (its data
    // source) besides the display.
    bool start(QString* error);
    bool running() const;
    qint64 pid() const;
    // Waits for the program to end by itself; its exit code, or -1.
    int waitForExit(int ms = 30000);
    void kill();             // SIGKILL, then waits for it
    QString output() const;  // what it wrote to stderr and stdout so far

    // What is shown now; nullopt when the agent did not answer in time
    // (the program busy in a long step, or gone).
    std::optional<Snapshot> snapshot(int ms = 2000);
    // Polls until the condition holds on a snapshot; the snapshot that met
    // it, or nullopt at the time-out (the last snapshot seen then in *last).
    std::optional<Snapshot> waitUntil(const std::function<bool(const Snapshot&)>& condition,
                                      int ms = 30000, QString* last = nullptr);
    // Waits for a shown window of that object name (its controls shown).
    std::optional<Window> waitWindow(const QString& name, int ms = 30000);
    // Waits for the window of that name to be gone.
    bool waitGone(const QString& name, int ms = 30000);
    // Saves a picture of the window, as the X server shows it.
    bool grab(const Window& window, const QString& file);

  private:
    bool request(const QByteArray& line, QByteArray* reply, int ms);

    const VirtualDisplay& display_;
    QTemporaryDir dir_;
    QProcess process_;
    std::unique_ptr<class AgentLink> link_;
};

// Real X input on a display, through xdotool.
class Input {
  public:
    explicit Input(const VirtualDisplay& display) : display_(display) {}
    bool click(const QPoint& at, int button = 1);
    bool doubleClick(const QPoint& at);
    // Keys by X keysym name, "Return", "ctrl+a", "Down"...; several at once.
    bool key(const QStringList& keys);
    bool key(const QString& keys) { return key(QStringList{keys}); }
    // Types the text into the focused control, accented letters too.
    bool type(const QString& text);

  private:
    bool xdotool(const QStringList& arguments);
    const VirtualDisplay& display_;
};

// Runs the database tool on the test's data source: a fresh demo database
// as scripts/run makes it (init-embedded, for SQLite: the data source and
// its file in a folder of the test's own, which the test's own connections
// then use too), or the demo tables on the test's PostgreSQL database.
bool prepareDemoDatabase(const QTemporaryDir& folder, QString* error);

}  // namespace vt::test::x11

/*
 * Gives a test a private X display, runs the real program there and drives it like a user.
 * VirtualDisplay must be started first, then Program, whose environment points at that display and
 * preloads the window agent; prepareDemoDatabase comes before both matter, since the program
 * inherits the variables it sets. Program turns the agent's JSON into Snapshot values, and Input
 * sends mouse and keys through xdotool to the screen positions found in them. A snapshot is a copy
 * of one moment, so after an input the test waits for a new one that shows the effect.
 */
#include "X11Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <csignal>

#include "support/TestSupport.h"

namespace vt::test::x11 {

namespace {

// A missing key gives an empty array, whose elements read as 0, so the result is an empty
// rectangle rather than an error.
QRect rectOf(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
}

Control controlOf(const QJsonObject& o) {
    Control c;
    c.name = o.value(QStringLiteral("name")).toString();
    c.cls = o.value(QStringLiteral("class")).toString();
    c.path = o.value(QStringLiteral("path")).toString();
    c.text = o.value(QStringLiteral("text")).toString();
    c.rect = rectOf(o.value(QStringLiteral("rect")));
    c.enabled = o.value(QStringLiteral("enabled")).toBool();
    c.focus = o.value(QStringLiteral("focus")).toBool();
    c.checked = o.value(QStringLiteral("checked")).toBool();
    for (const QJsonValue& item : o.value(QStringLiteral("items")).toArray())
        c.items << item.toString();
    // 0 is a real position, so an absent index reads as -1.
    c.index = o.value(QStringLiteral("index")).toInt(-1);
    c.rows = o.value(QStringLiteral("rows")).toInt();
    c.current = o.value(QStringLiteral("current")).toInt(-1);
    // Tested by the key, not by the count: a view with an empty model has 0 rows and is still a
    // view.
    c.view = o.contains(QStringLiteral("rows"));
    c.cells = o.value(QStringLiteral("cells")).toArray();
    c.tabs = o.value(QStringLiteral("tabs")).toArray();
    c.actions = o.value(QStringLiteral("actions")).toArray();
    return c;
}

QString withoutAccessKey(QString caption) {
    // Removes each ampersand not followed by another: "&Guardar" becomes "Guardar", and "A && B"
    // becomes "A & B" as shown on screen.
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return caption;
}

// The programs the tests run: the ones beside them in the build tree.
const char* const kXvfb = "Xvfb";
const char* const kXauth = "xauth";

// Runs a helper to its end and succeeds only on a normal exit with code 0. A program that cannot
// be started, crashes or exceeds ms gives false, with its merged output in *error unless error is
// null.
bool run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
         QString* error, int ms = 60000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(ms) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("%1 %2 failed: %3")
                         .arg(program, arguments.join(QLatin1Char(' ')),
                              QString::fromLocal8Bit(p.readAll()) + p.errorString());
        return false;
    }
    return true;
}

}  // namespace

// ---- Snapshots ----

QString Control::cell(int row, int column) const {
    // An empty result may mean an empty cell or a row that was out of view when the snapshot was
    // taken; cells holds just the rows the agent reported.
    for (const QJsonValue& v : cells) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("r")).toInt() == row &&
            o.value(QStringLiteral("c")).toInt() == column)
            return o.value(QStringLiteral("text")).toString();
    }
    return {};
}

QRect Control::cellRect(int row, int column) const {
    for (const QJsonValue& v : cells) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("r")).toInt() == row &&
            o.value(QStringLiteral("c")).toInt() == column)
            return rectOf(o.value(QStringLiteral("rect")));
    }
    return {};
}

// Finds the topmost reported row that contains the given texts, in whatever columns. An empty list
// matches the first row.
int Control::rowWith(const QStringList& texts) const {
    QHash<int, QStringList> rows;
    for (const QJsonValue& v : cells) {
        const QJsonObject o = v.toObject();
        rows[o.value(QStringLiteral("r")).toInt()] << o.value(QStringLiteral("text")).toString();
    }
    QList<int> order = rows.keys();
    // The hash keeps no order, so the row numbers are sorted to make the topmost match win.
    std::sort(order.begin(), order.end());
    for (int r : order) {
        // Each text in a cell of its own: a text given twice needs two cells.
        QStringList left = rows[r];
        bool all = true;
        for (const QString& t : texts) all = all && left.removeOne(t);
        if (all) return r;
    }
    return -1;
}

QRect Control::rowRect(int row) const {
    for (const QJsonValue& v : cells) {
        const QJsonObject o = v.toObject();
        const QRect r = rectOf(o.value(QStringLiteral("rect")));
        // Cells of hidden columns have empty rectangles and are passed over, so the result is a
        // place that can be clicked.
        if (o.value(QStringLiteral("r")).toInt() == row && !r.isEmpty()) return r;
    }
    return {};
}

// Needs no sorting, because the agent lists cells row by row; the first match is the topmost.
int Control::rowWith(int column, const QString& text) const {
    for (const QJsonValue& v : cells) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("c")).toInt() == column &&
            o.value(QStringLiteral("text")).toString() == text)
            return o.value(QStringLiteral("r")).toInt();
    }
    return -1;
}

// The name in inside must equal one whole step of the path: "page" matches "page/box" but not
// "page2/box". The pointer refers into controls and lives only as long as this Window is kept
// unchanged.
const Control* Window::find(const QString& name, const QString& inside) const {
    for (const Control& c : controls)
        if (c.name == name && (inside.isEmpty() || c.path.split(QLatin1Char('/')).contains(inside)))
            return &c;
    return nullptr;
}

QVector<const Control*> Window::ofClass(const QString& cls) const {
    QVector<const Control*> found;
    // Compares exact class names, so a subclass is not found under the name of its base.
    for (const Control& c : controls)
        if (c.cls == cls) found << &c;
    return found;
}

// The caption is given without its access key mark. Buttons of derived classes are not considered.
const Control* Window::button(const QString& caption) const {
    for (const Control& c : controls)
        if ((c.cls == QLatin1String("QPushButton") || c.cls == QLatin1String("QToolButton")) &&
            withoutAccessKey(c.text) == caption)
            return &c;
    return nullptr;
}

QString Window::texts() const {
    QStringList all;
    for (const Control& c : controls)
        if (!c.text.isEmpty() &&
            (c.cls == QLatin1String("QLabel") || c.cls == QLatin1String("QLineEdit")))
            all << c.text;
    return all.join(QStringLiteral(" | "));
}

// A window with an object name is found by that name only. For one without, the class counts with
// or without its namespace: "Report" finds "vt::Report".
const Window* Snapshot::find(const QString& name) const {
    // By object name, or by class for a window that has none (a report).
    for (const Window& w : windows)
        if (w.name == name ||
            (w.name.isEmpty() && (w.cls == name || w.cls.endsWith(QStringLiteral("::") + name))))
            return &w;
    return nullptr;
}

// The agent marks only the active modal window, so with stacked dialogs this is the one taking
// input.
const Window* Snapshot::modal() const {
    for (const Window& w : windows)
        if (w.modal) return &w;
    return nullptr;
}

const Window* Snapshot::popup() const {
    for (const Window& w : windows)
        if (w.popup) return &w;
    return nullptr;
}

QString Snapshot::describe() const {
    QStringList all;
    for (const Window& w : windows)
        all << QStringLiteral("%1 (%2, \"%3\")%4: %5")
                   .arg(w.name, w.cls, w.title, w.modal ? QStringLiteral(" modal") : QString(),
                        w.texts());
    return all.join(QStringLiteral("; "));
}

// ---- The display ----

VirtualDisplay::VirtualDisplay() = default;

// The window manager goes first because it is a client of the server. Each gets five seconds to
// end on request before it is killed, and both are stopped before the members, and so the folder
// with their files, are destroyed.
VirtualDisplay::~VirtualDisplay() {
    if (manager_.state() != QProcess::NotRunning) {
        manager_.terminate();
        if (!manager_.waitForFinished(5000)) {
            manager_.kill();
            manager_.waitForFinished(5000);
        }
    }
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
}

// The steps depend on each other: the cookie file must exist before the server reads it, the
// display number is known only once the server runs, and the window manager and key setup need
// both. On false, *error says which step failed.
bool VirtualDisplay::start(QString* error) {
    if (!dir_.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // A cookie of the test's own: no other program on the machine can reach
    // the display. The server takes every cookie of its file, whatever
    // display the entry names; clients look theirs up by display number,
    // known only once the server has chosen one.
    QByteArray cookie(16, '\0');
    QRandomGenerator::system()->generate(cookie.begin(), cookie.end());
    // The 16 random bytes become the 32 hex digits that xauth expects; the "." in its arguments is
    // short for MIT-MAGIC-COOKIE-1.
    const QString hex = QString::fromLatin1(cookie.toHex());
    authority_ = dir_.filePath(QStringLiteral("Xauthority"));
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!run(QString::fromLatin1(kXauth),
             {QStringLiteral("-q"), QStringLiteral("-f"), authority_, QStringLiteral("add"),
              QStringLiteral(":0"), QStringLiteral("."), hex},
             env, error))
        return false;
    // The standard output must carry nothing but the display number, so error messages go to a log
    // file instead.
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.setStandardErrorFile(dir_.filePath(QStringLiteral("xvfb.log")));
    // With -displayfd 1 the server picks a free display and writes its number to standard output.
    // Without -noreset it would reset itself when its last client leaves, and the key map set
    // below could be lost between two helpers.
    server_.start(
        QString::fromLatin1(kXvfb),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
         QStringLiteral("tcp"), QStringLiteral("-auth"), authority_, QStringLiteral("-noreset")});
    if (!server_.waitForStarted(10000)) {
        *error = QStringLiteral("Xvfb did not start: ") + server_.errorString();
        return false;
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The number may arrive in pieces, so only the newline ends the wait. It is given 30 seconds
    // in slices of one, which lets a dead server be noticed early.
    while (!number.contains('\n') && clock.elapsed() < 30000) {
        if (!server_.waitForReadyRead(1000) && server_.state() == QProcess::NotRunning) break;
        number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        QFile log(dir_.filePath(QStringLiteral("xvfb.log")));
        log.open(QIODevice::ReadOnly);
        *error =
            QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(log.readAll());
        return false;
    }
    // "99\n" becomes ":99".
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // The same cookie again under the real number, this time for the clients.
    if (!run(QString::fromLatin1(kXauth),
             {QStringLiteral("-q"), QStringLiteral("-f"), authority_, QStringLiteral("add"),
              display_, QStringLiteral("."), hex},
             env, error))
        return false;
    return startWindowManager(error) && addAccentedKeys(error);
}

// The letters of Spanish texts on keys of their own, before any program
// starts. Otherwise xdotool lends a spare key to each accented letter just
// for the moment it types it, and a program that reads the changed keyboard
// map a moment late takes the key for nothing.
bool VirtualDisplay::addAccentedKeys(QString* error) {
    // environment() reads display_ and authority_, so this may run only after start() has set
    // both.
    const QProcessEnvironment env = environment(QProcessEnvironment::systemEnvironment());
    QProcess table;
    table.setProcessEnvironment(env);
    table.start(QStringLiteral("xmodmap"), {QStringLiteral("-pke")});
    if (!table.waitForFinished(10000) || table.exitCode() != 0) {
        *error = QStringLiteral("xmodmap -pke failed: ") + table.errorString();
        return false;
    }
    QStringList spare;
    for (const QByteArray& line : table.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // A free key is printed as "keycode 97 =", three parts; a key in use has symbols after the
        // equals sign and so more parts.
        if (parts.size() == 3 && parts[0] == "keycode" && parts[2] == "=")
            spare << QString::fromLatin1(parts[1]);
    }
    const char* const letters[][2] = {{"aacute", "Aacute"},        {"eacute", "Eacute"},
                                      {"iacute", "Iacute"},        {"oacute", "Oacute"},
                                      {"uacute", "Uacute"},        {"ntilde", "Ntilde"},
                                      {"udiaeresis", "Udiaeresis"}};
    const int needed = int(std::size(letters));
    // Checked before anything is changed, so a failure leaves the key map as it was.
    if (spare.size() < needed) {
        *error = QStringLiteral("no spare keys for the accented letters");
        return false;
    }
    QStringList arguments;
    // All the letters go into one xmodmap call, as pairs of plain and shifted symbol: "keycode 97
    // = aacute Aacute".
    for (int i = 0; i < needed; ++i)
        arguments << QStringLiteral("-e")
                  << QStringLiteral("keycode %1 = %2 %3")
                         .arg(spare[i], QLatin1String(letters[i][0]), QLatin1String(letters[i][1]));
    return run(QStringLiteral("xmodmap"), arguments, env, error);
}

// A window manager as on a desktop: frames, focus on click, a window closed
// with Alt+F4. Its settings and cache stay in the display's folder.
bool VirtualDisplay::startWindowManager(QString* error) {
    QProcessEnvironment env = environment(QProcessEnvironment::systemEnvironment());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
    const QString ready = dir_.filePath(QStringLiteral("wm-ready"));
    manager_.setProcessEnvironment(env);
    manager_.setProcessChannelMode(QProcess::MergedChannels);
    manager_.setStandardOutputFile(dir_.filePath(QStringLiteral("wm.log")));
    // openbox runs the --startup command once it is up, so the file made by touch tells that
    // windows will be managed. A started process alone would not prove that.
    manager_.start(QStringLiteral("openbox"),
                   {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                    QStringLiteral("touch ") + ready});
    if (!manager_.waitForStarted(10000)) {
        *error = QStringLiteral("openbox did not start: ") + manager_.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(ready)) {
        // An openbox that exits, for instance because it cannot reach the display, ends the wait
        // at once instead of after 30 seconds.
        if (clock.elapsed() > 30000 || manager_.state() == QProcess::NotRunning) {
            *error = QStringLiteral("openbox did not get ready");
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

// Works on a copy and replaces just these two variables; whatever is to run on the display needs
// them.
QProcessEnvironment VirtualDisplay::environment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("DISPLAY"), display_);
    base.insert(QStringLiteral("XAUTHORITY"), authority_);
    return base;
}

// ---- The agent's socket ----

class AgentLink {
  public:
    // Does not connect yet: the socket appears only when the program has started, so the first
    // request opens the connection.
    explicit AgentLink(QString path) : path_(std::move(path)) {}
    // Sends one line and waits for one line back. The limit ms covers connecting, writing and
    // reading together, and after a failure the next call connects anew.
    bool request(const QByteArray& line, QByteArray* reply, int ms) {
        QElapsedTimer clock;
        clock.start();
        if (socket_.state() != QLocalSocket::ConnectedState) {
            // Clears what a failed attempt left behind, so that connecting starts from an
            // unconnected socket.
            socket_.abort();
            socket_.connectToServer(path_);
            // At least 1, because the time left can drop below zero and Qt takes -1 as no limit at
            // all.
            if (!socket_.waitForConnected(std::max(1, int(ms - clock.elapsed())))) return false;
        }
        socket_.write(line + '\n');
        if (!socket_.waitForBytesWritten(std::max(1, int(ms - clock.elapsed())))) {
            socket_.abort();
            return false;
        }
        while (!socket_.canReadLine()) {
            const int left = int(ms - clock.elapsed());
            if (left <= 0 || !socket_.waitForReadyRead(left)) {
                // A late answer must not be taken for the next request's.
                socket_.abort();
                return false;
            }
        }
        *reply = socket_.readLine().trimmed();
        return true;
    }

  private:
    QString path_;
    QLocalSocket socket_;
};

// ---- The program ----

Program::Program(const VirtualDisplay& display)
    : display_(display),
      link_(std::make_unique<AgentLink>(dir_.filePath(QStringLiteral("agent")))) {}

Program::~Program() {
    if (process_.state() != QProcess::NotRunning) kill();
}

// Returns as soon as the process runs, before any window is shown; the test has to wait for its
// first window.
bool Program::start(QString* error) {
    QProcessEnvironment env = display_.environment(QProcessEnvironment::systemEnvironment());
    // Overrides a platform inherited from the test process, which may itself run offscreen and
    // would pass that on.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELTRANO_WINDOW_AGENT));
    // Must be the same path that the constructor gave to link_.
    env.insert(QStringLiteral("VELTRANO_AGENT_SOCKET"), dir_.filePath(QStringLiteral("agent")));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral(VELTRANO_PROGRAM), {});
    if (!process_.waitForStarted(10000)) {
        *error = QStringLiteral("the program did not start: ") + process_.errorString();
        return false;
    }
    return true;
}

bool Program::running() const {
    return process_.state() != QProcess::NotRunning;
}

qint64 Program::pid() const {
    return process_.processId();
}

int Program::waitForExit(int ms) {
    // -1 stands for both "still running" and "crashed"; it cannot be mistaken for an exit code, as
    // those are 0 to 255 here.
    if (!process_.waitForFinished(ms)) return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void Program::kill() {
    // Needed for more than speed: processId() is 0 when nothing runs, and signalling process 0
    // would hit the test's own process group.
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(pid_t(process_.processId()), SIGKILL);
    // Collects the ended process, so that running() is false afterwards.
    process_.waitForFinished(20000);
}

QString Program::output() const {
    // Reading empties the buffer, so each call returns only what came since the last one; the cast
    // is there because readAll() changes the process object.
    return QString::fromLocal8Bit(const_cast<QProcess&>(process_).readAll());
}

bool Program::request(const QByteArray& line, QByteArray* reply, int ms) {
    return link_->request(line, reply, ms);
}

// Empty when the agent does not answer in time or the reply is not a JSON object with content.
std::optional<Snapshot> Program::snapshot(int ms) {
    QByteArray reply;
    if (!request("tree", &reply, ms)) return std::nullopt;
    const QJsonObject root = QJsonDocument::fromJson(reply).object();
    if (root.isEmpty()) return std::nullopt;
    Snapshot s;
    s.pid = root.value(QStringLiteral("pid")).toInteger();
    for (const QJsonValue& v : root.value(QStringLiteral("windows")).toArray()) {
        const QJsonObject o = v.toObject();
        Window w;
        // The agent describes a window with the same keys as a widget, so one reader serves both.
        const Control self = controlOf(o);
        w.name = self.name;
        w.cls = self.cls;
        w.rect = self.rect;
        w.title = o.value(QStringLiteral("title")).toString();
        w.frame = rectOf(o.value(QStringLiteral("frame")));
        w.win = o.value(QStringLiteral("win")).toString();
        w.active = o.value(QStringLiteral("active")).toBool();
        w.modal = o.value(QStringLiteral("modal")).toBool();
        w.popup = o.value(QStringLiteral("popup")).toBool();
        w.controls << self;  // a menu's entries, a popup list's cells
        for (const QJsonValue& c : o.value(QStringLiteral("widgets")).toArray())
            w.controls << controlOf(c.toObject());
        s.windows << w;
    }
    return s;
}

// Asks for snapshots until one meets the condition and returns that very one, so the caller can
// use its positions without asking again. If time runs out or the program ends, the result is
// empty and *last, if given, tells what was seen.
std::optional<Snapshot> Program::waitUntil(const std::function<bool(const Snapshot&)>& condition,
                                           int ms, QString* last) {
    QElapsedTimer clock;
    clock.start();
    std::optional<Snapshot> seen;
    while (clock.elapsed() < ms) {
        // Gives the last try at least 100 ms, so the whole wait can run somewhat past ms.
        if (auto s = snapshot(std::max(100, int(ms - clock.elapsed())))) {
            if (condition(*s)) return s;
            seen = std::move(s);
        } else if (!running()) {
            break;
        }
        // A refused connection returns at once while the program is still starting; the pause
        // keeps the loop from spinning.
        QThread::msleep(40);
    }
    if (last)
        *last = seen ? seen->describe()
                     : (running() ? QStringLiteral("(no answer)")
                                  : QStringLiteral("(program ended: ") + output() + ')');
    return std::nullopt;
}

std::optional<Window> Program::waitWindow(const QString& name, int ms) {
    auto s = waitUntil([&](const Snapshot& s) { return s.find(name) != nullptr; }, ms);
    if (!s) return std::nullopt;
    // Copied, because the pointer from find() refers into the snapshot that ends with this
    // function.
    return *s->find(name);
}

bool Program::waitGone(const QString& name, int ms) {
    // Needs a live answer without the window: a program that has ended gives false, not true.
    return waitUntil([&](const Snapshot& s) { return s.find(name) == nullptr; }, ms).has_value();
}

bool Program::grab(const Window& window, const QString& file) {
    QByteArray reply;
    // The picture is written by the program's process, so "ok" means the file has been saved when
    // this returns.
    return request("grab " + window.win.toLatin1() + ' ' + QFile::encodeName(file), &reply,
                   20000) &&
           reply == "ok";
}

// ---- Input ----

bool Input::xdotool(const QStringList& arguments) {
    // True says only that the events were sent. The program handles them later, so the test must
    // wait for their effect.
    QString error;
    const bool ok =
        run(QStringLiteral("xdotool"), arguments,
            display_.environment(QProcessEnvironment::systemEnvironment()), &error, 30000);
    if (!ok) qWarning("%s", qPrintable(error));
    return ok;
}

bool Input::click(const QPoint& at, int button) {
    // Coordinates are those of the whole screen, as in the snapshots. Move and click share one
    // call, so they follow each other directly.
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QString::number(button)});
}

bool Input::doubleClick(const QPoint& at) {
    // The two clicks are 60 ms apart, well within the usual double-click interval.
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                    QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
}

bool Input::key(const QStringList& keys) {
    return xdotool(
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + keys);
}

bool Input::type(const QString& text) {
    // The "--" ends the options, so a text such as "-5" is typed and not read as a switch.
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                    QStringLiteral("--"), text});
}

// ---- The database ----

bool prepareDemoDatabase(const QTemporaryDir& folder, QString* error) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The server database is reached through the data source this process already has, so no
    // variable changes.
    if (TestDatabase::isPostgres())
        return run(QStringLiteral(VELTRANO_DB_TOOL),
                   {QStringLiteral("create"), QStringLiteral("--dsn"), QStringLiteral("RRHHODBC"),
                    QStringLiteral("--demo")},
                   env, error);
    // As scripts/run does it on a user's first start, with the user's
    // data source file and data folder in the test's folder.
    const QString ini = folder.filePath(QStringLiteral("odbc.ini"));
    const QString data = folder.filePath(QStringLiteral("datos"));
    env.insert(QStringLiteral("ODBCINI"), ini);
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    if (!run(QStringLiteral(VELTRANO_DB_TOOL), {QStringLiteral("init-embedded")}, env, error))
        return false;
    // Set in the test process only after the tool has succeeded. Program::start() copies this
    // environment, so a program started earlier would not see the new database, and the folder has
    // to outlive the program.
    qputenv("ODBCINI", QFile::encodeName(ini));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    return true;
}

}  // namespace vt::test::x11

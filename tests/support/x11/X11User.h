#pragma once

// A person at the program: waits for what they see, then clicks and types
// with real X input where the agent says the control is. Every step waits
// for its window and control (no fixed pauses) and returns false with the
// reason in error() when they do not come.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "X11Session.h"

namespace vt::test::x11 {

class User {
  public:
    // Pictures are numbered on from firstShot (one tour, several programs).
    User(Program& program, Input& input, QString shotFolder, int firstShot = 0);
    int shots() const { return shots_; }

    QString error() const { return error_; }

    // Waits for the window; nullopt (and error()) when it does not come.
    std::optional<Window> window(const QString& name, int ms = 30000);
    // Waits for a shown, enabled control of the window.
    std::optional<Control> control(const QString& window, const QString& name,
                                   const QString& inside = {}, int ms = 30000);

    // Waits for the control to show the text.
    bool waitText(const QString& window, const QString& name, const QString& text, int ms = 10000);
    bool press(const QString& window, const QString& name, const QString& inside = {});
    // Clicks into a text box, selects what it holds and types the text.
    bool typeInto(const QString& window, const QString& name, const QString& text,
                  const QString& inside = {});
    // Opens a list box's list and clicks the entry (or walks to it with the
    // arrow keys when it is scrolled out of sight).
    bool choose(const QString& window, const QString& name, const QString& text,
                const QString& inside = {});
    // Clicks the tab of that caption.
    bool chooseTab(const QString& window, const QString& caption);
    // Clicks the row of the grid that holds every text (hidden key columns
    // count); the grid is the item view inside the named control.
    bool clickRow(const QString& window, const QString& grid, const QStringList& texts);
    // Edits a grid's cell as a user does: a click on it, F2, the text typed
    // (or, in a list, the entry walked to with the arrow keys), Return.
    bool editCell(const QString& window, const QString& grid, int row, int column,
                  const QString& text);
    // A toolbar's button, and an entry of a button's drop-down menu.
    bool toolbar(const QString& window, const QString& key);
    bool menuItem(const QString& window, const QString& key, const QString& item);

    // Waits for a message box, keeps a picture of it, presses the button of
    // that caption; the box's text, or a null text on failure.
    QString answer(const QString& caption, const QString& shot = {});
    // Waits for an input box, types the text into it and presses "Aceptar".
    QString answerInput(const QString& text, const QString& shot = {});
    // Waits for a file dialog, types the path as its file name and accepts.
    bool answerFile(const QString& path, const QString& shot = {});
    // A modal box if one is shown now, for a failure's message.
    QString boxShown();

    // Closes the window as on a desktop: a click on its title bar, Alt+F4.
    bool close(const QString& window);
    // Presses the button and waits for the window to go; a box shown
    // instead fails it with the box's text.
    bool pressAndWaitGone(const QString& window, const QString& name);

    // Saves a picture of the window as <folder>/<NN>-<name>.png.
    bool shot(const QString& window, const QString& name);

  private:
    bool fail(const QString& why);
    std::optional<Window> modal(const QString& cls, int ms = 30000);
    bool shotOf(const Window& w, const QString& name);

    Program& program_;
    Input& input_;
    QString folder_;
    QString error_;
    int shots_ = 0;
};

// A test's own display and keyboard, and the program on it, started anew
// for every login as its users start it.
class Desk {
  public:
    // The display and its keyboard; false with the reason.
    bool start(QString* error);
    // Starts the program and logs in through its login dialog; false (and
    // error()) when the main window of that name does not open. Pictures go
    // to the folder, numbered on across logins; with keepShots, of the
    // dialog and of the window too.
    bool logIn(const QString& login, const QString& password, const QString& window,
               const QString& shotFolder, bool keepShots, int ms = 30000);
    User& user() { return *user_; }
    Program& program() { return *program_; }
    Input& input() { return *input_; }
    bool running() const { return program_ && program_->running(); }
    void kill();
    // Why the last step failed: the program's start or the user's step.
    QString error() const;

  private:
    VirtualDisplay display_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<User> user_;
    QString startError_;
};

// Polls until the condition holds: the program writes on its own time.
bool eventually(const std::function<bool()>& condition, int ms = 20000);

}  // namespace vt::test::x11

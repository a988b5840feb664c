#pragma once

#include <QString>
#include <QVector>
#include <functional>

namespace vt::forms {

// Button and icon styles, as the windows write them (they add up).
namespace Msg {
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int DefaultButton2 = 256;
// Answers.
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace Msg

// What a box showed, as the seam records it.
struct BoxRecord {
    enum class Kind { Message, Input } kind = Kind::Message;
    QString text;
    QString title;        // the title actually shown (application title when none given)
    int style = 0;        // buttons + icon
    QString defaultText;  // input boxes
};

// The one seam through which every message and input box goes. In the program
// it shows a real modal QMessageBox / QInputDialog; tests install a handler that
// records the box and answers it.
class MessageSeam {
  public:
    // Returns the answer: Msg::OK/Yes/No/Cancel for message boxes. For input
    // boxes the handler fills 'input' (empty text for Cancel).
    using Handler = std::function<int(const BoxRecord& box, QString* input)>;
    static void setHandler(Handler handler);  // empty handler: real dialogs
    static bool hasHandler();
};

// Shows a message box; title empty = application title. Returns the answer.
int MsgBox(const QString& prompt, int style = Msg::OKOnly, const QString& title = QString());
// Shows an input box; returns the typed text, or the empty text on Cancel.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

}  // namespace vt::forms

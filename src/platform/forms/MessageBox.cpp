/*
 * Shows message and input boxes, or passes them to an installed handler instead. Both entry points
 * first describe the box in a BoxRecord, with the application title when none is given, and only
 * then look for a handler, so a handler sees the same text and title the user would. For a real
 * message box, the style number is split by bit masks into icon, buttons and default button, and
 * the clicked button is mapped back to an answer number.
 */
#include "platform/forms/MessageBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/forms/Application.h"

namespace vt::forms {

namespace {

// Returns a reference to the one handler, so setHandler replaces the very object that the boxes
// call. Being a local static, it is built on first use, whatever the order in which other statics
// are set up.
MessageSeam::Handler& seamHandler() {
    static MessageSeam::Handler handler;
    return handler;
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
        case Msg::Critical:
            return QMessageBox::Critical;
        case Msg::Question:
            return QMessageBox::Question;
        case Msg::Exclamation:
            return QMessageBox::Warning;
        case Msg::Information:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton escape;
};

// The low three bits choose the buttons, and their order matters because the default button is
// picked by index. Values without a case get a lone OK button.
ButtonSet buttonsOf(int style) {
    switch (style & 0x7) {
        case Msg::OKCancel:
            return {{QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel};
        case 2:  // abort, retry, ignore
            return {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore},
                    QMessageBox::Abort};
        case Msg::YesNoCancel:
            return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel};
        case Msg::YesNo:
            return {{QMessageBox::Yes, QMessageBox::No}, QMessageBox::No};
        case 5:  // retry, cancel
            return {{QMessageBox::Retry, QMessageBox::Cancel}, QMessageBox::Cancel};
        default:
            return {{QMessageBox::Ok}, QMessageBox::Ok};
    }
}

int answerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return Msg::OK;
        case QMessageBox::Cancel:
            return Msg::Cancel;
        case QMessageBox::Abort:
            return 3;
        case QMessageBox::Retry:
            return 4;
        case QMessageBox::Ignore:
            return 5;
        case QMessageBox::Yes:
            return Msg::Yes;
        case QMessageBox::No:
            return Msg::No;
        default:
            return Msg::Cancel;
    }
}

int showRealMessageBox(const BoxRecord& box) {
    QMessageBox dialog(iconOf(box.style), box.title, box.text, QMessageBox::NoButton,
                       QApplication::activeWindow());
    const ButtonSet set = buttonsOf(box.style);
    for (auto b : set.buttons) dialog.addButton(b);
    // Bits 8 and 9 hold the index of the default button: 0x100 gives 1, which is No in a Yes/No
    // box. An index past the end of the set falls back to the first button.
    const int defaultIndex = (box.style >> 8) & 0x3;
    dialog.setDefaultButton(set.buttons.value(defaultIndex, set.buttons.first()));
    dialog.setEscapeButton(set.escape);
    dialog.exec();
    auto* clicked = dialog.clickedButton();
    // A box closed without a clicked button answers as its escape button does, so a Yes/No box
    // gives No.
    if (!clicked) return answerOf(set.escape);
    return answerOf(dialog.standardButton(clicked));
}

}  // namespace

void MessageSeam::setHandler(Handler handler) {
    seamHandler() = std::move(handler);
}
bool MessageSeam::hasHandler() {
    return static_cast<bool>(seamHandler());
}

int MsgBox(const QString& prompt, int style, const QString& title) {
    BoxRecord box;
    box.kind = BoxRecord::Kind::Message;
    box.text = prompt;
    box.title = title.isEmpty() ? Application::Title() : title;
    box.style = style;
    // An installed handler's result is the answer and no dialog opens. The null pointer stands
    // where an input box passes its text, so a handler must check the kind before writing there.
    if (auto& handler = seamHandler()) return handler(box, nullptr);
    return showRealMessageBox(box);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    BoxRecord box;
    box.kind = BoxRecord::Kind::Input;
    box.text = prompt;
    box.title = title.isEmpty() ? Application::Title() : title;
    box.defaultText = defaultText;
    if (auto& handler = seamHandler()) {
        QString input;
        // Here the reply travels through the pointer and the returned number is ignored; a handler
        // that writes nothing gives a null string, the same as Cancel in the real dialog.
        handler(box, &input);
        return input;
    }
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), box.title, box.text,
                                               QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

}  // namespace vt::forms

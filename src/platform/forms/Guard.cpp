/*
 * Runs event handlers and turns whatever they throw into a message box, so that control returns
 * normally to the caller.
 */
#include "platform/forms/Guard.h"

#include <exception>

#include "platform/db/RuntimeError.h"
#include "platform/forms/Application.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"

namespace vt::forms {

namespace {
void report(const QString& description) {
    // Done before the box opens, because a real box holds up this function until it is answered,
    // and a busy pointer would stay meanwhile.
    Screen::setMousePointer(MousePointer::Default);
    MsgBox(description, Msg::Exclamation, Application::Title());
}
}  // namespace

void runGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const db::RuntimeError& e) {
        report(e.description());
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("Error inesperado."));
    }
}

}  // namespace vt::forms

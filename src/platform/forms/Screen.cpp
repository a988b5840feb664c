/*
 * Remembers the last pointer asked for and, when it changes, passes it on to Qt's application-wide
 * override cursor.
 */
#include "platform/forms/Screen.h"

#include <QApplication>
#include <QGuiApplication>

namespace vt::forms {

namespace {
MousePointer g_pointer = MousePointer::Default;
}

void Screen::setMousePointer(MousePointer pointer) {
    if (pointer == g_pointer) return;
    g_pointer = pointer;
    // Without a GUI application the request is still remembered, but there is no cursor to change.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (pointer == MousePointer::Hourglass) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        // Drop every override, so that an hourglass set twice never sticks.
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
}

MousePointer Screen::mousePointer() {
    return g_pointer;
}

}  // namespace vt::forms

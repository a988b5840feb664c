#pragma once

// What a keyboard or screen-reader user meets in a window: the label beside
// each control must be that control's buddy, every button must carry its
// caption as accessible name, and Tab must walk the controls in order.
// Header only: used by the window suites, which see the real widgets.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include "platform/forms/DataGrid.h"

namespace vt::test::keyboard {

// A widget that is a working part of a composite control (the editor of a
// date picker, the buttons of a calendar, the headers of a grid) rather than
// a control of the window.
inline bool insideComposite(const QWidget* widget, const QWidget* window) {
    for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// The named control a focused widget belongs to: the focus of a date picker
// sits in its editor, that of a grid in its table.
inline QString controlName(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const vt::forms::DataGrid*>(w->parentWidget())) continue;
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) return name;
    }
    return QStringLiteral("<unnamed>");
}

inline QString withoutAccessKeys(QString caption) {
    static const QRegularExpression accessKey(QStringLiteral("&(.)"));
    return caption.replace(accessKey, QStringLiteral("\\1"));
}

inline QRect inWindow(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Controls the keyboard can reach, shown on the window's current tab pages.
inline QList<QWidget*> shownControls(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QTabBar*>(w) || qobject_cast<QTabWidget*>(w))
            continue;
        if (insideComposite(w, window)) continue;
        controls << w;
    }
    return controls;
}

// The control a label stands beside: the nearest one to its right on the
// same row, else the one right below it (labels over a grid or a text area).
inline QWidget* neighbourOf(const QLabel* label, QWidget* window) {
    const QRect l = inWindow(label, window);
    QWidget* best = nullptr;
    int bestGap = 0;
    for (QWidget* c : shownControls(window)) {
        const QRect r = inWindow(c, window);
        const bool sameRow = r.top() < l.bottom() && r.bottom() > l.top();
        if (!sameRow || r.left() < l.center().x()) continue;
        const int gap = r.left() - l.right();
        if (!best || gap < bestGap) best = c, bestGap = gap;
    }
    if (best) return best;
    for (QWidget* c : shownControls(window)) {
        const QRect r = inWindow(c, window);
        const bool sameColumn = r.left() < l.right() && r.right() > l.left();
        const int gap = r.top() - l.bottom();
        if (!sameColumn || r.top() < l.center().y() || gap > l.height()) continue;
        if (!best || gap < bestGap) best = c, bestGap = gap;
    }
    return best;
}

// Every shown text label that stands beside a control has that control as its
// buddy; every shown button carries its caption, without the access-key mark,
// as its accessible name. Returns one line per fault, empty when all is well.
inline QStringList accessFaults(QWidget* window) {
    QStringList faults;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().trimmed().isEmpty()) continue;
        if (insideComposite(label, window)) continue;
        // A grid's caption names its own table, whatever stands beside it.
        if (auto* grid = qobject_cast<const vt::forms::DataGrid*>(label->parentWidget());
            grid && label->buddy() == grid->view())
            continue;
        QWidget* neighbour = neighbourOf(label, window);
        if (neighbour && label->buddy() != neighbour)
            faults << QStringLiteral("label \"%1\": buddy %2, beside %3")
                          .arg(
                              label->text(),
                              label->buddy() ? controlName(label->buddy()) : QStringLiteral("none"),
                              controlName(neighbour));
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || insideComposite(button, window)) continue;
        const QString caption = withoutAccessKeys(button->text());
        const bool named = caption.isEmpty() ? !button->accessibleName().isEmpty()
                                             : button->accessibleName() == caption;
        if (!named)
            faults << QStringLiteral("button %1 \"%2\": accessible name \"%3\"")
                          .arg(controlName(button), button->text(), button->accessibleName());
    }
    return faults;
}

// The controls that Tab visits from `first`, by name, until the focus comes
// back or `steps` presses are made. A date picker takes one Tab per section of
// its date before it lets the focus go, and is listed once.
inline QStringList tabWalk(QWidget* window, QWidget* first, int steps) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return {QStringLiteral("<window not active>")};
    // A grid takes the focus in its table.
    if (!(first->focusPolicy() & Qt::TabFocus))
        for (QWidget* part : first->findChildren<QWidget*>())
            if (part->focusPolicy() & Qt::TabFocus) {
                first = part;
                break;
            }
    first->setFocus(Qt::TabFocusReason);
    QStringList visited{controlName(QApplication::focusWidget())};
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == first) break;
        const bool nextSection = qobject_cast<QAbstractSpinBox*>(now) ||
                                 qobject_cast<QAbstractSpinBox*>(now->parentWidget());
        if (!nextSection || controlName(now) != visited.last()) visited << controlName(now);
    }
    return visited;
}

}  // namespace vt::test::keyboard

// Fails the test with every label, buddy and button fault of the window.
#define VT_VERIFY_KEYBOARD_ACCESS(window)                                                       \
    do {                                                                                        \
        const QStringList vtAccessFaults = vt::test::keyboard::accessFaults(window);            \
        QVERIFY2(vtAccessFaults.isEmpty(), qPrintable(vtAccessFaults.join(QLatin1Char('\n')))); \
    } while (false)

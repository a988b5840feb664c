#include "platform/forms/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "platform/forms/Guard.h"
#include "platform/forms/Screen.h"

namespace vt::forms {

namespace {

QList<Form*>& allForms() {
    static QList<Form*> forms;
    return forms;
}

// The window of the program that was activated last. Message and input boxes
// never become it, so that coming back from a box is no new activation.
QPointer<QWidget> g_lastActive;

const char* const kProgramWindowProperty = "vtProgramWindow";

bool countsAsProgramWindow(QWidget* w) {
    if (qobject_cast<Form*>(w)) return true;
    if (w->property(kProgramWindowProperty).toBool()) return true;
    if (qobject_cast<QDialog*>(w)) return false;
    return w->windowType() == Qt::Window;
}

int keyAsciiOf(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        default:
            break;
    }
    const QString text = e->text();
    if (text.isEmpty()) return 0;
    return text.at(0).unicode();
}

bool isEnterKey(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

bool canBePressed(const QPushButton* button) {
    return button->isEnabled() && button->isVisible();
}

}  // namespace

// Watches the whole application for what a Form cannot see on its own:
// activation of windows that are not Forms, and keys aimed at a Form's
// controls (key preview).
class FormEventHub : public QObject {
  public:
    static void ensureInstalled() {
        static FormEventHub* hub = nullptr;
        if (hub || !QCoreApplication::instance()) return;
        hub = new FormEventHub(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(hub);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            auto* form = qobject_cast<Form*>(w->window());
            if (!form) return false;
            if (form->previewKey(watched, e)) return true;
            // Enter presses the focused button, as Space does; Qt leaves
            // that to the buttons of dialogs only.
            auto* key = static_cast<QKeyEvent*>(e);
            auto* button = qobject_cast<QPushButton*>(w);
            if (!button || !isEnterKey(key) || !canBePressed(button)) return false;
            if (!key->isAutoRepeat()) button->click();
            return true;
        }
        if (e->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && !qobject_cast<Form*>(w) && countsAsProgramWindow(w)) {
                QPointer<QWidget> guard(w);
                QMetaObject::invokeMethod(
                    this,
                    [guard] {
                        if (guard && QApplication::activeWindow() == guard) g_lastActive = guard;
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

  private:
    using QObject::QObject;
};

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    FormEventHub::ensureInstalled();
    allForms().append(this);
}

Form::~Form() {
    allForms().removeAll(this);
    if (g_lastActive == this) g_lastActive = nullptr;
}

void Form::Load() {
    if (loaded_ || unloading_) return;
    loaded_ = true;
    runGuarded([this] { Form_Load(); });
}

void Form::Show() {
    Load();
    if (!loaded_ || unloading_) return;
    show();
    bringToFront();
    activate();
}

void Form::ShowModal() {
    Load();
    if (!loaded_ || unloading_) return;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QPointer<Form> self(this);
    connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    struct HideWatcher : QObject {
        QEventLoop* loop;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) loop->quit();
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    installEventFilter(&watcher);
    show();
    bringToFront();
    activate();
    if (self && isVisible() && loaded_ && !unloading_) loop.exec(QEventLoop::DialogExec);
    if (self) {
        removeEventFilter(&watcher);
        setWindowModality(Qt::NonModal);
    }
}

void Form::bringToFront() {
    // The offscreen platform of the tests has no stacking order and warns.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
    activateWindow();
}

void Form::activate() {
    if (!loaded_ || unloading_) return;
    if (isVisible()) QApplication::setActiveWindow(this);
    becameActive();
}

void Form::becameActive() {
    if (!loaded_ || unloading_ || g_lastActive == this) return;
    g_lastActive = this;
    runGuarded([this] { Form_Activate(); });
}

void Form::Unload() {
    if (!loaded_ || unloading_ || inUnloadHandler_) return;
    bool cancel = false;
    inUnloadHandler_ = true;
    QPointer<Form> self(this);
    runGuarded([this, &cancel] { Form_Unload(cancel); });
    if (!self) return;
    inUnloadHandler_ = false;
    if (cancel) return;
    finishUnload();
}

void Form::finishUnload() {
    if (unloading_) return;
    unloading_ = true;
    loaded_ = false;
    if (g_lastActive == this) g_lastActive = nullptr;
    // close() rather than hide(), so that the program ends with its last window.
    close();
    emit unloaded();
    deleteLater();
}

void Form::endAll() {
    for (Form* form : QList<Form*>(allForms())) form->finishUnload();
}

QList<Form*> Form::loadedForms() {
    QList<Form*> result;
    for (Form* form : allForms())
        if (form->loaded_ && !form->unloading_) result.append(form);
    return result;
}

Form* Form::activeForm() {
    return qobject_cast<Form*>(g_lastActive.data());
}

void Form::registerProgramWindow(QWidget* window) {
    if (window) window->setProperty(kProgramWindowProperty, true);
}

void Form::setClientSizeTwips(int width, int height) {
    resize(twips(width), twips(height));
}

void Form::centerOnScreen() {
    if (!isVisible()) centreOnShow_ = true;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

bool Form::event(QEvent* e) {
    if (e->type() == QEvent::Show && centreOnShow_) {
        centreOnShow_ = false;
        const bool result = QWidget::event(e);
        centerOnScreen();
        return result;
    }
    if (e->type() == QEvent::WindowActivate) {
        // Decided once the window system's pending events are through: a
        // window shown and left again at once is no activation.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QApplication::activeWindow() == this) becameActive();
            },
            Qt::QueuedConnection);
    }
    return QWidget::event(e);
}

void Form::closeEvent(QCloseEvent* e) {
    if (unloading_) {
        e->accept();
        return;
    }
    if (!loaded_) {
        e->accept();
        finishUnload();
        return;
    }
    Unload();
    if (unloading_)
        e->accept();
    else
        e->ignore();
}

void Form::keyPressEvent(QKeyEvent* e) {
    // Enter that no control took (a focused button takes it first) presses
    // the window's default button, as in a dialog.
    if (isEnterKey(e)) {
        const QList<QPushButton*> buttons = findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            if (!button->isDefault() || button->window() != this || !canBePressed(button)) continue;
            if (!e->isAutoRepeat()) button->click();
            e->accept();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (loaded_ && !unloading_) runGuarded([this] { Form_Resize(); });
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
    return QWidget::eventFilter(watched, e);
}

bool Form::previewKey(QObject* target, QEvent* e) {
    if (!keyPreview_ || !loaded_ || unloading_) return false;
    // A key travels from the focused control up to the window when a control
    // ignores it; only its first stop is previewed.
    auto* w = static_cast<QWidget*>(target);
    QWidget* focus = focusWidget();
    const bool first = focus ? (w == focus) : (w == this);
    if (!first) return false;
    int keyAscii = keyAsciiOf(static_cast<QKeyEvent*>(e));
    if (keyAscii == 0) return false;
    runGuarded([this, &keyAscii] { Form_KeyPress(keyAscii); });
    return keyAscii == 0;
}

}  // namespace vt::forms

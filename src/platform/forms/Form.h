#pragma once

#include <QWidget>
#include <functional>

namespace vt::forms {

// Base of every window. A window builds its controls in its constructor; its
// behaviour lives in the handlers, which the base calls at the right moments:
//  - Form_Load once, on first use (Load(), Show(), or DefaultInstance::get()),
//  - Form_Activate every time the window becomes the active window again:
//    on its first Show, and whenever the user comes back to it from another
//    window of the program (message and input boxes do not count),
//  - Form_Unload when it is closed by its close box or Unload(); after
//    unloading the window is destroyed and its default instance forgotten,
//  - Form_KeyPress for keys pressed while it is active when KeyPreview is on;
//    setting keyAscii to 0 swallows the key,
//  - Form_Resize after the window's size changed.
// Every handler runs guarded (see Guard.h). Enter presses the focused push
// button, as Space does, and otherwise the window's default button, if any.
class Form : public QWidget {
    Q_OBJECT
  public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    void Load();  // runs Form_Load if it has not run yet
    void Show();  // Load, then show modeless and bring to the front
    // Load, then show application-modal; returns once the window is hidden,
    // closed or unloaded.
    void ShowModal();
    void Unload();  // Form_Unload, then close and destroy (deferred)
    bool isFormLoaded() const { return loaded_; }

    // Makes this the active window, as the user's click on it would: runs
    // Form_Activate when another window of the program was active before.
    // Real activation events do the same; tests call this directly because
    // the offscreen platform activates windows only asynchronously.
    void activate();

    // Client size in twips, and centred on the screen (again when first
    // shown, once the frame around the client area is known).
    void setClientSizeTwips(int width, int height);
    void centerOnScreen();
    void setKeyPreview(bool on) { keyPreview_ = on; }
    bool keyPreview() const { return keyPreview_; }

    // Every loaded window of the program, for Application::End().
    static QList<Form*> loadedForms();
    // Destroys every window without running its unload handlers (End).
    static void endAll();
    // The window that was activated last, or nullptr.
    static Form* activeForm();

    // A window of the program that is not a Form (a report preview, say):
    // coming back from it to a Form runs that Form's Form_Activate. Plain
    // top-level widgets count without this; dialogs count only with it.
    static void registerProgramWindow(QWidget* window);

  signals:
    // The window was unloaded (its destruction follows when the event loop
    // next runs); default instances forget it at once.
    void unloaded();

  protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload(bool& cancel) { (void)cancel; }
    virtual void Form_KeyPress(int& keyAscii) { (void)keyAscii; }
    virtual void Form_Resize() {}

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    friend struct FormRegistryAccess;
    friend class FormEventHub;
    void becameActive();
    void bringToFront();
    void finishUnload();
    bool previewKey(QObject* target, QEvent* e);

    bool loaded_ = false;
    bool unloading_ = false;
    bool inUnloadHandler_ = false;
    bool keyPreview_ = false;
    bool centreOnShow_ = false;
};

// The one default instance of a window class: created and loaded on first
// use, forgotten when it is unloaded, created afresh on the next use.
template <typename T>
class DefaultInstance {
  public:
    static T& get() {
        if (!instance_) {
            T* created = new T();
            instance_ = created;
            auto forget = [created] {
                if (instance_ == created) instance_ = nullptr;
            };
            QObject::connect(created, &Form::unloaded, forget);
            QObject::connect(created, &QObject::destroyed, forget);
            // Form_Load may unload the window again; it is handed back all
            // the same (still alive until the event loop runs).
            created->Load();
            return *created;
        }
        return *instance_;
    }
    static bool isLoaded() { return instance_ != nullptr; }
    static T* peek() { return instance_; }
    static void unload() {
        if (instance_) instance_->Unload();
    }

  private:
    static inline T* instance_ = nullptr;
};

}  // namespace vt::forms

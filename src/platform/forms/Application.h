#pragma once

#include <QString>
#include <functional>

namespace vt::forms {

// The application object: title and version data shown by the splash and
// About windows and by every message box without a title of its own.
struct Application {
    static QString Title();        // "Veltrano"
    static int Major();            // 1
    static int Minor();            // 0
    static int Revision();         // 0
    static QString CompanyName();  // "Nembrio"
    static QString LegalCopyright();
    static QString FileDescription();

    // "End": the program stops at once. Every loaded window is destroyed
    // without its unload handlers and the event loop is told to quit. Tests
    // replace the final quit with setEndHandler() to observe it.
    static void End();
    static bool endRequested();
    static void resetEndRequested();
    static void setEndHandler(std::function<void()> handler);
};

// Loads Qt's own Spanish texts (standard buttons "Sí", "No", "Cancelar" ...)
// into the running application; the program calls it once at start. Returns
// false when the translation is not installed on this machine.
bool installTranslations();

}  // namespace vt::forms

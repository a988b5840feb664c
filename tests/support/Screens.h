#pragma once

// Windows as a person sees them: a picture of each to look at, and the check
// that its grids show their rows and whole captions at the designed size.

#include <QString>

class QWidget;

namespace vt::test::screens {

// Saves the window's picture as <folder>/<name>-<sqlite|postgres>.png.
void save(QWidget* window, const QString& folder, const QString& name);

// Every shown grid under the widget shows at least `rows` whole rows and every
// shown column's caption whole; with fillWidth, its columns also fill its width.
void verifyGrids(QWidget* widget, int rows, bool fillWidth = true);

}  // namespace vt::test::screens

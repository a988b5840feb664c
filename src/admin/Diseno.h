#pragma once

#include <QFont>

namespace vt::admin {

// The font the administrator's windows are designed in: their labels and
// captions are measured for it (Arial 8.25 pt; Liberation Sans stands in for
// Arial where Arial is not installed).
QFont fuenteDeDiseno();

// Makes the pictures of the buttons available; the windows call it before
// they build their controls.
void cargarImagenes();

}  // namespace vt::admin

#pragma once

namespace vt::forms {

// The screen's mouse pointer, as the windows set it around slow work.
enum class MousePointer { Default = 0, Hourglass = 11 };

struct Screen {
    static void setMousePointer(MousePointer pointer);
    static MousePointer mousePointer();
};

// Layout unit of the designs: 1440 twips per inch, 15 per pixel at 96 dpi.
constexpr int twips(int t) {
    return t / 15;
}

}  // namespace vt::forms

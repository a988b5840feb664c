#pragma once

namespace vt::forms {

// Makes the faces that the windows and reports name resolve to their
// metric-compatible stand-ins, so that text takes the width it was laid out
// for: "Arial" (Liberation Sans, through fontconfig's aliases), "Tahoma"
// (Wine's faces, which fontconfig does not scan, loaded here) and "Arial
// Black" (no free stand-in: Liberation Sans, bold in every design that names
// it). Safe to call more than once; the first call needs a QGuiApplication.
void installFonts();

}  // namespace vt::forms

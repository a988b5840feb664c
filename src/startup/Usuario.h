#pragma once

#include <QString>

namespace vt::startup::Usuario {

// The stored form of a password as existing databases hold it: every
// character replaced by its successor in the Windows-1252 code page
// ("abc" gives "bcd"). A character with code 255, or one that Windows-1252
// cannot represent, is reported through ManejarError (error 5) and gives an
// empty text; the function itself never fails towards its caller.
QString CodificarPassword(const QString& text);

// The first character of the text that CodificarPassword cannot encode (one
// that Windows-1252 lacks, or the one of code 255), or a null QChar when it
// encodes them all. A password with such a character could never be typed
// at the login.
QChar caracterNoCodificable(const QString& text);

}  // namespace vt::startup::Usuario

#include "startup/Usuario.h"

#include <array>

#include "platform/db/RuntimeError.h"
#include "startup/modPrincipal.h"

namespace vt::startup::Usuario {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five codes that
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control of the same number, as Windows' own conversion does, so that a
// stored form made from one of them still reads back unchanged.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

const QString kArgumentoNoValido = QStringLiteral("Llamada a procedimiento o argumento no válidos");

// Windows-1252 code of a character, or -1 when the code page lacks it.
int codigoAnsi(QChar character) {
    const char16_t u = character.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < int(kAltos.size()); ++i) {
        if (kAltos[i] == u) return 0x80 + i;
    }
    return -1;
}

// 255 has no successor in a single-byte code page.
bool tieneSucesor(int code) {
    return code >= 0 && code < 255;
}

QChar caracterAnsi(int code) {
    if (code >= 0x80 && code <= 0x9F) return QChar(kAltos[code - 0x80]);
    return QChar(char16_t(code));
}

}  // namespace

QChar caracterNoCodificable(const QString& text) {
    for (const QChar c : text) {
        if (!tieneSucesor(codigoAnsi(c))) return c;
    }
    return {};
}

QString CodificarPassword(const QString& text) {
    try {
        // Empty, not null: a null text would be written to the database as NULL,
        // which no password matches.
        QString result = QStringLiteral("");
        result.reserve(text.size());
        for (const QChar c : text) {
            const int code = codigoAnsi(c);
            if (!tieneSucesor(code)) {
                throw db::RuntimeError(db::ErrorNumber::InvalidArgument, kArgumentoNoValido);
            }
            result.append(caracterAnsi(code + 1));
        }
        return result;
    } catch (const db::RuntimeError& error) {
        ManejarError(error);
        return QStringLiteral("");
    }
}

}  // namespace vt::startup::Usuario

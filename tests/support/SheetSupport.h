#pragma once

// How the spreadsheet suites read a cell: numbers plainly, texts in quotes,
// truth values and errors by name, empty as "".

#include <QString>

#include "platform/spreadsheet/Value.h"

namespace vt::test::sheet {

inline QString shown(const vt::sheet::Value& v) {
    using Type = vt::sheet::Value::Type;
    switch (v.type) {
        case Type::Number:
            return QString::number(v.number, 'g', 15);
        case Type::Text:
            return QLatin1Char('"') + v.text + QLatin1Char('"');
        case Type::Boolean:
            return v.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case Type::Error:
            return v.text;
        case Type::Empty:
            break;
    }
    return {};
}

}  // namespace vt::test::sheet

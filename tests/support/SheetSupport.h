#pragma once

// How the spreadsheet suites read a sheet: a cell as shown (numbers plainly,
// texts in quotes, truth values and errors by name, empty as ""), a range as
// rows of such cells, and the error number an operation raised.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/spreadsheet/Address.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Value.h"
#include "platform/spreadsheet/Workbook.h"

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

// The rows of a range such as "A3:C5", cells joined by "|".
inline QStringList rowsOf(const vt::sheet::Worksheet& sheet, const QString& range) {
    const vt::sheet::RangeRef r = vt::sheet::parseRange(range);
    QStringList rows;
    for (int row = r.top; row <= r.bottom; ++row) {
        QStringList cells;
        for (int col = r.left; col <= r.right; ++col) cells << shown(sheet.value({row, col}));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The number of the spreadsheet error the action raised (its description in
// *description), or 0 when it raised none.
inline long errorNumberOf(const std::function<void()>& action, QString* description = nullptr) {
    try {
        action();
    } catch (const vt::sheet::SheetError& e) {
        if (description) *description = e.description();
        return e.number();
    }
    return 0;
}

}  // namespace vt::test::sheet

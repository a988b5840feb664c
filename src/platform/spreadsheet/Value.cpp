/*
 * Converts cell values to variants and to text, and orders them for sorting. compareValues first
 * compares the ranks of the two types and looks at the contents only when these are equal.
 */
#include "platform/spreadsheet/Value.h"

#include <QCollator>
#include <QLocale>

namespace vt::sheet {

QVariant Value::toVariant() const {
    switch (type) {
        case Type::Number:
            return number;
        case Type::Boolean:
            return number != 0;
        case Type::Text:
        case Type::Error:
            return text;
        case Type::Empty:
            break;
    }
    return {};
}

namespace {

int rank(const Value& v) {
    switch (v.type) {
        case Value::Type::Number:
            return 0;
        case Value::Type::Text:
            return 1;
        case Value::Type::Boolean:
            return 2;
        case Value::Type::Error:
            return 3;
        case Value::Type::Empty:
            break;
    }
    return 4;
}

}  // namespace

int compareValues(const Value& a, const Value& b) {
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (a.type == Value::Type::Text) {
        // Built once, on the first comparison of two texts, and then reused, since a sort compares
        // many times.
        static const QCollator collator = [] {
            QCollator c(QLocale(QLocale::Spanish, QLocale::Uruguay));
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        // The collator promises just a sign, so callers should not test for exactly -1 or 1.
        return collator.compare(a.text, b.text);
    }
    // Errors tie whatever their code. Booleans go on to the number comparison, where false (0)
    // comes before true (1).
    if (a.type == Value::Type::Error) return 0;
    if (a.number == b.number) return 0;
    return a.number < b.number ? -1 : 1;
}

QString valueText(const Value& v) {
    switch (v.type) {
        case Value::Type::Number:
            // The decimal sign is a point in any locale. Fifteen digits hide binary rounding: 0.1
            // + 0.2 gives 0.3.
            return QString::number(v.number, 'g', 15);
        case Value::Type::Boolean:
            return v.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case Value::Type::Text:
        case Value::Type::Error:
            return v.text;
        case Value::Type::Empty:
            break;
    }
    return {};
}

}  // namespace vt::sheet

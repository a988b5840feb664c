#pragma once

#include <QString>
#include <QVariant>

namespace vt::sheet {

// What a cell holds or a formula gives: nothing, a number, a text, a truth
// value or an error ("#REF!", "#VALUE!", "#DIV/0!", "#NAME?").
struct Value {
    enum class Type : quint8 { Empty, Number, Text, Boolean, Error };

    Type type = Type::Empty;
    double number = 0;  // Number; Boolean as 1 or 0
    QString text;       // Text; the code of an Error

    static Value ofNumber(double n) { return {Type::Number, n, {}}; }
    static Value ofText(const QString& t) { return {Type::Text, 0, t}; }
    static Value ofBoolean(bool b) { return {Type::Boolean, b ? 1.0 : 0.0, {}}; }
    static Value ofError(const QString& code) { return {Type::Error, 0, code}; }

    bool isEmpty() const { return type == Type::Empty; }
    bool isNumber() const { return type == Type::Number; }
    bool isText() const { return type == Type::Text; }
    bool isError() const { return type == Type::Error; }

    // A double, a QString (texts and error codes), a bool, or a null QVariant.
    QVariant toVariant() const;

    friend bool operator==(const Value&, const Value&) = default;
};

// The value as a formula's "&" and the cell's text read it: numbers with up to
// 15 significant digits, truth values as TRUE/FALSE, empty as the empty text.
QString valueText(const Value& v);

// The order of a sort, ascending: numbers, then texts (without regard to
// case, in Spanish order), then truth values, then errors. Empty values are
// not ordered here: a sort puts them last in either direction.
int compareValues(const Value& a, const Value& b);

// Error codes.
inline const QString kRefError = QStringLiteral("#REF!");
inline const QString kValueError = QStringLiteral("#VALUE!");
inline const QString kDivError = QStringLiteral("#DIV/0!");
inline const QString kNameError = QStringLiteral("#NAME?");

}  // namespace vt::sheet

/*
 * Sorts Qt meta types into integer, numeric and text kinds, and reads numbers and flags out of
 * values. flagValue builds on the other helpers: it takes a Boolean as it is, compares a number
 * with zero, and tries a text first as a word and then through numberFromText.
 */
#include "platform/db/FieldTypes.h"

#include <QRegularExpression>
#include <QString>
#include <limits>

namespace vt::db {

bool isIntegerType(QMetaType type) {
    switch (type.id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

bool isNumericType(QMetaType type) {
    return isIntegerType(type) || type.id() == QMetaType::Double || type.id() == QMetaType::Float;
}

bool isTextType(QMetaType type) {
    switch (type.id()) {
        case QMetaType::UnknownType:
        case QMetaType::QString:
        case QMetaType::QByteArray:
        case QMetaType::QChar:
        case QMetaType::QVariant:
            return true;
        default:
            return false;
    }
}

std::optional<double> numberFromText(const QString& text) {
    QString t = text.trimmed();
    // Only a text with both signs loses its points: "1.234,5" becomes "1234,5" and then "1234.5",
    // while a lone point stays decimal, so "1.234" reads as 1.234.
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.'))) t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression written(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!written.match(t).hasMatch()) return std::nullopt;
    // Given digits only, the conversion fails on range alone: too large
    // comes back infinite, too small as zero.
    return t.toDouble();
}

bool integerFits(qlonglong value, QMetaType type) {
    auto within = [value](auto sample) {
        using Limits = std::numeric_limits<decltype(sample)>;
        // An unsigned type refuses a negative number before its limits are looked at.
        if (value < 0) return Limits::is_signed && value >= qlonglong(Limits::min());
        // Compared unsigned, so that the largest 64-bit ulong does not turn negative. For a Short,
        // 40000 is above 32767 and does not fit.
        return quint64(value) <= quint64(Limits::max());
    };
    switch (type.id()) {
        case QMetaType::Int:
            return within(int());
        case QMetaType::UInt:
            return within(uint());
        case QMetaType::Short:
            return within(short());
        case QMetaType::UShort:
            return within(ushort());
        case QMetaType::Long:
            return within(long());
        case QMetaType::ULong:
            return within(ulong());
        case QMetaType::SChar:
            return within(static_cast<signed char>(0));
        case QMetaType::UChar:
            return within(uchar());
        case QMetaType::ULongLong:
            return value >= 0;
        // LongLong holds whatever a qlonglong does; types that are not integers set no limit here.
        default:
            return true;
    }
}

std::optional<bool> flagValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (isNumericType(value.metaType())) return value.toDouble() != 0;
    QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("si") ||
        text == QStringLiteral("sí") || text == QLatin1String("verdadero") ||
        text == QLatin1String("t"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("no") ||
        text == QLatin1String("falso") || text == QLatin1String("f"))
        return false;
    // Digits are left to the number rule, so "1" and "0,5" are true and "0,0" is false.
    if (const auto number = numberFromText(text)) return *number != 0;
    return std::nullopt;
}

bool flagSet(const QVariant& value) {
    return flagValue(value).value_or(false);
}

}  // namespace vt::db

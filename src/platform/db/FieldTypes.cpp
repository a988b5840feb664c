#include "platform/db/FieldTypes.h"

#include <QString>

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
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok) return number != 0;
    return std::nullopt;
}

}  // namespace vt::db

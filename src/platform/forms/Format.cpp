/*
 * Turns field values into display text and typed text back into values of a column's type.
 * Formatting deals with missing values first, then tries the flag format, a digit pattern and
 * lastly a date or time pattern, and falls back to the value's plain text when none applies.
 * Parsing goes by the column type instead, and hands the text back untouched when it can't be
 * read. Both directions share the same date and time readers, so a date held as text can be shown
 * in a date pattern by the same rules that read a typed one.
 */
#include "platform/forms/Format.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/db/FieldTypes.h"
#include "platform/db/RuntimeError.h"

namespace vt::forms {

namespace {

// Used both for the flag format and for Boolean values without a format, so the two can't drift
// apart.
const QString kYes = QStringLiteral("Si");
const QString kNo = QStringLiteral("No");
const QString kPlainDate = QStringLiteral("dd/MM/yyyy");
const QString kPlainTime = QStringLiteral("H:mm:ss");

// A pattern made only of digits placeholders and one separator is a number format.
bool isNumberFormat(const QString& format) {
    // Both ends are anchored, so a date pattern such as "d-M-yy" doesn't match and goes on to the
    // date branch of formatValue.
    static const QRegularExpression re(QStringLiteral("^[0#]+([,.][0#]+)?$"));
    return re.match(format).hasMatch();
}

// Counts the placeholders after the separator: "0,00" has its separator at index 1 and size 4, so
// 4 - 1 - 1 = 2 decimals; "0" has no separator and gives 0.
int decimalsOf(const QString& format) {
    const int sep = format.indexOf(QRegularExpression(QStringLiteral("[,.]")));
    return sep < 0 ? 0 : int(format.size() - sep - 1);
}

// Reads a number from a value that may be a number or a text holding one.
bool toNumber(const QVariant& value, double* out) {
    // The caller must test the result before using out: a failed numeric conversion still writes
    // to it, while unreadable text leaves it alone.
    if (db::isNumericType(value.metaType())) {
        bool ok = false;
        *out = value.toDouble(&ok);
        return ok;
    }
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const auto number = db::numberFromText(value.toString());
        if (!number) return false;
        *out = *number;
        return true;
    }
    return false;
}

// Replacing every point is enough because QString::number ignores the locale and writes no group
// separators, so the only point is the decimal one.
QString withComma(QString text) {
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// At most 15 significant digits, as the original runtime writes a number:
// a sum of decimals that binary arithmetic left a hair off (0.1 + 0.2) reads
// as the decimal it stands for.
QString plainNumber(double v) {
    // + 0.0 turns a negative zero into zero, so that it shows without a sign.
    const double rounded = QString::number(v + 0.0, 'g', 15).toDouble() + 0.0;
    // The 'f' notation keeps large values free of an exponent, and the shortest precision adds no
    // trailing zeros: 2.50 reads "2,5".
    return withComma(QString::number(rounded, 'f', QLocale::FloatingPointShortest));
}

// Rounds on the scaled value before writing it: 0.125 with 2 decimals becomes 12.5, then 13, then
// 0.13, and reads "0,13"; -0.125 reads "-0,13".
QString fixedNumber(double v, int decimals) {
    // Half away from zero, as people round money.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(v * scale) / scale;
    // A tiny negative number rounded to zero reads as zero, not "-0,00".
    if (rounded == 0) rounded = 0;
    return withComma(QString::number(rounded, 'f', decimals));
}

// Never returns, so parseValue can go straight on to its conversion after the check that calls
// this. It quotes the text as typed, before trimming.
[[noreturn]] void overflow(const QString& text) {
    throw db::RuntimeError(
        kOverflow,
        QStringLiteral("Desbordamiento: el número \"%1\" no cabe en el campo.").arg(text));
}

// Two-digit years as the users' regional settings read them.
int fullYear(int year, int digits) {
    // The count of digits decides, not the value: "29" gives 2029 and "30" gives 1930, while a
    // four-digit year stays as written.
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// Matches short and long month names of the default locale, ignoring case and one final point on
// either side, so "Ene." and "ene" are the same. An unknown name gives 0, which makes the QDate
// built from it invalid.
int monthFromName(const QString& name) {
    QString n = name.toLower();
    if (n.endsWith(QLatin1Char('.'))) n.chop(1);
    if (n.isEmpty()) return 0;
    const QLocale locale;
    for (int m = 1; m <= 12; ++m) {
        for (auto f : {QLocale::ShortFormat, QLocale::LongFormat}) {
            QString candidate = locale.monthName(m, f).toLower();
            if (candidate.endsWith(QLatin1Char('.'))) candidate.chop(1);
            if (candidate == n) return m;
        }
    }
    return 0;
}

// Day comes before month except in the ISO form: "5-ene-26" gives day 5, month 1 and year 2026. A
// text that fits a pattern but names no real day, such as "31-2-26", yields an invalid QDate, just
// like a text that fits neither, so callers need only test isValid().
QDate parseDate(const QString& text) {
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression dmy(
        QStringLiteral("^(\\d{1,2})[-/ ]([^-/ ]+?)\\.?[-/ ](\\d{2}|\\d{4})$"));
    if (auto m = iso.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (auto m = dmy.match(text); m.hasMatch()) {
        bool numeric = false;
        int month = m.captured(2).toInt(&numeric);
        if (!numeric) month = monthFromName(m.captured(2));
        const QString y = m.captured(3);
        return QDate(fullYear(y.toInt(), int(y.size())), month, m.captured(1).toInt());
    }
    return {};
}

// The seconds are optional, so "7:05" is 7:05:00. The pattern checks only the digits; an hour such
// as 25 is turned down by QTime itself, which comes out invalid.
QTime parseTime(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(),
                 m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

// A value as a date and time, for date and time patterns. Times alone get
// the zero date, dates alone midnight. UTC avoids daylight-saving gaps.
std::optional<QDateTime> toDateTime(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDate:
            return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
        case QMetaType::QTime:
            return QDateTime(QDate(1899, 12, 30), value.toTime(), Qt::UTC);
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // Takes the date and the clock time as they stand and relabels them as UTC. Converting
            // with toUTC() would shift the hour shown.
            return QDateTime(dt.date(), dt.time(), Qt::UTC);
        }
        case QMetaType::QString: {
            const QString t = value.toString().trimmed();
            if (const QTime time = parseTime(t); time.isValid())
                return QDateTime(QDate(1899, 12, 30), time, Qt::UTC);
            if (const QDate date = parseDate(t); date.isValid())
                return QDateTime(date, QTime(0, 0), Qt::UTC);
            // Reached by text holding both a date and a time, such as "2026-01-05T10:30:00", which
            // neither reader above accepts whole.
            QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
            if (dt.isValid()) return QDateTime(dt.date(), dt.time(), Qt::UTC);
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

QString plainText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? kYes : kNo;
        case QMetaType::Double:
        case QMetaType::Float:
            return plainNumber(value.toDouble());
        case QMetaType::QDate:
            return value.toDate().toString(kPlainDate);
        case QMetaType::QTime:
            return value.toTime().toString(kPlainTime);
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // A midnight time is left out, so a date kept in a date-and-time column reads
            // "05/01/2026", while half past two adds " 14:30:00".
            if (dt.time() == QTime(0, 0)) return dt.date().toString(kPlainDate);
            return dt.date().toString(kPlainDate) + QLatin1Char(' ') +
                   dt.time().toString(kPlainTime);
        }
        default:
            return value.toString();
    }
}

}  // namespace

QString formatValue(const QVariant& value, const QString& format) {
    // A flag without a value counts as false, here as in every test of one.
    if (format == FlagFormat && (!value.isValid() || value.isNull())) return kNo;
    // Must stay below the flag test above, which shows "No" for a missing value; with other
    // formats it shows as empty text.
    if (!value.isValid() || value.isNull()) return {};
    if (format.isEmpty()) return plainText(value);
    if (format == FlagFormat) {
        if (const auto flag = db::flagValue(value)) return *flag ? kYes : kNo;
        return value.toString();
    }
    if (isNumberFormat(format)) {
        double n = 0;
        // Text that holds no number is shown as it is rather than as a zero, so the user still
        // sees what the field contains.
        if (!toNumber(value, &n)) return value.toString();
        return fixedNumber(n, decimalsOf(format));
    }
    // What is neither a flag nor a digit pattern is taken as a date pattern. QLocale() supplies
    // the month names; a value with no date or time in it, such as a number, ignores the pattern.
    if (const auto dt = toDateTime(value)) return QLocale().toString(*dt, format);
    return plainText(value);
}

QVariant parseValue(const QString& text, QMetaType columnType) {
    const QString t = text.trimmed();
    // Blank text means no value whatever the column type, so a text column also gets null rather
    // than an empty string.
    if (t.isEmpty()) return {};
    const int id = columnType.id();
    if (id == QMetaType::Bool) {
        if (const auto flag = db::flagValue(t)) return *flag;
        return text;
    }
    if (db::isIntegerType(columnType)) {
        static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
        // A fraction such as "12,5" comes back as text instead of being rounded to fit an integer
        // column.
        if (!whole.match(t).hasMatch()) return text;
        bool ok = false;
        QVariant v;
        // Unsigned 64-bit columns need their own reading, since values above 9223372036854775807
        // don't fit the signed one used for the other types.
        if (id == QMetaType::ULongLong && !t.startsWith(QLatin1Char('-')))
            v = t.toULongLong(&ok);
        else if (const qlonglong n = t.toLongLong(&ok); ok && db::integerFits(n, columnType))
            v = n;
        else
            ok = false;
        // Digits only: what does not convert is too large for the column.
        if (!ok) overflow(text);
        // Up to here the value is a 64-bit integer; the conversion gives it the column's own type,
        // and the range has been checked before it.
        v.convert(columnType);
        return v;
    }
    if (db::isNumericType(columnType)) {
        const auto n = db::numberFromText(t);
        if (!n) return text;
        const double limit = id == QMetaType::Float ? double(std::numeric_limits<float>::max())
                                                    : std::numeric_limits<double>::max();
        // Written as a negated "<=" so that infinity and a NaN fail it too. For a float column, a
        // 1 followed by 39 zeros is a fine double but passes the limit and raises the overflow.
        if (!(std::abs(*n) <= limit)) overflow(text);
        QVariant v(*n);
        v.convert(columnType);
        return v;
    }
    if (id == QMetaType::QDate) {
        const QDate d = parseDate(t);
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    if (id == QMetaType::QTime) {
        const QTime time = parseTime(t);
        return time.isValid() ? QVariant(time) : QVariant(text);
    }
    if (id == QMetaType::QDateTime) {
        // Splits at the first space or "T": "5-1-26 14:30" gives the date "5-1-26" and the time
        // "14:30". Without a separator the time is midnight, and both parts must be valid or the
        // text is returned.
        const int space = t.indexOf(QRegularExpression(QStringLiteral("[ T]")));
        const QDate d = parseDate(space < 0 ? t : t.left(space));
        const QTime time = space < 0 ? QTime(0, 0) : parseTime(t.mid(space + 1).trimmed());
        if (d.isValid() && time.isValid()) return QDateTime(d, time);
        return text;
    }
    return text;
}

}  // namespace vt::forms

/*
 * Checks the conversion of column values into the text a form shows, and of typed text back into
 * values. The tests run from tables: a function ending in _data fills the rows and its partner
 * runs once for each. formatValue returns a text in every row, even for values it cannot treat as
 * numbers. parseValue has four outcomes here: a value of the column's type, null for blank text,
 * the typed text itself when it cannot be read, and a RuntimeError when a number is readable but
 * too large or too small for the type.
 */
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <limits>

#include "platform/db/RuntimeError.h"
#include "platform/forms/Format.h"
#include "support/TestSupport.h"

using vt::forms::formatValue;
using vt::forms::parseValue;

// Qt Test pairs a slot with its _data function by name, so the two must be renamed together.
class TestFormat : public QObject {
    Q_OBJECT
  private slots:
    void formats_data();
    void formats();
    void parses_data();
    void parses();
    void parsedDateTimeKeepsTheTime();
    void numbersThatDoNotFitTheirColumn_data();
    void numbersThatDoNotFitTheirColumn();
};

// The column names and types must match the QFETCH lines in formats().
void TestFormat::formats_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("amount two decimals") << QVariant(1234.5) << "0,00"
                                         << "1234,50";
    // 2.125 is exact in binary, so this is a true tie: rounding half to even would give 2,12.
    QTest::newRow("amount rounds half up") << QVariant(2.125) << "0,00"
                                           << "2,13";
    QTest::newRow("amount negative") << QVariant(-3.1) << "0,00"
                                     << "-3,10";
    // The value rounds to zero, and the sign has to go with it: "-0,00" would be wrong.
    QTest::newRow("amount tiny negative is zero") << QVariant(-0.001) << "0,00"
                                                  << "0,00";
    QTest::newRow("amount from integer") << QVariant(7) << "0,00"
                                         << "7,00";
    QTest::newRow("amount from text with point") << QVariant(QStringLiteral("12.5")) << "0,00"
                                                 << "12,50";
    // Text that is not a number passes through unchanged instead of turning into zero.
    QTest::newRow("amount from text not a number") << QVariant(QStringLiteral("abc")) << "0,00"
                                                   << "abc";
    QTest::newRow("pay factor four decimals") << QVariant(1.5) << "0,0000"
                                              << "1,5000";
    QTest::newRow("null shows nothing") << QVariant() << "0,00"
                                        << "";
    QTest::newRow("date d-MMM-yy") << QVariant(QDate(2026, 1, 5)) << "d-MMM-yy"
                                   << "5-ene.-26";
    // The month names are Spanish abbreviations with their dot, and September is "set.", not
    // "sep.".
    QTest::newRow("date dd-MMM-yyyy") << QVariant(QDate(2026, 9, 7)) << "dd-MMM-yyyy"
                                      << "07-set.-2026";
    QTest::newRow("date d-M-yy") << QVariant(QDate(2025, 12, 31)) << "d-M-yy"
                                 << "31-12-25";
    QTest::newRow("date from timestamp")
        << QVariant(QDateTime(QDate(2026, 3, 2), QTime(0, 0))) << "d-MMM-yy"
        << "2-mar.-26";
    QTest::newRow("date from ISO text") << QVariant(QStringLiteral("2026-04-30")) << "d-M-yy"
                                        << "30-4-26";
    QTest::newRow("time H:mm") << QVariant(QTime(8, 5)) << "H:mm"
                               << "8:05";
    QTest::newRow("time HH:mm") << QVariant(QTime(8, 5)) << "HH:mm"
                                << "08:05";
    // The seconds are dropped, not rounded into the minutes.
    QTest::newRow("time afternoon") << QVariant(QTime(17, 30, 12)) << "H:mm"
                                    << "17:30";
    QTest::newRow("time from text") << QVariant(QStringLiteral("09:15:00")) << "H:mm"
                                    << "9:15";
    QTest::newRow("flag true") << QVariant(true) << vt::forms::FlagFormat << "Si";
    QTest::newRow("flag false") << QVariant(false) << vt::forms::FlagFormat << "No";
    QTest::newRow("flag stored as 1") << QVariant(1) << vt::forms::FlagFormat << "Si";
    QTest::newRow("flag stored as 0") << QVariant(0) << vt::forms::FlagFormat << "No";
    // Under this format a null reads as No, whereas the amount format leaves a null blank.
    QTest::newRow("flag null counts as false") << QVariant() << vt::forms::FlagFormat << "No";
    QTest::newRow("plain bool") << QVariant(true) << ""
                                << "Si";
    QTest::newRow("plain decimal") << QVariant(1.25) << ""
                                   << "1,25";
    QTest::newRow("plain whole decimal") << QVariant(3.0) << ""
                                         << "3";
    // A sum of decimals as a database adds them in binary: 15 significant
    // digits, as the original runtime writes a number.
    QTest::newRow("plain sum of decimals") << QVariant(0.1 + 0.2) << ""
                                           << "0,3";
    // The decimal comma is used but no thousands separator is added.
    QTest::newRow("plain large amount") << QVariant(1234567.25) << ""
                                        << "1234567,25";
    QTest::newRow("plain integer") << QVariant(42) << ""
                                   << "42";
    QTest::newRow("plain text keeps blanks") << QVariant(QStringLiteral(" A1 ")) << ""
                                             << " A1 ";
    // Day comes before month: this is 3 February.
    QTest::newRow("plain date") << QVariant(QDate(2026, 2, 3)) << ""
                                << "03/02/2026";
    QTest::newRow("plain time") << QVariant(QTime(7, 0)) << ""
                                << "7:00:00";
    // A value no user typed (written by another program) is shown as it is,
    // its sign included.
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("amount minus infinity") << QVariant(-infinity) << "0,00"
                                           << "-inf";
    QTest::newRow("plain minus infinity") << QVariant(-infinity) << ""
                                          << "-inf";
}

void TestFormat::formats() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(formatValue(value, format), expected);
}

// Text that is refused is expected back as a QString, whatever the column type, so the expected
// value also tells whether the parse succeeded.
void TestFormat::parses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("expected");

    // The type ids are kept as int because the column is declared as int and Qt Test checks the
    // type of what is streamed into it.
    const int dbl = QMetaType::Double, integer = QMetaType::Int, date = QMetaType::QDate,
              time = QMetaType::QTime, flag = QMetaType::Bool, text = QMetaType::QString;
    QTest::newRow("decimal comma") << "2,5" << dbl << QVariant(2.5);
    QTest::newRow("decimal point") << "2.5" << dbl << QVariant(2.5);
    // With a comma present the dot only groups thousands; in the row above, where it stands alone,
    // it is the decimal mark.
    QTest::newRow("decimal grouped") << "1.234,5" << dbl << QVariant(1234.5);
    QTest::newRow("decimal with blanks") << " 8 " << dbl << QVariant(8.0);
    QTest::newRow("decimal not a number") << "ocho" << dbl << QVariant(QStringLiteral("ocho"));
    QTest::newRow("decimal negative") << "-0,5" << dbl << QVariant(-0.5);
    // What a user never means by a number is refused like any other text.
    for (const char* notANumber :
         {"nan", "NaN", "inf", "-inf", "+inf", "Infinity", "1e308", "1e3", "2,5e1", "0x10"})
        QTest::newRow(qPrintable(QStringLiteral("decimal %1").arg(notANumber)))
            << notANumber << dbl << QVariant(QString::fromLatin1(notANumber));
    QTest::newRow("integer nan") << "nan" << integer << QVariant(QStringLiteral("nan"));
    QTest::newRow("flag nan") << "nan" << flag << QVariant(QStringLiteral("nan"));
    QTest::newRow("flag inf") << "inf" << flag << QVariant(QStringLiteral("inf"));
    QTest::newRow("integer widest") << "2147483647" << integer << QVariant(2147483647);
    QTest::newRow("integer narrowest")
        << "-2147483648" << integer << QVariant(std::numeric_limits<int>::min());
    QTest::newRow("integer") << "12" << integer << QVariant(12);
    // A fraction in a whole number column is neither cut to 1 nor reported as an overflow; it
    // comes back as text.
    QTest::newRow("integer with decimals") << "1,5" << integer << QVariant(QStringLiteral("1,5"));
    QTest::newRow("empty is null") << "" << dbl << QVariant();
    // Blank text is null even for a text column, but blanks around real text are kept, as the last
    // row shows.
    QTest::newRow("blank is null") << "   " << text << QVariant();
    QTest::newRow("time H:mm") << "8:30" << time << QVariant(QTime(8, 30));
    QTest::newRow("time with seconds") << "17:05:09" << time << QVariant(QTime(17, 5, 9));
    QTest::newRow("time out of range") << "25:00" << time << QVariant(QStringLiteral("25:00"));
    QTest::newRow("date ISO") << "2026-03-01" << date << QVariant(QDate(2026, 3, 1));
    QTest::newRow("date d-M-yy") << "1-3-26" << date << QVariant(QDate(2026, 3, 1));
    QTest::newRow("date d/M/yyyy") << "15/11/2001" << date << QVariant(QDate(2001, 11, 15));
    // Two-digit years fall in either century: 01 and 26 become 2001 and 2026, while 99 becomes
    // 1999.
    QTest::newRow("date two-digit year of last century")
        << "8-11-01" << date << QVariant(QDate(2001, 11, 8));
    QTest::newRow("date 1999") << "8-11-99" << date << QVariant(QDate(1999, 11, 8));
    QTest::newRow("date month name as shown") << "5-ene.-26" << date << QVariant(QDate(2026, 1, 5));
    // Month names are read with or without the dot and with a capital, so a date can be typed back
    // the way the form shows it.
    QTest::newRow("date month name without dot")
        << "5-Set-2026" << date << QVariant(QDate(2026, 9, 5));
    // A day the month does not have is handed back as typed, not moved on into March.
    QTest::newRow("date impossible") << "31-2-26" << date << QVariant(QStringLiteral("31-2-26"));
    QTest::newRow("flag Si") << "Si" << flag << QVariant(true);
    QTest::newRow("flag No") << "No" << flag << QVariant(false);
    QTest::newRow("flag 1") << "1" << flag << QVariant(true);
    QTest::newRow("text unchanged") << " Pérez " << text << QVariant(QStringLiteral(" Pérez "));
}

void TestFormat::parses() {
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QVariant, expected);
    const QVariant actual = parseValue(text, QMetaType(type));
    QCOMPARE(actual.isNull(), expected.isNull());
    // For a null only the fact that it is null counts; the type it carries is not compared.
    if (expected.isNull()) return;
    // QVariant can find an int and a double equal, so the types are compared first: an 8 of type
    // int must not pass for 8.0.
    QCOMPARE(actual.typeId(), expected.typeId());
    QCOMPARE(actual, expected);
}

void TestFormat::parsedDateTimeKeepsTheTime() {
    const QVariant v = parseValue(QStringLiteral("2-3-26 7:45"), QMetaType(QMetaType::QDateTime));
    QCOMPARE(v.toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(7, 45)));
}

// A number that reads as one but does not fit its column's type is an
// overflow, never a value wrapped around or rounded to infinity.
void TestFormat::numbersThatDoNotFitTheirColumn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::newRow("year past 32 bits") << "99999999999" << int(QMetaType::Int);
    // 4294967301 is 2^32 + 5, so keeping only the low 32 bits would leave 5, a believable month.
    QTest::newRow("month wrapping to 5") << "4294967301" << int(QMetaType::Int);
    QTest::newRow("below 32 bits") << "-2147483649" << int(QMetaType::Int);
    // A signed 16-bit number ends at 32767.
    QTest::newRow("short") << "40000" << int(QMetaType::Short);
    QTest::newRow("negative unsigned") << "-1" << int(QMetaType::UInt);
    QTest::newRow("past 64 bits") << "99999999999999999999" << int(QMetaType::LongLong);
    // A 1 followed by 400 zeros, while a double ends near 1.8e308. It is written in plain digits
    // because the exponent form is refused as text before its size matters.
    QTest::newRow("decimal past a double")
        << QStringLiteral("1") + QString(400, QLatin1Char('0')) << int(QMetaType::Double);
}

// Returning at all is the failure here, whatever value comes back; the message shows that value.
void TestFormat::numbersThatDoNotFitTheirColumn() {
    QFETCH(QString, text);
    QFETCH(int, type);
    try {
        const QVariant parsed = parseValue(text, QMetaType(type));
        QFAIL(qPrintable(QStringLiteral("taken as %1").arg(parsed.toString())));
    } catch (const vt::db::RuntimeError& error) {
        QCOMPARE(error.number(), vt::forms::kOverflow);
        // Fixes the constant itself, since the comparison above would still hold if kOverflow were
        // given another number.
        QCOMPARE(vt::forms::kOverflow, 6L);
        // The message has to quote what was typed, so the user can tell which entry did not fit.
        QVERIFY2(error.description().contains(text), qPrintable(error.description()));
    }
}

VT_TEST_MAIN(TestFormat)
#include "tst_Format.moc"

/*
 * Pins down the plain value rules of the data layer: week index, fixed item texts, amounts, flag
 * texts, locale and password hashes. The week and amount checks are table-driven: a slot ending in
 * _data fills named columns, and QtTest runs the slot of the same base name once per row. The
 * other slots are self-contained and share no state, so they can run in any order.
 */
#include <QtTest>

#include "data/PasswordHash.h"
#include "data/Values.h"
#include "support/TestSupport.h"

using namespace vt::data;

class tst_Values : public QObject {
    Q_OBJECT

  private slots:
    // The expected index is the ISO week number minus one, and it follows the ISO year rather than
    // the calendar year: 2025-12-29 gives 0, although its calendar year is 2025.
    void weekOfBlock_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("week");
        // ISO week 1 of 2026 starts on Monday 2025-12-29; 2027's on 2027-01-04.
        QTest::newRow("2026-01-01, ISO week 1") << QDate(2026, 1, 1) << 0;
        QTest::newRow("2025-12-29, ISO week 1 of the next year") << QDate(2025, 12, 29) << 0;
        QTest::newRow("2027-01-04, first Monday, week 1") << QDate(2027, 1, 4) << 0;
        // 2026 has 53 ISO weeks, so the index can reach 52, and an array indexed by it needs 53
        // places.
        QTest::newRow("2027-01-03, last day of week 53 of 2026") << QDate(2027, 1, 3) << 52;
        QTest::newRow("2026-01-05, week 2") << QDate(2026, 1, 5) << 1;
        QTest::newRow("2026-12-31, week 53") << QDate(2026, 12, 31) << 52;
        QTest::newRow("2025-12-28, last day of week 52") << QDate(2025, 12, 28) << 51;
    }
    void weekOfBlock() {
        QFETCH(QDate, day);
        QFETCH(int, week);
        // The qualified name is needed: inside the class, the bare name finds this slot, which
        // takes no arguments.
        QCOMPARE(vt::data::weekOfBlock(day), week);
    }

    void currenciesAndShifts() {
        QCOMPARE(currencyItems(),
                 QStringList({QStringLiteral("Pesos Uruguayos"), QStringLiteral("Dolares")}));
        QCOMPARE(shiftItems(), QStringList({QStringLiteral("Mañana"), QStringLiteral("Tarde"),
                                            QStringLiteral("Noche")}));
        QVERIFY(isDollars(QStringLiteral("Dolares")));
        // Only the exact text counts as dollars.
        QVERIFY(!isDollars(QStringLiteral("Pesos Uruguayos")));
        QVERIFY(!isDollars(QStringLiteral("dolares")));
        QVERIFY(!isDollars(QStringLiteral("Dólares")));
        QVERIFY(!isDollars(QStringLiteral("Dolares ")));
        QVERIFY(!isDollars(QString()));
    }

    void amountOf_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("amount");
        QTest::newRow("common hours") << 450.0 << 2.0 << 1.0 << 900.0;
        QTest::newRow("extra hours") << 450.0 << 2.0 << 1.5 << 1350.0;
        // The factor multiplies the whole product: 25.5 * 1.5 = 38.25, times 2 = 76.5.
        QTest::newRow("holiday, fractional hours") << 25.5 << 1.5 << 2.0 << 76.5;
        QTest::newRow("no hours") << 450.0 << 0.0 << 1.5 << 0.0;
    }
    void amountOf() {
        QFETCH(double, rate);
        QFETCH(double, hours);
        QFETCH(double, factor);
        QFETCH(double, amount);
        QCOMPARE(vt::data::amountOf(rate, hours, factor), amount);
    }

    void flagsAndLocale() {
        QCOMPARE(flagText(true), QStringLiteral("Si"));
        QCOMPARE(flagText(false), QStringLiteral("No"));
        // runTests installed the program's locale.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        QCOMPARE(QLocale().language(), QLocale::Spanish);
        QCOMPARE(QLocale().territory(), QLocale::Uruguay);
    }

    void passwordHash() {
        const QString hash = hashPassword(QStringLiteral("contraseña1"));
        QVERIFY(isPasswordHash(hash));
        QVERIFY(hash.size() < 128);
        QVERIFY(!hash.contains(QStringLiteral("contraseña1")));
        QVERIFY(verifyPasswordHash(hash, QStringLiteral("contraseña1")));
        // Differs from the password by n for ñ alone, so accents must survive the encoding on both
        // paths.
        QVERIFY(!verifyPasswordHash(hash, QStringLiteral("contrasena1")));
        QVERIFY(!verifyPasswordHash(hash, QString()));
        // Two hashes of one password differ (salted) and both verify.
        const QString again = hashPassword(QStringLiteral("contraseña1"));
        QVERIFY(again != hash);
        QVERIFY(verifyPasswordHash(again, QStringLiteral("contraseña1")));
    }

    void legacyFormIsNotAHash() {
        // A password in its legacy encoded form ("abc" stored as "bcd").
        QVERIFY(!isPasswordHash(QStringLiteral("bcd")));
        QVERIFY(!isPasswordHash(QString()));
        QVERIFY(!verifyPasswordHash(QStringLiteral("bcd"), QStringLiteral("abc")));
        // The right prefix is not enough: a malformed hash must fail verification like a wrong
        // password.
        QVERIFY(!verifyPasswordHash(QStringLiteral("$argon2id$roto"), QStringLiteral("abc")));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp.
VT_TEST_MAIN(tst_Values)
#include "tst_Values.moc"

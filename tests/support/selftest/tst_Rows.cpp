/*
 * Runs the row builders of support/Rows.h against the test database and reads the stored values
 * back with plain SQL, so a builder that drops a value or breaks a key shows up here. Both tests
 * start from the empty schema that init() leaves, insert the reference rows first and take the
 * contract id these return, then hang blocks and requests on that id. The exact counts hold only
 * because nothing survives from the test before.
 */
#include <QtTest>

#include "support/Rows.h"
#include "support/TestSupport.h"

using namespace vt::test::rows;
using vt::test::TestDatabase;

class TestRows : public QObject {
    Q_OBJECT
  private slots:
    void init() { TestDatabase::reset(); }

    void referenceRowsSatisfyEveryKey();
    void blocksAndRequestsReadBackAsBuilt();
};

void TestRows::referenceRowsSatisfyEveryKey() {
    const qlonglong contract = insertReferenceRows();
    QCOMPARE(TestDatabase::scalar(
                 QStringLiteral("SELECT FunInsId FROM FUNCIONARIOS_INSTITUTOS WHERE FunCedula = ?"),
                 {kCedula})
                 .toLongLong(),
             contract);
    QCOMPARE(TestDatabase::count(QStringLiteral("AREAS_ACTIVIDADES")), 2L);
    QCOMPARE(TestDatabase::count(QStringLiteral("USUARIOS"), QStringLiteral("PerId = 5")), 1L);
    // Rows built with defaults fit the reference rows' keys.
    const qlonglong block = insert(Block{.funInsId = contract});
    // The teaching row carries the id that insert() returned for the block, so the count by HorId
    // below finds it only if that id is the stored key.
    insert(TeachingRow{.horId = block});
    insert(ClosingRequest{});
    QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 1L);
    QCOMPARE(TestDatabase::count(QStringLiteral("HORAS_RUBROS_MATERIAS"),
                                 QStringLiteral("HorId = ?"), {block}),
             1L);
}

void TestRows::blocksAndRequestsReadBackAsBuilt() {
    const qlonglong contract = insertReferenceRows();
    const Block built{.funInsId = contract,
                      .fecha = QDate(2024, 6, 3),
                      .semana = 23,
                      .horas = 2.25,
                      .moneda = QStringLiteral("Dolares"),
                      .inicio = QTime(9, 30),
                      .fin = QTime(11, 45)};
    const qlonglong first = insert(built);
    // Built without funInsId on purpose: its contract column must read back as NULL at the end of
    // the test.
    const qlonglong second = insert(Block{.fecha = QDate(2024, 6, 4)});
    QVERIFY(second > first);
    // The archive copy keeps the id of the first block, which lets the loop below check both
    // tables with one query.
    archive(built, first);

    for (const char* table : {"HORAS", "HHORAS"}) {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text;
        // only the id is bound.
        auto value = [&](const char* column) {
            return TestDatabase::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE HorId = ?")
                                            .arg(QLatin1String(column), QLatin1String(table)),
                                        {first});
        };
        QCOMPARE(value("FunInsId").toLongLong(), contract);
        QCOMPARE(value("HorFecha").toDate(), QDate(2024, 6, 3));
        QCOMPARE(value("HorSemana").toInt(), 23);
        QCOMPARE(value("HorHoras").toDouble(), 2.25);
        QCOMPARE(value("HorMoneda").toString(), QStringLiteral("Dolares"));
        QCOMPARE(value("HorHorarioInicial").toTime(), QTime(9, 30));
        QCOMPARE(value("HorHorarioFinal").toTime(), QTime(11, 45));
        // The block above names no type, so this value comes from the builder's defaults.
        QCOMPARE(value("TipId").toString(), QStringLiteral("COM"));
    }
    // A block without a contract stores none.
    QVERIFY(
        TestDatabase::scalar(QStringLiteral("SELECT FunInsId FROM HORAS WHERE HorId = ?"), {second})
            .isNull());

    const qlonglong request = insert(ClosingRequest{.mes = 6, .aprobado = true});
    QCOMPARE(
        TestDatabase::scalar(
            QStringLiteral("SELECT CieMesMesCierre FROM CIERREMESES WHERE CieMesId = ?"), {request})
            .toInt(),
        6);
    // Only aprobado was set on the request; the match on false for CieMesCerrado checks the
    // default.
    QCOMPARE(TestDatabase::count(QStringLiteral("CIERREMESES"),
                                 QStringLiteral("CieMesAprobado = ? AND CieMesCerrado = ?"),
                                 {true, false}),
             1L);
}

VT_TEST_MAIN(TestRows)
#include "tst_Rows.moc"

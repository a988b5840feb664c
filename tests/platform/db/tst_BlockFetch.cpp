/*
 * Runs the same query through QtSql and through the block path and checks that both hand out the
 * same rows, down to type, nullness and last digit. readBothWays() does the two reads and turns
 * every row into text with spelled(), so the tests only compare lists of strings. It also gives
 * the rise of the resultSetsRead() counter, which tells whether the block path did the work or
 * left it to QtSql. The on/off switch belongs to no connection, so init() and cleanup() both set
 * it. QtTest calls a _data function before init(), so the data rows hold plain values and the test
 * itself inserts them.
 */
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtTest>

#include "DbFixture.h"
#include "data/HoursQuery.h"
#include "platform/db/BlockFetch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/TestSupport.h"

using vt::test::TestDatabase;
namespace BlockFetch = vt::db::BlockFetch;

namespace {

// A value as the recordset hands it out, written out whole: its type,
// whether it is null, and its contents to the last bit, so that two reads
// compare equal only when no window could tell them apart.
QString spelled(const QVariant& value) {
    // An invalid QVariant has no type name to print; the marker keeps it apart from a null that
    // does carry a type.
    const QString type = value.metaType().isValid() ? QString::fromLatin1(value.metaType().name())
                                                    : QStringLiteral("(sin tipo)");
    // Null is settled before the contents, because a null double would otherwise be written as 0
    // and match a real zero. everyColumnType() also counts these marks.
    if (value.isNull()) return type + QStringLiteral(" NULL");
    switch (value.metaType().id()) {
        // 17 significant digits tell any two doubles apart: 0.1 is written 0.10000000000000001,
        // and its nearest neighbour comes out different.
        case QMetaType::Double:
            return type + u' ' + QString::number(value.toDouble(), 'g', 17);
        // In Qt 6 a variant that holds a null QString is not null itself, so such a text gets past
        // the check above and needs a mark of its own beside the empty text.
        case QMetaType::QString: {
            const QString text = value.toString();
            return type + (text.isNull() ? QStringLiteral(" (nula) ") : QStringLiteral(" ")) +
                   u'"' + text + u'"';
        }
        case QMetaType::QTime:
            return type + u' ' + value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
        // Keeps the milliseconds, and marks a UTC value with a Z that a local one does not have,
        // so a change of time zone shows as well.
        case QMetaType::QDateTime:
            return type + u' ' + value.toDateTime().toString(Qt::ISODateWithMs);
        default:
            // The type name in front still tells equal contents apart: a 1 read as int and a 1
            // read as qlonglong give different texts.
            return type + u' ' + value.toString();
    }
}

// What one query gave on each path. The tests take qt as the reference for blocks; blockReads is 1
// when the block path read the result and 0 when it left it to QtSql.
struct Reads {
    QStringList qt;       // through QtSql, one value at a time
    QStringList blocks;   // with the block path on
    long blockReads = 0;  // result sets the block path read whole
};

// Every row of the query, read once each way on a new connection.
Reads readBothWays(const QString& sql, const QVariantList& params = {}) {
    // Opened before the switch is touched and used for both reads, so the comparison depends on
    // the switch being looked at when a recordset is opened, not when the connection is.
    auto connection = TestDatabase::connect();
    // Reads the whole result into one line per row, such as Id=int 1 | Dato=..., so the column
    // names and their order are compared along with the values.
    const auto rows = [&] {
        auto rs = connection->openRecordset(sql, params);
        QStringList out;
        for (int row = 0; row < int(rs->RecordCount()); ++row) {
            QStringList values;
            for (int column = 0; column < rs->fieldCount(); ++column)
                values << rs->fieldName(column) + u'=' + spelled(rs->value(row, column));
            out << values.join(QStringLiteral(" | "));
        }
        return out;
    };
    Reads reads;
    BlockFetch::setEnabled(false);
    // Taken before the QtSql pass, not after it: if the block path ran although switched off, the
    // difference would be 2 and the tests that expect 1 would fail.
    const long before = BlockFetch::resultSetsRead();
    reads.qt = rows();
    BlockFetch::setEnabled(true);
    reads.blocks = rows();
    reads.blockReads = BlockFetch::resultSetsRead() - before;
    return reads;
}

// Inserts one row with bound values. The marks are counted from the columns, so both lists must
// have the same length and order; columns {TipId} gives INSERT INTO TIPOHORAS (TipId) VALUES (?).
void insertRow(const QString& table, const QStringList& columns, const QVariantList& values) {
    // SQL has no INSERT with an empty column list. DEFAULT VALUES makes the row whose columns are
    // all left out, which is how HORAS and CIERREMESES get their row of nulls.
    if (columns.isEmpty()) {
        TestDatabase::exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
        return;
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    TestDatabase::exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns.join(u','), marks.join(u',')),
                       values);
}

// Stands in the test data for the key of the fixture's contract, which exists
// only once the test has started.
const QString kContract = QStringLiteral("(contrato)");

// 27 characters repeated 800 times make 21600, and 24000 bytes in UTF-8, where ñ takes two and €
// three. The fallback test counts on this being more than a block keeps for one text, so it must
// not be shortened lightly.
const QString kLongComment = QStringLiteral("Comentario largo con ñ y € ").repeated(800);

}  // namespace

class tst_BlockFetch : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every data row, so no case sees the rows of the one before. The master rows go
    // in after the reset because the rows the tests insert refer to them.
    void init() {
        BlockFetch::setEnabled(true);
        TestDatabase::reset();
        dbtest::loadMasterRows();
    }
    // QtTest calls this after a failed check too, so the switch never stays off for the next test.
    void cleanup() { BlockFetch::setEnabled(true); }

    // One row with a value in every column and one with NULL in every column
    // that takes it, of each table that holds a column type of the schema
    // (and of a table with the other types the layer reads), read both ways.
    void everyColumnType_data() {
        // An empty create means the table is already in the schema. nullRowColumns names only the
        // columns the second row cannot do without; those left out are the ones expected to come
        // back as NULL.
        QTest::addColumn<QString>("create");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("nullRowColumns");
        QTest::addColumn<QVariantList>("nullRowValues");
        // Shared by HORAS and HHORAS. The values in the rows below follow this order one by one,
        // so a column added here needs a value in both.
        const QStringList hours = {
            "FunCedula",         "AreId",          "ActId",     "DesId",
            "FunInsId",          "HorFecha",       "HorSemana", "HorValorHora",
            "HorHoras",          "HorCategoria",   "TipId",     "HorMoneda",
            "HorHorarioInicial", "HorHorarioFinal"};
        // Values picked for their edges: a leap day, 0.1, which has no exact binary form, an emoji
        // that takes two UTF-16 units, and midnight, which must come back as a time and not as a
        // null.
        QTest::newRow("HORAS: integer, texts, date, decimals, times")
            << QString() << "HORAS" << hours
            << QVariantList{"1234567",   "A1",
                            "AC1",       "D1",
                            kContract,   QDate(2024, 2, 29),
                            8,           1234.56,
                            0.1,         QString::fromUtf8("ñ€"),
                            "T1",        QString::fromUtf8("Dólares 😀"),
                            QTime(0, 0), QTime(23, 59, 59)}
            << QStringList{} << QVariantList{};
        // Here the key is given, not generated, so it heads the columns and the null row must name
        // it too. 2147483647 is the largest 32-bit integer, and the empty category must stay an
        // empty text beside the NULL of the second row.
        QTest::newRow("HHORAS: the archive's own key")
            << QString() << "HHORAS" << (QStringList{"HorId"} + hours)
            << QVariantList{2147483647,
                            "1234567",
                            "A3",
                            "AC2",
                            "D1",
                            kContract,
                            QDate(1999, 12, 31),
                            53,
                            -0.25,
                            9999999999.99,
                            "",
                            "T1",
                            "Pesos Uruguayos",
                            QTime(8, 5, 7),
                            QTime(12, 0)}
            << QStringList{"HorId"} << QVariantList{1};
        QTest::newRow("FUNCIONARIOS: texts and a flag")
            << QString() << "FUNCIONARIOS"
            << QStringList{"FunCedula",    "FunNombres",   "FunApellidos",
                           "FunTelefonos", "FunDireccion", "FunFacturador"}
            << QVariantList{"9999999-9",
                            QString::fromUtf8("Ñandú"),
                            QString::fromUtf8("Pérez Núñez"),
                            "099 123 456",
                            QString::fromUtf8("18 de Julio 1234 ¿?¡!"),
                            true}
            << QStringList{"FunCedula"} << QVariantList{"0"};
        // The fixture already holds one contract, so this result has three rows: that one, the
        // full one and the row of nulls.
        QTest::newRow("FUNCIONARIOS_INSTITUTOS: contract") << QString() << "FUNCIONARIOS_INSTITUTOS"
                                                           << QStringList{"FunCedula",
                                                                          "InsId",
                                                                          "AreId",
                                                                          "FunInsCategoria",
                                                                          "FunInsHoras_Semanales",
                                                                          "FunInsValor_Hora",
                                                                          "FunInsMoneda",
                                                                          "FunInsHorarioEntrada",
                                                                          "FunInsHorarioSalida",
                                                                          "FunInsInicio",
                                                                          "FunInsFinal",
                                                                          "FunInsFinContrato"}
                                                           << QVariantList{"1234567",
                                                                           "I1",
                                                                           "A2",
                                                                           "G3",
                                                                           12.5,
                                                                           99999999.99,
                                                                           QString::fromUtf8("€"),
                                                                           QTime(8, 30),
                                                                           QTime(17, 45, 30),
                                                                           QDate(2000, 1, 1),
                                                                           QDate(2030, 12, 31),
                                                                           false}
                                                           << QStringList{} << QVariantList{};
        // 1.2345 needs all four decimals; a path that rounded to two, as money would allow, would
        // give 1.23 or 1.24 and differ.
        QTest::newRow("TIPOHORAS: four decimals")
            << QString() << "TIPOHORAS" << QStringList{"TipId", "TipDescripcion", "TipPorcentaje"}
            << QVariantList{"T9", QString::fromUtf8("Común €"), 1.2345} << QStringList{"TipId"}
            << QVariantList{"T0"};
        // With the fixture's activities in the same result, the flag is read as true, as false and
        // as NULL down one column.
        QTest::newRow("ACTIVIDADES: teaching flag")
            << QString() << "ACTIVIDADES" << QStringList{"ActId", "ActDescripcion", "ActEsDocente"}
            << QVariantList{"AC9", QString::fromUtf8("Enseñanza"), true} << QStringList{"ActId"}
            << QVariantList{"AC0"};
        // The key is left to the table. The text with a line break, the empty QString and the
        // path, whose doubled backslashes are single ones in the value, must all come back
        // unchanged.
        QTest::newRow("CIERREMESES: long texts, flags, empty text")
            << QString() << "CIERREMESES"
            << QStringList{"FunCedula",
                           "AreId",
                           "CieMesMesCierre",
                           "CieMesAnioCierre",
                           "CieMesFechaActual",
                           "CieMesFechaCierre",
                           "CieMesAprobado",
                           "CieMesDesaprobado",
                           "CieMesCerrado",
                           "CieMesComentarioJefeArea",
                           "CieMesComentarioSuperUsuario",
                           "CieMesArchivoHoras"}
            << QVariantList{"1234567",
                            "A1",
                            12,
                            2024,
                            QDate(2024, 12, 20),
                            QDate(2024, 12, 31),
                            true,
                            false,
                            true,
                            QString::fromUtf8("línea 1\nlínea 2, año ñ"),
                            QString(""),
                            "C:\\Mis documentos\\resumen.xls"}
            << QStringList{} << QVariantList{};
        // -9007199254740993 is one past 2 to the 53rd in size, the first whole number a double
        // cannot hold: read by way of a double it would end in 992.
        QTest::newRow("timestamp, big integer, double")
            << QStringLiteral(
                   "CREATE TABLE PRUEBA_TIPOS (Id INTEGER PRIMARY KEY, Momento "
                   "TIMESTAMP, Grande BIGINT, Real8 DOUBLE PRECISION)")
            << "PRUEBA_TIPOS" << QStringList{"Id", "Momento", "Grande", "Real8"}
            << QVariantList{1, QDateTime(QDate(2001, 11, 8), QTime(8, 30, 15, 250)),
                            qlonglong(-9007199254740993LL), 123456789.012345}
            << QStringList{"Id"} << QVariantList{2};
    }
    void everyColumnType() {
        QFETCH(QString, create);
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, nullRowColumns);
        QFETCH(QVariantList, nullRowValues);
        // Must come before the inserts; only the case with a table of its own has such a
        // statement.
        if (!create.isEmpty()) TestDatabase::exec(create);
        // The fetched list is a copy, so the swap leaves the data row alone. For HORAS it is the
        // fifth value, FunInsId, that becomes the real key.
        for (QVariant& value : values)
            if (value == kContract) value = dbtest::contractId();
        insertRow(table, columns, values);
        insertRow(table, nullRowColumns, nullRowValues);

        // Without an ORDER BY the database may give the rows in another order on the second read,
        // and equal results would look different.
        const Reads reads = readBothWays(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        QCOMPARE(reads.blocks, reads.qt);
        // Equal lists alone would also come from a block path that gave up and let QtSql read both
        // times; the count shows it did its part.
        QCOMPARE(reads.blockReads, 1L);
        // Not equal by reading nothing: both rows are there, nulls as nulls.
        QVERIFY(reads.qt.size() >= 2);
        // For HHORAS there are 15 columns and the null row names one, so at least 14 nulls are
        // due. It is a lower bound because rows of the fixture may add more.
        QVERIFY(reads.qt.join(u'\n').count(QStringLiteral(" NULL")) >=
                columns.size() - nullRowColumns.size());
    }

    // The queries the consoles and lists run: joins, columns of the same
    // name, expressions named by alias, parameters.
    void queriesOfTheWindows_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        // The statements come from the program's own builders, with their parameters, so a change
        // to a query there is tested here without a copy to keep in step.
        const auto open = vt::data::hoursQuery(vt::data::kHorasAbiertas, QStringLiteral("1234567"));
        QTest::newRow("hours of the current month") << open.sql << open.params;
        const auto staff = vt::data::staffListQuery(QStringLiteral("A1"));
        QTest::newRow("staff list") << staff.sql << staff.params;
        // In SQLite an expression such as SUM or MIN has no declared column type, unlike a plain
        // column, and both paths must still hand out the same type for it.
        QTest::newRow("sums by currency")
            << QStringLiteral(
                   "SELECT H.HorMoneda, COUNT(*) AS Expr1000, SUM(H.HorHoras) AS Expr1001, "
                   "SUM(H.HorValorHora * H.HorHoras * T.TipPorcentaje) AS Expr1002, "
                   "MIN(H.HorFecha) AS Expr1003 FROM HORAS H, TIPOHORAS T "
                   "WHERE H.TipId = T.TipId AND H.HorFecha >= ? GROUP BY H.HorMoneda")
            << QVariantList{QDate(2024, 1, 1)};
    }
    void queriesOfTheWindows() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        auto connection = TestDatabase::connect();
        // Odd days go to A1 and even ones to A2, with half an hour more each day: day 1 has 0.5
        // hours in A1, day 20 has 10 in A2.
        for (int day = 1; day <= 20; ++day)
            dbtest::insertHora(*connection, day % 2 ? QStringLiteral("A1") : QStringLiteral("A2"),
                               QDate(2024, 3, day), 0.5 * day);
        // Gives some rows a second currency, so the sums by currency have more than one group to
        // form.
        TestDatabase::exec(
            QStringLiteral("UPDATE HORAS SET HorMoneda = 'Dolares' WHERE HorId % 3 = 0"));

        const Reads reads = readBothWays(sql, params);
        // Two empty results would be equal as well and prove nothing about the values.
        QVERIFY(!reads.qt.isEmpty());
        QCOMPARE(reads.blocks, reads.qt);
        QCOMPARE(reads.blockReads, 1L);
    }

    // More rows than a block holds, with texts that repeat and change down
    // their columns: every row comes once, in order, whole.
    void rowsOverManyBlocks() {
        // One statement makes all the rows from a counter. Row 1234 gets area A2, week 15, value
        // 1334, 308.5 hours, category C12 and pesos. The texts change length from row to row, C12
        // being followed by C0, so a leftover of a longer text would show.
        TestDatabase::exec(QStringLiteral(
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1234) "
            "INSERT INTO HORAS (FunCedula, AreId, ActId, DesId, FunInsId, HorFecha, "
            "HorSemana, HorValorHora, HorHoras, HorCategoria, TipId, HorMoneda) "
            "SELECT '1234567', CASE I % 3 WHEN 0 THEN 'A1' WHEN 1 THEN 'A2' ELSE 'A3' END, "
            "'AC2', 'D1', (SELECT MIN(FunInsId) FROM FUNCIONARIOS_INSTITUTOS), "
            "'2024-03-01', I % 53, 100 + I, I * 0.25, 'C' || CAST(I % 13 AS VARCHAR(2)), "
            "'T1', CASE WHEN I % 5 = 0 THEN 'Dolares' ELSE 'Pesos Uruguayos' END FROM N"));
        // Sorted by key, so that the two lists can be compared place by place.
        const auto query = vt::data::hoursQuery(vt::data::kHorasAbiertas, QStringLiteral("1234567"),
                                                QStringLiteral("ORDER BY H.HORID"));
        const Reads reads = readBothWays(query.sql, query.params);
        // Checks the reference first: a row lost or doubled where one block ends and the next
        // begins then shows in the comparison below.
        QCOMPARE(reads.qt.size(), 1234);
        QCOMPARE(reads.blocks, reads.qt);
        // The counter goes up once per result set, however many blocks it took.
        QCOMPARE(reads.blockReads, 1L);
    }

    // Where the block path cannot read a result, the rows still come, read
    // through QtSql as before, equal and once each.
    void readThroughQtSqlWhereBlocksCannot_data() {
        // params is one list for all the setUp statements together; the test deals the values out
        // in order, as many to each statement as it has question marks.
        QTest::addColumn<QStringList>("setUp");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("sql");
        const QString closing = QStringLiteral(
            "INSERT INTO CIERREMESES (FunCedula, AreId, CieMesComentarioJefeArea) VALUES (?, ?, "
            "?)");
        // The long comment comes after a row already handed over: that row
        // must not be there twice.
        QTest::newRow("text longer than its room in a block")
            << QStringList{closing, closing}
            << QVariantList{"1234567", "A1", "corto", "1234567", "A2", kLongComment}
            << QStringLiteral("SELECT * FROM CIERREMESES ORDER BY CieMesId");
        // The only value is NULL, so it is the type of the column and not its contents that sends
        // this result to QtSql.
        QTest::newRow("binary column")
            << QStringList{TestDatabase::isPostgres()
                               ? QStringLiteral(
                                     "CREATE TABLE PRUEBA_BINARIOS (Id INTEGER, Dato BYTEA)")
                               : QStringLiteral(
                                     "CREATE TABLE PRUEBA_BINARIOS (Id INTEGER, Dato BLOB)"),
                           QStringLiteral(
                               "INSERT INTO PRUEBA_BINARIOS (Id, Dato) VALUES (1, NULL)")}
            << QVariantList{} << QStringLiteral("SELECT * FROM PRUEBA_BINARIOS");
        // SQLite keeps whatever it is given, whatever the declared width, in a
        // table without our length checks (one made by another program);
        // PostgreSQL refuses it.
        if (!TestDatabase::isPostgres())
            QTest::newRow("text longer than its declared width")
                << QStringList{QStringLiteral(
                                   "CREATE TABLE PRUEBA_ANCHOS (Id INTEGER, Texto VARCHAR(30))"),
                               QStringLiteral("INSERT INTO PRUEBA_ANCHOS (Id, Texto) VALUES (1, ?)")}
                << QVariantList{QStringLiteral("Área de nombre muy largo ").repeated(10)}
                << QStringLiteral("SELECT * FROM PRUEBA_ANCHOS");
    }
    // Covers a column type the block path does not take and texts that do not fit, such as 250
    // characters in a column declared with 30.
    void readThroughQtSqlWhereBlocksCannot() {
        QFETCH(QStringList, setUp);
        QFETCH(QVariantList, params);
        QFETCH(QString, sql);
        // Start of the values not yet used. With the two closing inserts the first takes values 0
        // to 2 and the second 3 to 5; a CREATE TABLE has no marks and takes none. Each question
        // mark counts, even one inside a quoted text, so the statements must not contain any
        // other.
        qsizetype next = 0;
        for (const QString& statement : setUp) {
            const qsizetype marks = statement.count(u'?');
            TestDatabase::exec(statement, params.mid(next, marks));
            next += marks;
        }

        const Reads reads = readBothWays(sql);
        QVERIFY(!reads.qt.isEmpty());
        QCOMPARE(reads.blocks, reads.qt);
        // A result the block path started on and then gave up must not be counted either, as with
        // the long comment in the second row.
        QCOMPARE(reads.blockReads, 0L);
    }
};

// The class is declared in a .cpp file, so the code moc writes for it has to be included below,
// after the class.
VT_TEST_MAIN(tst_BlockFetch)
#include "tst_BlockFetch.moc"

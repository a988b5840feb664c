/*
 * Checks the database schema by running statements against it: its tables and columns, the values
 * they take or refuse, the keys, the copy of hours to the archive and the demo data. Table-driven
 * tests build an insert with insertOf and insertValues, expect refuses to see the bad value fail,
 * and count rows to prove what was stored. Tests on linked tables call insertMasterRows, then
 * insertContract, then insertBlock, since later rows refer to earlier ones. The same tests serve
 * SQLite and PostgreSQL; only the two catalogue queries differ.
 */
#include <QtTest>
#include <limits>

#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "data/Values.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "support/TestSupport.h"

using vt::test::TestDatabase;

namespace {

// Kept in table order, because kArchiveCopy fills its named columns from SELECT * by position. A
// column moved in HORAS would send values into the wrong archive column.
const QStringList kHorasColumns = {
    "HorId",     "FunCedula",         "AreId",          "ActId",    "DesId",        "FunInsId",
    "HorFecha",  "HorSemana",         "HorValorHora",   "HorHoras", "HorCategoria", "TipId",
    "HorMoneda", "HorHorarioInicial", "HorHorarioFinal"};

// Every table and column the windows use.
const QList<QPair<QString, QStringList>> kTables = {
    {"FUNCIONARIOS",
     {"FunCedula", "FunNombres", "FunApellidos", "FunTelefonos", "FunDireccion", "FunFacturador"}},
    {"FUNCIONARIOS_INSTITUTOS",
     {"FunInsId", "FunCedula", "InsId", "AreId", "FunInsCategoria", "FunInsHoras_Semanales",
      "FunInsValor_Hora", "FunInsMoneda", "FunInsHorarioEntrada", "FunInsHorarioSalida",
      "FunInsInicio", "FunInsFinal", "FunInsFinContrato"}},
    {"USUARIOS", {"UsuLogin", "UsuPassword", "FunCedula", "PerId"}},
    {"PERMISOS", {"PerId", "PerDescripcion"}},
    {"AREAS", {"AreId", "AreDescripcion"}},
    {"INSTITUTOS", {"InsId", "InsDescripcion"}},
    {"ACTIVIDADES", {"ActId", "ActDescripcion", "ActEsDocente"}},
    {"DESTINOS", {"DesId", "DesDescripcion"}},
    {"TIPOHORAS", {"TipId", "TipDescripcion", "TipPorcentaje"}},
    {"RUBROS", {"RubId", "RubDescripcion"}},
    {"MATERIAS", {"MatId", "MatDescripcion"}},
    {"AREAS_ACTIVIDADES", {"AreId", "ActId"}},
    {"RUBROS_MATERIAS", {"RubId", "MatId"}},
    {"DOCENTES_RUBROS_MATERIAS", {"ActId", "RubId", "MatId"}},
    {"HORAS", kHorasColumns},
    {"HHORAS", kHorasColumns},
    {"HORAS_RUBROS_MATERIAS", {"HorId", "RubId", "MatId", "HorRubMatTurno"}},
    {"CIERREMESES",
     {"CieMesId", "FunCedula", "AreId", "CieMesMesCierre", "CieMesAnioCierre", "CieMesFechaActual",
      "CieMesFechaCierre", "CieMesAprobado", "CieMesDesaprobado", "CieMesCerrado",
      "CieMesComentarioJefeArea", "CieMesComentarioSuperUsuario", "CieMesArchivoHoras"}},
    {"FUNCIONARIOS_HORAS", {"FunCedula", "HorId"}},
    {"HFUNCIONARIOS_HORAS", {"FunCedula", "HorId"}},
};

// PostgreSQL folds unquoted names to lower case while SQLite reports them as they were declared,
// so both sides of a comparison go through here first.
QStringList lower(const QStringList& names) {
    QStringList result;
    for (const QString& name : names) result << name.toLower();
    return result;
}

// Reads by row number and turns the values into text, so an integer key 5 comes back as "5" and
// callers compare with string lists.
QStringList column(vt::db::Recordset& rs, int col = 0) {
    QStringList values;
    for (long row = 0; row < rs.RecordCount(); ++row) values << rs.value(row, col).toString();
    return values;
}

// Columns of a table in their table order, as the database reports them.
QStringList columnsOf(vt::db::Connection& c, const QString& table) {
    // The two catalogues share no query, so each database gets its own. A table that does not
    // exist yields no rows, and so an empty list, rather than an error.
    std::unique_ptr<vt::db::Recordset> rs;
    if (TestDatabase::isPostgres())
        rs = c.openRecordset(
            QStringLiteral(
                "SELECT CAST(column_name AS VARCHAR(128)) FROM information_schema.columns "
                "WHERE table_schema = current_schema() AND table_name = ? "
                "ORDER BY ordinal_position"),
            {table.toLower()});
    else
        rs = c.openRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                             {table});
    // The strings are copied out before the recordset is destroyed at the end of the function.
    return column(*rs);
}

// SQLite keeps its own bookkeeping tables, such as sqlite_sequence, in the same catalogue; they
// are left out so that the result can be compared with the program's tables.
QStringList allTables(vt::db::Connection& c) {
    auto rs = TestDatabase::isPostgres()
                  ? c.openRecordset(QStringLiteral(
                        "SELECT CAST(table_name AS VARCHAR(128)) FROM information_schema.tables "
                        "WHERE table_schema = current_schema()"))
                  : c.openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                   "'table' AND name NOT LIKE 'sqlite_%'"));
    return column(*rs);
}

// An insert of one column's value into a table, with the table's key when
// the column is not the key itself.
QString insertOf(const QString& table, const QString& keyColumn, const QString& column) {
    // Names cannot be bound as parameters, so they go into the text, while values stay as
    // placeholders. HHORAS with key HorId and column HorHoras gives "INSERT INTO HHORAS (HorId,
    // HorHoras) VALUES (?, ?)"; with an empty key column there is one name and one placeholder.
    return keyColumn.isEmpty() ? QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column)
                               : QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                     .arg(table, keyColumn, column);
}
// Must follow the same rule as insertOf: the key comes first when there is a key column, and is
// ignored when there is none. Otherwise the values would not match the placeholders.
QVariantList insertValues(const QString& keyColumn, const QVariant& key, const QVariant& value) {
    return keyColumn.isEmpty() ? QVariantList{value} : QVariantList{key, value};
}

// Passes when the statement throws the database layer's RuntimeError with a description. An
// exception of another type is not caught here and reaches the test. A failed check returns from
// this helper, not from its caller, so the calling test is marked as failed but goes on with its
// next line.
void refuses(const QString& sql, const QVariantList& params) {
    try {
        TestDatabase::exec(sql, params);
    } catch (const vt::db::RuntimeError& error) {
        QVERIFY2(!error.description().isEmpty(), "a refusal must say why");
        return;
    }
    // Reached when no exception came: the database took the row, and the message shows which
    // statement it accepted.
    QFAIL(qPrintable(QStringLiteral("accepted: ") + sql));
}

// The smallest set of master rows that one block of hours refers to.
void insertMasterRows() {
    // The codes written here are repeated as literals by insertContract, insertBlock and the key
    // tests, so a change to one must be made in all of them. No contract, user or block of hours
    // is added. One teaching activity (CLAS) and one other (REUN) exist, which flagsTestedBare
    // relies on.
    TestDatabase::exec("INSERT INTO AREAS (AreId, AreDescripcion) VALUES ('INFO', 'Informática')");
    TestDatabase::exec("INSERT INTO INSTITUTOS (InsId, InsDescripcion) VALUES ('ICEN', 'Central')");
    TestDatabase::exec(
        "INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES (?, ?, ?)",
        {"CLAS", "Clases", true});
    TestDatabase::exec(
        "INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES (?, ?, ?)",
        {"REUN", "Reuniones", false});
    TestDatabase::exec("INSERT INTO DESTINOS (DesId, DesDescripcion) VALUES ('DOCE', 'Docencia')");
    TestDatabase::exec(
        "INSERT INTO TIPOHORAS (TipId, TipDescripcion, TipPorcentaje) VALUES (?, ?, ?)",
        {"EXTR", "Extra", 1.5});
    TestDatabase::exec("INSERT INTO RUBROS (RubId, RubDescripcion) VALUES ('R101', 'Grado')");
    TestDatabase::exec(
        "INSERT INTO MATERIAS (MatId, MatDescripcion) VALUES ('PRG1', 'Programación')");
    TestDatabase::exec("INSERT INTO PERMISOS (PerId, PerDescripcion) VALUES (5, 'Usuario común')");
    TestDatabase::exec(
        "INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos, FunFacturador) "
        "VALUES (?, ?, ?, ?)",
        {"1234567-8", "Ana", "Pereira", false});
}

// Adds a contract for the staff member, institute and area of insertMasterRows, which must have
// run before, and returns the key the database gave it. FunInsId is left out of the insert for
// that reason. The key is read from the same connection, straight after the insert, because a
// later insert there would replace it.
qlonglong insertContract(vt::db::Connection& c) {
    c.execute(
        "INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, FunInsCategoria, "
        "FunInsValor_Hora, "
        "FunInsMoneda, FunInsHorarioEntrada, FunInsInicio) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {"1234567-8", "ICEN", "INFO", "G3", 450.0, vt::data::kPesosUruguayos, QTime(8, 0),
         QDate(2026, 3, 1)});
    return c.lastInsertId().toLongLong();
}

// HorId is missing from the list on purpose: the database generates it, and insertBlock hands it
// back.
const QString kInsertHoras = QStringLiteral(
    "INSERT INTO HORAS (FunCedula, AreId, ActId, DesId, FunInsId, HorFecha, HorSemana, "
    "HorValorHora, HorHoras, "
    "HorCategoria, TipId, HorMoneda, HorHorarioInicial, HorHorarioFinal) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The contract must be a key returned by insertContract, as HORAS refuses an unknown one. A null
// QVariant for start or end stores a block without times. The rate 450.5 and the hours 2.25 have
// exact binary forms, so reading them back involves no rounding, and archiveCopyKeepsRowsAndKeys
// compares against these same literals.
qlonglong insertBlock(vt::db::Connection& c, qlonglong contract, const QDate& day,
                      const QVariant& start, const QVariant& end) {
    c.execute(kInsertHoras,
              {"1234567-8", "INFO", "CLAS", "DOCE", contract, day, vt::data::weekOfBlock(day),
               450.5, 2.25, "G3", "EXTR", vt::data::kDolares, start, end});
    return c.lastInsertId().toLongLong();
}

// The target columns are named but the source is SELECT *, so the list here must stand in HORAS's
// own column order. The limit day itself is included.
const QString kArchiveCopy = QStringLiteral(
    "INSERT INTO HHORAS (HorId, FunCedula, AreId, ActId, DesId, FunInsId, HorFecha, HorSemana, "
    "HorValorHora, "
    "HorHoras, HorCategoria, TipId, HorMoneda, HorHorarioInicial, HorHorarioFinal) "
    "SELECT * FROM HORAS WHERE HorFecha <= ?");

}  // namespace

// The tests do not build on one another's rows: a test that needs data inserts or loads it itself.
// A slot ending in _data fills the table for the slot of the same name without that ending, which
// then runs once for each row.
class tst_Schema : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before every test function and before every row of a data-driven one. The
    // tests count on finding the schema in place and its tables empty afterwards, as they expect
    // counts of 0 and 1, and one of them drops the whole schema.
    void init() { TestDatabase::reset(); }

    void everyTableAndColumn_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // One row per table, named after it, so that a failure tells which table differs.
        for (const auto& [table, columns] : kTables)
            QTest::newRow(qPrintable(table)) << table << columns;
    }
    // Compares the whole list of columns, so an extra column in the database fails just as a
    // missing one does.
    void everyTableAndColumn() {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        auto c = TestDatabase::connect();
        QStringList actual = lower(columnsOf(*c, table));
        QStringList expected = lower(columns);
        // The archive table is sorted too, although it has the same columns: the copy names its
        // target columns, so their order in HHORAS does not matter.
        if (table != QLatin1String("HORAS")) {
            // Only HORAS's order is part of the contract (the archive copy).
            actual.sort();
            expected.sort();
        }
        QCOMPARE(actual, expected);
    }

    // Three lists must agree: the tables in the database, the names the program reports, and
    // kTables above. A new table therefore has to be added to the schema, to tableNames and to
    // kTables.
    void noOtherTables() {
        auto c = TestDatabase::connect();
        QStringList actual = lower(allTables(*c));
        QStringList expected = lower(vt::data::tableNames());
        QStringList specified;
        for (const auto& entry : kTables) specified << entry.first.toLower();
        actual.sort();
        expected.sort();
        specified.sort();
        // The first comparison ties the database to the program's list and the second ties that
        // list to kTables, so database and kTables agree as well.
        QCOMPARE(actual, expected);
        QCOMPARE(expected, specified);
    }

    // Each column refuses a value of the wrong kind on both databases and
    // takes the right kind, so the checks SQLite needs refuse no real value.
    void valuesOfTheWrongKindRefused_data() {
        // An empty keyColumn means that the insert names the tested column alone. That works where
        // the table generates its key, as HORAS does; HHORAS and the code tables must be given
        // one.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QVariant>("keyValue");
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QVariant>("good");
        QTest::addColumn<QVariant>("bad");
        // Fills the key cell of rows without a key column; insertValues never puts it in the
        // parameters then.
        const QVariant none;
        QTest::newRow("HorHoras text")
            << "HORAS"
            << "" << none << "HorHoras" << QVariant(7.5) << QVariant("siete");
        // A decimal comma must be refused rather than read as 7 or 75.
        QTest::newRow("HorHoras decimal comma")
            << "HORAS"
            << "" << none << "HorHoras" << QVariant(7) << QVariant("7,5");
        QTest::newRow("HorValorHora text")
            << "HORAS"
            << "" << none << "HorValorHora" << QVariant(450.25) << QVariant("mucho");
        QTest::newRow("HorSemana text")
            << "HORAS"
            << "" << none << "HorSemana" << QVariant(3) << QVariant("tres");
        QTest::newRow("HorFecha text")
            << "HORAS"
            << "" << none << "HorFecha" << QVariant(QDate(2026, 2, 28)) << QVariant("ayer");
        // The text has the right shape for a date, but February 2026 ends on the 28th, so a check
        // of the pattern alone would let it through.
        QTest::newRow("HorFecha impossible day")
            << "HORAS"
            << "" << none << "HorFecha" << QVariant(QDate(2026, 2, 28)) << QVariant("2026-02-30");
        QTest::newRow("HorHorarioInicial text") << "HORAS"
                                                << "" << none << "HorHorarioInicial"
                                                << QVariant(QTime(8, 30)) << QVariant("no es hora");
        // 23:59 is a real time near the top of the range, while hour 25 and minute 99 are not,
        // although the text is shaped like a time.
        QTest::newRow("HorHorarioFinal out of range")
            << "HORAS"
            << "" << none << "HorHorarioFinal" << QVariant(QTime(23, 59)) << QVariant("25:99:00");
        // Midnight is the good value here: 00:00 is a time of its own and must not be mistaken for
        // a missing one.
        QTest::newRow("HorHorarioFinal a day")
            << "HORAS"
            << "" << none << "HorHorarioFinal" << QVariant(QTime(0, 0)) << QVariant("2026-01-05");
        // The good value is a null integer. A real number would need a contract with that key, and
        // this test inserts none, so the foreign key would refuse it for another reason than its
        // kind.
        QTest::newRow("FunInsId text")
            << "HORAS"
            << "" << none << "FunInsId" << QVariant(QMetaType(QMetaType::Int)) << QVariant("uno");
        // The archive generates no key, so its rows carry HorId 1 along with the tested value.
        QTest::newRow("HHORAS HorHoras text")
            << "HHORAS"
            << "HorId" << QVariant(1) << "HorHoras" << QVariant(2.5) << QVariant("dos");
        QTest::newRow("HHORAS HorFecha text") << "HHORAS"
                                              << "HorId" << QVariant(1) << "HorFecha"
                                              << QVariant(QDate(2026, 1, 1)) << QVariant("ayer");
        QTest::newRow("TipPorcentaje text")
            << "TIPOHORAS"
            << "TipId" << QVariant("EXTR") << "TipPorcentaje" << QVariant(1.5) << QVariant("uno");
        QTest::newRow("FunInsValor_Hora text")
            << "FUNCIONARIOS_INSTITUTOS"
            << "" << none << "FunInsValor_Hora" << QVariant(450.0) << QVariant("mucho");
        QTest::newRow("FunInsInicio text")
            << "FUNCIONARIOS_INSTITUTOS"
            << "" << none << "FunInsInicio" << QVariant(QDate(2026, 3, 1))
            << QVariant("primero de marzo");
        QTest::newRow("FunInsHorarioEntrada text") << "FUNCIONARIOS_INSTITUTOS"
                                                   << "" << none << "FunInsHorarioEntrada"
                                                   << QVariant(QTime(8, 0)) << QVariant("temprano");
        QTest::newRow("ActEsDocente text") << "ACTIVIDADES"
                                           << "ActId" << QVariant("CLAS") << "ActEsDocente"
                                           << QVariant(true) << QVariant("quizás");
        // A number is not enough for a flag: 2 is neither true nor false and must be refused even
        // where flags are stored as integers.
        QTest::newRow("ActEsDocente 2")
            << "ACTIVIDADES"
            << "ActId" << QVariant("CLAS") << "ActEsDocente" << QVariant(false) << QVariant(2);
        // 12 and 13 mark the upper edge of the month range; the next row takes 1, the lower edge,
        // as its good value.
        QTest::newRow("CieMesMesCierre 13")
            << "CIERREMESES"
            << "" << none << "CieMesMesCierre" << QVariant(12) << QVariant(13);
        QTest::newRow("CieMesMesCierre text")
            << "CIERREMESES"
            << "" << none << "CieMesMesCierre" << QVariant(1) << QVariant("marzo");
        // Day first with slashes is not the form in which days are stored, so it must not slip in
        // as plain text.
        QTest::newRow("CieMesFechaCierre other format")
            << "CIERREMESES"
            << "" << none << "CieMesFechaCierre" << QVariant(QDate(2026, 12, 31))
            << QVariant("31/12/2026");
        QTest::newRow("CieMesCerrado text")
            << "CIERREMESES"
            << "" << none << "CieMesCerrado" << QVariant(true) << QVariant("si");
    }
    // The refused and the accepted insert use the same statement and key and differ in one value,
    // so the refusal can be put down to that value and not to a wrong name or a missing key.
    void valuesOfTheWrongKindRefused() {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QVariant, keyValue);
        QFETCH(QString, columnName);
        QFETCH(QVariant, good);
        QFETCH(QVariant, bad);
        const QString sql = insertOf(table, keyColumn, columnName);
        auto params = [&](const QVariant& value) {
            return insertValues(keyColumn, keyValue, value);
        };
        // The bad value goes first. Were its row stored, the count would show it, and the good
        // insert would meet its own key already taken in the tables that are given one.
        refuses(sql, params(bad));
        QCOMPARE(TestDatabase::count(table), 0L);
        TestDatabase::exec(sql, params(good));
        QCOMPARE(TestDatabase::count(table), 1L);
    }

    // Decimals keep the number the program hands them, every decimal of it,
    // on both databases alike; a number out of the column's range (hours and
    // rates below 10^10, the pay factor below 10^5) is refused by both
    // instead of stored by one.
    void numbersKeptAlikeOnBothDatabases_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QVariant>("keyValue");
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("kept");
        // Names a column to try, with the key its table needs beside it; an empty key name means
        // none, as in insertOf.
        struct Column {
            const char* table;
            const char* key;
            QVariant keyValue;
            const char* column;
        };
        const QList<Column> hoursAndRates = {
            {"HORAS", "", {}, "HorHoras"},
            {"HORAS", "", {}, "HorValorHora"},
            {"HHORAS", "HorId", 1, "HorHoras"},
            {"HHORAS", "HorId", 1, "HorValorHora"},
            {"FUNCIONARIOS_INSTITUTOS", "", {}, "FunInsValor_Hora"},
            {"FUNCIONARIOS_INSTITUTOS", "", {}, "FunInsHoras_Semanales"},
        };
        const double infinity = std::numeric_limits<double>::infinity();
        // The values stand on both sides of the limit: 9999999999.99 is kept, while 10000000000
        // and its negative are refused. A negative number within the range is kept, and infinity
        // counts as out of range. One third has no finite decimal form, so it shows a column that
        // rounds.
        const QList<std::pair<double, bool>> hoursAndRateValues = {
            {1.2345, true},        {0.12345, true},      {1.0 / 3.0, true},     {-2.5, true},
            {9999999999.99, true}, {10000000000, false}, {-10000000000, false}, {infinity, false},
        };
        // Six columns with eight values each give 48 rows. Seventeen significant digits are enough
        // to tell any two doubles apart, so the row names show the value that was really tried.
        for (const Column& c : hoursAndRates)
            for (const auto& [value, kept] : hoursAndRateValues)
                QTest::newRow(qPrintable(
                    QStringLiteral("%1.%2 %3").arg(c.table, c.column).arg(value, 0, 'g', 17)))
                    << c.table << c.key << c.keyValue << c.column << value << kept;
        // The pay factor has a lower limit than hours and rates, so it gets its own list:
        // 99999.9999 fits and 100000 does not.
        const QList<std::pair<double, bool>> payFactors = {
            {1.2345, true}, {1.0 / 3.0, true}, {99999.9999, true}, {100000, false}};
        for (const auto& [value, kept] : payFactors)
            QTest::newRow(qPrintable(QStringLiteral("TipPorcentaje %1").arg(value, 0, 'g', 17)))
                << "TIPOHORAS"
                << "TipId" << QVariant("EXTR") << "TipPorcentaje" << value << kept;
    }
    void numbersKeptAlikeOnBothDatabases() {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QVariant, keyValue);
        QFETCH(QString, columnName);
        QFETCH(double, value);
        QFETCH(bool, kept);
        const QString sql = insertOf(table, keyColumn, columnName);
        const QVariantList params = insertValues(keyColumn, keyValue, value);
        // A number out of range must leave the table empty. The return keeps these rows away from
        // the read-back below, which has nothing to read.
        if (!kept) {
            refuses(sql, params);
            QCOMPARE(TestDatabase::count(table), 0L);
            return;
        }
        TestDatabase::exec(sql, params);
        // Read back as a double and compared with the number handed in. A column that kept four
        // decimals would return 0.3333 for one third and fail; QCOMPARE on doubles tolerates a
        // relative difference of about one part in 10^12.
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT %1 FROM %2").arg(columnName, table))
                     .toDouble(),
                 value);
    }

    // Every text column takes as many characters as its width, and one more
    // is refused, on both databases.
    void textsAsWideAsTheirColumns_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QVariant>("keyValue");
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<int>("width");
        // Groups the columns of one table that can be tried with the same key value, so that the
        // key is written once for several widths.
        struct Columns {
            const char* table;
            const char* key;
            QVariant keyValue;
            QList<std::pair<const char*, int>> columns;
        };
        // A key column is tried on its own, with an empty key name, since it is the tested value
        // itself; the other columns of such a table then get a short key like "A". These widths
        // repeat the schema's, so a widened column must be changed here too. The comments of a
        // closing request are not listed: textsKeptVerbatim stores more than 5000 characters in
        // one of them.
        const QList<Columns> tables = {
            {"AREAS", "", {}, {{"AreId", 4}}},
            {"AREAS", "AreId", "A", {{"AreDescripcion", 30}}},
            {"INSTITUTOS", "", {}, {{"InsId", 4}}},
            {"INSTITUTOS", "InsId", "I", {{"InsDescripcion", 30}}},
            {"ACTIVIDADES", "", {}, {{"ActId", 4}}},
            {"ACTIVIDADES", "ActId", "C", {{"ActDescripcion", 30}}},
            {"DESTINOS", "", {}, {{"DesId", 4}}},
            {"DESTINOS", "DesId", "D", {{"DesDescripcion", 30}}},
            {"TIPOHORAS", "", {}, {{"TipId", 4}}},
            {"TIPOHORAS", "TipId", "T", {{"TipDescripcion", 30}}},
            {"RUBROS", "", {}, {{"RubId", 4}}},
            {"RUBROS", "RubId", "R", {{"RubDescripcion", 30}}},
            {"MATERIAS", "", {}, {{"MatId", 4}}},
            {"MATERIAS", "MatId", "M", {{"MatDescripcion", 30}}},
            {"FUNCIONARIOS", "", {}, {{"FunCedula", 12}}},
            {"FUNCIONARIOS",
             "FunCedula",
             "1",
             {{"FunNombres", 30},
              {"FunApellidos", 30},
              {"FunTelefonos", 30},
              {"FunDireccion", 30}}},
            {"FUNCIONARIOS_INSTITUTOS", "", {}, {{"FunInsCategoria", 30}, {"FunInsMoneda", 30}}},
            {"USUARIOS", "", {}, {{"UsuLogin", 12}}},
            {"USUARIOS", "UsuLogin", "u", {{"UsuPassword", 128}}},
            {"PERMISOS", "PerId", 9, {{"PerDescripcion", 50}}},
            {"HORAS", "", {}, {{"HorCategoria", 30}, {"HorMoneda", 30}}},
            {"HHORAS", "HorId", 1, {{"HorCategoria", 30}, {"HorMoneda", 30}}},
            {"HORAS_RUBROS_MATERIAS", "", {}, {{"HorRubMatTurno", 20}}},
            {"CIERREMESES", "", {}, {{"CieMesArchivoHoras", 255}}},
        };
        // Each column becomes a row of its own, so one wrong width does not hide the others of the
        // same table.
        for (const Columns& t : tables)
            for (const auto& [column, width] : t.columns)
                QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(t.table, column)))
                    << t.table << t.key << t.keyValue << column << width;
    }
    void textsAsWideAsTheirColumns() {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QVariant, keyValue);
        QFETCH(QString, columnName);
        QFETCH(int, width);
        const QString sql = insertOf(table, keyColumn, columnName);
        auto params = [&](const QString& value) {
            return insertValues(keyColumn, keyValue, value);
        };
        // Characters, not bytes: each "ñ" takes two bytes in UTF-8.
        const QString widest = QString(width - 1, QChar(0xF1)) + QLatin1Char('z');
        // For width 4, widest is "ñññz": 4 characters but 7 bytes, so a limit counted in bytes
        // would wrongly refuse it below. The text tried here is "ñññzz", one character too many.
        // The surplus is a letter because PostgreSQL drops surplus trailing blanks from a text of
        // limited length without an error.
        refuses(sql, params(widest + QLatin1Char('z')));
        // The location of the hours file, pasted whole from somewhere.
        if (columnName == QLatin1String("CieMesArchivoHoras"))
            refuses(sql, params(QString(10000, QLatin1Char('x'))));
        // Nothing may be left from the refused texts, not even a shortened one, before the widest
        // text goes in.
        QCOMPARE(TestDatabase::count(table), 0L);
        TestDatabase::exec(sql, params(widest));
        // Comparing the whole text, and not its length, also catches accented letters that were
        // changed on the way.
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT %1 FROM %2").arg(columnName, table))
                     .toString(),
                 widest);
    }

    // A block has at most one row of teaching details, so that the modify
    // window's delete removes exactly the one it shows.
    void oneTeachingRowPerBlock() {
        // The details refer to a budget line and a subject, which must exist first. The block
        // numbers 1 and 2 are made up, as no row of HORAS is needed for them.
        insertMasterRows();
        const QString insert = QStringLiteral(
            "INSERT INTO HORAS_RUBROS_MATERIAS (HorId, RubId, MatId, HorRubMatTurno) "
            "VALUES (?, ?, ?, ?)");
        TestDatabase::exec(insert, {1, "R101", "PRG1", "Mañana"});
        // The shift differs from the first row's, so the refusal shows that the block number alone
        // must be unique, not the combination of all columns.
        refuses(insert, {1, "R101", "PRG1", "Tarde"});
        // The same budget line, subject and shift are fine under another block number.
        TestDatabase::exec(insert, {2, "R101", "PRG1", "Tarde"});
        QCOMPARE(TestDatabase::count("HORAS_RUBROS_MATERIAS"), 2L);
        QCOMPARE(TestDatabase::count("HORAS_RUBROS_MATERIAS", "HorId = ?", {1}), 1L);
    }

    // Foreign keys and keys refuse rows; nothing is written.
    void rowsRefusedByKeys_data() {
        // The params refer to the codes of insertMasterRows, and each row breaks one rule while
        // its other references are valid. The table column names the table whose count must stay
        // the same.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("table");
        QTest::newRow("hours of an unknown area")
            << "INSERT INTO HORAS (FunCedula, AreId) VALUES (?, ?)"
            << QVariantList{"1234567-8", "NADA"} << "HORAS";
        // insertMasterRows adds no contract, so 999 cannot exist.
        QTest::newRow("hours of an unknown contract")
            << "INSERT INTO HORAS (FunCedula, FunInsId) VALUES (?, ?)"
            << QVariantList{"1234567-8", 999} << "HORAS";
        QTest::newRow("hours of an unknown hour type")
            << "INSERT INTO HORAS (TipId) VALUES (?)" << QVariantList{"NADA"} << "HORAS";
        // The archive is held to the same staff reference as the open hours, even though its rows
        // were checked once before.
        QTest::newRow("archived hours of an unknown staff member")
            << "INSERT INTO HHORAS (HorId, FunCedula) VALUES (?, ?)" << QVariantList{1, "0000000-0"}
            << "HHORAS";
        QTest::newRow("contract of an unknown staff member")
            << "INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, AreId) VALUES (?, ?)"
            << QVariantList{"0000000-0", "INFO"} << "FUNCIONARIOS_INSTITUTOS";
        QTest::newRow("contract at an unknown institute")
            << "INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId) VALUES (?, ?)"
            << QVariantList{"1234567-8", "NADA"} << "FUNCIONARIOS_INSTITUTOS";
        // The one role present is 5. The login and the staff member are valid, so the role is what
        // gets refused.
        QTest::newRow("user with an unknown role")
            << "INSERT INTO USUARIOS (UsuLogin, FunCedula, PerId) VALUES (?, ?, ?)"
            << QVariantList{"ana", "1234567-8", 99} << "USUARIOS";
        QTest::newRow("link to an unknown activity")
            << "INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES (?, ?)"
            << QVariantList{"INFO", "NADA"} << "AREAS_ACTIVIDADES";
        QTest::newRow("teaching pair with an unknown subject")
            << "INSERT INTO DOCENTES_RUBROS_MATERIAS (ActId, RubId, MatId) VALUES (?, ?, ?)"
            << QVariantList{"CLAS", "R101", "NADA"} << "DOCENTES_RUBROS_MATERIAS";
        QTest::newRow("teaching details with an unknown budget line")
            << "INSERT INTO HORAS_RUBROS_MATERIAS (HorId, RubId) VALUES (?, ?)"
            << QVariantList{1, "NADA"} << "HORAS_RUBROS_MATERIAS";
        QTest::newRow("closing request of an unknown area")
            << "INSERT INTO CIERREMESES (FunCedula, AreId) VALUES (?, ?)"
            << QVariantList{"1234567-8", "NADA"} << "CIERREMESES";
        // From here on the rows break keys instead of references: a code, a staff number or a pair
        // that is already there.
        QTest::newRow("an area code typed twice")
            << "INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"
            << QVariantList{"INFO", "Otra"} << "AREAS";
        QTest::newRow("a staff member typed twice")
            << "INSERT INTO FUNCIONARIOS (FunCedula) VALUES (?)" << QVariantList{"1234567-8"}
            << "FUNCIONARIOS";
        // The first copy of this pair is inserted by the test function itself, as insertMasterRows
        // adds no links.
        QTest::newRow("a link pair twice")
            << "INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES (?, ?)"
            << QVariantList{"INFO", "CLAS"} << "AREAS_ACTIVIDADES";
        // SQLite lets a primary key that is not an integer hold NULL unless the column forbids it,
        // so a missing code is worth its own row.
        QTest::newRow("a code table row without its code")
            << "INSERT INTO DESTINOS (DesDescripcion) VALUES (?)" << QVariantList{"Sin código"}
            << "DESTINOS";
    }
    void rowsRefusedByKeys() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, table);
        insertMasterRows();
        TestDatabase::exec("INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES ('INFO', 'CLAS')");
        // Counted after the setup, since some tables already hold a row: AREAS has one and HORAS
        // none. The insert must leave either number unchanged.
        const long before = TestDatabase::count(table);
        refuses(sql, params);
        QCOMPARE(TestDatabase::count(table), before);
    }

    // The contract is still used by a block of hours, so deleting it must fail instead of taking
    // the block along or clearing its reference. Both counts are checked for that reason.
    void deletingAReferencedRowIsRefused() {
        insertMasterRows();
        auto c = TestDatabase::connect();
        const qlonglong contract = insertContract(*c);
        insertBlock(*c, contract, QDate(2026, 3, 2), QTime(8, 0), QTime(10, 0));
        refuses("DELETE FROM FUNCIONARIOS_INSTITUTOS WHERE FunInsId = ?", {contract});
        QCOMPARE(TestDatabase::count("FUNCIONARIOS_INSTITUTOS"), 1L);
        QCOMPARE(TestDatabase::count("HORAS"), 1L);
    }

    // Block 4711 is in neither HORAS nor HHORAS. A foreign key from the details to HORAS would
    // refuse this row, and would also stop the month closing from deleting blocks whose details
    // stay.
    void teachingDetailsNeedNoBlock() {
        insertMasterRows();
        // Its block may already be archived, or deleted.
        TestDatabase::exec(
            "INSERT INTO HORAS_RUBROS_MATERIAS (HorId, RubId, MatId, HorRubMatTurno) VALUES (?, ?, "
            "?, ?)",
            {4711, "R101", "PRG1", "Mañana"});
        QCOMPARE(TestDatabase::scalar(
                     "SELECT HorRubMatTurno FROM HORAS_RUBROS_MATERIAS WHERE HorId = ?", {4711})
                     .toString(),
                 QStringLiteral("Mañana"));
    }

    // Checks for contracts, blocks and closing requests that lastInsertId gives the key of the row
    // just written, by reading the key back from the table.
    void generatedKeys() {
        insertMasterRows();
        auto c = TestDatabase::connect();
        const qlonglong firstContract = insertContract(*c);
        // The second contract has the same values as the first, so the generated key is all that
        // tells them apart, and it must grow.
        const qlonglong secondContract = insertContract(*c);
        QVERIFY(firstContract > 0);
        QVERIFY(secondContract > firstContract);
        QCOMPARE(
            TestDatabase::scalar("SELECT MAX(FunInsId) FROM FUNCIONARIOS_INSTITUTOS").toLongLong(),
            secondContract);

        // HORAS was empty, so the one row found below must be this block.
        const qlonglong block =
            insertBlock(*c, firstContract, QDate(2026, 3, 2), QVariant(), QVariant());
        QVERIFY(block > 0);
        QCOMPARE(TestDatabase::scalar("SELECT HorId FROM HORAS").toLongLong(), block);

        c->execute(
            "INSERT INTO CIERREMESES (FunCedula, AreId, CieMesMesCierre, CieMesAnioCierre) VALUES "
            "(?, ?, ?, ?)",
            {"1234567-8", "INFO", 3, 2026});
        // Read before anything else is inserted on this connection, or it would give another row's
        // key.
        const qlonglong request = c->lastInsertId().toLongLong();
        QVERIFY(request > 0);
        QCOMPARE(TestDatabase::scalar("SELECT CieMesId FROM CIERREMESES").toLongLong(), request);
    }

    // The month closing's copy keeps every value and the key, and a key is
    // never given again once its row moved to the archive (its teaching
    // details stay behind under that key).
    void archiveCopyKeepsRowsAndKeys() {
        insertMasterRows();
        auto c = TestDatabase::connect();
        const qlonglong contract = insertContract(*c);
        // The three days surround the limit of 31 March: one inside the month, one on the limit
        // itself and one a day past it. The first two must move and the third must stay.
        const qlonglong teaching =
            insertBlock(*c, contract, QDate(2026, 3, 2), QTime(8, 15), QTime(10, 45));
        const qlonglong plain =
            insertBlock(*c, contract, QDate(2026, 3, 31), QVariant(), QVariant());
        const qlonglong later =
            insertBlock(*c, contract, QDate(2026, 4, 1), QVariant(), QVariant());

        // execute returns the number of rows written, here the two blocks up to 31 March.
        QCOMPARE(c->execute(kArchiveCopy, {QDate(2026, 3, 31)}), 2);
        // Uses the same limit as the copy and comes after it. Run first, or with a later day, it
        // would remove hours that are in no table any more.
        c->execute("DELETE FROM HORAS WHERE HorFecha <= ?", {QDate(2026, 3, 31)});
        QCOMPARE(TestDatabase::count("HORAS"), 1L);
        QCOMPARE(TestDatabase::count("HHORAS"), 2L);

        // Ordered by key so that the block of 2 March comes first: generated keys grow in the
        // order of the inserts.
        auto archived = c->openRecordset("SELECT * FROM HHORAS ORDER BY HorId");
        QCOMPARE(archived->RecordCount(), 2L);
        archived->MoveFirst();
        // The archived row must have its old key, not a new one, because its teaching details are
        // found by that number.
        QCOMPARE(archived->Fields("HorId").toLongLong(), teaching);
        QCOMPARE(archived->Fields("FunCedula").toString(), QStringLiteral("1234567-8"));
        QCOMPARE(archived->Fields("AreId").toString(), QStringLiteral("INFO"));
        QCOMPARE(archived->Fields("ActId").toString(), QStringLiteral("CLAS"));
        QCOMPARE(archived->Fields("DesId").toString(), QStringLiteral("DOCE"));
        // The values are compared with those insertBlock wrote, column by column. Two columns
        // swapped in the copy would otherwise go unnoticed where both hold the same kind, such as
        // the rate and the hours.
        QCOMPARE(archived->Fields("FunInsId").toLongLong(), contract);
        QCOMPARE(archived->Fields("HorFecha").toDate(), QDate(2026, 3, 2));
        QCOMPARE(archived->Fields("HorSemana").toInt(), vt::data::weekOfBlock(QDate(2026, 3, 2)));
        QCOMPARE(archived->Fields("HorValorHora").toDouble(), 450.5);
        QCOMPARE(archived->Fields("HorHoras").toDouble(), 2.25);
        QCOMPARE(archived->Fields("HorCategoria").toString(), QStringLiteral("G3"));
        QCOMPARE(archived->Fields("TipId").toString(), QStringLiteral("EXTR"));
        QCOMPARE(archived->Fields("HorMoneda").toString(), vt::data::kDolares);
        QCOMPARE(archived->Fields("HorHorarioInicial").toTime(), QTime(8, 15));
        QCOMPARE(archived->Fields("HorHorarioFinal").toTime(), QTime(10, 45));
        archived->MoveNext();
        QCOMPARE(archived->Fields("HorId").toLongLong(), plain);
        // A missing time must stay NULL in the archive and not turn into midnight, which is a
        // valid time.
        QVERIFY(archived->Fields("HorHorarioInicial").isNull());
        QCOMPARE(archived->Fields("HorFecha").toDate(), QDate(2026, 3, 31));

        // This empties HORAS, the hardest case for key generation: a SQLite integer key without
        // AUTOINCREMENT would start again from 1 and collide with a block in the archive.
        c->execute("DELETE FROM HORAS WHERE HorId = ?", {later});
        const qlonglong next = insertBlock(*c, contract, QDate(2026, 4, 2), QVariant(), QVariant());
        QVERIFY2(next > later, "a generated key was given again");
    }

    void archiveKeepsKeysItIsGiven() {
        insertMasterRows();
        TestDatabase::exec("INSERT INTO HHORAS (HorId, FunCedula) VALUES (?, ?)",
                           {4711, "1234567-8"});
        // The given number must be stored as it is and not replaced by a generated one.
        QCOMPARE(TestDatabase::scalar("SELECT HorId FROM HHORAS").toLongLong(), 4711LL);
        // No key of its own: a row without one, or with one already there, is refused.
        refuses("INSERT INTO HHORAS (FunCedula) VALUES (?)", {"1234567-8"});
        refuses("INSERT INTO HHORAS (HorId, FunCedula) VALUES (?, ?)", {4711, "1234567-8"});
        QCOMPARE(TestDatabase::count("HHORAS"), 1L);
    }

    // Queries of the program write a flag as a condition of its own, without "= 1" or "= TRUE", so
    // that form has to work on both databases.
    void flagsTestedBare() {
        insertMasterRows();
        TestDatabase::exec(
            "INSERT INTO ACTIVIDADES (ActId, ActDescripcion) VALUES ('NULA', 'Sin valor')");
        // The third activity was inserted without its flag. A NULL flag makes both the bare
        // condition and its NOT unknown, so WHERE drops the row in either case, and the two
        // queries find CLAS and REUN.
        QCOMPARE(
            TestDatabase::scalar("SELECT ACT.ACTID FROM ACTIVIDADES ACT WHERE ACT.ACTESDOCENTE")
                .toString(),
            QStringLiteral("CLAS"));
        QCOMPARE(
            TestDatabase::scalar("SELECT ACT.ACTID FROM ACTIVIDADES ACT WHERE NOT ACT.ACTESDOCENTE")
                .toString(),
            QStringLiteral("REUN"));
        // A flag read back must serve as a bool and as the number 1, whichever type the database
        // uses for it.
        const QVariant flag =
            TestDatabase::scalar("SELECT ActEsDocente FROM ACTIVIDADES WHERE ActId = 'CLAS'");
        QVERIFY(flag.toBool());
        QCOMPARE(flag.toInt(), 1);
        QVERIFY(!TestDatabase::scalar("SELECT ActEsDocente FROM ACTIVIDADES WHERE ActId = 'REUN'")
                     .toBool());
    }

    void textsKeptVerbatim() {
        // The widest texts the windows let be typed, with accents.
        const QString name = QStringLiteral("Ñandú Ávila Müller, José Pérez");
        // Guards the test's own text: at 30 characters it fills AreDescripcion exactly, and an
        // edit that shortened it would weaken the check. The area code "ÁÉÍÑ" likewise fills its 4
        // characters.
        QCOMPARE(name.size(), 30);
        TestDatabase::exec("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)",
                           {"ÁÉÍÑ", name});
        QCOMPARE(TestDatabase::scalar("SELECT AreDescripcion FROM AREAS WHERE AreId = ?", {"ÁÉÍÑ"})
                     .toString(),
                 name);
        // Holds a lone line feed, a carriage return with line feed, and quotes. The line ends must
        // not be made uniform, and the quotes must come through unchanged.
        const QString comment = QStringLiteral("Primera línea\nsegunda; 'con comillas'\r\ny más.") +
                                QString(5000, QLatin1Char('x'));
        TestDatabase::exec("INSERT INTO CIERREMESES (CieMesComentarioJefeArea) VALUES (?)",
                           {comment});
        QCOMPARE(
            TestDatabase::scalar("SELECT CieMesComentarioJefeArea FROM CIERREMESES").toString(),
            comment);
        // A password hash fits.
        TestDatabase::exec("INSERT INTO USUARIOS (UsuLogin, UsuPassword) VALUES (?, ?)",
                           {"abcdefghijkl", vt::data::hashPassword(QStringLiteral("x"))});
        // A hash cut short or altered by the column would no longer have the form that
        // isPasswordHash looks for. The login beside it uses the full 12 characters.
        QVERIFY(vt::data::isPasswordHash(
            TestDatabase::scalar("SELECT UsuPassword FROM USUARIOS").toString()));
    }

    // Loads the demo data once and then checks what the program needs from it: roles, users, code
    // tables, hours, weeks and a closing request. The months are relative to the day of the run,
    // so no fixed dates appear.
    void demoData() {
        auto c = TestDatabase::connect();
        vt::data::loadDemoData(*c);

        auto roles = c->openRecordset("SELECT PerId, PerDescripcion FROM PERMISOS ORDER BY PerId");
        // The role numbers are compared as text because column returns strings; ORDER BY makes
        // their order certain for both columns.
        QCOMPARE(column(*roles), QStringList({"5", "6", "7", "8"}));
        QCOMPARE(column(*roles, 1),
                 QStringList({"Usuario común", "Jefe de área", "Administrador", "Super usuario"}));
        // Every role has a user who can log in: a staff member with a contract.
        for (int role = 5; role <= 8; ++role)
            QVERIFY2(
                TestDatabase::scalar("SELECT COUNT(*) FROM USUARIOS U, FUNCIONARIOS_INSTITUTOS FI "
                                     "WHERE U.FUNCEDULA = FI.FUNCEDULA AND U.PERID = ?",
                                     {role})
                        .toInt() > 0,
                qPrintable(QStringLiteral("role %1").arg(role)));
        // The passwords were replaced by their hashes.
        auto users = c->openRecordset("SELECT UsuLogin, UsuPassword FROM USUARIOS ORDER BY PerId");
        // Sorted by role and not by name, which puts the users in the same order as the passwords
        // below.
        QCOMPARE(column(*users), QStringList({"comun", "jefe", "admin", "super"}));
        const QStringList passwords = {"comun1", "jefe1", "admin1", "super1"};
        // Password and user are paired by position. The hash is verified and not compared as text,
        // so the test does not depend on how the stored text was formed.
        for (long row = 0; row < users->RecordCount(); ++row)
            QVERIFY(
                vt::data::verifyPasswordHash(users->value(row, 1).toString(), passwords.at(row)));

        // This user has contracts in two different areas; DISTINCT keeps two contracts in the same
        // area from passing for that.
        QCOMPARE(TestDatabase::scalar(
                     "SELECT COUNT(DISTINCT AreId) FROM FUNCIONARIOS_INSTITUTOS "
                     "WHERE FunCedula = (SELECT FunCedula FROM USUARIOS WHERE UsuLogin = 'comun')")
                     .toInt(),
                 2);
        // Three hour types carry one of the pay factors 1, 1.5 and 2. With no other filter on the
        // code tables, the checks after it ask just for some rows of each sort.
        QCOMPARE(TestDatabase::count("TIPOHORAS", "TipPorcentaje IN (1, 1.5, 2)"), 3L);
        QVERIFY(TestDatabase::count("ACTIVIDADES ACT", "ACT.ACTESDOCENTE") > 0);
        QVERIFY(TestDatabase::count("ACTIVIDADES ACT", "NOT ACT.ACTESDOCENTE") > 0);
        QVERIFY(TestDatabase::count("RUBROS_MATERIAS") > 0);
        QVERIFY(TestDatabase::count("DOCENTES_RUBROS_MATERIAS") > 0);
        QVERIFY(TestDatabase::count("AREAS_ACTIVIDADES") > 0);

        // Open hours in this month and the previous one; the two before are archived.
        const QDate today = QDate::currentDate();
        // On 15 March 2026 these give 1 March and 1 February. Starting from the first of the month
        // keeps addMonths from meeting a day the shorter month lacks, and in January it steps back
        // to December of the year before.
        const QDate thisMonth(today.year(), today.month(), 1);
        const QDate previousMonth = thisMonth.addMonths(-1);
        // The day of the run is included, so the demo data must hold hours even when it is loaded
        // on the first of a month.
        QVERIFY(TestDatabase::count("HORAS", "HorFecha >= ? AND HorFecha <= ?",
                                    {thisMonth, today}) > 0);
        QVERIFY(TestDatabase::count("HORAS", "HorFecha >= ? AND HorFecha < ?",
                                    {previousMonth, thisMonth}) > 0);
        // Open hours may lie neither before the previous month nor in the future.
        QCOMPARE(
            TestDatabase::count("HORAS", "HorFecha < ? OR HorFecha > ?", {previousMonth, today}),
            0L);
        QVERIFY(TestDatabase::count("HHORAS") > 0);
        // The archive ends where the open hours begin, on the first of the previous month, and no
        // block may be in both tables under the same key.
        QCOMPARE(TestDatabase::count("HHORAS", "HorFecha >= ?", {previousMonth}), 0L);
        QCOMPARE(TestDatabase::count("HHORAS", "HorId IN (SELECT HorId FROM HORAS)"), 0L);
        // Each teaching block has its details, and each week is the week rule's.
        QCOMPARE(
            TestDatabase::count("HORAS H, ACTIVIDADES ACT",
                                "H.ACTID = ACT.ACTID AND ACT.ACTESDOCENTE AND NOT EXISTS "
                                "(SELECT 1 FROM HORAS_RUBROS_MATERIAS R WHERE R.HORID = H.HORID)"),
            0L);
        // UNION ALL keeps repeated pairs of day and week; a plain UNION would merge them and hand
        // over fewer rows than the two tables hold.
        auto weeks = c->openRecordset(
            "SELECT HorFecha, HorSemana FROM HORAS UNION ALL SELECT HorFecha, HorSemana FROM "
            "HHORAS");
        for (long row = 0; row < weeks->RecordCount(); ++row)
            QCOMPARE(weeks->value(row, 1).toInt(),
                     vt::data::weekOfBlock(weeks->value(row, 0).toDate()));

        // One request waits for the super user.
        QCOMPARE(TestDatabase::count(
                     "CIERREMESES",
                     "NOT CieMesAprobado AND NOT CieMesDesaprobado AND NOT CieMesCerrado"),
                 1L);
        // Of the requests not yet closed, the one read must be for the previous month, the older
        // of the two months that still have open hours.
        QCOMPARE(
            TestDatabase::scalar("SELECT CieMesMesCierre FROM CIERREMESES WHERE NOT CieMesCerrado")
                .toInt(),
            previousMonth.month());
    }

    // Loading twice has to fail as a whole. The count after the first load is kept because the
    // number of open hours depends on the day of the run.
    void demoDataNeedsAnEmptySchema() {
        auto c = TestDatabase::connect();
        vt::data::loadDemoData(*c);
        const long hours = TestDatabase::count("HORAS");
        // The load must stop with the database layer's error; a second load that passed quietly
        // would fail here.
        QVERIFY_THROWS_EXCEPTION(vt::db::RuntimeError, vt::data::loadDemoData(*c));
        // All or nothing: the failed second load left no row behind.
        QCOMPARE(TestDatabase::count("HORAS"), hours);
        // Four is one user per role, as after a single load.
        QCOMPARE(TestDatabase::count("USUARIOS"), 4L);
    }

    // The steps depend on their order: creating must fail while the tables exist, dropping must
    // then remove them all, and creating must work again on the empty database.
    void createSchemaRefusesAnExistingSchema() {
        auto c = TestDatabase::connect();
        QVERIFY_THROWS_EXCEPTION(vt::db::RuntimeError, vt::data::createSchema(*c));
        vt::data::dropSchema(*c);
        // Asks the database itself, so a table that dropSchema forgot shows up here even if the
        // program's own list lacks it.
        QVERIFY(allTables(*c).isEmpty());
        vt::data::createSchema(*c);
        // Compared without sorting, so a schema created anew must again have HORAS's columns in
        // the order the archive copy needs.
        QCOMPARE(lower(columnsOf(*c, "HORAS")), lower(kHorasColumns));
    }
};

VT_TEST_MAIN(tst_Schema)
#include "tst_Schema.moc"

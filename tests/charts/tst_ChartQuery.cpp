/*
 * Runs the chart queries against the test database and compares the rows they return. Before each
 * test function the database is reset and filled with the shared fixture. A query's SQL and bound
 * parameters are then executed and each record becomes one line of text. The lists are compared in
 * order, so the order of the rows is part of what is tested.
 */
#include "ChartsFixture.h"
#include "data/ChartQuery.h"
#include "platform/db/Recordset.h"
#include "support/TestSupport.h"

using vt::data::BoundQuery;
using vt::test::TestDatabase;
namespace charts = vt::test::charts;

namespace {

// The rows of a chart query as "area|activity|destination|type|hours".
QStringList rowsOf(const BoundQuery& query) {
    auto connection = TestDatabase::connect();
    auto rs = connection->openRecordset(query.sql, query.params);
    QStringList rows;
    for (; !rs->EOF(); rs->MoveNext()) {
        QStringList fields;
        for (const QString& name : {vt::data::kCampoArea, vt::data::kCampoActividad,
                                    vt::data::kCampoDestino, vt::data::kCampoTipoHora})
            fields.append(rs->Fields(name).toString());
        // A sum over blocks without hours is Null and is written as "null", which keeps it apart
        // from a sum of 0. A Null text is not marked this way: toString makes it an empty field.
        const QVariant horas = rs->Fields(vt::data::kCampoHoras);
        fields.append(horas.isNull() ? QStringLiteral("null") : QString::number(horas.toDouble()));
        rows.append(fields.join(QLatin1Char('|')));
    }
    return rows;
}

}  // namespace

class TestChartQuery : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        TestDatabase::reset();
        charts::loadChartFixture();
    }

    // One row per area, activity, destination and hour type, with the sum
    // of its archived hours, in the order of the combinations' first blocks;
    // blocks without an activity row and every open block are left out.
    void groupsTheArchivedHoursOnly() {
        // Blocks 1 to 9 each have a combination of their own and give nine rows. "Clases" and
        // "CLASES" stay apart here; block 10 drops out, while block 9 keeps its row with a Null
        // sum.
        QCOMPARE(
            rowsOf(vt::data::chartQuery()),
            QStringList(
                {"Docencia|Clases|Alumnos|Comunes|4", "Docencia|Clases|Biblioteca|Comunes|2.5",
                 "Extension|Clases|Alumnos|Extras|3", "Extension|Administracion|Alumnos|Comunes|5",
                 "Extension|Administracion|Biblioteca|Extras|1.5",
                 "Docencia|CLASES|Alumnos|Comunes|2", "DOCENCIA|Administracion|Alumnos|Comunes|1",
                 "Docencia||Alumnos|Comunes|2", "Docencia|Administracion|Alumnos|Comunes|null"}));

        // A second block of a combination adds to its row.
        charts::archiveBlock(11, charts::kAna, "A1", "AC1", "D2", "T1", QDate(2002, 1, 1), 0.25);
        // Block 11 shares the combination of block 2, so 2.5 + 0.25 gives 2.75, and the row stays
        // second although the new block is the latest.
        QCOMPARE(rowsOf(vt::data::chartQuery()).at(1),
                 QStringLiteral("Docencia|Clases|Biblioteca|Comunes|2.75"));
    }

    void filtersKeepOnlyTheirBlocks() {
        struct Case {
            const char* what;
            BoundQuery query;
            QStringList rows;
        };
        // The first two cases split the nine rows into four and five. The period runs from the
        // date of block 2 to that of block 5, so both limits must be inclusive to give four rows.
        // An unset person or area has to match nothing, not everything.
        const QList<Case> cases = {
            {"teaching",
             vt::data::chartQueryTeaching(true),
             {"Docencia|Clases|Alumnos|Comunes|4", "Docencia|Clases|Biblioteca|Comunes|2.5",
              "Extension|Clases|Alumnos|Extras|3", "Docencia|CLASES|Alumnos|Comunes|2"}},
            {"not teaching",
             vt::data::chartQueryTeaching(false),
             {"Extension|Administracion|Alumnos|Comunes|5",
              "Extension|Administracion|Biblioteca|Extras|1.5",
              "DOCENCIA|Administracion|Alumnos|Comunes|1", "Docencia||Alumnos|Comunes|2",
              "Docencia|Administracion|Alumnos|Comunes|null"}},
            {"period, both ends included",
             vt::data::chartQueryPeriod(QDate(2001, 3, 6), QDate(2001, 6, 15)),
             {"Docencia|Clases|Biblioteca|Comunes|2.5", "Extension|Clases|Alumnos|Extras|3",
              "Extension|Administracion|Alumnos|Comunes|5",
              "Extension|Administracion|Biblioteca|Extras|1.5"}},
            {"a period of one day",
             vt::data::chartQueryPeriod(QDate(2001, 7, 1), QDate(2001, 7, 1)),
             {"Docencia|CLASES|Alumnos|Comunes|2"}},
            {"a period that ends before it starts",
             vt::data::chartQueryPeriod(QDate(2001, 7, 1), QDate(2001, 3, 5)),
             {}},
            {"area",
             vt::data::chartQueryArea(QStringLiteral("A2")),
             {"Extension|Clases|Alumnos|Extras|3", "Extension|Administracion|Alumnos|Comunes|5",
              "Extension|Administracion|Biblioteca|Extras|1.5"}},
            {"staff member, in every area",
             vt::data::chartQueryStaffMember(charts::kCarla),
             {"Extension|Administracion|Biblioteca|Extras|1.5",
              "DOCENCIA|Administracion|Alumnos|Comunes|1"}},
            {"nobody chosen", vt::data::chartQueryStaffMember(QString()), {}},
            {"no area chosen", vt::data::chartQueryArea(QString()), {}},
            {"a value that is not SQL",
             vt::data::chartQueryArea(QStringLiteral("A1' OR '1'='1")),
             {}},
        };
        // The first mismatch ends the test with the name of its case, and the later cases are not
        // run.
        for (const Case& c : cases) QVERIFY2(rowsOf(c.query) == c.rows, c.what);
    }
};

VT_TEST_MAIN(TestChartQuery)
#include "tst_ChartQuery.moc"

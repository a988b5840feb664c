/*
 * Compares the SQL text and bound values built for the budget query and the month reports with
 * literal expectations; the tests execute none of that SQL themselves. For the budget query, a
 * data table pairs a set of choices with the table name, the filter terms and the parameters they
 * must produce, and the expected statement is pieced together around those parts. The month
 * reports are checked against one another: the command for all staff is the base from which the
 * narrowed ones are judged.
 */
#include <QTest>

#include "data/BudgetQuery.h"
#include "data/MonthReportQuery.h"
#include "support/TestSupport.h"

using vt::data::BudgetChoices;
using Period = BudgetChoices::Period;
using Teaching = BudgetChoices::Teaching;
using Order = BudgetChoices::Order;

// The data table stores its cells by metatype, so the choices struct needs this to be a column
// type that QFETCH can read back.
Q_DECLARE_METATYPE(BudgetChoices)

namespace {

// Begins with the alias because the table name is put directly before it: "HHORAS" + kJoin reads
// "HHORAS H, ACTIVIDADES ACT, ...". The alias T comes from the "FROM TIPOHORAS T, " that precedes
// the table name.
const QString kJoin = QStringLiteral(
    " H, ACTIVIDADES ACT, AREAS ARE, DESTINOS D WHERE H.ACTID=ACT.ACTID AND H.AREID=ARE.AREID "
    "AND H.DESID=D.DESID AND H.TIPID=T.TIPID");
// These are the four selected columns that stand outside a SUM, so they must change together with
// the select list checked in budgetTerms.
const QString kGroupBy =
    QStringLiteral(" GROUP BY H.HORMONEDA, T.TIPDESCRIPCION, D.DESDESCRIPCION, ACT.ACTDESCRIPCION");

}  // namespace

class TestReportQueries : public QObject {
    Q_OBJECT

  private slots:
    // The budget query: the period's table, then its filter terms in the
    // console's order, every value bound in the order of the terms.
    void budgetTerms_data() {
        QTest::addColumn<BudgetChoices>("choices");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QVariantList>("params");
        const QDate from(2026, 3, 1), to(2026, 3, 31);
        QTest::newRow("month, all areas: no term") << BudgetChoices{} << "HORAS"
                                                   << "" << QVariantList{};
        QTest::newRow("super user: period, teaching, area")
            << BudgetChoices{Period::Range,
                             from,
                             to,
                             {},
                             Teaching::TeachingOnly,
                             "A1",
                             Order::PeriodTeachingArea}
            << "HHORAS"
            << " AND H.HORFECHA BETWEEN ? AND ? AND ACT.ACTESDOCENTE AND H.AREID=?"
            << QVariantList{from, to, "A1"};
        // The reference day 9 July 2026 must widen to the whole year, 1 January to 31 December.
        // The blank in " A2" must reach the parameters untrimmed.
        QTest::newRow("area head: period, area, teaching; the database's year")
            << BudgetChoices{Period::CurrentYear,
                             {},
                             {},
                             QDate(2026, 7, 9),
                             Teaching::NonTeachingOnly,
                             " A2",
                             Order::PeriodAreaTeaching}
            << "HHORAS"
            << " AND H.HORFECHA BETWEEN ? AND ? AND H.AREID=? AND NOT ACT.ACTESDOCENTE"
            << QVariantList{QDate(2026, 1, 1), QDate(2026, 12, 31), " A2"};
    }
    void budgetTerms() {
        QFETCH(BudgetChoices, choices);
        QFETCH(QString, table);
        QFETCH(QString, terms);
        QFETCH(QVariantList, params);
        const vt::data::BoundQuery q = vt::data::budgetQuery(choices);
        QVERIFY(q.sql.startsWith(QLatin1String(
            "SELECT SUM(H.HORHORAS) AS Expr1000, SUM(H.HORVALORHORA*(H.HORHORAS*T.TIPPORCENTAJE)) "
            "AS Expr1001, H.HORMONEDA, T.TIPDESCRIPCION, D.DESDESCRIPCION, ACT.ACTDESCRIPCION "
            "FROM TIPOHORAS T, ")));
        QVERIFY2(q.sql.endsWith(table + kJoin + terms + kGroupBy), qPrintable(q.sql));
        QCOMPARE(q.params, params);
    }

    // The month reports' commands: the area's blocks, or one staff member
    // (the cédula as given, untrimmed); the rest as designed.
    void monthCommands() {
        const auto all = vt::data::monthReportCommand();
        const auto area = vt::data::monthReportCommandOfArea(QStringLiteral("A1"));
        const auto staff = vt::data::monthReportCommandOfStaff(QStringLiteral("123 "));
        QVERIFY(all.blocks.sql.endsWith(
            QLatin1String("AND H.TIPID=T.TIPID ORDER BY H.HORFECHA, H.HORID")));
        // The area term has to land before ORDER BY, and the rest of the statement must stay
        // identical to the one for all areas.
        QCOMPARE(area.blocks.sql,
                 QString(all.blocks.sql).replace(" ORDER BY", " AND H.AREID=? ORDER BY"));
        QCOMPARE(area.blocks.params, QVariantList{"A1"});
        // An area narrows the blocks of hours but leaves the staff query as it is; a staff number
        // is bound in both queries.
        QCOMPARE(area.staff.sql, all.staff.sql);
        QCOMPARE(staff.staff.sql, QStringLiteral("SELECT * FROM FUNCIONARIOS WHERE FUNCEDULA=?"));
        QCOMPARE(staff.staff.params, QVariantList{"123 "});
        QCOMPARE(staff.blocks.params, QVariantList{"123 "});
        QVERIFY(all.text().startsWith(QLatin1String("SHAPE {SELECT * FROM FUNCIONARIOS")));
        QVERIFY(all.text().contains(QLatin1String(
            "COMPUTE MesActual, SUM(MesActual.'HORHORAS') AS SumaHoras BY "
            "'AREDESCRIPCION','FUNCEDULA') AS MesActual_Grouping RELATE 'FunCedula' TO "
            "'FUNCEDULA'")));
    }
};

// The moc include supplies the meta-object code of a Q_OBJECT class declared in a .cpp; without it
// the program does not link.
VT_TEST_MAIN(TestReportQueries)
#include "tst_ReportQueries.moc"

#include "ChartsFixture.h"

#include "support/TestSupport.h"

namespace vt::test::charts {

using TDB = vt::test::TestDatabase;
using vt::test::consoles::contractOf;

void insertArchivado(const Archivado& b) {
    TDB::exec(
        QStringLiteral(
            "INSERT INTO HHORAS (HORID, FUNCEDULA, AREID, ACTID, DESID, FUNINSID, HORFECHA, "
            "HORSEMANA, HORVALORHORA, HORHORAS, HORCATEGORIA, TIPID, HORMONEDA) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {b.horId, b.cedula, b.areId, b.actId, b.desId, contractOf(b.cedula, b.areId), b.fecha, 10,
         100.0, b.horas, QStringLiteral("G1"), b.tipId, QStringLiteral("Pesos Uruguayos")});
}

void loadChartFixture() {
    using namespace vt::test::consoles;
    insertCodigos({
        {{QStringLiteral("A1"), QStringLiteral("Docencia")},
         {QStringLiteral("A2"), QStringLiteral("Extension")},
         {QStringLiteral("A3"), QStringLiteral("DOCENCIA")}},
        {{QStringLiteral("AC1"), QStringLiteral("Clases"), true},
         {QStringLiteral("AC2"), QStringLiteral("Administracion"), false},
         {QStringLiteral("AC3"), QStringLiteral("CLASES"), true},
         {QStringLiteral("AC4"), QVariant(), false}},
        {{QStringLiteral("D1"), QStringLiteral("Alumnos")},
         {QStringLiteral("D2"), QStringLiteral("Biblioteca")}},
        {{QStringLiteral("T1"), QStringLiteral("Comunes"), 1.0},
         {QStringLiteral("T2"), QStringLiteral("Extras"), 1.5}},
    });
    insertFuncionarios({{kAna, QStringLiteral("Ana"), QStringLiteral("Perez"), {"A1"}},
                        {kBruno, QStringLiteral("Bruno"), QStringLiteral("Gomez"), {"A1", "A2"}},
                        {kCarla, QStringLiteral("Carla"), QStringLiteral("Ruiz"), {"A2", "A3"}}});

    const QString ac1 = QStringLiteral("AC1"), ac2 = QStringLiteral("AC2");
    const QString d1 = QStringLiteral("D1"), d2 = QStringLiteral("D2");
    const QString t1 = QStringLiteral("T1"), t2 = QStringLiteral("T2");
    const QString a1 = QStringLiteral("A1"), a2 = QStringLiteral("A2");
    const Archivado blocks[] = {
        {1, kAna, a1, ac1, d1, t1, QDate(2001, 3, 5), 4.0},
        {2, kAna, a1, ac1, d2, t1, QDate(2001, 3, 6), 2.5},
        {3, kBruno, a2, ac1, d1, t2, QDate(2001, 4, 10), 3.0},
        {4, kBruno, a2, ac2, d1, t1, QDate(2001, 5, 2), 5.0},
        {5, kCarla, a2, ac2, d2, t2, QDate(2001, 6, 15), 1.5},
        {6, kAna, a1, QStringLiteral("AC3"), d1, t1, QDate(2001, 7, 1), 2.0},
        {7, kCarla, QStringLiteral("A3"), ac2, d1, t1, QDate(2001, 8, 20), 1.0},
        {8, kBruno, a1, QStringLiteral("AC4"), d1, t1, QDate(2001, 9, 9), 2.0},
        {9, kAna, a1, ac2, d1, t1, QDate(2001, 10, 10), QVariant()},
        {10, kAna, a1, QVariant(), d1, t1, QDate(2001, 10, 11), 7.0},
    };
    for (const Archivado& b : blocks) insertArchivado(b);

    // Open hours in every filter's way: they must never be charted.
    insertOpen({kAna, QDate(2001, 3, 5), 10, ac1, d1, t1, a1});
    insertOpen({kCarla, QDate(2001, 6, 15), 24, ac2, d2, t2, a2});
}

}  // namespace vt::test::charts

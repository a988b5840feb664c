/*
 * Fills the test database with a small, fixed set of catalogue rows, staff, contracts and hour
 * blocks for chart tests, and offers a click helper for option widgets. Catalogue and staff rows
 * go in first, then archived blocks that refer to them by id, then SQL updates that turn chosen
 * columns NULL, and finally open blocks that charts must ignore.
 */
#include "ChartsFixture.h"

#include <QTest>

#include "support/Rows.h"
#include "support/TestSupport.h"

namespace vt::test::charts {

using namespace vt::test::rows;

void archiveBlock(qlonglong horId, const QString& cedula, const QString& areId,
                  const QString& actId, const QString& desId, const QString& tipId,
                  const QDate& fecha, double horas) {
    archive(block(cedula, areId, actId, desId, tipId, fecha, horas), horId);
}

void loadChartFixture() {
    // A1 and A3 differ only in letter case, as do AC1 and AC3 below, so grouping by description
    // can give a different result from grouping by id.
    for (const auto& [id, descripcion] :
         {std::pair{"A1", "Docencia"}, std::pair{"A2", "Extension"}, std::pair{"A3", "DOCENCIA"}})
        insert(Area{.id = id, .descripcion = descripcion});
    insert(Activity{.id = "AC1", .descripcion = "Clases", .esDocente = true});
    insert(Activity{.id = "AC2", .descripcion = "Administracion", .esDocente = false});
    insert(Activity{.id = "AC3", .descripcion = "CLASES", .esDocente = true});
    insert(Activity{.id = "AC4", .descripcion = QString(), .esDocente = false});
    // Runs after the insert because it needs the AC4 row to exist; block 8 then refers to an
    // activity whose description is NULL.
    TestDatabase::exec(QStringLiteral("UPDATE ACTIVIDADES SET ACTDESCRIPCION=NULL WHERE ACTID=?"),
                       {QStringLiteral("AC4")});
    insert(Destination{.id = "D1", .descripcion = "Alumnos"});
    insert(Destination{.id = "D2", .descripcion = "Biblioteca"});
    insert(HourType{.id = "T1", .descripcion = "Comunes", .porcentaje = 1.0});
    insert(HourType{.id = "T2", .descripcion = "Extras", .porcentaje = 1.5});
    insert(Institute{});
    const struct {
        QString cedula;
        const char* nombres;
        const char* apellidos;
        QStringList areas;
    } staff[] = {{kAna, "Ana", "Perez", {"A1"}},
                 {kBruno, "Bruno", "Gomez", {"A1", "A2"}},
                 {kCarla, "Carla", "Ruiz", {"A2", "A3"}}};
    for (const auto& s : staff) {
        insert(Staff{.cedula = s.cedula, .nombres = s.nombres, .apellidos = s.apellidos});
        for (const QString& area : s.areas) insert(Contract{.cedula = s.cedula, .areId = area});
    }

    const QString a1 = "A1", a2 = "A2", d1 = "D1", d2 = "D2", t1 = "T1", t2 = "T2";
    // Explicit ids let the updates below find their rows. Each block uses an area its person has a
    // contract for.
    archiveBlock(1, kAna, a1, "AC1", d1, t1, QDate(2001, 3, 5), 4);
    archiveBlock(2, kAna, a1, "AC1", d2, t1, QDate(2001, 3, 6), 2.5);
    archiveBlock(3, kBruno, a2, "AC1", d1, t2, QDate(2001, 4, 10), 3);
    archiveBlock(4, kBruno, a2, "AC2", d1, t1, QDate(2001, 5, 2), 5);
    archiveBlock(5, kCarla, a2, "AC2", d2, t2, QDate(2001, 6, 15), 1.5);
    archiveBlock(6, kAna, a1, "AC3", d1, t1, QDate(2001, 7, 1), 2);
    archiveBlock(7, kCarla, "A3", "AC2", d1, t1, QDate(2001, 8, 20), 1);
    archiveBlock(8, kBruno, a1, "AC4", d1, t1, QDate(2001, 9, 9), 2);
    archiveBlock(9, kAna, a1, "AC2", d1, t1, QDate(2001, 10, 10), 0);
    archiveBlock(10, kAna, a1, "AC1", d1, t1, QDate(2001, 10, 11), 7);
    // Block 9 keeps its activity but has NULL hours, while block 10 keeps its 7 hours but has no
    // activity.
    TestDatabase::exec(QStringLiteral("UPDATE HHORAS SET HORHORAS=NULL WHERE HORID=9"));
    TestDatabase::exec(QStringLiteral("UPDATE HHORAS SET ACTID=NULL WHERE HORID=10"));

    // Open hours in every filter's way: they must never be charted.
    insert(block(kAna, a1, "AC1", d1, t1, QDate(2001, 3, 5), 10));
    // The two open rows repeat the keys and dates of blocks 1 and 5, so a leak shows in the sums:
    // 4 would become 14, and 1.5 would become 25.5.
    insert(block(kCarla, a2, "AC2", d2, t2, QDate(2001, 6, 15), 24));
}

// Clicks 6 pixels from the left edge at mid-height, because a check box or radio button stretched
// wider than its label ignores a click at its centre.
void pick(QWidget* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

}  // namespace vt::test::charts

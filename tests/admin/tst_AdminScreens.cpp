// The administrator's windows as a person sees them at their designed size:
// each is saved as a picture to look at, and its grids must show their rows
// and whole captions.

#include <QtTest>
#include <functional>

#include "AdminFixture.h"
#include "admin/frmAcercaDe.h"
#include "admin/frmAdministrador.h"
#include "admin/frmMantActividades.h"
#include "admin/frmMantAreas.h"
#include "admin/frmMantDestinos.h"
#include "admin/frmMantFuncionarios.h"
#include "admin/frmMantInstitutos.h"
#include "admin/frmMantMaterias.h"
#include "admin/frmMantRubros.h"
#include "admin/frmMantTipoHoras.h"
#include "admin/frmMantUsuarios.h"
#include "support/Rows.h"
#include "support/Screens.h"

using namespace vt::test::admin;
using namespace vt::test::rows;

namespace {

using Opener = std::function<QWidget*()>;

// Wraps the opening of a window so that a data row can carry it. Qt Test builds the data rows
// before init() runs, so opening a window there would come before the tables are filled.
template <typename W>
Opener opener() {
    return [] { return static_cast<QWidget*>(&open<W>()); };
}

// A few rows in every table the windows list, so each grid has rows to show.
void fillTables() {
    // The row counts expected below are these rows together with the reference rows. Areas, for
    // example, show 3: A2, A3 and one reference row. Adding a row here means changing the count of
    // its window.
    insertReferenceRows();
    insert(Role{.id = 6, .descripcion = QStringLiteral("Jefe de área")});
    insert(Role{.id = 7, .descripcion = QStringLiteral("Administrador")});
    insert(Area{.id = "A2", .descripcion = "Investigación"});
    insert(Area{.id = "A3", .descripcion = "Extensión universitaria"});
    insert(Institute{.id = "I2", .descripcion = "Instituto de Profesores"});
    insert(Destination{.id = "D2", .descripcion = "Posgrado"});
    insert(Subject{.id = "M2", .descripcion = "Matemática"});
    insert(HourType{.id = "EXT", .descripcion = "Extras", .porcentaje = 1.5});
    insert(Staff{.cedula = "22222222", .nombres = "Bruno", .apellidos = "Acosta"});
    insert(Contract{.cedula = "22222222"});
    // A second contract of the same person, in the institute and area inserted above. Bruno's user
    // below likewise uses the role with id 6.
    insert(Contract{.cedula = "22222222", .insId = "I2", .areId = "A2"});
    insert(User{.login = "bruno", .cedula = "22222222", .perId = 6});
}

}  // namespace

// Each data row pairs a window with the number of rows its grid must show; init() fills the tables
// anew for every one of them.
class TestAdminScreens : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        TestDatabase::reset();
        fillTables();
        Boxes::clear();
    }
    void cleanup() {
        // Windows are closed before the boxes are checked, so a box shown while one unloads is
        // caught too.
        closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    void everyWindowAtTheDesignedSize_data() {
        using namespace vt::admin;
        QTest::addColumn<Opener>("open");
        // 0 marks the windows for which the test's own loop asks for no grid rows.
        QTest::addColumn<int>("rows");
        QTest::newRow("frmAdministrador") << opener<frmAdministrador>() << 0;
        QTest::newRow("frmAcercaDe") << opener<frmAcercaDe>() << 0;
        QTest::newRow("frmMantAreas") << opener<frmMantAreas>() << 3;
        QTest::newRow("frmMantInstitutos") << opener<frmMantInstitutos>() << 2;
        QTest::newRow("frmMantDestinos") << opener<frmMantDestinos>() << 2;
        QTest::newRow("frmMantMaterias") << opener<frmMantMaterias>() << 2;
        QTest::newRow("frmMantTipoHoras") << opener<frmMantTipoHoras>() << 2;
        QTest::newRow("frmMantFuncionarios") << opener<frmMantFuncionarios>() << 2;
        QTest::newRow("frmMantActividades") << opener<frmMantActividades>() << 2;
        QTest::newRow("frmMantRubros") << opener<frmMantRubros>() << 1;
        QTest::newRow("frmMantUsuarios") << opener<frmMantUsuarios>() << 2;
    }
    void everyWindowAtTheDesignedSize() {
        // The fetched function hides the open() template inside this test, so the call below runs
        // the opener of the data row.
        QFETCH(Opener, open);
        QFETCH(int, rows);
        QWidget* window = open();
        QVERIFY(window);
        // Lets pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        // The picture is named after the data row, so two rows with the same tag would share a
        // name.
        vt::test::screens::save(window, QStringLiteral(VELTRANO_SCREENSHOT_DIR),
                                QString::fromLatin1(QTest::currentDataTag()));
        // Names the grid that is empty if the check fails; hidden grids are passed over.
        for (auto* grid : window->findChildren<DataGrid*>())
            if (grid->isVisible() && rows > 0) QVERIFY2(grid->rowCount() >= 1, qPrintable(grid->objectName()));
        vt::test::screens::verifyGrids(window, rows, false);
    }
};

VT_TEST_MAIN(TestAdminScreens)
#include "tst_AdminScreens.moc"

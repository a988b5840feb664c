// The budget lines window: the budget line rows (the maintenance pattern)
// and the subjects that belong to the current one.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

#include "AdminFixture.h"
#include "admin/frmMantActividades.h"
#include "admin/frmMantRubros.h"
#include "platform/db/Recordset.h"
#include "support/KeyboardAccess.h"
#include "support/Rows.h"

using namespace vt::test::admin;
using namespace vt::test::rows;
using vt::admin::frmMantRubros;

namespace {

// Budget lines by description: Extensión (no subjects), Grado (Algebra and
// Física), Posgrado (Algebra). The teaching activity Clases books Física
// under Grado.
void loadFixture() {
    // Neither insertion nor code order gives the expected list: R1 to R3 are Grado, Posgrado,
    // Extensión, while the grid must start with Extensión.
    insert(BudgetLine{.id = "R1", .descripcion = "Grado"});
    insert(BudgetLine{.id = "R2", .descripcion = "Posgrado"});
    insert(BudgetLine{.id = "R3", .descripcion = "Extensión"});
    insert(Subject{.id = "M1", .descripcion = "Algebra"});
    insert(Subject{.id = "M2", .descripcion = "Física"});
    insert(Subject{.id = "M3", .descripcion = "Química"});
    // Física is linked to Grado before Algebra, so a list in insertion order would fail. Algebra
    // belongs to two budget lines, which shows that the list is filtered by line and not merely by
    // subject.
    insert(BudgetLineSubject{.rubId = "R1", .matId = "M2"});
    insert(BudgetLineSubject{.rubId = "R1", .matId = "M1"});
    insert(BudgetLineSubject{.rubId = "R2", .matId = "M1"});
    insert(Activity{.id = "CLAS", .descripcion = "Clases", .esDocente = true});
    // The same pair, R1 with M2, that removeSubject() unlinks, so that test can show the
    // activity's own row surviving.
    insert(TeachingSubject{.actId = "CLAS", .rubId = "R1", .matId = "M2"});
}

// The controls that work on the current budget line and are disabled when there is none. The tests
// expect their number, 6, so a name added here changes those checks.
const QStringList kFollowing = {"txtCodigo",   "txtDescripcion", "dtcMaterias",
                                "dtlMaterias", "cmdAgregar",     "cmdQuitar"};

}  // namespace

// The tests start on Extensión, the first line by description, which has no subjects. Those that
// need a filled list choose another line first.
class tst_frmMantRubros : public QObject {
    Q_OBJECT

    frmMantRubros* w_ = nullptr;

    template <typename T = QWidget>
    T* c(const QString& name) {
        return control<T>(w_, name);
    }
    DataGrid* grid() { return c<DataGrid>("dtgRubros"); }
    // The list holds the subjects of the current line, while the combo below offers those that can
    // be added. Their object names differ in one letter, dtl against dtc.
    QListWidget* subjects() { return c<QListWidget>("dtlMaterias"); }
    QComboBox* combo() { return c<QComboBox>("dtcMaterias"); }
    void chooseBudgetLine(const QString& descripcion) {
        QVERIFY2(clickRowWith(grid(), 1, descripcion), qPrintable(descripcion));
    }
    int enabled() { return enabledCount(w_, kFollowing); }
    // Looks for one exact pair in the link table: 1 when the subject belongs to the line, 0 when
    // it does not. This checks what was stored independently of what the list shows.
    long links(const QString& rub, const QString& mat) {
        return TestDatabase::count(QStringLiteral("RUBROS_MATERIAS"),
                                   QStringLiteral("RubId = ? AND MatId = ?"), {rub, mat});
    }

  private slots:
    void init() {
        TestDatabase::reset();
        Boxes::clear();
        loadFixture();
        w_ = &open<frmMantRubros>();
        QVERIFY(QTest::qWaitForWindowExposed(w_));
    }
    void cleanup() {
        closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    void design() {
        QCOMPARE(w_->windowTitle(), QStringLiteral("Mantenimiento de rubros"));
        QCOMPARE(grid()->Caption(), QStringLiteral("LISTA DE RUBROS"));
        QCOMPARE(captions(grid()), QStringList({"Código", "Descripción del rubro"}));
        QCOMPARE(column(grid(), 1), QStringList({"Extensión", "Grado", "Posgrado"}));
        QCOMPARE(grid()->geometry(), QRect(0, twips(1080), twips(9480), twips(2340)));
        QCOMPARE(c("dtlMaterias")->geometry(),
                 QRect(twips(5280), twips(4440), twips(3255), twips(2205)));
        QCOMPARE(c<QLabel>("lblLabels3")->text(), QStringLiteral("Materias de este rubro:"));
        // The combo offers all three subjects although the current line has none, so it is not
        // filtered by budget line.
        QCOMPARE(items(combo()), QStringList({"Algebra", "Física", "Química"}));
        // Longer texts are cut at the limit: four characters for the code, so ABCDEF leaves ABCD,
        // and thirty for the description.
        typeInto(c("txtCodigo"), QStringLiteral("ABCDEF"));
        QCOMPARE(c<QLineEdit>("txtCodigo")->text(), QStringLiteral("ABCD"));
        typeInto(c("txtDescripcion"), QString(40, QLatin1Char('d')));
        QCOMPARE(c<QLineEdit>("txtDescripcion")->text().size(), 30);

        VT_VERIFY_KEYBOARD_ACCESS(w_);
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_));
        QCOMPARE(QApplication::focusWidget(), c("txtDescripcion"));
        // Focus starts on the description and not on the code. The buttons come before the grid,
        // with "Cerrar" the first of them.
        const QStringList orden = {"txtDescripcion", "txtCodigo",   "cmdCerrar",  "cmdAyuda",
                                   "cmdGuardar",     "cmdNuevo",    "dtgRubros",  "cmdAgregar",
                                   "cmdQuitar",      "dtlMaterias", "dtcMaterias"};
        QCOMPARE(vt::test::keyboard::tabWalk(w_, c("txtDescripcion"), int(orden.size())), orden);
    }

    // The list holds the current budget line's subjects by description; off
    // a row the six controls are disabled and the list keeps its subjects.
    void listFollowsTheBudgetLine() {
        QCOMPARE(items(subjects()), QStringList());
        // An empty list does not disable anything: the six controls depend on there being a
        // current row, not on its having subjects.
        QCOMPARE(enabled(), 6);
        chooseBudgetLine(QStringLiteral("Grado"));
        QCOMPARE(items(subjects()), QStringList({"Algebra", "Física"}));
        chooseBudgetLine(QStringLiteral("Posgrado"));
        QCOMPARE(items(subjects()), QStringList{"Algebra"});

        vt::db::Recordset& rs = dataControl(w_, "adcRubros")->Recordset();
        // Posgrado is the last line by description, so a single step leaves the rows at the end.
        rs.MoveNext();
        QCOMPARE(enabled(), 0);
        QCOMPARE(items(subjects()), QStringList{"Algebra"});
        clickCell(grid(), 1);
        QCOMPARE(enabled(), 6);
        rs.MoveFirst();
        rs.MovePrevious();
        QCOMPARE(enabled(), 0);
    }

    // A subject is added once and listed at once in its place; the same
    // subject may belong to two budget lines; with none chosen nothing is
    // written.
    void addSubject() {
        chooseBudgetLine(QStringLiteral("Grado"));
        // The combo has no choice when the window opens, which is the case the first press
        // exercises.
        Boxes::answer(Msg::OK);
        press(c("cmdAgregar"));
        QCOMPARE(boxTexts(),
                 QStringList{"Debe seleccionar la materia que desea agregar a este rubro"});

        QVERIFY(choose(combo(), QStringLiteral("Química")));
        press(c("cmdAgregar"));
        // The list is refreshed without choosing the line again, and the new subject appears in
        // description order.
        QCOMPARE(items(subjects()), QStringList({"Algebra", "Física", "Química"}));
        QCOMPARE(links(QStringLiteral("R1"), QStringLiteral("M3")), 1L);

        QVERIFY(choose(combo(), QStringLiteral("Física")));
        Boxes::answer(Msg::OK);
        press(c("cmdAgregar"));
        // The last text is taken because the box from the first press is still on record.
        QCOMPARE(boxTexts().last(),
                 QStringLiteral("La materia Física ya pertenece al rubro Grado"));
        QCOMPARE(links(QStringLiteral("R1"), QStringLiteral("M2")), 1L);

        chooseBudgetLine(QStringLiteral("Posgrado"));
        QVERIFY(choose(combo(), QStringLiteral("Química")));
        press(c("cmdAgregar"));
        QCOMPARE(items(subjects()), QStringList({"Algebra", "Química"}));
        QCOMPARE(
            TestDatabase::count(QStringLiteral("RUBROS_MATERIAS"), QStringLiteral("MatId = 'M3'")),
            2L);
        // Two boxes in all, for no choice and for the duplicate. Both successful additions were
        // silent.
        QCOMPARE(Boxes::shown().size(), 2);
    }

    // "Quitar" asks with the subject's code; No changes nothing, Yes deletes
    // the one link. With nothing selected the notice names no subject. The
    // activities window no longer offers the budget line for the subject; a
    // pair stored for an activity stays.
    void removeSubject() {
        chooseBudgetLine(QStringLiteral("Grado"));
        Boxes::answer(Msg::OK);
        press(c("cmdQuitar"));
        // The two spaces are intended by the check: the subject's name goes between them, and with
        // nothing selected it is empty.
        QCOMPARE(boxTexts(), QStringList{"La materia  no pertenece al rubro Grado"});

        QVERIFY(choose(subjects(), QStringLiteral("Física")));
        Boxes::answer(Msg::No);
        press(c("cmdQuitar"));
        // The subject was chosen by description, but the question names it by code, M2.
        QCOMPARE(boxTexts().last(), QStringLiteral("Esta seguro que desea quitar M2 ?"));
        QCOMPARE(Boxes::shown().last().title, QStringLiteral("Confirmación"));
        QCOMPARE(Boxes::shown().last().style, Msg::YesNo);
        QCOMPARE(links(QStringLiteral("R1"), QStringLiteral("M2")), 1L);

        // Chosen again after the No, so the second press does not depend on the selection having
        // survived the first.
        QVERIFY(choose(subjects(), QStringLiteral("Física")));
        Boxes::answer(Msg::Yes);
        press(c("cmdQuitar"));
        QCOMPARE(links(QStringLiteral("R1"), QStringLiteral("M2")), 0L);
        QCOMPARE(items(subjects()), QStringList{"Algebra"});
        // Three links in the fixture less the one removed, so Algebra under Posgrado was not
        // touched.
        QCOMPARE(TestDatabase::count(QStringLiteral("RUBROS_MATERIAS")), 2L);

        // The second window opens after the deletion and reads what is stored. Física is still
        // among its three subjects, but Grado was the only line linked to it, so no budget line is
        // left to offer.
        auto& actividades = open<vt::admin::frmMantActividades>();
        QVERIFY(choose(control<QComboBox>(&actividades, "dtcMaterias"), QStringLiteral("Física")));
        QCOMPARE(items(control<QComboBox>(&actividades, "dtcMaterias")).size(), 3);
        QCOMPARE(items(control<QComboBox>(&actividades, "dtcRubros")), QStringList());
        QCOMPARE(TestDatabase::count(QStringLiteral("DOCENTES_RUBROS_MATERIAS")), 1L);
    }
};

VT_TEST_MAIN(tst_frmMantRubros)
#include "tst_frmMantRubros.moc"

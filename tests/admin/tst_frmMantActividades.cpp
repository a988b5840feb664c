// The activities window: the activity rows (the maintenance pattern), the
// areas of the current activity and the budget line and subject pairs of a
// teaching one.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "AdminFixture.h"
#include "admin/frmMantActividades.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/BoundControls.h"
#include "support/KeyboardAccess.h"
#include "support/Rows.h"

using namespace vt::test::admin;
using namespace vt::test::rows;
using vt::admin::frmMantActividades;

namespace {

// Activities by description: Clases (teaching, in three areas, two pairs),
// Reuniones (no areas), Tutorías (teaching, one area, no pairs).
void loadFixture() {
    // Areas and activities go in before the rows that link them, so a link does not name a code
    // that is still absent. Budget lines and subjects below follow the same order.
    insert(Area{.id = "A1", .descripcion = "Docencia"});
    insert(Area{.id = "A2", .descripcion = "Extensión"});
    insert(Area{.id = "A3", .descripcion = "Investigación"});
    // A4 is linked to no activity. addArea and linkAddedTwiceAtOnce need it free, so a link to it
    // here would break both.
    insert(Area{.id = "A4", .descripcion = "Administración"});
    insert(Activity{.id = "CLAS", .descripcion = "Clases", .esDocente = true});
    insert(Activity{.id = "REUN", .descripcion = "Reuniones", .esDocente = false});
    insert(Activity{.id = "TUTO", .descripcion = "Tutorías", .esDocente = true});
    for (const char* area : {"A1", "A2", "A3"})
        insert(AreaActivity{.areId = area, .actId = "CLAS"});
    insert(AreaActivity{.areId = "A1", .actId = "TUTO"});
    insert(BudgetLine{.id = "R1", .descripcion = "Grado"});
    insert(BudgetLine{.id = "R2", .descripcion = "Posgrado"});
    insert(Subject{.id = "M1", .descripcion = "Algebra"});
    insert(Subject{.id = "M2", .descripcion = "Física"});
    // M3 belongs to no budget line, which gives subjectLimitsTheBudgetLines its empty case.
    insert(Subject{.id = "M3", .descripcion = "Química"});
    // Two budget lines times two subjects make four links. The unfiltered budget line combo shows
    // one entry per link, so its expected content depends on this count.
    insert(BudgetLineSubject{.rubId = "R1", .matId = "M1"});
    insert(BudgetLineSubject{.rubId = "R1", .matId = "M2"});
    insert(BudgetLineSubject{.rubId = "R2", .matId = "M1"});
    insert(BudgetLineSubject{.rubId = "R2", .matId = "M2"});
    // Both pairs use M1. The links of M2 stay unused by CLAS, which leaves R1 with M2 and R2 with
    // M2 as valid pairs for the tests to add.
    insert(TeachingSubject{.actId = "CLAS", .rubId = "R1", .matId = "M1"});
    insert(TeachingSubject{.actId = "CLAS", .rubId = "R2", .matId = "M1"});
}

// Takes the list by value and sorts that copy. Used where a test cares which rows a list holds and
// not in what order.
QStringList sorted(QStringList texts) {
    texts.sort();
    return texts;
}

// Tests expect 5 or 0 of these enabled, so a control that fails to switch along with the rest
// shows up as a count in between.
const QStringList kTeaching = {"dtcMaterias", "dtcRubros", "dtlMaterias", "cmdAgregarMateria",
                               "cmdQuitarMateria"};

}  // namespace

class tst_frmMantActividades : public QObject {
    Q_OBJECT

    frmMantActividades* w_ = nullptr;

    // Without a type argument it yields a plain QWidget, enough for pressing, typing and
    // isEnabled(); ask for the real class to read text or items.
    template <typename T = QWidget>
    T* c(const QString& name) {
        return control<T>(w_, name);
    }
    DataGrid* grid() { return c<DataGrid>("dtgActividades"); }
    QListWidget* areas() { return c<QListWidget>("dtlAreasActividades"); }
    QListWidget* pairs() { return c<QListWidget>("dtlMaterias"); }
    QComboBox* combo(const QString& name) { return c<QComboBox>(name); }
    // Searches column 1, the description. On a miss QVERIFY2 records the failure and returns from
    // this helper, not from the test that called it.
    void chooseActivity(const QString& descripcion) {
        QVERIFY2(clickRowWith(grid(), 1, descripcion), qPrintable(descripcion));
    }
    int teachingEnabled() { return enabledCount(w_, kTeaching); }
    // Counts in the table itself, so a test can tell what was stored from what the list shows.
    // Pass an empty params list when the condition holds its values as literals.
    long links(const QString& where, const QVariantList& params) {
        return TestDatabase::count(QStringLiteral("AREAS_ACTIVIDADES"), where, params);
    }
    // The activity is fixed to CLAS, the first by description and so the current one when the
    // window opens.
    long pairsOf(const QString& rub, const QString& mat) {
        return TestDatabase::count(QStringLiteral("DOCENTES_RUBROS_MATERIAS"),
                                   QStringLiteral("ActId = 'CLAS' AND RubId = ? AND MatId = ?"),
                                   {rub, mat});
    }

  private slots:
    void init() {
        TestDatabase::reset();
        Boxes::clear();
        // The rows must exist before the window opens, because the tests read its grid and combos
        // without reloading them.
        loadFixture();
        w_ = &open<frmMantActividades>();
        QVERIFY(QTest::qWaitForWindowExposed(w_));
    }
    void cleanup() {
        // Disarmed before the windows close, so no injected fault can strike during the clean-up
        // or carry over into the next test.
        vt::db::FaultInjection::disarm();
        closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    void design() {
        QCOMPARE(w_->windowTitle(), QStringLiteral("Mantenimiento de actividades"));
        QCOMPARE(grid()->Caption(), QStringLiteral("LISTA DE ACTIVIDADES"));
        QCOMPARE(captions(grid()), QStringList({"Código", "Descripción de la Actividad"}));
        QCOMPARE(column(grid(), 1), QStringList({"Clases", "Reuniones", "Tutorías"}));
        QCOMPARE(c<QCheckBox>("chkDocente")->text(), QStringLiteral("Es una actividad docente ?"));
        QCOMPARE(c<QLabel>("lblLabels2")->text(),
                 QStringLiteral("Areas en las que se realiza esta actividad:"));
        QCOMPARE(c<QLabel>("lblLabels3")->text(),
                 QStringLiteral("Materias en las que se realiza esta actividad:"));
        QCOMPARE(c<QLabel>("lblLabels4")->text(),
                 QStringLiteral("Rubros en las que se realiza esta actividad:"));
        QCOMPARE(c("dtlMaterias")->geometry(),
                 QRect(twips(5280), twips(4920), twips(3255), twips(1620)));
        QCOMPARE(c("cmdQuitarMateria")->geometry(),
                 QRect(twips(8640), twips(5640), twips(735), twips(315)));
        // Types more than the field holds: of six characters four stay, and of the forty typed
        // into the description below thirty stay.
        typeInto(c("txtCodigo"), QStringLiteral("ABCDEF"));
        QCOMPARE(c<QLineEdit>("txtCodigo")->text(), QStringLiteral("ABCD"));
        typeInto(c("txtDescripcion"), QString(40, QLatin1Char('d')));
        QCOMPARE(c<QLineEdit>("txtDescripcion")->text().size(), 30);
        // The areas are offered by description.
        QCOMPARE(items(combo("dtcAreas")),
                 QStringList({"Administración", "Docencia", "Extensión", "Investigación"}));

        VT_VERIFY_KEYBOARD_ACCESS(w_);
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_));
        QCOMPARE(vt::test::keyboard::controlName(QApplication::focusWidget()),
                 QStringLiteral("dtgActividades"));
        // The walk starts at the grid and takes as many steps as the list has names, 17, so an
        // added or removed tab stop changes the result.
        const QStringList orden = {
            "dtgActividades",   "chkDocente",  "txtDescripcion",      "txtCodigo",
            "cmdCerrar",        "cmdAyuda",    "cmdGuardar",          "cmdNuevo",
            "dtcAreas",         "cmdAgregar",  "dtlAreasActividades", "cmdQuitar",
            "cmdQuitarMateria", "dtlMaterias", "cmdAgregarMateria",   "dtcMaterias",
            "dtcRubros"};
        QCOMPARE(vt::test::keyboard::tabWalk(w_, grid(), int(orden.size())), orden);
    }

    // Both lists follow the current activity; the pairs read as the budget
    // line's code, a blank and the subject. Off a row only the code and
    // description are disabled, and the lists keep their rows.
    void listsFollowTheActivity() {
        // No row was chosen yet: "Clases" is current because it comes first by description.
        QCOMPARE(sorted(items(areas())), QStringList({"Docencia", "Extensión", "Investigación"}));
        QCOMPARE(sorted(items(pairs())), QStringList({"R1 Algebra", "R2 Algebra"}));
        QCOMPARE(teachingEnabled(), 5);

        chooseActivity(QStringLiteral("Reuniones"));
        QCOMPARE(items(areas()), QStringList());
        QCOMPARE(items(pairs()), QStringList());
        QCOMPARE(teachingEnabled(), 0);

        chooseActivity(QStringLiteral("Tutorías"));
        QCOMPARE(items(areas()), QStringList{"Docencia"});
        QCOMPARE(teachingEnabled(), 5);

        // "Tutorías" is the last row, so one MoveNext goes past the end. The checks below expect
        // its area to stay listed and the teaching controls to stay enabled.
        vt::db::Recordset& rs = dataControl(w_, "adcActividades")->Recordset();
        rs.MoveNext();
        QVERIFY(!c("txtCodigo")->isEnabled());
        QVERIFY(!c("txtDescripcion")->isEnabled());
        QCOMPARE(items(areas()), QStringList{"Docencia"});
        QCOMPARE(teachingEnabled(), 5);
        // Back on a row, the teaching controls follow its flag again.
        chooseActivity(QStringLiteral("Reuniones"));
        QCOMPARE(teachingEnabled(), 0);
        // MoveFirst makes "Clases" current and MovePrevious then steps before the first row. That
        // is why the three areas of "Clases" are expected, and not the empty list of "Reuniones".
        rs.MoveFirst();
        rs.MovePrevious();
        QVERIFY(!c("txtCodigo")->isEnabled());
        QCOMPARE(sorted(items(areas())), QStringList({"Docencia", "Extensión", "Investigación"}));

        // A new activity has no areas and no pairs yet.
        press(c("cmdNuevo"));
        // The code was disabled off the row just above, so this also shows that "Nuevo" enables it
        // again from there.
        QVERIFY(c("txtCodigo")->isEnabled());
        QCOMPARE(items(areas()), QStringList());
        QCOMPARE(items(pairs()), QStringList());
    }

    // An area is added once; one that does the activity already is named in
    // the notice; with no area chosen nothing is looked up or written.
    void addArea() {
        // The answer has to be in place before the press, since the box comes up while the press
        // is being handled.
        Boxes::answer(Msg::OK);
        // Set to zero right before the press, so the loading of the window is not counted and a
        // single statement run by the button would show.
        vt::db::FaultInjection::resetCounter();
        press(c("cmdAgregar"));
        QCOMPARE(vt::db::FaultInjection::statementsExecuted(), 0);
        QCOMPARE(boxTexts(),
                 QStringList{"Debe seleccionar el área que desea agregar a esta actividad"});

        QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Administración")));
        press(c("cmdAgregar"));
        // Still the one box from the first press: a successful add shows no message.
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(links(QStringLiteral("ActId = 'CLAS' AND AreId = 'A4'"), {}), 1L);
        QCOMPARE(sorted(items(areas())),
                 QStringList({"Administración", "Docencia", "Extensión", "Investigación"}));

        QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Docencia")));
        Boxes::answer(Msg::OK);
        press(c("cmdAgregar"));
        QCOMPARE(boxTexts().last(),
                 QStringLiteral("El área Docencia ya realiza la actividad Clases"));
        QCOMPARE(Boxes::shown().last().title, QStringLiteral("Veltrano"));
        QCOMPARE(Boxes::shown().last().style, Msg::OKOnly);
        // Three links from the fixture plus A4. The refused "Docencia" has added nothing.
        QCOMPARE(links(QStringLiteral("ActId = 'CLAS'"), {}), 4L);
    }

    // "Quitar" asks with the area's code, and only Yes deletes; with no area
    // selected nothing is deleted and the notice says so.
    void removeArea() {
        Boxes::answer(Msg::OK);
        press(c("cmdQuitar"));
        // The two blanks are intended: the area's place in the text is empty when none is
        // selected.
        QCOMPARE(boxTexts(), QStringList{"El área  no realiza la actividad Clases"});

        QVERIFY(choose(areas(), QStringLiteral("Extensión")));
        Boxes::answer(Msg::No);
        press(c("cmdQuitar"));
        // The question names the area by its code A2, although it was chosen as "Extensión".
        QCOMPARE(boxTexts().last(), QStringLiteral("Esta seguro que desea quitar A2 ?"));
        QCOMPARE(Boxes::shown().last().title, QStringLiteral("Confirmación"));
        QCOMPARE(Boxes::shown().last().style, Msg::YesNo);
        QCOMPARE(links(QStringLiteral("ActId = 'CLAS'"), {}), 3L);

        // Selected again before the second try, so the test does not depend on the selection
        // outliving the "No".
        QVERIFY(choose(areas(), QStringLiteral("Extensión")));
        Boxes::answer(Msg::Yes);
        press(c("cmdQuitar"));
        QCOMPARE(links(QStringLiteral("ActId = 'CLAS' AND AreId = 'A2'"), {}), 0L);
        QCOMPARE(links(QStringLiteral("ActId = 'CLAS'"), {}), 2L);
        QCOMPARE(sorted(items(areas())), QStringList({"Docencia", "Investigación"}));
        // One notice and two questions. The deletion itself is not confirmed with a further box.
        QCOMPARE(Boxes::shown().size(), 3);
    }

    // The teaching controls follow the check box; clearing it writes only
    // with the activity and removes none of its pairs.
    void teachingControlsFollowTheFlag() {
        // The check box switches the controls at once, but the stored flag is still true until
        // "Guardar".
        press(c("chkDocente"));
        QCOMPARE(teachingEnabled(), 0);
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT ActEsDocente FROM ACTIVIDADES WHERE ActId = 'CLAS'")),
                 QVariant(true));
        press(c("chkDocente"));
        QCOMPARE(teachingEnabled(), 5);
        // The second press set the box again, so this third one clears it and the save has a
        // change to write.
        press(c("chkDocente"));
        press(c("cmdGuardar"));
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT ActEsDocente FROM ACTIVIDADES WHERE ActId = 'CLAS'")),
                 QVariant(false));
        // Both pairs of CLAS survive although it no longer teaches. They also stay listed below,
        // with their controls disabled.
        QCOMPARE(TestDatabase::count(QStringLiteral("DOCENTES_RUBROS_MATERIAS")), 2L);
        // After the save the first activity is current again, its flag clear.
        QCOMPARE(c<QLineEdit>("txtCodigo")->text(), QStringLiteral("CLAS"));
        QCOMPARE(teachingEnabled(), 0);
        QCOMPARE(sorted(items(pairs())), QStringList({"R1 Algebra", "R2 Algebra"}));
    }

    // A subject limits the budget lines to those it belongs to, by
    // description; until one is chosen every link is listed.
    void subjectLimitsTheBudgetLines_data() {
        QTest::addColumn<QString>("materia");
        QTest::addColumn<QStringList>("rubros");
        QTest::newRow("in two budget lines") << "Algebra" << QStringList{"Grado", "Posgrado"};
        QTest::newRow("in none") << "Química" << QStringList{};
    }
    void subjectLimitsTheBudgetLines() {
        QFETCH(QString, materia);
        QFETCH(QStringList, rubros);
        // With no subject chosen the four links give R1 twice and R2 twice. Choosing "Algebra"
        // leaves its two links, one per budget line, so the repeats vanish.
        QCOMPARE(items(combo("dtcRubros")),
                 QStringList({"Grado", "Grado", "Posgrado", "Posgrado"}));
        QVERIFY(choose(combo("dtcMaterias"), materia));
        QCOMPARE(items(combo("dtcRubros")), rubros);
        // Moving to another activity keeps the subject's filter.
        chooseActivity(QStringLiteral("Tutorías"));
        // "Tutorías" has no pairs of its own; the combo still depends on the chosen subject and
        // not on the activity.
        QCOMPARE(items(combo("dtcRubros")), rubros);
    }

    // Each pair is added once; the same subject under another budget line,
    // or the same budget line with another subject, is another pair.
    void addPair() {
        Boxes::answer(Msg::OK);
        press(c("cmdAgregarMateria"));
        QCOMPARE(boxTexts(), QStringList{"Debe seleccionar la materia y el rubro que desea "
                                         "agregar a esta actividad"});
        // The subject is chosen first because it filters the budget lines. "Física" is linked to
        // both, so "Grado" and "Posgrado" are on offer.
        QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Física")));
        QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Grado")));
        press(c("cmdAgregarMateria"));
        QCOMPARE(pairsOf(QStringLiteral("R1"), QStringLiteral("M2")), 1L);
        // Only the budget line changes here. The pair checked next is R2 with M2, so the subject
        // must still be chosen after the first add.
        QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Posgrado")));
        press(c("cmdAgregarMateria"));
        QCOMPARE(pairsOf(QStringLiteral("R2"), QStringLiteral("M2")), 1L);
        QCOMPARE(sorted(items(pairs())),
                 QStringList({"R1 Algebra", "R1 Física", "R2 Algebra", "R2 Física"}));
        QCOMPARE(Boxes::shown().size(), 1);

        Boxes::answer(Msg::OK);
        // Both combos still hold "Física" and "Posgrado", so pressing again asks for the pair just
        // added.
        press(c("cmdAgregarMateria"));
        QCOMPARE(boxTexts().last(),
                 QStringLiteral("La materia Física ya realiza la actividad Clases en el rubro "
                                "Posgrado"));
        // Two pairs from the fixture and two added; the repeated one is not stored.
        QCOMPARE(TestDatabase::count(QStringLiteral("DOCENTES_RUBROS_MATERIAS")), 4L);
    }

    // Removing a pair needs both combos; the pair must exist; only Yes deletes.
    void removePair() {
        Boxes::answer(Msg::OK);
        vt::db::FaultInjection::resetCounter();
        press(c("cmdQuitarMateria"));
        QCOMPARE(vt::db::FaultInjection::statementsExecuted(), 0);
        QCOMPARE(boxTexts(), QStringList{"Debe seleccionar la materia y el rubro que desea quitar "
                                         "a esta actividad"});

        // R1 with M2 is a valid budget line and subject, but not a pair of CLAS. It passes the
        // check for empty combos and reaches the one for a missing pair.
        QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Física")));
        QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Grado")));
        Boxes::answer(Msg::OK);
        press(c("cmdQuitarMateria"));
        QCOMPARE(boxTexts().last(),
                 QStringLiteral("Verifique que la materia Física sea realizada por la actividad "
                                "Clases en el rubro Grado"));

        QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Algebra")));
        QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Grado")));
        Boxes::answer(Msg::No);
        press(c("cmdQuitarMateria"));
        QCOMPARE(boxTexts().last(), QStringLiteral("Esta seguro que desea quitar esta materia y "
                                                   "rubro de la actividad Clases ?"));
        QCOMPARE(Boxes::shown().last().title, QStringLiteral("Confirmación"));
        QCOMPARE(pairsOf(QStringLiteral("R1"), QStringLiteral("M1")), 1L);
        // The combos are not chosen again, so the "No" must have left them as they were.
        Boxes::answer(Msg::Yes);
        press(c("cmdQuitarMateria"));
        QCOMPARE(pairsOf(QStringLiteral("R1"), QStringLiteral("M1")), 0L);
        // The other pair with the same subject stays, so the deletion has to match the budget line
        // too.
        QCOMPARE(items(pairs()), QStringList{"R2 Algebra"});
    }

    // A link another administrator adds between this window's look-up and
    // its insert is refused by the table's key: never two rows.
    void linkAddedTwiceAtOnce_data() {
        QTest::addColumn<QString>("table");
        // Serves twice: as the condition of both look-ups and as the source of the column names
        // for the insert. Its columns must stand in the order of the key values.
        QTest::addColumn<QString>("lookUp");
        QTest::addColumn<QVariantList>("key");
        QTest::newRow("area") << "AREAS_ACTIVIDADES"
                              << "ACTID=? AND AREID=?" << QVariantList{"CLAS", "A4"};
        QTest::newRow("pair") << "DOCENTES_RUBROS_MATERIAS"
                              << "ACTID=? AND RUBID=? AND MATID=?"
                              << QVariantList{"CLAS", "R1", "M2"};
    }
    void linkAddedTwiceAtOnce() {
        QFETCH(QString, table);
        QFETCH(QString, lookUp);
        QFETCH(QVariantList, key);
        // The other administrator's look-up finds nothing...
        auto other = TestDatabase::connect();
        auto found = other->openRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, lookUp), key);
        QCOMPARE(found->RecordCount(), 0L);
        // ...then this window adds the link...
        if (key.size() == 2) {
            // The number of key values picks the case: two for an area link, three for a pair.
            QVERIFY(choose(combo("dtcAreas"), QStringLiteral("Administración")));
            press(c("cmdAgregar"));
        } else {
            QVERIFY(choose(combo("dtcMaterias"), QStringLiteral("Física")));
            QVERIFY(choose(combo("dtcRubros"), QStringLiteral("Grado")));
            press(c("cmdAgregarMateria"));
        }
        // ...and the other's insert is refused.
        const QStringList columns = lookUp.split(QStringLiteral("=? AND "));
        // Uses the recordset opened earlier and does not look again, so the other side still
        // believes the link is free.
        found->AddNew();
        for (int i = 0; i < key.size(); ++i)
            found->setField(QString(columns[i]).remove(QStringLiteral("=?")), key[i]);
        try {
            // Should the insert succeed, QFAIL ends the test here and the count below is not
            // reached.
            found->Update();
            QFAIL("the second insert went through");
        } catch (const vt::db::RuntimeError& error) {
            // The kind of failure is checked too, so an error of another sort does not pass for
            // the key's refusal.
            QCOMPARE(error.failure(), vt::db::Failure::Duplicate);
        }
        // The one row left is the one this window added.
        QCOMPARE(TestDatabase::count(table, lookUp, key), 1L);
    }
};

VT_TEST_MAIN(tst_frmMantActividades)
#include "tst_frmMantActividades.moc"

// The five code-table windows (areas, institutes, destinations, subjects and
// hour types) through their real controls, each test once per window.

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "AdminFixture.h"
#include "admin/frmMantAreas.h"
#include "admin/frmMantDestinos.h"
#include "admin/frmMantInstitutos.h"
#include "admin/frmMantMaterias.h"
#include "admin/frmMantTipoHoras.h"
#include "platform/db/Recordset.h"
#include "support/KeyboardAccess.h"
#include "support/Rows.h"

using namespace vt::test::admin;
using namespace vt::test::rows;

namespace {

// One window and what the tests expect of it.
struct Caso {
    // The window's object name, used as the tag of its data row as well.
    const char* ventana;
    // Loads and shows the default instance. Tests call it again after closing the window, to get a
    // fresh one.
    std::function<vt::forms::Form&()> abrir;
    // The hidden data control behind the grid, needed to step past either end of the rows.
    const char* adc;
    const char* grilla;
    const char* tabla;
    // The key column: it orders the dumps and picks out the new row in the failure test.
    const char* campoCodigo;
    QString caption;
    QString tituloGrilla;
    QStringList columnas;
    bool porCodigo;  // listed by code, else by description
    bool maximizable;
    // Whether the Tab order starts at the description and takes the buttons from right to left,
    // instead of starting at "Nuevo".
    bool descripcionPrimero;
    // Whether the window has a pay factor: one more box, one more grid column and a wider
    // description.
    bool factor;
    // Writes a row straight to the table, without going through the window.
    std::function<void(const QString& id, const QString& descripcion)> insertar;
};

// The data rows carry positions in this list, and payFactor_data() counts on the hour types being
// at position 4. A new case belongs at the end, or that number must change with it.
const QVector<Caso>& casos() {
    // Static because the tests keep a pointer to one of its elements while they run.
    static const QVector<Caso> all = {
        {"frmMantAreas",
         []() -> vt::forms::Form& { return open<vt::admin::frmMantAreas>(); },
         "adcAreas",
         "dtgAreas",
         "AREAS",
         "AreId",
         "Mantenimiento de áreas",
         "LISTA DE AREAS O DEPARTAMENTOS",
         {"Código", "Descripción del área o departamento"},
         true,
         false,
         false,
         false,
         [](const QString& id, const QString& d) { insert(Area{.id = id, .descripcion = d}); }},
        {"frmMantInstitutos",
         []() -> vt::forms::Form& { return open<vt::admin::frmMantInstitutos>(); },
         "adcInstitutos",
         "dtgInstitutos",
         "INSTITUTOS",
         "InsId",
         "Mantenimiento de institutos",
         "LISTA DE INSTITUTOS",
         {"Código", "Descripción del instituto"},
         false,
         false,
         true,
         false,
         [](const QString& id, const QString& d) {
             insert(Institute{.id = id, .descripcion = d});
         }},
        {"frmMantDestinos",
         []() -> vt::forms::Form& { return open<vt::admin::frmMantDestinos>(); },
         "adcDestinos",
         "dtgDestinos",
         "DESTINOS",
         "DesId",
         "Mantenimiento de destinos",
         "LISTA DE DESTINOS PARA LAS HORAS REALIZADAS",
         {"Código", "Descripción del destino"},
         true,
         true,
         true,
         false,
         [](const QString& id, const QString& d) {
             insert(Destination{.id = id, .descripcion = d});
         }},
        {"frmMantMaterias",
         []() -> vt::forms::Form& { return open<vt::admin::frmMantMaterias>(); },
         "adcMaterias",
         "dtgMaterias",
         "MATERIAS",
         "MatId",
         "Mantenimiento de materias",
         "LISTA DE MATERIAS",
         {"Código", "Descripción de la materia"},
         false,
         false,
         false,
         false,
         [](const QString& id, const QString& d) { insert(Subject{.id = id, .descripcion = d}); }},
        {"frmMantTipoHoras",
         []() -> vt::forms::Form& { return open<vt::admin::frmMantTipoHoras>(); },
         "adcTipoHoras",
         "dtgTipoHoras",
         "TIPOHORAS",
         "TipId",
         "Mantenimiento de tipos de horas",
         "LISTA DE TIPOS DE HORAS",
         {"Código", "Descripción del tipo", "Porcentaje"},
         false,
         false,
         false,
         true,
         [](const QString& id, const QString& d) {
             // The factor is the same for every row; design() expects it as "1,5000" in the box
             // and as "1,5" in the grid.
             insert(HourType{.id = id, .descripcion = d, .porcentaje = 1.5});
         }},
    };
    return all;
}

// Code order A1, B2, C3; description order B2 (Alfa), C3 (Beta), A1 (Gamma).
void insertarFilas(const Caso& caso) {
    // The rows go in as B2, A1, C3, which is neither of the two listing orders, so a list left in
    // insertion order fails for every window.
    caso.insertar(QStringLiteral("B2"), QStringLiteral("Alfa"));
    caso.insertar(QStringLiteral("A1"), QStringLiteral("Gamma"));
    caso.insertar(QStringLiteral("C3"), QStringLiteral("Beta"));
}

// The codes as the grid must list them right after opening. The first is also the row that is
// current then and after a save.
QStringList ordenInicial(const Caso& caso) {
    return caso.porCodigo ? QStringList{"A1", "B2", "C3"} : QStringList{"B2", "C3", "A1"};
}

}  // namespace

// Runs the same tests on five windows. The data row gives a position in casos(), abrir() turns it
// into caso_ and w_, and the helpers find controls and table through those two. A test must
// therefore call abrir() before any other helper.
class tst_CodeTables : public QObject {
    Q_OBJECT

    const Caso* caso_ = nullptr;
    // The open window, not owned here. Closing it leaves this pointer stale, so a test that closes
    // the window assigns it again before using a control.
    vt::forms::Form* w_ = nullptr;

    template <typename T = QWidget>
    T* c(const QString& name) {
        return control<T>(w_, name);
    }
    // Looked up on each call rather than kept, so it still finds the right grid after the window
    // has been reopened.
    DataGrid* grilla() { return c<DataGrid>(QLatin1String(caso_->grilla)); }
    QLineEdit* box(const QString& name) { return c<QLineEdit>(name); }
    QStringList codigos() { return column(grilla(), 0); }
    // Ordered by code, so two dumps can be compared whatever order the grid lists.
    QStringList dump() {
        return tableDump(QLatin1String(caso_->tabla), QLatin1String(caso_->campoCodigo));
    }

    void abrir() {
        // Reads the column of the running test's data, so every test that calls this needs a
        // "caso" column.
        QFETCH(int, caso);
        caso_ = &casos()[caso];
        // The rows are inserted before the window opens, so that they are in its first listing.
        insertarFilas(*caso_);
        w_ = &caso_->abrir();
        QVERIFY(QTest::qWaitForWindowExposed(w_));
    }

    // "Nuevo", then a code and description (and a pay factor) typed in.
    void escribirNuevo(const QString& codigo, const QString& descripcion) {
        press(c("cmdNuevo"));
        typeInto(box("txtCodigo"), codigo);
        typeInto(box("txtDescripcion"), descripcion);
        // Typed with a decimal comma; the table must then hold 2.25. The other windows have no
        // such box.
        if (caso_->factor) typeInto(box("txtPorcentaje"), QStringLiteral("2,25"));
    }

  private slots:
    void init() {
        TestDatabase::reset();
        Boxes::clear();
        // A fault armed by an earlier test must not hit a statement of this one.
        vt::db::FaultInjection::disarm();
    }
    void cleanup() {
        // A failed check leaves its test at once, perhaps with a fault still armed, so it is
        // disarmed before the windows are closed.
        vt::db::FaultInjection::disarm();
        closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    void design_data() { windows(); }
    void design() {
        abrir();
        QCOMPARE(w_->objectName(), QLatin1String(caso_->ventana));
        QCOMPARE(w_->windowTitle(), caso_->caption);
        QCOMPARE(w_->size(), QSize(twips(9480), twips(6795)));
        QCOMPARE(bool(w_->windowFlags() & Qt::WindowMaximizeButtonHint), caso_->maximizable);
        QVERIFY(w_->windowFlags() & Qt::WindowMinimizeButtonHint);

        // The grid lists the table in its order; the first row is current.
        DataGrid* grid = grilla();
        QCOMPARE(grid->Caption(), caso_->tituloGrilla);
        QCOMPARE(captions(grid), caso_->columnas);
        QCOMPARE(codigos(), ordenInicial(*caso_));
        QCOMPARE(currentRow(grid), 0);
        // The boxes follow the current row: A1 where the list goes by code, B2 where it goes by
        // description.
        QCOMPARE(box("txtCodigo")->text(), ordenInicial(*caso_).first());
        QCOMPARE(grid->geometry(), QRect(0, twips(1080), twips(9480), twips(2940)));
        // Whole captions at the designed size.
        for (int i = 0; i < grid->columnCount(); ++i)
            QVERIFY2(grid->view()->horizontalHeader()->sectionSize(i) >
                         grid->view()->fontMetrics().horizontalAdvance(caso_->columnas[i]),
                     qPrintable(caso_->columnas[i]));

        // The four picture buttons along the top edge.
        const struct {
            const char* name;
            const char* caption;
            const char* tip;
            int left;
        } botones[] = {{"cmdNuevo", "Nuevo", "Crear un nuevo usuario", 120},
                       {"cmdGuardar", "Guardar", "Guardar los cambios", 960},
                       {"cmdAyuda", "Ayuda", "Obtener ayuda", 1800},
                       {"cmdCerrar", "Cerrar", "Cerrar esta ventana", 2640}};
        for (const auto& b : botones) {
            auto* button = c<QToolButton>(QLatin1String(b.name));
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->toolTip(), QString::fromUtf8(b.tip));
            QVERIFY(!button->icon().isNull());
            QVERIFY(button->isEnabled());
            // The buttons are 735 twips wide and start 840 apart (120, 960, 1800, 2640), which
            // leaves a gap of 105 between neighbours.
            QCOMPARE(button->geometry(), QRect(twips(b.left), twips(120), twips(735), twips(735)));
        }

        // Boxes, labels and limits: a longer code or description cannot be typed.
        VT_VERIFY_KEYBOARD_ACCESS(w_);
        QCOMPARE(c<QLabel>("lblCodigo")->text(), QStringLiteral("Código:"));
        QCOMPARE(c<QLabel>("lblDescripcion")->text(), QStringLiteral("Descripción:"));
        QCOMPARE(box("txtDescripcion")->width(), twips(caso_->factor ? 4695 : 3375));
        typeInto(box("txtCodigo"), QStringLiteral("ABCDEF"));
        QCOMPARE(box("txtCodigo")->text(), QStringLiteral("ABCD"));
        typeInto(box("txtDescripcion"), QString(35, QLatin1Char('x')));
        QCOMPARE(box("txtDescripcion")->text(), QString(30, QLatin1Char('x')));
        if (caso_->factor) {
            QCOMPARE(c<QLabel>("lblPorcentaje")->text(), QStringLiteral("Se pagan x:"));
            // Checked before anything is typed in this box, so it still shows the first row's
            // factor, with four decimals; the grid drops the trailing zeros.
            QCOMPARE(box("txtPorcentaje")->text(), QStringLiteral("1,5000"));
            QCOMPARE(column(grid, 2), QStringList({"1,5", "1,5", "1,5"}));
            typeInto(box("txtPorcentaje"), QString(35, QLatin1Char('1')));
            QCOMPARE(box("txtPorcentaje")->text(), QString(30, QLatin1Char('1')));
        } else {
            // A plain search, because here the box must be absent.
            QVERIFY(!w_->findChild<QWidget*>(QStringLiteral("txtPorcentaje")));
        }

        // Focus order, and the control the window opens with the focus on.
        QStringList orden =
            caso_->descripcionPrimero
                ? QStringList{"txtDescripcion", "txtCodigo", "cmdCerrar",  "cmdAyuda",
                              "cmdGuardar",     "cmdNuevo",  caso_->grilla}
                : QStringList{"cmdNuevo",  "cmdGuardar",     "cmdAyuda",   "cmdCerrar",
                              "txtCodigo", "txtDescripcion", caso_->grilla};
        // The pay factor comes last, even after the grid.
        if (caso_->factor) orden << "txtPorcentaje";
        // Qt reports a focus widget only while one of the application's windows is active, so the
        // focus cannot be read before this wait ends.
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_));
        QCOMPARE(vt::test::keyboard::controlName(QApplication::focusWidget()), orden.first());
        // One step for each expected control, starting from the first; the names met on the way
        // must match the list in order.
        QCOMPARE(vt::test::keyboard::tabWalk(w_, c(orden.first()), int(orden.size())), orden);
    }

    // A new row is written, listed in the table's order, and the first row
    // of the list is current afterwards, not the new one.
    void newRowIsSavedAndListedInOrder_data() { windows(); }
    void newRowIsSavedAndListedInOrder() {
        abrir();
        press(c("cmdNuevo"));
        QCOMPARE(box("txtCodigo")->text(), QString());
        QVERIFY(box("txtCodigo")->isEnabled());
        QVERIFY(!c("cmdNuevo")->isEnabled());
        QVERIFY(c("cmdGuardar")->isEnabled());
        escribirNuevo(QStringLiteral("B0"), QStringLiteral("Delta"));
        press(c("cmdGuardar"));

        QVERIFY(Boxes::shown().isEmpty());
        QCOMPARE(TestDatabase::count(QLatin1String(caso_->tabla)), 4L);
        // B0 falls between A1 and B2 by code, and "Delta" between "Beta" and "Gamma" by
        // description. It is first in neither list, so the checks below can tell the first row
        // from the new one.
        const QStringList orden = caso_->porCodigo ? QStringList{"A1", "B0", "B2", "C3"}
                                                   : QStringList{"B2", "C3", "B0", "A1"};
        QCOMPARE(codigos(), orden);
        QCOMPARE(currentRow(grilla()), 0);
        QCOMPARE(box("txtCodigo")->text(), orden.first());
        QVERIFY(c("cmdNuevo")->isEnabled());
        if (caso_->factor)
            QCOMPARE(TestDatabase::scalar(
                         QStringLiteral("SELECT TipPorcentaje FROM TIPOHORAS WHERE TipId = 'B0'"))
                         .toDouble(),
                     2.25);
    }

    // "Nuevo" stays disabled when another row is chosen; "Guardar" on a row
    // with nothing changed writes nothing, goes back to the first row and
    // enables "Nuevo". "Ayuda" changes nothing.
    void saveUnchangedAndHelp_data() { windows(); }
    void saveUnchangedAndHelp() {
        abrir();
        // Taken before any button is pressed, to compare with the table after the save.
        const QStringList antes = dump();
        press(c("cmdAyuda"));
        QVERIFY(c("cmdNuevo")->isEnabled());
        press(c("cmdNuevo"));
        // Moves to the second row, so that finding row 0 current after the save shows that the
        // save moved it.
        clickCell(grilla(), 1);
        QCOMPARE(box("txtCodigo")->text(), ordenInicial(*caso_)[1]);
        QVERIFY(!c("cmdNuevo")->isEnabled());
        // Help is tried in both states: above with "Nuevo" enabled, here with it disabled.
        press(c("cmdAyuda"));
        QVERIFY(!c("cmdNuevo")->isEnabled());

        press(c("cmdGuardar"));
        QVERIFY(Boxes::shown().isEmpty());
        QCOMPARE(dump(), antes);
        QCOMPARE(codigos(), ordenInicial(*caso_));
        QCOMPARE(currentRow(grilla()), 0);
        QVERIFY(c("cmdNuevo")->isEnabled());
    }

    // The database's key refuses a code that exists: its message is shown,
    // nothing is written, "Nuevo" stays disabled and the typed row is kept,
    // so that it can be put right and saved.
    void duplicateCodeIsRefused_data() { windows(); }
    void duplicateCodeIsRefused() {
        abrir();
        const QStringList antes = dump();
        // A1 is already in the table as "Gamma", so only the code collides.
        escribirNuevo(QStringLiteral("A1"), QStringLiteral("Otra"));
        // The answer is queued before the click that brings up the box.
        Boxes::answer(Msg::OK);
        press(c("cmdGuardar"));

        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].style, Msg::Exclamation);
        QVERIFY2(Boxes::shown()[0].text.contains(QStringLiteral("Ya existe un registro")),
                 qPrintable(Boxes::shown()[0].text));
        QCOMPARE(dump(), antes);
        QVERIFY(!c("cmdNuevo")->isEnabled());
        QCOMPARE(box("txtCodigo")->text(), QStringLiteral("A1"));
        QCOMPARE(box("txtDescripcion")->text(), QStringLiteral("Otra"));

        // Only the code is corrected; the description typed earlier is still in its box.
        typeInto(box("txtCodigo"), QStringLiteral("D4"));
        press(c("cmdGuardar"));
        // The boxes were not cleared, so a size of 1 means that the second save showed none.
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(TestDatabase::count(QLatin1String(caso_->tabla)), 4L);
        QVERIFY(c("cmdNuevo")->isEnabled());
    }

    // Each failing step ends "Guardar" there with one message, and "Nuevo"
    // stays disabled: the write, the first refresh and the second one. Once
    // no step fails, the row is written once.
    void failedStepEndsTheSave_data() { windows(); }
    void failedStepEndsTheSave() {
        abrir();
        // A condition such as AreId = 'B0', used both to delete the row and to count it.
        const QString nuevo = QStringLiteral("%1 = 'B0'").arg(caso_->campoCodigo);
        int fallos = 0;
        // Each round makes a later statement of the save fail, until the save gets through without
        // a box. The limit of 20 only keeps the loop from running on; if it were reached, the
        // check of "Nuevo" after the loop would fail.
        for (int statement = 1; statement < 20; ++statement) {
            closeAllWindows();
            // A refresh fails after the row has been written, so the row of the last round may be
            // there and would be refused as a duplicate.
            TestDatabase::exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(caso_->tabla, nuevo));
            w_ = &caso_->abrir();
            // Typed before the fault is armed, so that the statements counted are those of
            // "Guardar" and not those of opening the window.
            escribirNuevo(QStringLiteral("B0"), QStringLiteral("Delta"));
            Boxes::clear();
            Boxes::answer(Msg::OK);
            vt::db::FaultInjection::failStatement(statement);
            press(c("cmdGuardar"));
            // Disarmed before anything is checked, so the fault cannot reach the statements that
            // follow.
            vt::db::FaultInjection::disarm();
            // No box means that no statement failed: the save is complete and its row stays for
            // the final count.
            if (Boxes::shown().isEmpty()) break;
            ++fallos;
            QCOMPARE(Boxes::shown().size(), 1);
            QVERIFY(!c("cmdNuevo")->isEnabled());
        }
        // At least the write and the two refreshes must each have failed once; further statements
        // in the save are allowed.
        QVERIFY2(fallos >= 3, qPrintable(QString::number(fallos)));
        QVERIFY(c("cmdNuevo")->isEnabled());
        QCOMPARE(TestDatabase::count(QLatin1String(caso_->tabla), nuevo), 1L);
    }

    // Before the first and after the last row the code and description are
    // disabled (the pay factor never is); on a row, and in an empty table,
    // they are enabled. Only the hidden data control can stand there.
    void currentRowRuleAtBothEnds_data() { windows(); }
    void currentRowRuleAtBothEnds() {
        abrir();
        // Belongs to the open window, so it must not be used once closeAllWindows() has run
        // further down.
        vt::db::Recordset& rs = dataControl(w_, QLatin1String(caso_->adc))->Recordset();
        auto boxesEnabled = [this] {
            return box("txtCodigo")->isEnabled() && box("txtDescripcion")->isEnabled();
        };
        auto boxesDisabled = [this] {
            return !box("txtCodigo")->isEnabled() && !box("txtDescripcion")->isEnabled();
        };
        // From the last row, one more step stands after the end, where no row is current.
        rs.MoveLast();
        rs.MoveNext();
        QVERIFY(boxesDisabled());
        if (caso_->factor) QVERIFY(box("txtPorcentaje")->isEnabled());
        // Choosing a row in the grid brings the position back to a real row, and the boxes must be
        // enabled again.
        clickCell(grilla(), 2);
        QVERIFY(boxesEnabled());
        // The same at the other end: one step back from the first row.
        rs.MoveFirst();
        rs.MovePrevious();
        QVERIFY(boxesDisabled());
        if (caso_->factor) QVERIFY(box("txtPorcentaje")->isEnabled());
        clickCell(grilla(), 0);
        QVERIFY(boxesEnabled());

        closeAllWindows();
        // The table is emptied while the window is closed, so the new window starts with no rows.
        TestDatabase::exec(QStringLiteral("DELETE FROM ") + QLatin1String(caso_->tabla));
        w_ = &caso_->abrir();
        QCOMPARE(grilla()->rowCount(), 0);
        QVERIFY(boxesEnabled());
    }

    // "Cerrar" and the close box unload the window; it opens afresh.
    void closingUnloads_data() { windows(); }
    void closingUnloads() {
        abrir();
        // First "Cerrar", then the window's own close box; both must have the same effect.
        for (bool closeBox : {false, true}) {
            press(c("cmdNuevo"));
            // An unsaved entry, which closing must drop: the table still has its 3 rows at the
            // end.
            typeInto(box("txtCodigo"), QStringLiteral("Z9"));
            if (closeBox)
                w_->close();
            else
                press(c("cmdCerrar"));
            // Destruction may be deferred to the event loop, so it is completed before the list of
            // loaded windows is read.
            flushDeferredDeletes();
            // The window may be destroyed by now; its pointer is only compared here, not followed.
            QVERIFY(!vt::forms::Form::loadedForms().contains(w_));
            w_ = &caso_->abrir();
            QVERIFY(c("cmdNuevo")->isEnabled());
            QCOMPARE(codigos(), ordenInicial(*caso_));
        }
        QCOMPARE(TestDatabase::count(QLatin1String(caso_->tabla)), 3L);
    }

    // The pay factor is read with a decimal comma; a text that is no number,
    // or a number the column does not take, is refused and nothing written.
    void payFactor_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("message");
        // The position of frmMantTipoHoras in casos(), the one window with a pay factor.
        const int tipos = 4;
        // An empty message marks a value that must be accepted; the other rows give part of the
        // message expected in the box.
        QTest::newRow("decimal comma") << tipos << "0,75" << QVariant(0.75) << "";
        QTest::newRow("no number") << tipos << "uno" << QVariant() << "No coinciden los tipos";
        QTest::newRow("out of range") << tipos << "123456" << QVariant() << "fuera de lo permitido";
    }
    void payFactor() {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QString, message);
        abrir();
        const QStringList antes = dump();
        // Changes the current row, which is B2 because hour types are listed by description. That
        // is why B2 is read back below.
        typeInto(box("txtPorcentaje"), typed);
        if (!message.isEmpty()) Boxes::answer(Msg::OK);
        press(c("cmdGuardar"));
        if (message.isEmpty()) {
            QVERIFY(Boxes::shown().isEmpty());
            QCOMPARE(TestDatabase::scalar(
                         QStringLiteral("SELECT TipPorcentaje FROM TIPOHORAS WHERE TipId = 'B2'"))
                         .toDouble(),
                     stored.toDouble());
            // After the save the box shows the stored number in its own format, no longer the text
            // typed, "0,75".
            QCOMPARE(box("txtPorcentaje")->text(), QStringLiteral("0,7500"));
        } else {
            QCOMPARE(Boxes::shown().size(), 1);
            QVERIFY2(Boxes::shown()[0].text.contains(message), qPrintable(Boxes::shown()[0].text));
            // The refused factor must leave every row as it was, B2 included.
            QCOMPARE(dump(), antes);
        }
    }

  private:
    // The data shared by the tests that run on every window: one row for each case, tagged with
    // the window's name and holding its position.
    static void windows() {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < casos().size(); ++i) QTest::newRow(casos()[i].ventana) << i;
    }
};

VT_TEST_MAIN(tst_CodeTables)
#include "tst_CodeTables.moc"

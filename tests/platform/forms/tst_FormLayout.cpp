/*
 * Builds one window from a layout table with buildLayout and checks the widgets that come out of
 * it. Before each test, init() refills the test database and shows a new window; cleanup()
 * destroys it, so the tests share no control state. The first test compares class, place, parent
 * and look with what the rows ask for, the second covers keyboard use, and the third follows data
 * from the tables into the controls and back. The window does not refresh its data controls
 * itself, so the third test calls Refresh() before it expects any text.
 */
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "platform/forms/BoundControls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/FormLayout.h"
#include "platform/forms/Screen.h"
#include "support/Controls.h"
#include "support/KeyboardAccess.h"
#include "support/Rows.h"
#include "support/TestSupport.h"

using namespace vt::forms;
using namespace vt::test::rows;
using vt::test::control;
using vt::test::TestDatabase;

namespace {

// A window as the maintenance windows will be: a grid over a code table, two
// bound boxes with labels, a check box, a list, a frame of options, buttons.
class Window : public QWidget {
  public:
    // Both data controls must exist before the table is written, because its .bind and .list
    // entries take the pointers as they stand at that moment. The members named in .into are still
    // null then and are filled by buildLayout, so they can be used once the constructor has
    // finished.
    Window() {
        adcActividades = new DataControl(this, QStringLiteral("adcActividades"));
        adcActividades->setRecordSource(QStringLiteral("SELECT * FROM ACTIVIDADES ORDER BY ActId"));
        adcAreas = new DataControl(this, QStringLiteral("adcAreas"));
        adcAreas->setRecordSource(QStringLiteral("SELECT * FROM AREAS ORDER BY AreId"));
        resize(twips(9480), twips(6795));
        // Created in an order other than the tab order, which the table sets.
        // clang-format off
        buildLayout(this, {
            {.kind = Kind::DataGrid, .name = "dtgActividades", .text = "Actividades",
             .rect = {120, 4320, 9000, 1560}, .into = dtgActividades, .bind = {adcActividades},
             .tab = 5},
            {.kind = Kind::TextBox, .name = "txtCodigo", .rect = {6000, 120, 900, 315},
             .into = txtCodigo, .bind = {adcActividades, "ActId"}, .maxLength = 4,
             .label = {"&Código:", {4320, 120, 1500, 315}, "lblCodigo"}, .tab = 1,
             .enabled = false},
            {.kind = Kind::TextBox, .name = "txtDescripcion", .rect = {6000, 600, 3000, 315},
             .into = txtDescripcion, .bind = {adcActividades, "ActDescripcion"}, .maxLength = 6,
             .label = {"&Descripción:", {4320, 600, 1500, 315}}, .tab = 2},
            {.kind = Kind::CheckBox, .name = "chkDocente", .text = "Es &docente",
             .rect = {4320, 1080, 3000, 315}, .into = chkDocente,
             .bind = {adcActividades, "ActEsDocente"}, .tab = 3},
            {.kind = Kind::DataList, .name = "dtlAreas", .rect = {4320, 1800, 3000, 1200},
             .into = dtlAreas, .list = {adcAreas, "AreDescripcion", "AreId"},
             .label = {"Áreas:", {4320, 1500, 3000, 285}}, .tab = 4},
            {.kind = Kind::Frame, .name = "fraTurno", .text = "Turno",
             .rect = {120, 3300, 4000, 900}},
            {.kind = Kind::OptionButton, .name = "optTurno0", .text = "Ma&ñana",
             .rect = {120, 300, 1800, 315}, .in = "fraTurno"},
            {.kind = Kind::OptionButton, .name = "optTurno1", .text = "&Tarde",
             .rect = {2000, 300, 1800, 315}, .in = "fraTurno"},
            {.kind = Kind::ComboBox, .name = "cboMoneda", .rect = {6000, 3300, 2520, 315},
             .label = {"&Moneda:", {4320, 3300, 1500, 315}},
             .items = {"Pesos Uruguayos", "Dolares"}},
            {.kind = Kind::DatePicker, .name = "dtpFecha", .rect = {6000, 3780, 1500, 315},
             .format = "d-M-yy", .label = {"&Fecha:", {4320, 3780, 1500, 315}}},
            {.kind = Kind::Button, .name = "cmdNuevo", .text = "&Nuevo",
             .rect = {4320, 6000, 1200, 495}, .into = cmdNuevo, .tab = 6},
            {.kind = Kind::Button, .name = "cmdGuardar", .text = "&Guardar",
             .rect = {5640, 6000, 1200, 495}, .tab = 7},
            {.kind = Kind::Button, .name = "cmdCerrar", .text = "Cerrar",
             .rect = {6960, 6000, 1200, 495}, .tab = 8, .toolTip = "Cierra la ventana",
             .icon = QStyle::SP_DialogCloseButton},
            {.kind = Kind::Line, .name = "linSeparador", .rect = {120, 4200, 9000, 30}},
            {.kind = Kind::Image, .name = "imgGuardar", .rect = {120, 6000, 300, 300},
             .icon = QStyle::SP_DialogSaveButton},
            {.kind = Kind::PictureButton, .name = "cmdAyuda", .text = "&Ayuda",
             .rect = {8280, 6000, 735, 735}, .tab = 9, .picture = ":/startup/veltrano.jpg",
             .toolTip = "Obtener ayuda"},
            {.kind = Kind::Line, .name = "linColor", .rect = {120, 4260, 9000, 15},
             .color = QColor(128, 128, 128)},
        });
        // clang-format on
    }

    // The grid, both text boxes and the check box are bound to this one, so a change of its
    // current row shows in all of them. adcAreas only supplies the entries of dtlAreas.
    DataControl* adcActividades = nullptr;
    DataControl* adcAreas = nullptr;
    DataGrid* dtgActividades = nullptr;
    QLineEdit* txtCodigo = nullptr;  // a base type takes the text box too
    BoundTextBox* txtDescripcion = nullptr;
    QCheckBox* chkDocente = nullptr;
    DataList* dtlAreas = nullptr;
    // Held as a plain QWidget because the test only compares the pointer; .into takes a base type
    // here as it does for txtCodigo.
    QWidget* cmdNuevo = nullptr;
};

// Converts each of the four numbers by itself, so a width is not affected by how its left edge was
// rounded. Expected rectangles can then be written with the same figures as the layout table.
QRect pixels(int left, int top, int width, int height) {
    return {twips(left), twips(top), twips(width), twips(height)};
}

}  // namespace

// Qt Test runs the private slots as tests, apart from init() and cleanup(), which it calls before
// and after each of them.
class TestFormLayout : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void createsEachKindNamedPlacedAndKept();
    void labelsAreBuddiesAndTabFollowsTheTable();
    void boundControlsFollowTheirDataControl();

  private:
    // Empty between tests: init() fills it and cleanup() clears it, so a test may dereference it
    // without a check.
    std::unique_ptr<Window> window_;
};

// The keys decide the order the third test relies on: ADM sorts before DOC, so it is row 0 of the
// grid. The default Area supplies the entry "Docencia", which the list shows ahead of A2.
void TestFormLayout::init() {
    TestDatabase::reset();
    insert(Area{});
    insert(Area{.id = "A2", .descripcion = "Investigación"});
    insert(Activity{.id = "ADM", .descripcion = "Administración", .esDocente = false});
    insert(Activity{.id = "DOC", .descripcion = "Clases", .esDocente = true});
    window_ = std::make_unique<Window>();
    window_->show();
    // A failed check in init() makes Qt Test skip the test function, so no test works on a window
    // that did not appear.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

// Runs after a failed test too. Destroying the window here means it is gone before the next init()
// resets the tables.
void TestFormLayout::cleanup() {
    window_.reset();
}

void TestFormLayout::createsEachKindNamedPlacedAndKept() {
    Window& w = *window_;
    struct Expected {
        const char* name;
        const char* className;
        QRect geometry;
        const char* parent;
    };
    // Geometry is relative to the parent widget. optTurno1 is therefore expected at 2000, 300
    // inside fraTurno, not at that point plus the frame's own 120, 3300.
    const Expected expected[] = {
        {"dtgActividades", "vt::forms::DataGrid", pixels(120, 4320, 9000, 1560), ""},
        {"txtCodigo", "vt::forms::BoundTextBox", pixels(6000, 120, 900, 315), ""},
        {"lblCodigo", "QLabel", pixels(4320, 120, 1500, 315), ""},
        {"chkDocente", "vt::forms::BoundCheckBox", pixels(4320, 1080, 3000, 315), ""},
        {"dtlAreas", "vt::forms::DataList", pixels(4320, 1800, 3000, 1200), ""},
        {"fraTurno", "QGroupBox", pixels(120, 3300, 4000, 900), ""},
        {"optTurno1", "QRadioButton", pixels(2000, 300, 1800, 315), "fraTurno"},
        {"cboMoneda", "QComboBox", pixels(6000, 3300, 2520, 315), ""},
        {"dtpFecha", "QDateEdit", pixels(6000, 3780, 1500, 315), ""},
        {"cmdGuardar", "QPushButton", pixels(5640, 6000, 1200, 495), ""},
        {"linSeparador", "QFrame", pixels(120, 4200, 9000, 30), ""},
        {"imgGuardar", "QLabel", pixels(120, 6000, 300, 300), ""},
        {"cmdAyuda", "QToolButton", pixels(8280, 6000, 735, 735), ""},
        {"linColor", "QFrame", pixels(120, 4260, 9000, 15), ""},
    };
    for (const Expected& e : expected) {
        QWidget* c = control(&w, QLatin1String(e.name));
        // className() names the object's real class, whatever pointer type holds it. This is how
        // txtCodigo is shown to be a BoundTextBox although the window keeps it as a QLineEdit.
        QCOMPARE(c->metaObject()->className(), e.className);
        QCOMPARE(c->geometry(), e.geometry);
        // A name with no characters stands for the window itself, which is given no object name;
        // its first character is then the terminator and a null QString is compared.
        const QString parent = *e.parent ? QLatin1String(e.parent) : QString();
        QCOMPARE(c->parentWidget()->objectName(), parent);
    }

    // Each kept control is the one the tests find by name.
    QCOMPARE(w.dtgActividades, control<DataGrid>(&w, "dtgActividades"));
    QCOMPARE(w.txtCodigo, control<QLineEdit>(&w, "txtCodigo"));
    QCOMPARE(w.txtDescripcion, control<BoundTextBox>(&w, "txtDescripcion"));
    QCOMPARE(w.chkDocente, control<QCheckBox>(&w, "chkDocente"));
    QCOMPARE(w.dtlAreas, control<DataList>(&w, "dtlAreas"));
    QCOMPARE(w.cmdNuevo, control(&w, "cmdNuevo"));

    // What the rows say besides: captions, state, items, formats.
    QCOMPARE(w.dtgActividades->Caption(), QStringLiteral("Actividades"));
    // Only the txtCodigo row sets .enabled to false; the description row leaves it out and must
    // come out enabled.
    QVERIFY(!w.txtCodigo->isEnabled());
    QVERIFY(w.txtDescripcion->isEnabled());
    auto* moneda = control<QComboBox>(&w, "cboMoneda");
    QCOMPARE(vt::test::items(moneda), QStringList({"Pesos Uruguayos", "Dolares"}));
    // QComboBox selects its first item by itself when items are added to an empty box, so -1 shows
    // that the layout leaves the choice open.
    QCOMPARE(moneda->currentIndex(), -1);
    QVERIFY(!moneda->isEditable());
    QCOMPARE(control<QDateEdit>(&w, "dtpFecha")->displayFormat(), QStringLiteral("d-M-yy"));
    QCOMPARE(control<QGroupBox>(&w, "fraTurno")->title(), QStringLiteral("Turno"));
    auto* linea = control<QFrame>(&w, "linSeparador");
    QCOMPARE(linea->frameShape(), QFrame::HLine);
    QCOMPARE(linea->frameShadow(), QFrame::Sunken);
    // A style's picture: on a button beside its caption, on an image at its
    // own size rather than stretched over the rectangle.
    auto* cerrar = control<QPushButton>(&w, "cmdCerrar");
    QVERIFY(!cerrar->icon().isNull());
    QCOMPARE(cerrar->toolTip(), QStringLiteral("Cierra la ventana"));
    QVERIFY(control<QPushButton>(&w, "cmdGuardar")->icon().isNull());
    auto* imagen = control<QLabel>(&w, "imgGuardar");
    // The size is in device independent units: on a screen with a ratio of 2, a pixmap of 32 by 32
    // pixels still counts as 16 by 16.
    QCOMPARE(imagen->pixmap().deviceIndependentSize(), QSizeF(16, 16));
    QVERIFY(!imagen->hasScaledContents());
    // A picture button shows its picture with the caption beneath, and its tip.
    auto* ayuda = control<QToolButton>(&w, "cmdAyuda");
    QVERIFY(!ayuda->icon().isNull());
    QCOMPARE(ayuda->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(ayuda->toolTip(), QStringLiteral("Obtener ayuda"));
    // The caption is "&Ayuda"; the ampersand only marks the access key and must not reach a screen
    // reader.
    QCOMPARE(ayuda->accessibleName(), QStringLiteral("Ayuda"));
    // Picture and one line of caption share the height of the button, so the picture has to leave
    // room for the text.
    QVERIFY(ayuda->iconSize().height() + ayuda->fontMetrics().height() <= ayuda->height());
    // A line in a colour is a plain one of that colour.
    auto* colour = control<QFrame>(&w, "linColor");
    QCOMPARE(colour->frameShadow(), QFrame::Plain);
    // A plain QFrame draws its line in the WindowText colour, so that is the palette role to look
    // at.
    QCOMPARE(colour->palette().color(QPalette::WindowText), QColor(128, 128, 128));

    // Options of one frame exclude each other.
    auto* manana = control<QRadioButton>(&w, "optTurno0");
    auto* tarde = control<QRadioButton>(&w, "optTurno1");
    // The first option is pressed so that there is a choice for the second press to clear. Radio
    // buttons exclude each other by sharing a parent, which .in = "fraTurno" gives them.
    vt::test::press(manana);
    vt::test::press(tarde);
    QVERIFY(tarde->isChecked());
    QVERIFY(!manana->isChecked());
}

void TestFormLayout::labelsAreBuddiesAndTabFollowsTheTable() {
    Window& w = *window_;
    VT_VERIFY_KEYBOARD_ACCESS(&w);
    // The label has this name because its row gives one as the third value of .label.
    QCOMPARE(control<QLabel>(&w, "lblCodigo")->buddy(), w.txtCodigo);
    QCOMPARE(control<QPushButton>(&w, "cmdGuardar")->accessibleName(), QStringLiteral("Guardar"));
    QCOMPARE(w.chkDocente->accessibleName(), QStringLiteral("Es docente"));

    // The access key of a label takes the focus to its control.
    w.activateWindow();
    // Without an active window QApplication::focusWidget() is null, so the wait has to come before
    // the key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Alt+M comes from the ampersand in "&Moneda:". A label cannot take the focus, so it passes it
    // on to its buddy, the combo box.
    QTest::keyClick(&w, Qt::Key_M, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), control(&w, "cboMoneda"));

    // txtCodigo (tab 1) is disabled, so Tab starts at the description.
    const QStringList walk = vt::test::keyboard::tabWalk(&w, w.txtDescripcion, 8);
    QCOMPARE(walk.mid(0, 8),
             QStringList({"txtDescripcion", "chkDocente", "dtlAreas", "dtgActividades", "cmdNuevo",
                          "cmdGuardar", "cmdCerrar", "cmdAyuda"}));
}

void TestFormLayout::boundControlsFollowTheirDataControl() {
    Window& w = *window_;
    w.adcAreas->Refresh();
    w.adcActividades->Refresh();
    // After Refresh() the first row is current, so the bound controls show ADM while the grid
    // holds both rows.
    QCOMPARE(w.dtgActividades->rowCount(), 2);
    QCOMPARE(w.txtCodigo->text(), QStringLiteral("ADM"));
    QCOMPARE(w.txtDescripcion->text(), QStringLiteral("Administración"));
    QVERIFY(!w.chkDocente->isChecked());
    QCOMPARE(vt::test::items(w.dtlAreas), QStringList({"Docencia", "Investigación"}));

    // Rows count from 0, so this is DOC. The click moves the data control, and the boxes and the
    // check box follow it.
    w.dtgActividades->clickRow(1);
    QCOMPARE(w.txtCodigo->text(), QStringLiteral("DOC"));
    QCOMPARE(w.txtDescripcion->text(), QStringLiteral("Clases"));
    QVERIFY(w.chkDocente->isChecked());

    // The limit holds for what the user types; the edit goes to the row.
    vt::test::typeInto(w.txtDescripcion, QStringLiteral("Clases de día"));
    QCOMPARE(w.txtDescripcion->text(), QStringLiteral("Clases"));
    vt::test::typeInto(w.txtDescripcion, QStringLiteral("Aulas"));
    // Update() writes the pending edit of the current row. The query after it reads the table
    // itself, so the check does not depend on what the controls show.
    w.adcActividades->Recordset().Update();
    QCOMPARE(TestDatabase::scalar(
                 QStringLiteral("SELECT ActDescripcion FROM ACTIVIDADES WHERE ActId = 'DOC'")),
             QVariant(QStringLiteral("Aulas")));
}

VT_TEST_MAIN(TestFormLayout)
#include "tst_FormLayout.moc"

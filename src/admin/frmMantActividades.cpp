/*
 * Edits the activities table and two link tables that hang from the current row: its areas, and
 * its pairs of budget line and subject. Each link table is opened twice, once as a joined query
 * that feeds the visible list and once plain, for areas_ or parejas_ to search, add and remove. A
 * move to another activity narrows both joined queries to its key. The add and remove handlers
 * look the link up first, write through the plain control, then query the list again, which would
 * otherwise keep showing the old rows.
 */
#include "admin/frmMantActividades.h"

#include "platform/db/Recordset.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"

namespace vt::admin {

using vt::forms::Kind;
namespace Msg = vt::forms::Msg;

namespace {

// Ends inside its WHERE clause so that a condition on the activity can be appended. Used bare, as
// in the constructor, it joins the areas of all activities.
const QString kAreasDeLaActividad =
    QStringLiteral("SELECT * FROM AREAS_ACTIVIDADES AA, AREAS A WHERE AA.AREID=A.AREID");
// Gives one row for each link between a budget line and a subject. It also stops inside its WHERE
// clause, for dtcMaterias_Change to add the subject.
const QString kRubros =
    QStringLiteral("SELECT * FROM RUBROS R, RUBROS_MATERIAS RM WHERE R.RUBID=RM.RUBID");
// Kept apart because ORDER BY has to follow the last condition, whether or not one was added.
const QString kOrdenRubros = QStringLiteral(" ORDER BY RUBDESCRIPCION ASC");
// The pairs read as the budget line's code, a blank and the subject.
const QString kParejas = QStringLiteral(
    "SELECT *, R.RUBID || ' ' || M.MATDESCRIPCION AS Expr1000 FROM DOCENTES_RUBROS_MATERIAS DRM, "
    "ACTIVIDADES A, RUBROS R, MATERIAS M WHERE DRM.ACTID=A.ACTID AND DRM.RUBID=R.RUBID AND "
    "DRM.MATID=M.MATID");

void aviso(const QString& texto) {
    vt::forms::MsgBox(texto, Msg::OKOnly);
}

// An answer other than Yes counts as a refusal, so callers can return on false.
bool confirma(const QString& texto) {
    return vt::forms::MsgBox(texto, Msg::YesNo, QStringLiteral("Confirmación")) == Msg::Yes;
}

}  // namespace

// Members are initialised in the order the header declares them, so the data controls must stay
// declared above areas_ and parejas_, which take two of them. The widget pointers are null until
// buildLayout has run; the columns and connections therefore come after it.
frmMantActividades::frmMantActividades()
    : MantenimientoBase("frmMantActividades", QStringLiteral("Mantenimiento de actividades"),
                        false),
      adcActividades(
          dataControl("adcActividades",
                      QStringLiteral("SELECT * FROM ACTIVIDADES ORDER BY ACTDESCRIPCION ASC"))),
      adcAreas(dataControl("adcAreas",
                           QStringLiteral("SELECT * FROM AREAS ORDER BY AREDESCRIPCION ASC"))),
      adcAreasActividades2(dataControl("adcAreasActividades2", kAreasDeLaActividad)),
      adcAreasActividades(
          dataControl("adcAreasActividades", QStringLiteral("SELECT * FROM AREAS_ACTIVIDADES"))),
      adcMaterias(dataControl(
          "adcMaterias", QStringLiteral("SELECT * FROM MATERIAS ORDER BY MATDESCRIPCION ASC"))),
      adcRubros(dataControl("adcRubros", kRubros + kOrdenRubros)),
      adcDocentesRubrosMaterias2(dataControl("adcDocentesRubrosMaterias2", kParejas)),
      adcDocentesRubrosMaterias(dataControl(
          "adcDocentesRubrosMaterias", QStringLiteral("SELECT * FROM DOCENTES_RUBROS_MATERIAS"))),
      areas_(adcAreasActividades, QStringLiteral("AREAS_ACTIVIDADES"), {"ACTID", "AREID"}),
      parejas_(adcDocentesRubrosMaterias, QStringLiteral("DOCENTES_RUBROS_MATERIAS"),
               {"ACTID", "RUBID", "MATID"}) {
    // The .tab values below run from 1 to 17 and leave out 5 to 8, the four numbers handed to
    // conBotones. A new control needs a number outside both sets.
    auto* adc = adcActividades;
    // clang-format off
    buildLayout(this, conBotones({8, 7, 6, 5}, {
        {.kind = Kind::DataGrid, .name = "dtgActividades", .text = "LISTA DE ACTIVIDADES",
         .rect = {0, 960, 9480, 2100}, .into = dtgActividades, .bind = {adc}, .tab = 1},
        {.kind = Kind::TextBox, .name = "txtCodigo", .rect = {1080, 3240, 1215, 345},
         .into = txtCodigo, .bind = {adc, "ActId"}, .maxLength = 4,
         .label = {"Código:", {120, 3285, 945, 255}, "lblLabels0"}, .tab = 4},
        {.kind = Kind::TextBox, .name = "txtDescripcion", .rect = {1080, 3720, 3375, 345},
         .into = txtDescripcion, .bind = {adc, "ActDescripcion"}, .maxLength = 30,
         .label = {"Descripción:", {120, 3765, 945, 255}, "lblLabels1"}, .tab = 3},
        {.kind = Kind::CheckBox, .name = "chkDocente", .text = "Es una actividad docente ?",
         .rect = {5280, 3240, 2775, 375}, .into = chkDocente, .bind = {adc, "ActEsDocente"},
         .tab = 2},
        {.kind = Kind::DataCombo, .name = "dtcAreas", .rect = {120, 4560, 3255, 315},
         .into = dtcAreas, .list = {adcAreas, "AreDescripcion", "AreId"},
         .label = {"Areas en las que se realiza esta actividad:", {120, 4320, 3135, 255},
                   "lblLabels2"}, .tab = 9},
        {.kind = Kind::DataList, .name = "dtlAreasActividades", .rect = {120, 4920, 3255, 1620},
         .into = dtlAreasActividades, .list = {adcAreasActividades2, "AreDescripcion", "AreId"},
         .tab = 11},
        {.kind = Kind::Button, .name = "cmdAgregar", .text = "Agregar",
         .rect = {3480, 5160, 735, 315}, .into = cmdAgregar, .tab = 10},
        {.kind = Kind::Button, .name = "cmdQuitar", .text = "Quitar",
         .rect = {3480, 5640, 735, 315}, .into = cmdQuitar, .tab = 12},
        {.kind = Kind::DataCombo, .name = "dtcMaterias", .rect = {5280, 3840, 3255, 315},
         .into = dtcMaterias, .list = {adcMaterias, "MatDescripcion", "MatId"},
         .label = {"Materias en las que se realiza esta actividad:", {5280, 3600, 3600, 255},
                   "lblLabels3"}, .tab = 16, .enabled = false},
        {.kind = Kind::DataCombo, .name = "dtcRubros", .rect = {5280, 4560, 3255, 315},
         .into = dtcRubros, .list = {adcRubros, "RubDescripcion", "RubId"},
         .label = {"Rubros en las que se realiza esta actividad:", {5280, 4320, 3600, 255},
                   "lblLabels4"}, .tab = 17, .enabled = false},
        // Its bound column is the activity, the same for every entry: the
        // pair to remove is chosen with the two combos.
        {.kind = Kind::DataList, .name = "dtlMaterias", .rect = {5280, 4920, 3255, 1620},
         .into = dtlMaterias, .list = {adcDocentesRubrosMaterias2, "Expr1000", "ActId"},
         .tab = 14, .enabled = false},
        {.kind = Kind::Button, .name = "cmdAgregarMateria", .text = "Agregar",
         .rect = {8640, 5160, 735, 315}, .into = cmdAgregarMateria, .tab = 15,
         .enabled = false},
        {.kind = Kind::Button, .name = "cmdQuitarMateria", .text = "Quitar",
         .rect = {8640, 5640, 735, 315}, .into = cmdQuitarMateria, .tab = 13,
         .enabled = false},
    }));
    // clang-format on
    dtgActividades->setColumns({{"ActId", "Código", {}, true, 1200},
                                {"ActDescripcion", "Descripción de la Actividad", {}, true, 5400}});
    enlazarPatron(adcActividades, dtgActividades, {});

    using vt::forms::connectGuarded;
    // toggled also fires when the binding changes the box for a new row, not just on a user's
    // click, but it stays silent when the state is the same as before.
    connectGuarded(chkDocente, &QCheckBox::toggled, this, [this] { chkDocente_Click(); });
    // The budget lines on offer depend on the subject, so its combo drives the query of the other.
    connectGuarded(dtcMaterias, &vt::forms::DataCombo::Change, this,
                   [this] { dtcMaterias_Change(); });
    connectGuarded(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
    connectGuarded(cmdQuitar, &QPushButton::clicked, this, [this] { cmdQuitar_Click(); });
    connectGuarded(cmdAgregarMateria, &QPushButton::clicked, this,
                   [this] { cmdAgregarMateria_Click(); });
    connectGuarded(cmdQuitarMateria, &QPushButton::clicked, this,
                   [this] { cmdQuitarMateria_Click(); });
    dtgActividades->view()->setFocus();
}

// Read from the row at each call and not cached, so a handler works on the activity that is
// current when its button is pressed.
QVariant frmMantActividades::actividad() const {
    return campoActual(adcActividades, QStringLiteral("ActId"));
}

// Used for the wording of messages only; a null description reads as empty text.
QString frmMantActividades::descripcionActividad() const {
    return campoActual(adcActividades, QStringLiteral("ActDescripcion")).toString();
}

// Off a row the code and description are disabled and the rest is skipped, so the two lists keep
// the links of the activity just left.
void frmMantActividades::adcPrincipal_MoveComplete() {
    const bool enActividad = enFila();
    habilitar({txtCodigo, txtDescripcion}, enActividad);
    if (!enActividad) return;
    // Back on a row from before the first or after the last, the flag shown
    // may be the same as off the row, and no click follows.
    chkDocente_Click();
    // A new activity has no key yet: both lists come back empty.
    reconsultar(adcAreasActividades2, dtlAreasActividades,
                kAreasDeLaActividad + QStringLiteral(" AND AA.ACTID=?"), {actividad()});
    // With activity 12 current, the query ends in "DRM.MATID=M.MATID AND DRM.ACTID=?" and 12 is
    // bound to the mark.
    reconsultar(adcDocentesRubrosMaterias2, dtlMaterias,
                kParejas + QStringLiteral(" AND DRM.ACTID=?"), {actividad()});
}

// Follows the flag whoever changes it, the user or the row that became
// current; the flag is written with the activity. Before the first and after
// the last row the box shows no flag, and the controls keep their state.
void frmMantActividades::chkDocente_Click() {
    if (!enFila()) return;
    // These are the five controls that the layout starts as disabled. Clearing the flag removes no
    // pair that is already stored.
    habilitar({dtcMaterias, dtcRubros, dtlMaterias, cmdAgregarMateria, cmdQuitarMateria},
              chkDocente->isChecked());
}

// Narrows the budget lines to those linked to the chosen subject: for subject 7, the lines with a
// row in RUBROS_MATERIAS whose MATID is 7. Until a subject is chosen, the query from the
// constructor covers the lines of all subjects. The condition goes between kRubros and its order.
void frmMantActividades::dtcMaterias_Change() {
    reconsultar(adcRubros, dtcRubros, kRubros + QStringLiteral(" AND MATID=?") + kOrdenRubros,
                {dtcMaterias->BoundText()});
}

void frmMantActividades::cmdAgregar_Click() {
    if (dtcAreas->BoundText().isEmpty()) {
        aviso(QStringLiteral("Debe seleccionar el área que desea agregar a esta actividad"));
        return;
    }
    // The values follow the column order given to areas_ in the constructor, ACTID and then AREID.
    const QVariantList enlace = {actividad(), dtcAreas->BoundText()};
    // Anything but 0 means the link is there already, and a second copy is not written.
    if (areas_.buscar(enlace) != 0) {
        aviso(QStringLiteral("El área ") + dtcAreas->Text() +
              QStringLiteral(" ya realiza la actividad ") + descripcionActividad());
        return;
    }
    areas_.agregar(enlace);
    // No query is passed: the list keeps the one set by the last move, still narrowed to this
    // activity.
    reconsultar(adcAreasActividades2, dtlAreasActividades);
}

// The area to remove is the one selected in the list; the combo serves only for adding.
void frmMantActividades::cmdQuitar_Click() {
    const QString area = dtlAreasActividades->BoundText();
    // Removal goes on only when the search gives exactly 1.
    if (areas_.buscar({actividad(), area}) != 1) {
        aviso(QStringLiteral("El área ") + dtlAreasActividades->Text() +
              QStringLiteral(" no realiza la actividad ") + descripcionActividad());
        return;
    }
    // The question shows the area's code, not its description: for code 03 it reads "Esta seguro
    // que desea quitar 03 ?".
    if (!confirma(QStringLiteral("Esta seguro que desea quitar ") + area + QStringLiteral(" ?")))
        return;
    // quitar takes no key and depends on the search above, so no other search on areas_ may come
    // between the two.
    areas_.quitar();
    reconsultar(adcAreasActividades2, dtlAreasActividades);
}

void frmMantActividades::cmdAgregarMateria_Click() {
    if (dtcRubros->BoundText().isEmpty() || dtcMaterias->BoundText().isEmpty()) {
        aviso(QStringLiteral(
            "Debe seleccionar la materia y el rubro que desea agregar a esta actividad"));
        return;
    }
    const QVariantList pareja = {actividad(), dtcRubros->BoundText(), dtcMaterias->BoundText()};
    // The whole triple is compared, so the same subject can be added again under another budget
    // line.
    if (parejas_.buscar(pareja) != 0) {
        aviso(QStringLiteral("La materia ") + dtcMaterias->Text() +
              QStringLiteral(" ya realiza la actividad ") + descripcionActividad() +
              QStringLiteral(" en el rubro ") + dtcRubros->Text());
        return;
    }
    parejas_.agregar(pareja);
    reconsultar(adcDocentesRubrosMaterias2, dtlMaterias);
}

// Works from the same two combos as adding, so both must be filled even if an entry is selected in
// the list.
void frmMantActividades::cmdQuitarMateria_Click() {
    if (dtcRubros->BoundText().isEmpty() || dtcMaterias->BoundText().isEmpty()) {
        aviso(QStringLiteral(
            "Debe seleccionar la materia y el rubro que desea quitar a esta actividad"));
        return;
    }
    // The search also leaves parejas_ ready for quitar, and has to be the last one made before it.
    if (parejas_.buscar({actividad(), dtcRubros->BoundText(), dtcMaterias->BoundText()}) != 1) {
        aviso(QStringLiteral("Verifique que la materia ") + dtcMaterias->Text() +
              QStringLiteral(" sea realizada por la actividad ") + descripcionActividad() +
              QStringLiteral(" en el rubro ") + dtcRubros->Text());
        return;
    }
    if (!confirma(QStringLiteral("Esta seguro que desea quitar esta materia y rubro de la "
                                 "actividad ") +
                  descripcionActividad() + QStringLiteral(" ?")))
        return;
    parejas_.quitar();
    reconsultar(adcDocentesRubrosMaterias2, dtlMaterias);
}

}  // namespace vt::admin

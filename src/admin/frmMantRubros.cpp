/*
 * Edits the budget lines and the subjects linked to the current one. RUBROS_MATERIAS is opened
 * twice: joined with the subjects for the visible list, and plain for materias_, which searches
 * and writes the links. A move to another budget line narrows the list to it. Adding takes the
 * subject from the combo and removing takes it from the list; both search for the link first and
 * query the list again after writing.
 */
#include "admin/frmMantRubros.h"

#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"

namespace vt::admin {

using vt::forms::Kind;
namespace Msg = vt::forms::Msg;

namespace {

// Ends inside its WHERE clause, so a condition on the budget line can follow before the order is
// added.
const QString kMateriasDelRubro =
    QStringLiteral("SELECT * FROM RUBROS_MATERIAS RM, MATERIAS M WHERE RM.MATID=M.MATID");
const QString kOrdenMaterias = QStringLiteral(" ORDER BY MATDESCRIPCION ASC");

}  // namespace

// materias_ takes adcRubrosMaterias, so the header must keep declaring that control above it:
// members are initialised in the order of their declaration.
frmMantRubros::frmMantRubros()
    : MantenimientoBase("frmMantRubros", QStringLiteral("Mantenimiento de rubros"), false),
      adcRubros(dataControl("adcRubros",
                            QStringLiteral("SELECT * FROM RUBROS ORDER BY RUBDESCRIPCION ASC"))),
      adcMaterias(dataControl(
          "adcMaterias", QStringLiteral("SELECT * FROM MATERIAS ORDER BY MATDESCRIPCION ASC"))),
      adcRubrosMaterias2(dataControl("adcRubrosMaterias2", kMateriasDelRubro + kOrdenMaterias)),
      adcRubrosMaterias(
          dataControl("adcRubrosMaterias", QStringLiteral("SELECT * FROM RUBROS_MATERIAS"))),
      materias_(adcRubrosMaterias, QStringLiteral("RUBROS_MATERIAS"), {"RUBID", "MATID"}) {
    // The .tab values below are 1, 2 and 7 to 11; the gap from 3 to 6 is what conBotones receives.
    auto* adc = adcRubros;
    // clang-format off
    buildLayout(this, conBotones({6, 5, 4, 3}, {
        {.kind = Kind::DataGrid, .name = "dtgRubros", .text = "LISTA DE RUBROS",
         .rect = {0, 1080, 9480, 2340}, .into = dtgRubros, .bind = {adc}, .tab = 7},
        {.kind = Kind::TextBox, .name = "txtCodigo", .rect = {1080, 3600, 1215, 345},
         .into = txtCodigo, .bind = {adc, "RubId"}, .maxLength = 4,
         .label = {"Código:", {120, 3645, 945, 255}, "lblLabels0"}, .tab = 2},
        {.kind = Kind::TextBox, .name = "txtDescripcion", .rect = {1080, 4080, 3375, 345},
         .into = txtDescripcion, .bind = {adc, "RubDescripcion"}, .maxLength = 30,
         .label = {"Descripción:", {120, 4125, 945, 255}, "lblLabels1"}, .tab = 1},
        {.kind = Kind::DataCombo, .name = "dtcMaterias", .rect = {5280, 3960, 3255, 315},
         .into = dtcMaterias, .list = {adcMaterias, "MatDescripcion", "MatId"},
         .label = {"Materias de este rubro:", {5280, 3720, 3255, 255}, "lblLabels3"},
         .tab = 11},
        {.kind = Kind::DataList, .name = "dtlMaterias", .rect = {5280, 4440, 3255, 2205},
         .into = dtlMaterias, .list = {adcRubrosMaterias2, "MatDescripcion", "MatId"},
         .tab = 10},
        {.kind = Kind::Button, .name = "cmdAgregar", .text = "Agregar",
         .rect = {8640, 5280, 735, 315}, .into = cmdAgregar, .tab = 8},
        {.kind = Kind::Button, .name = "cmdQuitar", .text = "Quitar",
         .rect = {8640, 5760, 735, 315}, .into = cmdQuitar, .tab = 9},
    }));
    // clang-format on
    dtgRubros->setColumns({{"RubId", "Código", {}, true, 1200},
                           {"RubDescripcion", "Descripción del rubro", {}, true, 5400}});
    enlazarPatron(adcRubros, dtgRubros, {});

    using vt::forms::connectGuarded;
    connectGuarded(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
    connectGuarded(cmdQuitar, &QPushButton::clicked, this, [this] { cmdQuitar_Click(); });
    txtDescripcion->setFocus();
}

// Read anew at each call, so the links go to the budget line that is current at the click.
QVariant frmMantRubros::rubro() const {
    return campoActual(adcRubros, QStringLiteral("RubId"));
}

QString frmMantRubros::descripcionRubro() const {
    return campoActual(adcRubros, QStringLiteral("RubDescripcion")).toString();
}

// Off a row the subject controls are disabled along with the fields, so no link can be added or
// removed without a budget line. The list keeps its last rows, as the query is skipped.
void frmMantRubros::adcPrincipal_MoveComplete() {
    const bool enRubro = enFila();
    habilitar({txtCodigo, txtDescripcion, dtcMaterias, dtlMaterias, cmdAgregar, cmdQuitar},
              enRubro);
    if (!enRubro) return;
    reconsultar(adcRubrosMaterias2, dtlMaterias,
                kMateriasDelRubro + QStringLiteral(" AND RM.RUBID=?") + kOrdenMaterias, {rubro()});
}

void frmMantRubros::cmdAgregar_Click() {
    const QString materia = dtcMaterias->BoundText();
    if (materia.isEmpty()) {
        vt::forms::MsgBox(
            QStringLiteral("Debe seleccionar la materia que desea agregar a este rubro"));
        return;
    }
    // The values follow the columns of materias_, RUBID and then MATID. A result other than 0
    // means the subject is linked already.
    if (materias_.buscar({rubro(), materia}) != 0) {
        vt::forms::MsgBox(QStringLiteral("La materia ") + dtcMaterias->Text() +
                          QStringLiteral(" ya pertenece al rubro ") + descripcionRubro());
        return;
    }
    materias_.agregar({rubro(), materia});
    // Without a query the list keeps the one from the last move, so it still shows this budget
    // line alone.
    reconsultar(adcRubrosMaterias2, dtlMaterias);
}

void frmMantRubros::cmdQuitar_Click() {
    // Comes from the list of linked subjects, so a choice in the combo has no effect on removal.
    const QString materia = dtlMaterias->BoundText();
    // Anything but exactly 1 stops here, before the question is asked.
    if (materias_.buscar({rubro(), materia}) != 1) {
        vt::forms::MsgBox(QStringLiteral("La materia ") + dtlMaterias->Text() +
                          QStringLiteral(" no pertenece al rubro ") + descripcionRubro());
        return;
    }
    // The question names the subject by its code, as materia holds the bound column MatId and not
    // the description.
    if (vt::forms::MsgBox(
            QStringLiteral("Esta seguro que desea quitar ") + materia + QStringLiteral(" ?"),
            Msg::YesNo, QStringLiteral("Confirmación")) != Msg::Yes)
        return;
    // Removes what the search above found, as it takes no key of its own; a search on materias_
    // placed in between would change its target.
    materias_.quitar();
    reconsultar(adcRubrosMaterias2, dtlMaterias);
}

}  // namespace vt::admin

/*
 * Builds a complete code-table window from one TablaDeCodigos description. The constructor creates
 * the data control, lays out the buttons, grid and boxes bound to it, sets the grid's columns, and
 * hands the parts to the base class, whose handlers then do the work. A pay-factor column and the
 * focus order are the variations decided here.
 */
#include "admin/MantenimientoCodigos.h"

#include "data/Values.h"

namespace vt::admin {

using vt::forms::GridColumn;
using vt::forms::Kind;

MantenimientoCodigos::MantenimientoCodigos(const TablaDeCodigos& t)
    : MantenimientoBase(t.ventana, t.caption, t.maximizable) {
    // Created before the table below, because the bindings copy this pointer as they are written.
    adcPrincipal = dataControl(t.dataControl, t.consulta);
    const bool factor = t.campoFactor != nullptr;
    // Two focus orders: from "Nuevo" through the boxes to the grid, or from
    // the description back through the buttons to the grid.
    const bool d = t.descripcionPrimero;
    // With the description first, the order is description 1, code 2, "Cerrar" 3, "Ayuda" 4,
    // "Guardar" 5, "Nuevo" 6; otherwise the buttons take 1 to 4, code 5 and description 6. The
    // grid is 7 either way.
    const TabsBotones tabs = d ? TabsBotones{6, 5, 4, 3} : TabsBotones{1, 2, 3, 4};
    // clang-format off
    std::vector<vt::forms::Control> tabla = conBotones(tabs, {
        {.kind = Kind::DataGrid, .name = t.grilla, .text = t.tituloGrilla,
         .rect = {0, 1080, 9480, 2940}, .into = dtgPrincipal, .bind = {adcPrincipal}, .tab = 7},
        {.kind = Kind::TextBox, .name = "txtCodigo", .rect = {1080, 4440, 1215, 345},
         .into = txtCodigo, .bind = {adcPrincipal, t.campoCodigo}, .maxLength = 4,
         .label = {"Código:", {120, 4485, 945, 255}, "lblCodigo"}, .tab = d ? 2 : 5},
        {.kind = Kind::TextBox, .name = "txtDescripcion",
         .rect = {1080, 4920, factor ? 4695 : 3375, 345}, .into = txtDescripcion,
         .bind = {adcPrincipal, t.campoDescripcion}, .maxLength = 30,
         .label = {"Descripción:", {120, 4965, 945, 255}, "lblDescripcion"}, .tab = d ? 1 : 6},
    });
    // Without a factor column the box is not created and txtPorcentaje stays null.
    if (factor)
        tabla.push_back(
            {.kind = Kind::TextBox, .name = "txtPorcentaje", .rect = {1080, 5400, 615, 345},
             .into = txtPorcentaje, .bind = {adcPrincipal, t.campoFactor}, .maxLength = 30,
             .format = vt::data::DisplayFormat::PayFactor,
             .label = {"Se pagan x:", {120, 5445, 945, 255}, "lblPorcentaje"}, .tab = 8});
    // clang-format on
    buildLayout(this, tabla);

    // The grid shows the values as stored, the pay factor too.
    QVector<GridColumn> columnas = {
        {QLatin1String(t.campoCodigo), QStringLiteral("Código"), {}, true, 1200},
        {QLatin1String(t.campoDescripcion), t.columnaDescripcion, {}, true, 5400},
    };
    if (factor)
        columnas.append(
            {QLatin1String(t.campoFactor), QStringLiteral("Porcentaje"), {}, true, 1400});
    dtgPrincipal->setColumns(columnas);

    // The list copies the box pointers, so it can only be formed once buildLayout has filled them.
    enlazarPatron(adcPrincipal, dtgPrincipal, {txtCodigo, txtDescripcion});
    if (d)
        txtDescripcion->setFocus();
    else
        cmdNuevo->setFocus();
}

}  // namespace vt::admin

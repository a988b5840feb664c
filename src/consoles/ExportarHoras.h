#pragma once

#include <QString>

namespace vt::forms {
class DataControl;
class DataGrid;
}  // namespace vt::forms

namespace vt::consoles {

// "Exportar" on the area head's closing tab: every open block of hours of
// the logged-in user's area, of every staff member, into a new workbook (a
// title, a header row, one row per block, a pie chart of the hours) saved
// under the path the user types. The console's current-month data control
// lends itself to the export's query and gets back the query it had, so its
// grid shows afterwards what it showed before, on every path: saved,
// cancelled, failed, or nothing to export.
void cmdExportar_Click(vt::forms::DataControl& adcMesActual, vt::forms::DataGrid& dtgMesActual);

// The path the "Guardar como" box proposes: "resumen.xlsx" in the user's
// documents folder (the home folder when there is none).
QString rutaExportacionPropuesta();

}  // namespace vt::consoles

#include "consoles/ExportarHoras.h"

#include <QDir>
#include <QStandardPaths>

#include "data/ExportQuery.h"
#include "output/ExcelVb.h"
#include "platform/db/Recordset.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/Format.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "session/Session.h"

namespace vt::consoles {

namespace {

using vt::forms::MousePointer;
using vt::forms::Screen;

const QString kTitulo = QStringLiteral("Horas trabajadas en el area: ");
const QString kEncabezados[] = {QStringLiteral("CEDULA"),     QStringLiteral("NOMBRE"),
                                QStringLiteral("FECHA"),      QStringLiteral("HORAS"),
                                QStringLiteral("TIPO HORAS"), QStringLiteral("ACTIVIDAD"),
                                QStringLiteral("VALOR HORA")};
const QString kPregunta = QStringLiteral(
    "Ingrese el nombre de archivo y la carpeta donde desea guardar el documento de excel.");
const QString kTituloPregunta = QStringLiteral("Guardar como");
const QString kExportado = QStringLiteral("Se ha exportado a Excel con exito");
const QString kCancelado = QStringLiteral("Se ha cancelado la exportación de los datos a Excel.");

// The first data row; the title and the headings come before it.
constexpr int kPrimeraFila = 4;

QString celda(QChar columna, int fila) {
    return columna + QString::number(fila);
}

// Steps 3 to 8: the workbook, from the first result row to the last.
void exportar(vt::db::Recordset& rs) {
    Screen::setMousePointer(MousePointer::Hourglass);
    vt::output::ExcelVb excel;
    try {
        excel.Crear();
        excel.NewBook();
        excel.SetCell(kTitulo + vt::session::AreaActual, QStringLiteral("A1"));
        for (int c = 0; c < 7; ++c) excel.SetCell(kEncabezados[c], celda(QChar(u'A' + c), 3));

        const int cedula = rs.fieldIndex(QStringLiteral("FUNCEDULA"));
        const int fecha = rs.fieldIndex(QStringLiteral("HORFECHA"));
        const int horas = rs.fieldIndex(QStringLiteral("HORHORAS"));
        const int tipo = rs.fieldIndex(QStringLiteral("TIPDESCRIPCION"));
        const int actividad = rs.fieldIndex(QStringLiteral("ACTDESCRIPCION"));
        const int valor = rs.fieldIndex(QStringLiteral("HORVALORHORA"));
        // Every row goes out: the workbook format holds over a million, so
        // the count is not held to the 32,767 rows of a 16-bit counter. The
        // rows are read in place: moving the data control through them would
        // only repaint nothing 30,000 times, and leave it after the last row
        // (which disables "modificar" and "eliminar" on the console).
        int fila = kPrimeraFila;
        for (int r = 0; r < rs.RecordCount(); ++r, ++fila) {
            excel.SetCell(rs.value(r, cedula), celda(u'A', fila));
            excel.SetCell(rs.value(r, 0), celda(u'B', fila));
            // The date as text, in the short date form.
            excel.SetCell(vt::forms::formatValue(rs.value(r, fecha), QString()), celda(u'C', fila));
            excel.SetCell(rs.value(r, horas), celda(u'D', fila));
            excel.SetCell(rs.value(r, tipo), celda(u'E', fila));
            excel.SetCell(rs.value(r, actividad), celda(u'F', fila));
            excel.SetCell(rs.value(r, valor), celda(u'G', fila));
        }
        excel.CrearGrafico(QStringLiteral("A4"), celda(u'D', fila - 1));
        Screen::setMousePointer(MousePointer::Default);

        const QString ruta =
            vt::forms::InputBox(kPregunta, kTituloPregunta, rutaExportacionPropuesta());
        if (!ruta.isEmpty()) {
            excel.SaveAsBook(ruta);
            vt::forms::MsgBox(kExportado, vt::forms::Msg::OKOnly);
            excel.Quitar();
        } else {
            excel.Quitar();
            vt::forms::MsgBox(kCancelado, vt::forms::Msg::OKOnly);
        }
    } catch (...) {
        // A failed step (a save to a folder that does not exist, above all)
        // still ends the spreadsheet application; the error is reported by
        // the handler's guard, and nothing was said to be exported.
        Screen::setMousePointer(MousePointer::Default);
        if (excel.app()) excel.Quitar();
        throw;
    }
}

}  // namespace

QString rutaExportacionPropuesta() {
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (carpeta.isEmpty() || !QDir(carpeta).exists()) carpeta = QDir::homePath();
    return QDir::toNativeSeparators(QDir(carpeta).filePath(QStringLiteral("resumen.xlsx")));
}

void cmdExportar_Click(vt::forms::DataControl& adcMesActual, vt::forms::DataGrid& dtgMesActual) {
    const QString consulta = adcMesActual.RecordSource();
    const QVariantList parametros = adcMesActual.parameters();
    auto devolver = [&] {
        adcMesActual.setRecordSource(consulta, parametros);
        adcMesActual.Refresh();
        dtgMesActual.Refresh();
    };
    try {
        const vt::data::BoundQuery exportacion =
            vt::data::areaHoursExportQuery(vt::session::AreaActual);
        adcMesActual.setRecordSource(exportacion.sql, exportacion.params);
        adcMesActual.Refresh();
        // An area without open hours starts nothing.
        if (adcMesActual.Recordset().RecordCount() > 0) exportar(adcMesActual.Recordset());
    } catch (...) {
        try {
            devolver();
        } catch (...) {
            // The export's failure is the one to report.
        }
        throw;
    }
    devolver();
}

}  // namespace vt::consoles

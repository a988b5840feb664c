#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace vt::sheet {
class Application;
class ChartSheet;
class Workbook;
class Worksheet;
}  // namespace vt::sheet

namespace vt::output {

// The spreadsheet automation class: 26 operations on one spreadsheet
// application, started hidden by Crear and ended by Quitar, acting on its
// active workbook and active sheet. Addresses are in A1 notation ("A4",
// "A4:D20"); sheet names are texts.
//
// The application is the stand-in of src/platform/spreadsheet: workbooks
// are saved as .xlsx files (the format has no three-dimensional pie, so the
// chart is a flat pie, and no pivot tables, so "Tabla dinámica1" is a sheet
// of computed sums), printed through Qt, and "shown" only as a flag, since
// the stand-in has no window of its own. It lives in the instance:
// releasing an instance without Quitar drops its workbooks unsaved, as
// Quitar does.
//
// SaveAsBook over another file asks first whether to replace it (Yes/No,
// through the message box seam) and fails when the answer is No.
//
// Every operation but NewDinamicTableExtern raises vt::sheet::SheetError:
// 91 when used before Crear or after Quitar (or with no workbook open), and
// the spreadsheet's own errors otherwise. Only CrearGrafico handles one
// itself, by asking for the name of the sheet to chart once.
class ExcelVb {
  public:
    ExcelVb();
    ~ExcelVb();
    ExcelVb(const ExcelVb&) = delete;
    ExcelVb& operator=(const ExcelVb&) = delete;

    void Crear();
    void Quitar();
    void NewDinamicTableSheet(const QString& cellrange);
    void NewDinamicTableExtern();
    void SelCell(const QString& cellrange);
    void SetCell(const QVariant& dat, const QString& cell);
    void SortCell(const QString& celda);
    void InsertColumn(const QString& cell);
    void InsertRow(const QString& cell);
    void RemoveRow(const QString& cell);
    void RemoveColumn(const QString& cell);
    // nameOld: a sheet's name, or its 1-based index as a number.
    void RenameSheet(const QVariant& nameOld, const QString& nameNew);
    void RemoveSheet(const QString& nameSheet);
    void InsertSheet();
    void OpenBook(const QString& PathAndNameBook);
    void NewBook();
    void SaveBook();
    void SaveAsBook(const QString& PathAndNameBook);
    void PrintSheet();
    void PrintBook();
    void PrintSelCell(const QString& cellrange);
    void Mostrar();
    void Ocultar();
    void CrearGrafico(const QString& desdecelda, const QString& hastacelda);
    void InsertarAutofiltro(const QString& celda);
    void SumarColumna(const QString& rango, qint32 cantidad, const QString& columna);

    // The running application, or nullptr before Crear and after Quitar.
    vt::sheet::Application* app() const { return app_.get(); }

  private:
    vt::sheet::Application& application() const;
    vt::sheet::Workbook& activeWorkbook() const;
    vt::sheet::Worksheet& activeSheet() const;
    vt::sheet::ChartSheet& activeChart() const;
    // Steps 4 to 6 of CrearGrafico on the active chart.
    void ponerDatosGrafico(const QString& hoja, const QString& desdecelda,
                           const QString& hastacelda);

    std::unique_ptr<vt::sheet::Application> app_;
};

}  // namespace vt::output

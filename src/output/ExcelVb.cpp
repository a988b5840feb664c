/*
 * Runs spreadsheet operations on one application object, acting on whatever is active in it at the
 * moment. The private accessors form a chain from application to workbook to sheet or chart, and
 * they throw when the object asked for is absent, so the operations need no such tests of their
 * own. SelCell sets the selection that the insert and remove operations then read back, which
 * means a call also changes what later calls act on. Crear has to come first, then NewBook or
 * OpenBook before anything that touches cells or sheets.
 */
#include "output/ExcelVb.h"

#include <QDir>
#include <QFileInfo>

#include "platform/forms/MessageBox.h"
#include "platform/spreadsheet/Printing.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxWriter.h"

namespace vt::output {

using namespace vt::sheet;

namespace {

const QString kHojaDelGrafico = QStringLiteral("Sheet1");
const QString kTablaDinamica = QStringLiteral("Tabla dinámica1");
const QString kPreguntaHoja = QStringLiteral(
    "Ingrese el nombre que su excel le otorga a las hojas nuevas. Si no lo sabe, simplemente cree "
    "una planilla en blanco en Excel y fijese el nombre de las hojas, luego coloque ese nombre en "
    "este cuadro de dialogo. ");
const QString kTituloHoja = QStringLiteral("Problema con la configuración de Excel");
const QString kPreguntaReemplazo =
    QStringLiteral("Ya existe un archivo llamado «%1». ¿Desea reemplazarlo?");

// Being noreturn, it lets the accessors use a pointer straight after testing it, with no path left
// on which it is null.
[[noreturn]] void objectNotSet(const QString& what) {
    throw SheetError(SheetErrorNumber::ObjectNotSet,
                     QStringLiteral("Variable de tipo Object o la variable de bloque With no está "
                                    "establecida: %1.")
                         .arg(what));
}

// Tells a position from a name by the variant's stored type, not its content: the number 2 is an
// index, while the text "2" is a sheet called 2. A bool is not listed, so it counts as a name.
bool isIndex(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Both are defined here because the header only declares Application, and unique_ptr needs the
// complete type to destroy it.
ExcelVb::ExcelVb() = default;
ExcelVb::~ExcelVb() = default;

Application& ExcelVb::application() const {
    if (!app_) objectNotSet(QStringLiteral("la hoja de cálculo no está iniciada"));
    return *app_;
}

Workbook& ExcelVb::activeWorkbook() const {
    Workbook* book = application().activeWorkbook();
    if (!book) objectNotSet(QStringLiteral("no hay ningún libro abierto"));
    return *book;
}

Worksheet& ExcelVb::activeSheet() const {
    return activeWorkbook().activeWorksheet();
}

// The kind is tested before the cast because static_cast checks nothing at run time; a worksheet
// in front would otherwise be used as a chart.
ChartSheet& ExcelVb::activeChart() const {
    Sheet& active = activeWorkbook().activeSheet();
    if (active.kind() != Sheet::Kind::Chart) objectNotSet(QStringLiteral("no hay gráfico activo"));
    return static_cast<ChartSheet&>(active);
}

// A second call replaces the running application, and its workbooks go with it.
void ExcelVb::Crear() {
    app_ = std::make_unique<Application>();
    app_->setVisible(false);
}

void ExcelVb::Quitar() {
    // Goes through application() so that a call without Crear raises the error instead of
    // dereferencing null.
    application().quit();
    app_.reset();
}

void ExcelVb::NewDinamicTableSheet(const QString& cellrange) {
    SelCell(cellrange);
    // Source sheet and range are taken before addWorksheet, since from then on activeSheet() means
    // the new sheet, where the table is looked up below.
    Worksheet& source = activeSheet();
    const RangeRef range = source.selection();
    // An empty destination: the table goes to a new sheet, from its A3.
    Worksheet& sheet = activeWorkbook().addWorksheet();
    sheet.addPivotTable(kTablaDinamica, source, range);
    PivotTable* pivot = activeSheet().pivotTable(kTablaDinamica);
    pivot->addFields({QStringLiteral("NOMBRE")},
                     {QStringLiteral("CEDULA"), QStringLiteral("FECHA")});
    pivot->setDataField(QStringLiteral("HORAS"));
}

void ExcelVb::NewDinamicTableExtern() {}

void ExcelVb::SelCell(const QString& cellrange) {
    activeSheet().select(parseRange(cellrange));
}

void ExcelVb::SetCell(const QVariant& dat, const QString& cell) {
    SelCell(cell);
    Worksheet& sheet = activeSheet();
    sheet.enter(sheet.activeCell(), dat);
}

void ExcelVb::SortCell(const QString& celda) {
    // Works on the selection already in place, so SelCell has to come before it; the active cell's
    // column is the first key.
    Worksheet& sheet = activeSheet();
    const CellRef active = sheet.activeCell();
    // The second key is `celda` counted from the cell right of the active
    // one, where "A1" is that cell itself.
    const CellRef offset = parseCell(celda);
    // Only the column of `celda` counts, its row is ignored. With the active cell in column B (2),
    // "A1" gives 2 + 1 + 1 - 1 = 3, column C, and "C1" gives 2 + 1 + 3 - 1 = 5, column E.
    const int secondColumn = active.col + 1 + offset.col - 1;
    if (secondColumn > kMaxColumns)
        throw SheetError(SheetErrorNumber::Failed,
                         QStringLiteral("La segunda clave de ordenación queda fuera de la hoja."));
    // A single cell sorts the block of data around it.
    RangeRef range = sheet.selection();
    if (range.rows() == 1 && range.columns() == 1) range = sheet.currentRegion(active);
    sheet.sort(range, {{active.col, SortOrder::Ascending}, {secondColumn, SortOrder::Ascending}},
               SortHeader::Guess);
}

void ExcelVb::InsertColumn(const QString& cell) {
    SelCell(cell);
    // The selection gives both place and amount: "B1:C1" has left 2 and two columns, so two
    // columns go in at B.
    const RangeRef sel = activeSheet().selection();
    activeSheet().insertColumns(sel.left, sel.columns());
}

void ExcelVb::InsertRow(const QString& cell) {
    SelCell(cell);
    const RangeRef sel = activeSheet().selection();
    activeSheet().insertRows(sel.top, sel.rows());
}

void ExcelVb::RemoveRow(const QString& cell) {
    SelCell(cell);
    const RangeRef sel = activeSheet().selection();
    activeSheet().deleteRows(sel.top, sel.rows());
}

void ExcelVb::RemoveColumn(const QString& cell) {
    SelCell(cell);
    const RangeRef sel = activeSheet().selection();
    activeSheet().deleteColumns(sel.left, sel.columns());
}

void ExcelVb::RenameSheet(const QVariant& nameOld, const QString& nameNew) {
    Workbook& book = activeWorkbook();
    Sheet& sheet = isIndex(nameOld) ? book.sheet(nameOld.toInt()) : book.sheet(nameOld.toString());
    book.activate(sheet);
    book.rename(sheet, nameNew);
}

void ExcelVb::RemoveSheet(const QString& nameSheet) {
    Workbook& book = activeWorkbook();
    // remove() is handed the selected sheets, so this activation is what points it at nameSheet.
    book.activate(book.sheet(nameSheet));
    book.remove(book.selectedSheets());
}

void ExcelVb::InsertSheet() {
    activeWorkbook().addWorksheet();
}

void ExcelVb::OpenBook(const QString& PathAndNameBook) {
    application().openWorkbook(PathAndNameBook);
}

void ExcelVb::NewBook() {
    application().addWorkbook();
}

void ExcelVb::SaveBook() {
    saveWorkbook(activeWorkbook());
}

void ExcelVb::SaveAsBook(const QString& PathAndNameBook) {
    Workbook& book = activeWorkbook();
    // Another file of that name is replaced only when the user says so, as
    // the spreadsheet asks before it saves over a file; refused, the save
    // fails and the file stays as it was.
    const QFileInfo file(workbookFileName(PathAndNameBook));
    // Saving the book over its own file asks nothing, and a folder of that name is left to the
    // save itself. The paths are compared as text, so book.path() has to be absolute for the match
    // to work.
    if (file.exists() && !file.isDir() && file.absoluteFilePath() != book.path()) {
        const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
        // No is the default button, so a hasty Enter keeps the existing file, and any answer but
        // Yes counts as a refusal.
        if (vt::forms::MsgBox(kPreguntaReemplazo.arg(shown),
                              vt::forms::Msg::YesNo | vt::forms::Msg::Exclamation |
                                  vt::forms::Msg::DefaultButton2) != vt::forms::Msg::Yes)
            throw SheetError(
                SheetErrorNumber::Failed,
                QStringLiteral("No se guardó el libro: ya existe el archivo «%1».").arg(shown));
    }
    // The normal workbook format, without passwords, not recommended
    // read-only, without a backup copy.
    saveWorkbookAs(book, PathAndNameBook);
}

void ExcelVb::PrintSheet() {
    const std::vector<Sheet*> selected = activeWorkbook().selectedSheets();
    printSheets({selected.begin(), selected.end()}, {1, true, application().printToFile});
}

void ExcelVb::PrintBook() {
    Workbook& book = activeWorkbook();
    std::vector<const Sheet*> sheets;
    for (int i = 1; i <= book.count(); ++i) sheets.push_back(&book.sheet(i));
    printSheets(sheets, {1, true, application().printToFile});
}

void ExcelVb::PrintSelCell(const QString& cellrange) {
    Worksheet& sheet = activeSheet();
    printRange(sheet, sheet.selection(), {1, true, application().printToFile});
    SelCell(cellrange);
}

void ExcelVb::Mostrar() {
    application().setVisible(true);
}

void ExcelVb::Ocultar() {
    application().setVisible(false);
}

void ExcelVb::ponerDatosGrafico(const QString& hoja, const QString& desdecelda,
                                const QString& hastacelda) {
    // Takes the chart from the active sheet, which lets CrearGrafico call this again with another
    // `hoja` and still reach the same chart.
    ChartSheet& chart = activeChart();
    Sheet& source = activeWorkbook().sheet(hoja);
    if (source.kind() != Sheet::Kind::Worksheet)
        throw SheetError(
            SheetErrorNumber::Failed,
            QStringLiteral("La hoja «%1» es un gráfico: no tiene celdas que graficar.").arg(hoja));
    chart.setSourceData(static_cast<Worksheet&>(source),
                        parseRange(desdecelda + QLatin1Char(':') + hastacelda), PlotBy::Columns);
    // Already a chart sheet of its own, as placing it on a new sheet asks.
    chart.hasTitle = false;
}

void ExcelVb::CrearGrafico(const QString& desdecelda, const QString& hastacelda) {
    // Without a running application and a workbook no sheet name can help:
    // that error goes to the caller at once, without the question below.
    Workbook& book = activeWorkbook();
    QString hoja = kHojaDelGrafico;
    try {
        // Added once only: if the data step fails, the chart sheet stays in the book and the
        // second attempt fills that one.
        ChartSheet& chart = book.addChartSheet();
        // A pie; the file format has no three-dimensional one.
        chart.type = ChartType::Pie;
        ponerDatosGrafico(hoja, desdecelda, hastacelda);
    } catch (const SheetError&) {
        hoja = vt::forms::InputBox(kPreguntaHoja, kTituloHoja, hoja);
        // Outside the try, so a second wrong name reaches the caller as an error.
        ponerDatosGrafico(hoja, desdecelda, hastacelda);
    }
}

void ExcelVb::InsertarAutofiltro(const QString& celda) {
    SelCell(celda);
    Worksheet& sheet = activeSheet();
    // Works as a switch: a sheet that has a filter loses it, whatever `celda` says, and a new
    // filter takes another call.
    if (sheet.autoFilter()) {
        sheet.setAutoFilter(std::nullopt);
        return;
    }
    RangeRef region = sheet.selection();
    if (region.rows() == 1 && region.columns() == 1)
        region = sheet.currentRegion(sheet.activeCell());
    // currentRegion can still return a single cell. Alone but filled, it gets its filter; alone
    // and empty, it is refused.
    if (region.rows() == 1 && region.columns() == 1 && !sheet.cell(region.topLeft()))
        throw SheetError(SheetErrorNumber::Failed,
                         QStringLiteral("No se puede aplicar el filtro automático: no hay datos en "
                                        "%1 ni a su alrededor.")
                             .arg(cellName(region.topLeft())));
    sheet.setAutoFilter(region);
}

void ExcelVb::SumarColumna(const QString& rango, qint32 cantidad, const QString& columna) {
    SelCell(rango);
    Worksheet& sheet = activeSheet();
    // Column "D" with 9 gives cell D9, where the relative formula adds D5:D8, the four cells
    // above.
    sheet.activate(parseCell(columna + QString::number(cantidad)));
    sheet.enter(sheet.activeCell(), QStringLiteral("=SUM(R[-4]C:R[-1]C)"));
}

}  // namespace vt::output

// The spreadsheet automation class: each of its operations on the workbook
// model, their errors before Crear and after Quitar, the chart with its one
// question, the files it saves and opens, and its print-outs.

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "output/ExcelVb.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "support/PdfReader.h"
#include "support/SheetSupport.h"
#include "support/TestSupport.h"

using vt::output::ExcelVb;
using vt::test::Boxes;
using namespace vt::sheet;
using vt::test::pdfText;
using vt::test::sheet::errorNumberOf;
using vt::test::sheet::rowsOf;
using vt::test::sheet::shown;

using Steps = std::function<void(ExcelVb&)>;
// QTest stores each data column in a QVariant, so addColumn and QFETCH need Steps known as a
// metatype. The macro has to stand at global scope, ahead of the tests that use it.
Q_DECLARE_METATYPE(Steps)

namespace {

// crearGraficoAsks compares this with the box's text character by character, so the trailing space
// and the missing accents count. The three literals join into one string.
const QString kPreguntaHoja = QStringLiteral(
    "Ingrese el nombre que su excel le otorga a las hojas nuevas. Si no lo sabe, simplemente cree "
    "una planilla en blanco en Excel y fijese el nombre de las hojas, luego coloque ese nombre en "
    "este cuadro de dialogo. ");

// A new workbook with the export's layout: the title, the headings in row 3
// and three blocks of hours in rows 4 to 6 (cards and dates as texts, hours
// and rates as numbers).
void ejemplo(ExcelVb& xl) {
    // The order matters: without Crear each call below raises error 91, and without NewBook there
    // is no sheet for SetCell to write on.
    xl.Crear();
    xl.NewBook();
    xl.SetCell(QStringLiteral("Horas trabajadas en el area: A1"), QStringLiteral("A1"));
    // These names are more than decoration: NewDinamicTableSheet needs the headings inside the
    // range it is given, and fails on B3:G6, where CEDULA is left out.
    const QStringList headings = {"CEDULA",     "NOMBRE",    "FECHA",     "HORAS",
                                  "TIPO HORAS", "ACTIVIDAD", "VALOR HORA"};
    // The column letter is counted from 'A': index 0 gives A3 and index 6 gives G3. This holds for
    // single-letter columns, up to Z.
    for (int c = 0; c < headings.size(); ++c)
        xl.SetCell(headings[c], QString(QChar(u'A' + c)) + QStringLiteral("3"));
    // The rows are out of order on purpose, with 2222222 first, so that a sort visibly moves them.
    // The two Gómez rows share card and name and differ in date and hours, which shows what a
    // second key does.
    const QList<QVariantList> rows = {
        {"2222222", "Pérez, Ana", "09/11/2001", 4.0, "Común", "Docencia", 120.0},
        {"1111111", "Gómez, Luis", "08/11/2001", 2.5, "Extra", "Gestión", 100.0},
        {"1111111", "Gómez, Luis", "10/11/2001", 1.0, "Común", "Docencia", 100.0},
    };
    // SetCell also selects the cell it writes. The last one here is G6, which is why so many
    // expected facts below say sel=G6@G6.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            xl.SetCell(rows[r][c], QString(QChar(u'A' + c)) + QString::number(4 + r));
}

// "Sheet1!A3:C5" of the active workbook, rows of cells joined by "|".
QStringList cellsOf(ExcelVb& xl, const QString& where) {
    // The text before "!" names the sheet and the rest is the range. The cast is unchecked, so the
    // name must be that of a worksheet and not of a chart sheet. An application with an active
    // workbook must exist too.
    const QString sheetName = where.section(QLatin1Char('!'), 0, 0);
    const auto& sheet = static_cast<const Worksheet&>(xl.app()->activeWorkbook()->sheet(sheetName));
    return rowsOf(sheet, where.section(QLatin1Char('!'), 1));
}

// The application at a glance: the active workbook's name, its sheets in
// order (the active one starred), the active worksheet's selection with its
// active cell and its filter, and whether the application is shown.
QString factsOf(ExcelVb& xl) {
    Application* app = xl.app();
    // The checks go from the outside in: visible() needs an application, and everything after the
    // next test needs a workbook.
    if (!app) return QStringLiteral("sin aplicación");
    const QString visible = app->visible() ? QStringLiteral("visible") : QStringLiteral("oculto");
    Workbook* book = app->activeWorkbook();
    if (!book) return QStringLiteral("sin libro ") + visible;
    QStringList sheets;
    // Sheets are numbered from 1, as in the automation model, so the loop includes count().
    for (int i = 1; i <= book->count(); ++i) {
        const Sheet& s = book->sheet(i);
        // The active sheet is recognised by its address, not by comparing names.
        sheets << s.name() + (&s == &book->activeSheet() ? QStringLiteral("*") : QString());
    }
    QString selection = QStringLiteral("-");
    QString filter = QStringLiteral("-");
    // A chart sheet has no cells, so selection and filter keep their "-" when one is active;
    // crearGrafico expects exactly that.
    if (book->activeSheet().kind() == Sheet::Kind::Worksheet) {
        const Worksheet& ws = book->activeWorksheet();
        selection = rangeName(ws.selection()) + QLatin1Char('@') + cellName(ws.activeCell());
        if (ws.autoFilter()) filter = rangeName(*ws.autoFilter());
    }
    // The arg overload taking several strings fills the places in one pass, so a "%1" inside a
    // workbook or sheet name would not be replaced in turn.
    return QStringLiteral("%1 [%2] sel=%3 filtro=%4 %5")
        .arg(book->name(), sheets.join(QLatin1Char(',')), selection, filter, visible);
}

// Every operation with arguments that would work on the example workbook.
QList<QPair<QString, Steps>> everyOperation() {
    // NewDinamicTableExtern is absent because it raises no error in any state; notRunning checks
    // it apart. The missing file in OpenBook does no harm there: the error expected is the one for
    // no application, so that check has to come before the path is used.
    return {
        {"Quitar", [](ExcelVb& xl) { xl.Quitar(); }},
        {"NewDinamicTableSheet", [](ExcelVb& xl) { xl.NewDinamicTableSheet("A3:G6"); }},
        {"SelCell", [](ExcelVb& xl) { xl.SelCell("A1"); }},
        {"SetCell", [](ExcelVb& xl) { xl.SetCell(1, "A1"); }},
        {"SortCell", [](ExcelVb& xl) { xl.SortCell("A1"); }},
        {"InsertColumn", [](ExcelVb& xl) { xl.InsertColumn("A1"); }},
        {"InsertRow", [](ExcelVb& xl) { xl.InsertRow("A1"); }},
        {"RemoveRow", [](ExcelVb& xl) { xl.RemoveRow("A1"); }},
        {"RemoveColumn", [](ExcelVb& xl) { xl.RemoveColumn("A1"); }},
        {"RenameSheet", [](ExcelVb& xl) { xl.RenameSheet("Sheet1", "Horas"); }},
        {"RemoveSheet", [](ExcelVb& xl) { xl.RemoveSheet("Sheet1"); }},
        {"InsertSheet", [](ExcelVb& xl) { xl.InsertSheet(); }},
        {"OpenBook", [](ExcelVb& xl) { xl.OpenBook("/no/existe.xlsx"); }},
        {"NewBook", [](ExcelVb& xl) { xl.NewBook(); }},
        {"SaveBook", [](ExcelVb& xl) { xl.SaveBook(); }},
        {"SaveAsBook", [](ExcelVb& xl) { xl.SaveAsBook("/no/existe.xlsx"); }},
        {"PrintSheet", [](ExcelVb& xl) { xl.PrintSheet(); }},
        {"PrintBook", [](ExcelVb& xl) { xl.PrintBook(); }},
        {"PrintSelCell", [](ExcelVb& xl) { xl.PrintSelCell("A1"); }},
        {"Mostrar", [](ExcelVb& xl) { xl.Mostrar(); }},
        {"Ocultar", [](ExcelVb& xl) { xl.Ocultar(); }},
        {"CrearGrafico", [](ExcelVb& xl) { xl.CrearGrafico("A4", "D6"); }},
        {"InsertarAutofiltro", [](ExcelVb& xl) { xl.InsertarAutofiltro("A3"); }},
        {"SumarColumna", [](ExcelVb& xl) { xl.SumarColumna("A1", 12, "D"); }},
    };
}

}  // namespace

// QTest uses one object for the whole run, so dir_ and the files in it outlive a single test or
// data row. Tests that write there either use a file name of their own or remove what an earlier
// row left.
class tst_ExcelVb : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private slots:
    // Clearing the recorded boxes lets a test count its own, as in the checks that exactly one was
    // shown.
    void init() { Boxes::clear(); }
    void cleanup() { VT_CHECK_NO_UNEXPECTED_BOXES(); }

    // What each operation leaves in the model: cells of a range (empty: not
    // looked at) and the application at a glance.
    void operations_data() {
        // The values streamed into each row below must follow this order and these types. Cells
        // are written one string per row, with texts in quotes and numbers bare, so a text 120 and
        // a number 120 cannot be confused.
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("facts");

        QTest::newRow("Crear starts hidden, without a workbook")
            << Steps([](ExcelVb& xl) { xl.Crear(); }) << "" << QStringList{} << "sin libro oculto";
        // "|" stands for two empty cells side by side.
        QTest::newRow("NewBook: one sheet, Sheet1") << Steps([](ExcelVb& xl) {
            xl.Crear();
            xl.NewBook();
        }) << "Sheet1!A1:B1" << QStringList{"|"} << "Book1 [Sheet1*] sel=A1@A1 filtro=- oculto";
        // The new workbook also starts with a sheet called Sheet1, so the name Book2 and the empty
        // A1, which held the title in Book1, are what tell them apart.
        QTest::newRow("NewBook again: the new one is active") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.NewBook();
        }) << "Sheet1!A1" << QStringList{""} << "Book2 [Sheet1*] sel=A1@A1 filtro=- oculto";
        QTest::newRow("Quitar ends the application") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.Quitar();
        }) << "" << QStringList{} << "sin aplicación";
        QTest::newRow("example workbook")
            << Steps(ejemplo) << "Sheet1!A3:G4"
            << QStringList{"\"CEDULA\"|\"NOMBRE\"|\"FECHA\"|\"HORAS\"|\"TIPO HORAS\"|\"ACTIVIDAD\"|"
                           "\"VALOR HORA\"",
                           "\"2222222\"|\"Pérez, Ana\"|\"09/11/2001\"|4|\"Común\"|\"Docencia\"|120"}
            << "Book1 [Sheet1*] sel=G6@G6 filtro=- oculto";
        QTest::newRow("SetCell: a number stays a number") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.SetCell(7.5, "B2");
        }) << "Sheet1!B2" << QStringList{"7.5"} << "Book1 [Sheet1*] sel=B2@B2 filtro=- oculto";
        // The text looks like a number but must not be converted, or cards such as 2222222 would
        // lose their text type.
        QTest::newRow("SetCell: a text stays a text") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.SetCell(QStringLiteral("120"), "B2");
        }) << "Sheet1!B2" << QStringList{"\"120\""} << "Book1 [Sheet1*] sel=B2@B2 filtro=- oculto";
        // R4C4 is absolute, D4, with 4 hours. R[1]C[-4] is relative to H4: row 4 + 1 and column 8
        // - 4 give D5, with 2.5. The sum is 6.5.
        QTest::newRow("SetCell: \"=\" makes an R1C1 formula") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.SetCell(QStringLiteral("=R4C4+R[1]C[-4]"), "H4");
        }) << "Sheet1!H4" << QStringList{"6.5"} << "Book1 [Sheet1*] sel=H4@H4 filtro=- oculto";
        // The whole range becomes the selection, but the value goes to B8, its active cell; the
        // other three cells stay empty.
        QTest::newRow("SetCell on a range writes its first cell")
            << Steps([](ExcelVb& xl) {
                   ejemplo(xl);
                   xl.SetCell(1, "B8:C9");
               })
            << "Sheet1!B8:C9" << QStringList{"1|", "|"}
            << "Book1 [Sheet1*] sel=B8:C9@B8 filtro=- oculto";
        // The corners are given in reverse and come back ordered, with the top left cell active.
        QTest::newRow("SelCell") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.SelCell("C5:B4");
        }) << "" << QStringList{} << "Book1 [Sheet1*] sel=B4:C5@B4 filtro=- oculto";
        // The active cell A4 gives the first key, CEDULA, and "A1" seen from the cell to its right
        // is B4, NOMBRE. The Gómez rows tie on both keys and keep their order, 2.5 before 1.
        QTest::newRow("SortCell: active cell, then the cell right of it")
            << Steps([](ExcelVb& xl) {
                   ejemplo(xl);
                   xl.SelCell("A4:G6");
                   xl.SortCell("A1");
               })
            << "Sheet1!A4:D6"
            << QStringList{"\"1111111\"|\"Gómez, Luis\"|\"08/11/2001\"|2.5",
                           "\"1111111\"|\"Gómez, Luis\"|\"10/11/2001\"|1",
                           "\"2222222\"|\"Pérez, Ana\"|\"09/11/2001\"|4"}
            << "Book1 [Sheet1*] sel=A4:G6@A4 filtro=- oculto";
        // The address is relative: from C4, right of the active cell B4, "B1" is one column
        // further, D4. The tie on NOMBRE is therefore settled by hours, 1 before 2.5. Column A
        // lies outside the selection, so card 2222222 ends up beside Gómez.
        QTest::newRow("SortCell: second key counted from that cell, selection only")
            << Steps([](ExcelVb& xl) {
                   ejemplo(xl);
                   xl.SelCell("B4:G6");
                   xl.SortCell("B1");  // NOMBRE, then HORAS; CEDULA stays
               })
            << "Sheet1!A4:D6"
            << QStringList{"\"2222222\"|\"Gómez, Luis\"|\"10/11/2001\"|1",
                           "\"1111111\"|\"Gómez, Luis\"|\"08/11/2001\"|2.5",
                           "\"1111111\"|\"Pérez, Ana\"|\"09/11/2001\"|4"}
            << "Book1 [Sheet1*] sel=B4:G6@B4 filtro=- oculto";
        // A single cell is widened to its surrounding block, A3:G6; the empty row 2 keeps the
        // title out of it. The keys are NOMBRE, from B5, and FECHA, from C5. Row 3 is recognised
        // as headings and does not move.
        QTest::newRow("SortCell on one cell: its block, headings kept")
            << Steps([](ExcelVb& xl) {
                   ejemplo(xl);
                   xl.SelCell("B5");
                   xl.SortCell("A1");
               })
            << "Sheet1!A1:C6"
            << QStringList{"\"Horas trabajadas en el area: A1\"||",
                           "||",
                           "\"CEDULA\"|\"NOMBRE\"|\"FECHA\"",
                           "\"1111111\"|\"Gómez, Luis\"|\"08/11/2001\"",
                           "\"1111111\"|\"Gómez, Luis\"|\"10/11/2001\"",
                           "\"2222222\"|\"Pérez, Ana\"|\"09/11/2001\""}
            << "Book1 [Sheet1*] sel=B5@B5 filtro=- oculto";
        // One cell is enough to insert a whole row: the old row 4 moves to row 5 in the other
        // columns too, and the selection stays at C4.
        QTest::newRow("InsertRow")
            << Steps([](ExcelVb& xl) {
                   ejemplo(xl);
                   xl.InsertRow("C4");
               })
            << "Sheet1!A3:B5"
            << QStringList{"\"CEDULA\"|\"NOMBRE\"", "|", "\"2222222\"|\"Pérez, Ana\""}
            << "Book1 [Sheet1*] sel=C4@C4 filtro=- oculto";
        // As many rows are inserted as the range spans: two, so the card from row 4 is found in
        // row 6.
        QTest::newRow("InsertRow of a two-row selection")
            << Steps([](ExcelVb& xl) {
                   ejemplo(xl);
                   xl.InsertRow("A4:A5");
               })
            << "Sheet1!A4:A6" << QStringList{"", "", "\"2222222\""}
            << "Book1 [Sheet1*] sel=A4:A5@A4 filtro=- oculto";
        // The whole of row 4 goes, not just column B, and rows 5 and 6 move up to 4 and 5.
        QTest::newRow("RemoveRow")
            << Steps([](ExcelVb& xl) {
                   ejemplo(xl);
                   xl.RemoveRow("B4");
               })
            << "Sheet1!A4:B5"
            << QStringList{"\"1111111\"|\"Gómez, Luis\"", "\"1111111\"|\"Gómez, Luis\""}
            << "Book1 [Sheet1*] sel=B4@B4 filtro=- oculto";
        QTest::newRow("InsertColumn") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.InsertColumn("B1");
        }) << "Sheet1!A3:C3" << QStringList{"\"CEDULA\"||\"NOMBRE\""}
                                      << "Book1 [Sheet1*] sel=B1@B1 filtro=- oculto";
        // Both columns go at once, so C and D take the places of A and B.
        QTest::newRow("RemoveColumn of a two-column selection")
            << Steps([](ExcelVb& xl) {
                   ejemplo(xl);
                   xl.RemoveColumn("A1:B1");
               })
            << "Sheet1!A3:B3" << QStringList{"\"FECHA\"|\"HORAS\""}
            << "Book1 [Sheet1*] sel=A1:B1@A1 filtro=- oculto";
        QTest::newRow("InsertSheet: before the active one") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.InsertSheet();
        }) << "" << QStringList{} << "Book1 [Sheet2*,Sheet1] sel=A1@A1 filtro=- oculto";
        QTest::newRow("RenameSheet by name") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.RenameSheet("Sheet1", "Horas");
        }) << "Horas!A3" << QStringList{"\"CEDULA\""}
                                             << "Book1 [Horas*] sel=G6@G6 filtro=- oculto";
        // The inserted sheet goes first, which makes the data sheet number 2. It still has G6
        // selected, since each sheet keeps its own selection while another is active.
        QTest::newRow("RenameSheet by index selects it")
            << Steps([](ExcelVb& xl) {
                   ejemplo(xl);
                   xl.InsertSheet();
                   xl.RenameSheet(2, "Datos");
               })
            << "Datos!A3" << QStringList{"\"CEDULA\""}
            << "Book1 [Sheet2,Datos*] sel=G6@G6 filtro=- oculto";
        // The argument's type decides: a string is looked up as a name and an integer as a
        // position. Position 1 is Sheet2 by then, so a conversion of "1" to a number would rename
        // the wrong sheet.
        QTest::newRow("RenameSheet by a name of digits") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.RenameSheet("Sheet1", "1");
            xl.InsertSheet();
            xl.RenameSheet(QStringLiteral("1"), "Datos");  // the name, not index 1
        }) << "" << QStringList{} << "Book1 [Sheet2,Datos*] sel=G6@G6 filtro=- oculto";
        // The second sheet is needed first, because removing the last worksheet is an error, as
        // spreadsheetErrors shows.
        QTest::newRow("RemoveSheet") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.InsertSheet();
            xl.RemoveSheet("Sheet1");
        }) << "" << QStringList{} << "Book1 [Sheet2*] sel=A1@A1 filtro=- oculto";
        QTest::newRow("Mostrar") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.Mostrar();
        }) << "" << QStringList{} << "Book1 [Sheet1*] sel=G6@G6 filtro=- visible";
        QTest::newRow("Ocultar") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.Mostrar();
            xl.Ocultar();
        }) << "" << QStringList{} << "Book1 [Sheet1*] sel=G6@G6 filtro=- oculto";
        // The block is found as in SortCell: from B5 out to A3:G6, stopping at the empty row 2.
        QTest::newRow("InsertarAutofiltro: the cell's block") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.InsertarAutofiltro("B5");
        }) << "" << QStringList{} << "Book1 [Sheet1*] sel=B5@B5 filtro=A3:G6 oculto";
        // The filter belongs to the sheet, so a second call turns it off even when it names
        // another cell.
        QTest::newRow("InsertarAutofiltro twice: off again") << Steps([](ExcelVb& xl) {
            ejemplo(xl);
            xl.InsertarAutofiltro("B5");
            xl.InsertarAutofiltro("C3");
        }) << "" << QStringList{} << "Book1 [Sheet1*] sel=C3@C3 filtro=- oculto";
        // The sum takes the four cells above the target, here 1 + 2 + 3 + 4 = 10. The 100 in D7
        // lies just outside; were the range one row longer, the result would be 110.
        QTest::newRow("SumarColumna 12, D: the sum of D8 to D11 in D12") << Steps([](ExcelVb& xl) {
            xl.Crear();
            xl.NewBook();
            for (int r = 8; r <= 11; ++r) xl.SetCell(r - 7, QStringLiteral("D%1").arg(r));
            xl.SetCell(100, "D7");
            xl.SumarColumna("A1", 12, "D");
        }) << "Sheet1!D12" << QStringList{"10"} << "Book1 [Sheet1*] sel=D12@D12 filtro=- oculto";
        // B3 to B6 hold 4.5, 6, 7.5 and 9, which make 27. B7 lies inside the selected B3:B7, so
        // just the active cell moves. In the row above, D12 lies outside A1 and becomes the new
        // selection.
        QTest::newRow("SumarColumna inside the selection keeps it") << Steps([](ExcelVb& xl) {
            xl.Crear();
            xl.NewBook();
            for (int r = 3; r <= 6; ++r) xl.SetCell(r * 1.5, QStringLiteral("B%1").arg(r));
            xl.SumarColumna("B3:B7", 7, "B");
        }) << "Sheet1!B7" << QStringList{"27"} << "Book1 [Sheet1*] sel=B3:B7@B7 filtro=- oculto";
        // Names go down, and dates grouped by card go across, each card followed by its total.
        // Gómez has 2.5 + 1 = 3.5 and Pérez 4, together 7.5. Where a person has no hours on a date
        // the cell is empty, not 0.
        QTest::newRow("NewDinamicTableSheet: summary on a new sheet")
            << Steps([](ExcelVb& xl) {
                   ejemplo(xl);
                   xl.NewDinamicTableSheet("A3:G6");
               })
            << "Sheet2!A3:G8"
            << QStringList{"\"Suma de HORAS\"|\"CEDULA\"|\"FECHA\"||||",
                           "|\"1111111\"||\"1111111 Total\"|\"2222222\"|\"2222222 Total\"|\"Total "
                           "general\"",
                           "\"NOMBRE\"|\"08/11/2001\"|\"10/11/2001\"||\"09/11/2001\"||",
                           "\"Gómez, Luis\"|2.5|1|3.5|||3.5",
                           "\"Pérez, Ana\"||||4|4|4",
                           "\"Total general\"|2.5|1|3.5|4|4|7.5"}
            << "Book1 [Sheet2*,Sheet1] sel=A1@A1 filtro=- oculto";
        QTest::newRow("NewDinamicTableExtern does nothing")
            << Steps([](ExcelVb& xl) {
                   ejemplo(xl);
                   xl.NewDinamicTableExtern();
               })
            << "Sheet1!A1" << QStringList{"\"Horas trabajadas en el area: A1\""}
            << "Book1 [Sheet1*] sel=G6@G6 filtro=- oculto";
    }
    void operations() {
        QFETCH(Steps, steps);
        QFETCH(QString, range);
        QFETCH(QStringList, cells);
        QFETCH(QString, facts);
        ExcelVb xl;
        steps(xl);
        // Rows that end without an application or a workbook must leave the range empty, because
        // cellsOf goes straight to the active workbook.
        if (!range.isEmpty()) QCOMPARE(cellsOf(xl, range), cells);
        QCOMPARE(factsOf(xl), facts);
    }

    // The sum is a formula: it follows the cells above it.
    void sumarColumnaIsAFormula() {
        ExcelVb xl;
        xl.Crear();
        xl.NewBook();
        for (int r = 8; r <= 11; ++r) xl.SetCell(r, QStringLiteral("D%1").arg(r));
        xl.SumarColumna("D8", 12, "D");
        // Before this line D12 is 8 + 9 + 10 + 11 = 38. Replacing the 9 by 100 gives 129, which a
        // value stored once would not follow.
        xl.SetCell(100, "D9");
        QCOMPARE(cellsOf(xl, QStringLiteral("Sheet1!D12")), QStringList{"129"});
        // The address is row 12, column 4, that is D12. The references are relative, covering the
        // four rows above the formula in its own column.
        QCOMPARE(xl.app()->activeWorkbook()->activeWorksheet().formulaR1C1({12, 4}),
                 QStringLiteral("=SUM(R[-4]C:R[-1]C)"));
    }

    // Using the application before Crear or after Quitar is error 91; only
    // NewDinamicTableExtern does nothing either way.
    void notRunning_data() {
        QTest::addColumn<Steps>("operation");
        QTest::addColumn<bool>("afterQuitar");
        // Each operation is tried in both states, and its name goes into the row's name so that a
        // failure says which one it was.
        for (const auto& [name, steps] : everyOperation()) {
            QTest::addRow("%s before Crear", qPrintable(name)) << steps << false;
            QTest::addRow("%s after Quitar", qPrintable(name)) << steps << true;
        }
    }
    void notRunning() {
        QFETCH(Steps, operation);
        QFETCH(bool, afterQuitar);
        ExcelVb xl;
        // The example is built first so that Quitar ends an application that was really in use. In
        // the row for Quitar itself this makes it the second call, which is an error as well.
        if (afterQuitar) {
            ejemplo(xl);
            xl.Quitar();
        }
        QCOMPARE(errorNumberOf([&] { operation(xl); }), SheetErrorNumber::ObjectNotSet);
        QCOMPARE(errorNumberOf([&] { xl.NewDinamicTableExtern(); }), 0L);
        // A refused operation must not start an application on its own.
        QVERIFY(!xl.app());
    }

    // Crear without NewBook: the application runs, but the operations on a
    // workbook have none.
    void noWorkbook() {
        ExcelVb xl;
        xl.Crear();
        QCOMPARE(errorNumberOf([&] { xl.SetCell(1, "A1"); }), SheetErrorNumber::ObjectNotSet);
        QCOMPARE(errorNumberOf([&] { xl.SaveBook(); }), SheetErrorNumber::ObjectNotSet);
        // Showing the application needs no workbook, so this succeeds where the two calls above
        // fail.
        xl.Mostrar();
        QCOMPARE(factsOf(xl), QStringLiteral("sin libro visible"));
    }

    // Errors of the spreadsheet reach the caller as they are.
    void spreadsheetErrors_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<long>("number");
        QTest::newRow("bad address")
            << Steps([](ExcelVb& xl) { xl.SetCell(1, "A0"); }) << SheetErrorNumber::Failed;
        // A QDate is refused rather than converted, which is why the example writes its dates as
        // texts.
        QTest::newRow("value no cell holds")
            << Steps([](ExcelVb& xl) { xl.SetCell(QDate(2001, 11, 8), "A1"); })
            << SheetErrorNumber::TypeMismatch;
        QTest::newRow("formula that does not parse")
            << Steps([](ExcelVb& xl) { xl.SetCell(QStringLiteral("=SUM(R1C1"), "A1"); })
            << SheetErrorNumber::Failed;
        QTest::newRow("sheet that does not exist")
            << Steps([](ExcelVb& xl) { xl.RenameSheet("Hoja1", "Horas"); })
            << SheetErrorNumber::SubscriptOutOfRange;
        QTest::newRow("index that does not exist")
            << Steps([](ExcelVb& xl) { xl.RenameSheet(3, "Horas"); })
            << SheetErrorNumber::SubscriptOutOfRange;
        QTest::newRow("name not allowed")
            << Steps([](ExcelVb& xl) { xl.RenameSheet(1, "a/b"); }) << SheetErrorNumber::Failed;
        // The example has a single sheet, so this would leave the workbook without a worksheet.
        QTest::newRow("the last worksheet")
            << Steps([](ExcelVb& xl) { xl.RemoveSheet("Sheet1"); }) << SheetErrorNumber::Failed;
        // K20 is empty and touches no data, so there is no block to put a filter on.
        QTest::newRow("filter on nothing")
            << Steps([](ExcelVb& xl) { xl.InsertarAutofiltro("K20"); }) << SheetErrorNumber::Failed;
        // The active cell is A4, the cell to its right B4, and "B1" counted from there is C4, one
        // column beyond the selected A4:B6.
        QTest::newRow("sort key outside the block") << Steps([](ExcelVb& xl) {
            xl.SelCell("A4:B6");
            xl.SortCell("B1");
        }) << SheetErrorNumber::Failed;
        // Starting at column B leaves out CEDULA, one of the fields the summary groups by.
        QTest::newRow("pivot without the export's headings")
            << Steps([](ExcelVb& xl) { xl.NewDinamicTableSheet("B3:G6"); })
            << SheetErrorNumber::Failed;
        // CrearGrafico leaves the chart sheet active, so SetCell finds no cells there.
        QTest::newRow("cells of a chart sheet") << Steps([](ExcelVb& xl) {
            xl.CrearGrafico("A4", "D6");
            xl.SetCell(1, "A1");
        }) << SheetErrorNumber::Failed;
        QTest::newRow("file that does not exist")
            << Steps([](ExcelVb& xl) { xl.OpenBook("/no/existe.xlsx"); })
            << SheetErrorNumber::Failed;
    }
    void spreadsheetErrors() {
        QFETCH(Steps, steps);
        QFETCH(long, number);
        ExcelVb xl;
        ejemplo(xl);
        QCOMPARE(errorNumberOf([&] { steps(xl); }), number);
        // The error leaves the application running, so the caller can go on with it or call
        // Quitar.
        QVERIFY(xl.app());
    }

    // With the data on "Sheet1" the chart asks nothing: a chart sheet before
    // the data, a pie of the hours labelled by the dates, no title.
    void crearGrafico() {
        ExcelVb xl;
        ejemplo(xl);
        // The two corners span A4:D6. Its last column gives the values, D4:D6, and the one before
        // it the labels, C4:C6.
        xl.CrearGrafico("A4", "D6");
        QVERIFY(Boxes::shown().isEmpty());
        QCOMPARE(factsOf(xl), QStringLiteral("Book1 [Chart1*,Sheet1] sel=- filtro=- oculto"));
        const auto& chart =
            static_cast<const ChartSheet&>(xl.app()->activeWorkbook()->sheet("Chart1"));
        QCOMPARE(chart.type, ChartType::Pie);
        QVERIFY(!chart.hasTitle);
        QCOMPARE(chart.series.size(), size_t(1));
        QCOMPARE(rangeName(chart.series[0].values), QStringLiteral("D4:D6"));
        QCOMPARE(rangeName(*chart.series[0].categories), QStringLiteral("C4:C6"));
    }

    // Where the data is not on "Sheet1" the user is asked once for the
    // sheet's name, "Sheet1" proposed; the right name gives the same chart;
    // a wrong one (or none) reaches the caller.
    void crearGraficoAsks_data() {
        QTest::addColumn<QString>("answer");
        // The column is long, like the error numbers, so the rows without an error must say 0L;
        // QTest does not accept another integer type.
        QTest::addColumn<long>("number");
        QTest::newRow("right name") << "Hoja1" << 0L;
        QTest::newRow("name in another case") << "HOJA1" << 0L;
        // The proposed name fails too, since the test has renamed that sheet to Hoja1.
        QTest::newRow("wrong name") << "Sheet1" << SheetErrorNumber::SubscriptOutOfRange;
        QTest::newRow("cancelled") << "" << SheetErrorNumber::SubscriptOutOfRange;
    }
    void crearGraficoAsks() {
        QFETCH(QString, answer);
        QFETCH(long, number);
        ExcelVb xl;
        ejemplo(xl);
        // Renaming makes the lookup of "Sheet1" fail, which is what leads to the question.
        xl.RenameSheet("Sheet1", "Hoja1");
        // The answer has to be waiting before the call, because the box is opened and closed
        // inside CrearGrafico.
        Boxes::answerInput(answer);
        QCOMPARE(errorNumberOf([&] { xl.CrearGrafico("A4", "D6"); }), number);
        QCOMPARE(Boxes::shown().size(), 1);
        const auto& box = Boxes::shown().first();
        QCOMPARE(box.kind, vt::forms::BoxRecord::Kind::Input);
        QCOMPARE(box.text, kPreguntaHoja);
        QCOMPARE(box.title, QStringLiteral("Problema con la configuración de Excel"));
        QCOMPARE(box.defaultText, QStringLiteral("Sheet1"));
        const auto& chart =
            static_cast<const ChartSheet&>(xl.app()->activeWorkbook()->sheet("Chart1"));
        // The chart sheet is there even after a failure, but with no series. That is why series[0]
        // is read only when no error was expected.
        QCOMPARE(chart.series.size(), size_t(number == 0 ? 1 : 0));
        if (number == 0) QCOMPARE(rangeName(chart.series[0].values), QStringLiteral("D4:D6"));
    }

    // SaveAsBook writes the file (adding the format's extension to a bare
    // name), SaveBook writes it again, OpenBook reads it into a new active
    // workbook.
    void files() {
        const QString base = dir_.filePath(QStringLiteral("resumen"));
        ExcelVb xl;
        ejemplo(xl);
        // With the chart the saved file holds both kinds of sheet, so reading it back covers both.
        xl.CrearGrafico("A4", "D6");
        xl.SaveAsBook(base);
        QCOMPARE(xl.app()->activeWorkbook()->name(), QStringLiteral("resumen.xlsx"));
        // This also makes the data sheet active again. Otherwise the chart sheet from CrearGrafico
        // would still be active and the SetCell below would fail.
        xl.RenameSheet("Sheet1", "Horas");
        xl.SetCell(QStringLiteral("cambiado"), "A1");
        xl.SaveBook();
        xl.Quitar();

        ExcelVb other;
        other.Crear();
        // A workbook that is already open shows that OpenBook adds one instead of replacing it:
        // two are counted at the end.
        other.NewBook();
        other.OpenBook(base + QStringLiteral(".xlsx"));
        QCOMPARE(factsOf(other),
                 QStringLiteral("resumen.xlsx [Chart1,Horas*] sel=A1@A1 filtro=- oculto"));
        QCOMPARE(cellsOf(other, QStringLiteral("Horas!A1:D4")),
                 (QStringList{"\"cambiado\"|||", "|||", "\"CEDULA\"|\"NOMBRE\"|\"FECHA\"|\"HORAS\"",
                              "\"2222222\"|\"Pérez, Ana\"|\"09/11/2001\"|4"}));
        QCOMPARE(other.app()->workbooks().size(), size_t(2));
    }

    // Saving as another file that exists asks first: Yes replaces it, No
    // leaves it as it was and fails the save. The workbook's own file is
    // saved over without a question.
    void saveAsOverAnotherFile_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("replace") << int(vt::forms::Msg::Yes);
        QTest::newRow("keep") << int(vt::forms::Msg::No);
    }
    void saveAsOverAnotherFile() {
        QFETCH(int, answer);
        const QString path = dir_.filePath(QStringLiteral("existente.xlsx"));
        // Both data rows use this path in the same directory. Without the removal, the first save
        // of the second row would find the file left by the other and ask its question too early.
        QFile::remove(path);
        {
            ExcelVb first;
            first.Crear();
            first.NewBook();
            first.SetCell(QStringLiteral("viejo"), "A1");
            first.SaveAsBook(path);
            first.SetCell(QStringLiteral("viejo otra vez"), "A1");
            first.SaveAsBook(path);  // its own file: no question
            first.Quitar();
        }
        QVERIFY(Boxes::shown().isEmpty());

        ExcelVb xl;
        ejemplo(xl);
        // As with the chart's question, the answer is set beforehand because the box appears
        // inside SaveAsBook.
        Boxes::answer(answer);
        const long error = errorNumberOf([&] { xl.SaveAsBook(path); });
        QCOMPARE(Boxes::shown().size(), 1);
        const auto& box = Boxes::shown().first();
        QCOMPARE(box.text, QStringLiteral("Ya existe un archivo llamado «%1». ¿Desea reemplazarlo?")
                               .arg(QDir::toNativeSeparators(path)));
        // The second button, No, is the default, so a plain Enter keeps the existing file.
        QCOMPARE(box.style, vt::forms::Msg::YesNo | vt::forms::Msg::Exclamation |
                                vt::forms::Msg::DefaultButton2);
        // The file is read from disk again, since the workbook in memory could not show whether it
        // was replaced.
        const auto read = readXlsx(path);
        const auto& sheet = static_cast<const Worksheet&>(read->sheet(1));
        if (answer == vt::forms::Msg::Yes) {
            QCOMPARE(error, 0L);
            QCOMPARE(sheet.value({3, 1}), Value::ofText(QStringLiteral("CEDULA")));
        } else {
            QCOMPARE(error, SheetErrorNumber::Failed);
            // This text comes from the second save of the first workbook, so it also confirms that
            // saving over its own file took effect.
            QCOMPARE(sheet.value({1, 1}), Value::ofText(QStringLiteral("viejo otra vez")));
            // After a refusal the workbook still belongs to no file, so it has not taken over the
            // path of the other one.
            QVERIFY(xl.app()->activeWorkbook()->path().isEmpty());
        }
    }

    // Without a printer the print-outs fail with a description; they never
    // wait for one.
    void printingWithoutAPrinter() {
        // With a default printer these calls could succeed and really print, so the test makes
        // sense only on a machine without one.
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a printer");
        ExcelVb xl;
        ejemplo(xl);
        for (const Steps& print :
             {Steps([](ExcelVb& x) { x.PrintSheet(); }), Steps([](ExcelVb& x) { x.PrintBook(); }),
              Steps([](ExcelVb& x) { x.PrintSelCell("A1"); })})
            QCOMPARE(errorNumberOf([&] { print(xl); }), SheetErrorNumber::Failed);
    }

    // PrintSheet prints the selected sheets, PrintBook every sheet, and
    // PrintSelCell what was selected before the call, selecting the range
    // given only afterwards.
    void printing() {
        ExcelVb xl;
        ejemplo(xl);
        // The inserted sheet becomes active and is the one selected, so PrintSheet should leave
        // out the data on Sheet1.
        xl.InsertSheet();
        xl.SetCell(QStringLiteral("otra hoja"), "A1");
        xl.app()->printToFile = dir_.filePath(QStringLiteral("impreso.pdf"));

        xl.PrintSheet();
        QString text = pdfText(xl.app()->printToFile);
        QVERIFY2(text.contains(QStringLiteral("otra hoja")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("CEDULA")));

        xl.PrintBook();
        text = pdfText(xl.app()->printToFile);
        QVERIFY(text.contains(QStringLiteral("otra hoja")));
        // The gaps between columns reach the PDF text as a varying number of blanks, hence the "
        // +" in the patterns.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("CEDULA +NOMBRE +FECHA"))));

        // Renaming brings the data sheet to the front; Sheet2 was active until now, and SelCell
        // works on the active sheet.
        xl.RenameSheet("Sheet1", "Horas");
        xl.SelCell("B4:C5");
        // B4:C5 holds two names and two dates. The card 2222222 in column A and the title in A1
        // must be missing: the title would appear if the range given were printed. It also shows
        // that each print-out replaces the file, since PrintBook had put the cards there.
        xl.PrintSelCell("A1");
        text = pdfText(xl.app()->printToFile);
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Pérez, Ana +09/11/2001"))));
        QVERIFY(text.contains(QStringLiteral("Gómez, Luis")));
        QVERIFY(!text.contains(QStringLiteral("2222222")));
        QVERIFY(!text.contains(QStringLiteral("Horas trabajadas")));
        QCOMPARE(factsOf(xl), QStringLiteral("Book1 [Sheet2,Horas*] sel=A1@A1 filtro=- oculto"));
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included here,
// after the class.
VT_TEST_MAIN(tst_ExcelVb)
#include "tst_ExcelVb.moc"

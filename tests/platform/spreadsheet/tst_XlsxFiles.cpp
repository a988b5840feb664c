// The spreadsheet stand-in's files and print-outs: a saved workbook read
// back by openpyxl (a reader that is not ours) and by our own reader,
// workbooks of other writers read in, saves and reads that fail, and
// print-outs to PDF read back with pdftotext.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/spreadsheet/Printing.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "support/PdfReader.h"
#include "support/SheetSupport.h"
#include "support/TestSupport.h"

using namespace vt::sheet;
using vt::test::pdfText;
using vt::test::sheet::errorNumberOf;

namespace {

// openpyxl's view of a saved workbook, as JSON.
const char kReadBackScript[] = R"PY(
import json, sys, openpyxl
path = sys.argv[1]
wb = openpyxl.load_workbook(path)
values = openpyxl.load_workbook(path, data_only=True)
ws, cached = wb["Horas del área"], values["Horas del área"]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            cells[c.coordinate] = [type(c.value).__name__, c.value]
chart = wb.chartsheets[0]._charts[0]
print(json.dumps({
    "sheets": wb.sheetnames,
    "charts": [cs.title for cs in wb.chartsheets],
    "active": wb.active.title,
    "cells": cells,
    "cachedSum": cached["D7"].value,
    "filter": ws.auto_filter.ref,
    "chartType": type(chart).__name__,
    "values": chart.series[0].val.numRef.f,
    "categories": chart.series[0].cat.strRef.f,
}))
)PY";

// A workbook as openpyxl writes it: shared strings, a formula without a
// stored result, two sheets.
const char kOpenpyxlWriterScript[] = R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Datos"
ws.append(["Nombre", "Horas", "Activo"])
ws.append(["Ñandú", 3.5, True])
ws.append(["Ana", 2, False])
ws["B4"] = "=SUM(B2:B3)"
wb.create_sheet("Otra")
wb.save(sys.argv[1])
print("ok")
)PY";

// A workbook packed by hand, entries stored: an inline rich string, a
// shared formula, a formula text, an error, a function we do not calculate.
const char kHandMadeScript[] = R"PY(
import sys, zipfile
parts = {
 "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
 "_rels/.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
 "xl/workbook.xml": '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><bookViews><workbookView activeTab="0"/></bookViews><sheets><sheet name="Hoja1" sheetId="1" r:id="rId7"/></sheets></workbook>',
 "xl/_rels/workbook.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/hoja.xml"/></Relationships>',
 "xl/worksheets/hoja.xml": '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
   '<row r="1"><c t="inlineStr"><is><r><t>Rico </t></r><r><t>texto</t></r></is></c><c><v>1</v></c><c><v>2</v></c></row>'
   '<row r="2"><c r="B2"><f t="shared" ref="B2:C2" si="0">B1*10</f><v>10</v></c><c r="C2"><f t="shared" si="0"/><v>20</v></c></row>'
   '<row r="3"><c r="A3" t="str"><f>"a"&amp;"b"</f><v>ab</v></c><c r="B3" t="e"><v>#DIV/0!</v></c><c r="C3"><f>VLOOKUP(1,B1:C1,2)</f><v>2</v></c></row>'
   '</sheetData></worksheet>',
}
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_STORED) as z:
    for name, text in parts.items():
        z.writestr(name, text)
print("ok")
)PY";

// Runs a Python script with Debian's interpreter (the one with openpyxl)
// and returns what it printed.
QByteArray python(const QString& script, const QStringList& args = {}) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{"-c", script} + args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("%s", process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput();
}

// The export's layout on a sheet named with a blank and an accent, a sum
// under a column, a truth value, texts that XML must escape, a filter, a
// second worksheet and a pie chart sheet of the data rows.
void buildSample(Workbook& book) {
    Worksheet& sheet = static_cast<Worksheet&>(book.sheet(1));
    book.rename(sheet, QStringLiteral("Horas del área"));
    sheet.enter({1, 1}, QStringLiteral("Horas trabajadas en el area: A1"));
    const QStringList headings = {"CEDULA", "NOMBRE", "FECHA", "HORAS"};
    for (int c = 0; c < headings.size(); ++c) sheet.enter({3, c + 1}, headings[c]);
    const QList<QVariantList> rows = {
        {QStringLiteral("1111111"), QStringLiteral("Gómez, Iñaki"), QStringLiteral("08/11/2001"),
         2.5},
        {QStringLiteral("2222222"), QStringLiteral("<Pérez> & \"Ana\""),
         QStringLiteral("09/11/2001"), 4},
        {QStringLiteral("1111111"), QStringLiteral("Gómez, Iñaki"), QStringLiteral("10/11/2001"),
         1.25},
    };
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) sheet.enter({4 + r, c + 1}, rows[r][c]);
    sheet.enter({7, 4}, QStringLiteral("=SUM(R[-3]C:R[-1]C)"));
    sheet.enter({7, 5}, true);
    sheet.setAutoFilter(parseRange("A3:D6"));
    sheet.select(parseRange("B4:C5"));
    book.addWorksheet();  // Sheet2, before the data, and active
    book.activate(sheet);
    ChartSheet& chart = book.addChartSheet();
    chart.type = ChartType::Pie;
    chart.setSourceData(sheet, parseRange("A4:D6"), PlotBy::Columns);
}

}  // namespace

class tst_XlsxFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString file(const QString& name) const { return dir_.filePath(name); }

  private slots:
    // The saved workbook as openpyxl reads it: sheets in order with the
    // chart sheet, every cell with its type, the formula with its stored
    // result, the filter and the pie's series.
    void openpyxlReadsTheSavedWorkbook() {
        Application app;
        Workbook& book = app.addWorkbook();
        buildSample(book);
        saveWorkbookAs(book, file(QStringLiteral("muestra")));
        QCOMPARE(book.path(), file(QStringLiteral("muestra.xlsx")));
        QCOMPARE(book.name(), QStringLiteral("muestra.xlsx"));

        const QByteArray out = python(QString::fromUtf8(kReadBackScript), {book.path()});
        const QJsonObject got = QJsonDocument::fromJson(out).object();
        QVERIFY2(!got.isEmpty(), out.constData());
        QCOMPARE(got["sheets"].toArray(), (QJsonArray{"Sheet2", "Chart1", "Horas del área"}));
        QCOMPARE(got["charts"].toArray(), QJsonArray{"Chart1"});
        QCOMPARE(got["active"].toString(), QStringLiteral("Chart1"));
        const QJsonObject cells = got["cells"].toObject();
        const QList<QPair<QString, QJsonArray>> expected = {
            {"A1", {"str", "Horas trabajadas en el area: A1"}},
            {"A3", {"str", "CEDULA"}},
            {"D3", {"str", "HORAS"}},
            {"A4", {"str", "1111111"}},
            {"B4", {"str", "Gómez, Iñaki"}},
            {"C4", {"str", "08/11/2001"}},
            {"D4", {"float", 2.5}},
            {"B5", {"str", "<Pérez> & \"Ana\""}},
            {"D5", {"int", 4}},
            {"D6", {"float", 1.25}},
            {"D7", {"str", "=SUM(D4:D6)"}},
            {"E7", {"bool", true}},
        };
        for (const auto& [cell, value] : expected) QCOMPARE(cells[cell].toArray(), value);
        QCOMPARE(cells.size(), 19);
        QCOMPARE(got["cachedSum"].toDouble(), 7.75);
        QCOMPARE(got["filter"].toString(), QStringLiteral("A3:D6"));
        QCOMPARE(got["chartType"].toString(), QStringLiteral("PieChart"));
        QCOMPARE(got["values"].toString(), QStringLiteral("'Horas del área'!$D$4:$D$6"));
        QCOMPARE(got["categories"].toString(), QStringLiteral("'Horas del área'!$C$4:$C$6"));
    }

    // Our own reader gives back what was saved.
    void savedWorkbookReadsBack() {
        Application app;
        Workbook& book = app.addWorkbook();
        buildSample(book);
        saveWorkbookAs(book, file(QStringLiteral("vuelta.xlsx")));

        Workbook& read = app.openWorkbook(file(QStringLiteral("vuelta.xlsx")));
        QCOMPARE(app.activeWorkbook(), &read);
        QCOMPARE(read.name(), QStringLiteral("vuelta.xlsx"));
        QCOMPARE(read.count(), 3);
        QCOMPARE(read.activeSheet().name(), QStringLiteral("Chart1"));
        auto& original = static_cast<Worksheet&>(book.sheet(QStringLiteral("Horas del área")));
        auto& sheet = static_cast<Worksheet&>(read.sheet(QStringLiteral("Horas del área")));
        QCOMPARE(sheet.usedRange(), original.usedRange());
        for (int r = 1; r <= 7; ++r)
            for (int c = 1; c <= 5; ++c) {
                QCOMPARE(sheet.value({r, c}), original.value({r, c}));
                QCOMPARE(sheet.formulaR1C1({r, c}), original.formulaR1C1({r, c}));
            }
        QCOMPARE(sheet.autoFilter(), std::optional<RangeRef>(parseRange("A3:D6")));
        QCOMPARE(sheet.selection(), parseRange("B4:C5"));
        const auto& chart = static_cast<const ChartSheet&>(read.sheet(QStringLiteral("Chart1")));
        QCOMPARE(chart.type, ChartType::Pie);
        QVERIFY(!chart.hasTitle);
        QCOMPARE(chart.series.size(), size_t(1));
        QCOMPARE(chart.series[0].sheetId, sheet.id());
        QCOMPARE(chart.series[0].values, parseRange("D4:D6"));
        QCOMPARE(*chart.series[0].categories, parseRange("C4:C6"));

        // A read formula still calculates: it follows a changed cell.
        sheet.enter({4, 4}, 10);
        QCOMPARE(sheet.value({7, 4}), Value::ofNumber(15.25));
    }

    // Workbooks of other writers: openpyxl's shared strings and formulas,
    // and a hand-packed file with stored entries, inline strings, shared
    // formulas, formula texts, errors and a formula we do not calculate.
    void readsOtherWriters() {
        const QString fromOpenpyxl = file(QStringLiteral("openpyxl.xlsx"));
        QVERIFY(!python(QString::fromUtf8(kOpenpyxlWriterScript), {fromOpenpyxl}).isEmpty());
        auto book = readXlsx(fromOpenpyxl);
        auto& datos = static_cast<Worksheet&>(book->sheet(QStringLiteral("Datos")));
        QCOMPARE(datos.value({2, 1}), Value::ofText(QStringLiteral("Ñandú")));
        QCOMPARE(datos.value({2, 2}), Value::ofNumber(3.5));
        QCOMPARE(datos.value({2, 3}), Value::ofBoolean(true));
        QCOMPARE(datos.value({3, 3}), Value::ofBoolean(false));
        // openpyxl stores no result: ours calculates it.
        QCOMPARE(datos.formulaR1C1({4, 2}), QStringLiteral("=SUM(R[-2]C:R[-1]C)"));
        QCOMPARE(datos.value({4, 2}), Value::ofNumber(5.5));
        QCOMPARE(book->count(), 2);

        const QString handMade = file(QStringLiteral("manual.xlsx"));
        QVERIFY(!python(QString::fromUtf8(kHandMadeScript), {handMade}).isEmpty());
        book = readXlsx(handMade);
        auto& hoja = static_cast<Worksheet&>(book->sheet(1));
        QCOMPARE(hoja.name(), QStringLiteral("Hoja1"));
        QCOMPARE(hoja.value({1, 1}), Value::ofText(QStringLiteral("Rico texto")));
        QCOMPARE(hoja.value({1, 3}), Value::ofNumber(2));
        // The shared formula reads its own column's B1/C1 from each cell.
        QCOMPARE(hoja.formulaR1C1({2, 3}), QStringLiteral("=R[-1]C*10"));
        hoja.enter({1, 3}, 5);
        QCOMPARE(hoja.value({2, 3}), Value::ofNumber(50));
        QCOMPARE(hoja.value({3, 1}), Value::ofText(QStringLiteral("ab")));
        QCOMPARE(hoja.value({3, 2}), Value::ofError(kDivError));
        // Not a function we calculate: the stored result stands.
        QCOMPARE(hoja.value({3, 3}), Value::ofNumber(2));
        QCOMPARE(hoja.formulaR1C1({3, 3}), QStringLiteral("=VLOOKUP(1,R[-2]C[-1]:R[-2]C,2)"));
    }

    // Saves that cannot be done: a clear description, nothing left behind,
    // and a file already there kept as it was.
    void failedSaves_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("description");
        QTest::newRow("folder that does not exist") << "no-existe/resumen.xlsx"
                                                    << "No se encuentra la carpeta";
        QTest::newRow("a folder's name") << "carpeta.xlsx"
                                         << "es una carpeta";
        QTest::newRow("folder under a file") << "plano.txt/resumen.xlsx"
                                             << "No se encuentra la carpeta";
        QTest::newRow("folder nobody may write") << "/proc/resumen.xlsx"
                                                 << "No se puede escribir el archivo";
    }
    void failedSaves() {
        QFETCH(QString, path);
        QFETCH(QString, description);
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("carpeta.xlsx")));
        QFile plain(file(QStringLiteral("plano.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString target = QDir(dir_.path()).filePath(path);
        Application app;
        Workbook& book = app.addWorkbook();
        buildSample(book);
        QString got;
        QCOMPARE(errorNumberOf([&] { saveWorkbookAs(book, target); }, &got),
                 SheetErrorNumber::Failed);
        QVERIFY2(got.contains(description), qPrintable(got));
        QVERIFY(book.path().isEmpty());
    }

    void failedWriteKeepsTheOldFile() {
        const QString folder = file(QStringLiteral("guardado"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(QStringLiteral("viejo.xlsx"));
        Application app;
        Workbook& book = app.addWorkbook();
        buildSample(book);
        saveWorkbookAs(book, target);
        QFile old(target);
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray before = old.readAll();
        old.close();

        // A text longer than the format allows fails inside the writer.
        static_cast<Worksheet&>(book.sheet(QStringLiteral("Sheet2")))
            .setValue({1, 1}, Value::ofText(QString(40000, QLatin1Char('x'))));
        QCOMPARE(errorNumberOf([&] { writeXlsx(book, target); }), SheetErrorNumber::Failed);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("viejo.xlsx")});
    }

    // Files that are not workbooks are refused with a description.
    void readErrors_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("description");
        QTest::newRow("missing") << "missing"
                                 << "No se encuentra el archivo";
        QTest::newRow("plain text") << "text"
                                    << "no es un libro de Excel";
        QTest::newRow("zip without a workbook") << "zip"
                                                << "no es un libro de Excel";
        QTest::newRow("damaged data") << "damaged"
                                      << "no es un libro de Excel";
        QTest::newRow("cut short") << "truncated"
                                   << "no es un libro de Excel";
    }
    void readErrors() {
        QFETCH(QString, kind);
        QFETCH(QString, description);
        const QString path = file(QStringLiteral("malo-%1.xlsx").arg(kind));
        if (kind == QLatin1String("text")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("CEDULA;NOMBRE\n1111111;Gómez\n");
        } else if (kind == QLatin1String("zip")) {
            QVERIFY(!python(QStringLiteral("import sys, zipfile\n"
                                           "zipfile.ZipFile(sys.argv[1], 'w').writestr('a.txt', "
                                           "'hola')\nprint('ok')"),
                            {path})
                         .isEmpty());
        } else if (kind != QLatin1String("missing")) {
            Application app;
            Workbook& book = app.addWorkbook();
            buildSample(book);
            writeXlsx(book, path);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            if (kind == QLatin1String("damaged")) {
                // The workbook part's data, just after its name in its
                // local header (the first place the name appears).
                const qsizetype at = bytes.indexOf("xl/workbook.xml");
                QVERIFY(at > 0);
                for (qsizetype i = at + 20; i < at + 40; ++i) bytes[i] = char(bytes[i] ^ 0x5A);
            } else {
                bytes.chop(bytes.size() / 2);
            }
            f.resize(0);
            f.write(bytes);
        }
        QString got;
        QCOMPARE(errorNumberOf([&] { readXlsx(path); }, &got), SheetErrorNumber::Failed);
        QVERIFY2(got.contains(description), qPrintable(got));
    }

    // Print-outs to PDF: the cells in their order, numbers as this locale
    // writes them, a header with the sheet's name and numbered pages; a
    // range prints only itself; a chart sheet its legend.
    void printsToPdf() {
        Application app;
        Workbook& book = app.addWorkbook();
        buildSample(book);
        auto& sheet = static_cast<Worksheet&>(book.sheet(QStringLiteral("Horas del área")));
        for (int r = 10; r < 200; ++r) sheet.enter({r, 1}, QStringLiteral("fila %1").arg(r));

        const QString pdf = file(QStringLiteral("hoja.pdf"));
        printSheets({&sheet}, {1, true, pdf});
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Horas trabajadas en el area: A1")),
                 qPrintable(text));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("CEDULA +NOMBRE +FECHA +HORAS"))));
        QVERIFY(text.contains(
            QRegularExpression(QStringLiteral("1111111 +Gómez, Iñaki +08/11/2001 +2,5"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("7,75 +VERDADERO"))));
        QVERIFY(text.contains(QStringLiteral("Horas del área")));
        QVERIFY(text.contains(QStringLiteral("fila 199")));
        QVERIFY(text.contains(QStringLiteral("Página 2")));

        const QString range = file(QStringLiteral("rango.pdf"));
        printRange(sheet, parseRange("A3:B4"), {1, true, range});
        const QString rangeText = pdfText(range);
        QVERIFY(rangeText.contains(QStringLiteral("NOMBRE")));
        QVERIFY(rangeText.contains(QStringLiteral("Gómez, Iñaki")));
        QVERIFY(!rangeText.contains(QStringLiteral("FECHA")));
        QVERIFY(!rangeText.contains(QStringLiteral("Horas trabajadas")));

        const QString chart = file(QStringLiteral("grafico.pdf"));
        printSheets({&book.sheet(QStringLiteral("Chart1"))}, {1, true, chart});
        const QString chartText = pdfText(chart);
        QVERIFY2(chartText.contains(QStringLiteral("08/11/2001")), qPrintable(chartText));
        QVERIFY(chartText.contains(QStringLiteral("10/11/2001")));
        QVERIFY(chartText.contains(QStringLiteral("Chart1")));
    }
};

VT_TEST_MAIN(tst_XlsxFiles)
#include "tst_XlsxFiles.moc"

// Times the area head's export of the area's open hours to a workbook, on a
// database of its own with that many open blocks in one area: the whole
// "Exportar" of the console (query, cells, chart, save, the grid restored),
// its parts, and beside it a small writer that puts the same cells and chart
// into a workbook with libxlsxwriter directly.
//
//   veltrano-bench-export [--blocks N] [--repeat N]

#include <xlsxwriter.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

#include "Arguments.h"
#include "Failures.h"
#include "OdbcSetup.h"
#include "consoles/frmJefeArea.h"
#include "data/ExportQuery.h"
#include "data/Schema.h"
#include "data/Values.h"
#include "output/ExcelVb.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/Format.h"
#include "platform/forms/MessageBox.h"
#include "platform/spreadsheet/SheetError.h"
#include "session/Session.h"

namespace {

// The SQL in fillDatabase and the heading in writeDirectly spell this area out as A1, so a change
// here has to be made there too.
const QString kArea = QStringLiteral("A1");

[[noreturn]] void fail(const QString& text) {
    throw vt::db::RuntimeError(vt::db::ErrorNumber::InvalidArgument, text);
}

// Takes the list by value because it sorts it. The list must not be empty, which the minimum of 1
// for --repeat ensures. With an even count the median shown is the upper of the two middle times:
// of 4, the one at index 2.
void report(const char* name, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-48s mín %9.1f ms  mediana %9.1f ms  máx %9.1f ms\n", name, ms.front(),
                ms[ms.size() / 2], ms.back());
}

std::vector<double> timeIt(int repeat, const std::function<void()>& action) {
    std::vector<double> ms;
    for (int i = 0; i < repeat; ++i) {
        // Objects the previous round left to deleteLater are destroyed before the clock starts, so
        // their cost does not fall into this round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer timer;
        timer.start();
        action();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return ms;
}

// Code tables, 50 staff members of the area with a contract each, and the
// open blocks spread over them and over four weeks.
void fillDatabase(vt::db::Connection& c, int blocks) {
    // The keys inserted into the code tables (A1, ADM, D1, COM) are the ones the statement for the
    // hours uses as literals further down.
    vt::data::createSchema(c);
    c.execute(QStringLiteral("INSERT INTO AREAS (AREID, AREDESCRIPCION) VALUES (?, ?)"),
              {kArea, QStringLiteral("Docencia")});
    c.execute(
        QStringLiteral("INSERT INTO INSTITUTOS (INSID, INSDESCRIPCION) VALUES ('I1', 'Uno')"));
    c.execute(QStringLiteral("INSERT INTO ACTIVIDADES (ACTID, ACTDESCRIPCION, ACTESDOCENTE) "
                             "VALUES ('ADM', 'Administración', ?)"),
              {false});
    c.execute(
        QStringLiteral("INSERT INTO DESTINOS (DESID, DESDESCRIPCION) VALUES ('D1', 'Grado')"));
    c.execute(
        QStringLiteral("INSERT INTO TIPOHORAS (TIPID, TIPDESCRIPCION, TIPPORCENTAJE) "
                       "VALUES ('COM', 'Comunes', 1)"));
    for (int i = 0; i < 50; ++i) {
        // The keys run from 1000000 to 1000049, the range the hours reach with 1000000 + i % 50.
        // Block 30, for example, belongs to 1000030, falls on 2024-05-03 and has 1 + 14 * 0.25 =
        // 4.5 hours at a rate of 102.
        const QString cedula = QStringLiteral("%1").arg(1000000 + i);
        c.execute(
            QStringLiteral("INSERT INTO FUNCIONARIOS (FUNCEDULA, FUNNOMBRES, FUNAPELLIDOS) "
                           "VALUES (?, ?, ?)"),
            {cedula, QStringLiteral("Nombre %1").arg(i), QStringLiteral("Apellido %1").arg(i)});
    }
    // One statement for all the blocks: the numbers are the benchmark's
    // own, not input.
    c.execute(QStringLiteral(
                  "INSERT INTO HORAS (FUNCEDULA, AREID, ACTID, DESID, HORFECHA, HORSEMANA, "
                  "HORVALORHORA, HORHORAS, HORCATEGORIA, TIPID, HORMONEDA) "
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "SELECT CAST(1000000 + i % 50 AS TEXT), 'A1', 'ADM', 'D1', "
                  "date('2024-05-01', '+' || (i % 28) || ' days'), 18, 100 + i % 7, "
                  "1 + (i % 16) * 0.25, 'A1', 'COM', 'Pesos Uruguayos' FROM n")
                  .arg(blocks - 1));
}

// The same cells and chart as the export, written with libxlsxwriter.
void writeDirectly(vt::db::Recordset& rs, const QString& path) {
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    worksheet_write_string(sheet, 0, 0, "Horas trabajadas en el area: A1", nullptr);
    // libxlsxwriter counts rows and columns from 0, so the headings land in the sheet's row 3 and
    // the data begins in its row 4, where the ExcelVb part starts as well.
    const char* headings[] = {"CEDULA",     "NOMBRE",    "FECHA",     "HORAS",
                              "TIPO HORAS", "ACTIVIDAD", "VALOR HORA"};
    for (int c = 0; c < 7; ++c) worksheet_write_string(sheet, 2, c, headings[c], nullptr);
    // Positions are looked up once, outside the loop. The name has no lookup: it is read as column
    // 0 of the query.
    const int cedula = rs.fieldIndex(QStringLiteral("FUNCEDULA"));
    const int fecha = rs.fieldIndex(QStringLiteral("HORFECHA"));
    const int horas = rs.fieldIndex(QStringLiteral("HORHORAS"));
    const int tipo = rs.fieldIndex(QStringLiteral("TIPDESCRIPCION"));
    const int actividad = rs.fieldIndex(QStringLiteral("ACTDESCRIPCION"));
    const int valor = rs.fieldIndex(QStringLiteral("HORVALORHORA"));
    lxw_row_t row = 3;
    for (int r = 0; r < rs.RecordCount(); ++r, ++row) {
        worksheet_write_string(sheet, row, 0, rs.value(r, cedula).toString().toUtf8().constData(),
                               nullptr);
        worksheet_write_string(sheet, row, 1, rs.value(r, 0).toString().toUtf8().constData(),
                               nullptr);
        // The date goes in as formatted text, just as the ExcelVb part writes it, so both writers
        // do the same work for this column.
        worksheet_write_string(
            sheet, row, 2,
            vt::forms::formatValue(rs.value(r, fecha), QString()).toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, row, 3, rs.value(r, horas).toDouble(), nullptr);
        worksheet_write_string(sheet, row, 4, rs.value(r, tipo).toString().toUtf8().constData(),
                               nullptr);
        worksheet_write_string(sheet, row, 5,
                               rs.value(r, actividad).toString().toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, row, 6, rs.value(r, valor).toDouble(), nullptr);
    }
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_PIE);
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    // After the loop row is one past the last data row, hence row - 1. With 30000 blocks the data
    // fills rows 3 to 30002, counted from 0. The dates in column 2 are the categories and the
    // hours in column 3 the values.
    chart_series_set_categories(series, "Sheet1", 3, 2, row - 1, 2);
    chart_series_set_values(series, "Sheet1", 3, 3, row - 1, 3);
    chart_title_off(chart);
    chartsheet_set_chart(workbook_add_chartsheet(book, "Chart1"), chart);
    // workbook_close writes the file and frees the workbook together with its sheets and chart, so
    // none of these pointers may be used after it, and a failure to write shows up in its result.
    if (workbook_close(book) != LXW_NO_ERROR)
        fail(QStringLiteral("No se pudo escribir %1.").arg(path));
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first. The
    // offscreen plugin lets the windows open without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int blocks = 30000;
    int repeat = 3;
    vt::bench::Arguments args("veltrano-bench-export", "[--blocks N] [--repeat N]");
    // The recursive statement in fillDatabase yields its first row without looking at the bound,
    // so the count holds only from 1 block upwards.
    args.number("--blocks", blocks, 1).number("--repeat", repeat, 1);
    if (!args.parse(app.arguments())) return args.usage();
    vt::data::installLocale();

    QTemporaryDir folder;
    // The message handler captures this path by reference, so it has to outlive the last message
    // box.
    const QString output = folder.filePath(QStringLiteral("resumen.xlsx"));
    // The export's box gets the output path, the question whether to replace
    // the last run's file a Yes; other messages are printed.
    vt::forms::MessageSeam::setHandler([&](const vt::forms::BoxRecord& box, QString* input) {
        if (input) {
            *input = output;
            return vt::forms::Msg::OK;
        }
        // Only the low three bits are compared, because any higher flag set in the style would
        // make a direct comparison with YesNo miss.
        if ((box.style & 0x7) == vt::forms::Msg::YesNo) return vt::forms::Msg::Yes;
        if (box.text != QLatin1String("Se ha exportado a Excel con exito"))
            std::fprintf(stderr, "mensaje: %s\n", qPrintable(box.text));
        return vt::forms::Msg::OK;
    });
    return vt::bench::reportingFailures("veltrano-bench-export", [&] {
        const QString database = folder.filePath(QStringLiteral("export.db"));
        // This connection stays open for the query timed on its own further down, while the
        // console makes its own through the data source name.
        auto connection = vt::tools::OdbcSetup::openSqliteFile(database);
        QElapsedTimer fillTimer;
        fillTimer.start();
        fillDatabase(*connection, blocks);
        std::printf("%d bloques abiertos del área %s (%.0f ms para crearlos)\n", blocks,
                    qPrintable(kArea), fillTimer.nsecsElapsed() / 1e6);

        // The console reaches the file through "RRHHODBC", as in the program.
        const QString ini = folder.filePath(QStringLiteral("odbc.ini"));
        QFile out(ini);
        if (!out.open(QIODevice::WriteOnly))
            fail(QStringLiteral("No se puede escribir %1.").arg(ini));
        out.write(
            vt::tools::OdbcSetup::sqliteDsnEntry(QStringLiteral("RRHHODBC"), database).toUtf8());
        out.close();
        // Must be set before the console is shown, or the name would not lead to this file.
        qputenv("ODBCINI", QFile::encodeName(ini));

        // These values stand in for a login and are set before the console is obtained. The user
        // is the first staff member that fillDatabase creates, and the area is the one holding all
        // the blocks.
        vt::session::UsuarioLogin = QStringLiteral("bench");
        vt::session::CedulaActual = QStringLiteral("1000000");
        vt::session::AreaActual = kArea;
        vt::session::PerfilActual = 6;
        auto& console = vt::forms::DefaultInstance<vt::consoles::frmJefeArea>::get();
        console.Show();
        QPushButton* exportar = console.findChild<QPushButton*>(QStringLiteral("cmdExportar"));
        if (!exportar) fail(QStringLiteral("La consola no tiene \"Exportar\"."));

        // click() returns once the connected slots have run, and the handler above answers the
        // boxes at once, so no waiting for a user enters the time.
        report("\"Exportar\" completo (consola)", timeIt(repeat, [&] { exportar->click(); }));
        std::printf("%-48s %lld bytes\n", "  libro guardado", QFileInfo(output).size());

        const vt::data::BoundQuery query = vt::data::areaHoursExportQuery(kArea);
        std::unique_ptr<vt::db::Recordset> rs;
        // rs is declared outside the action so that the last round's recordset survives and feeds
        // both writers below.
        report("  consulta de exportación", timeIt(repeat, [&] {
                   rs = connection->openRecordset(query.sql, query.params);
                   // Asking for the count inside the action puts any fetching it needs into the
                   // measured time.
                   rs->RecordCount();
               }));
        // A query that dropped or doubled rows would have the writers timed on a different amount
        // of data than the count printed at the start.
        if (rs->RecordCount() != blocks)
            fail(QStringLiteral("La consulta no dio todas las horas."));

        report("  celdas, gráfico y guardado (ExcelVb)", timeIt(repeat, [&] {
                   vt::output::ExcelVb excel;
                   excel.Crear();
                   excel.NewBook();
                   // Cell addresses count rows from 1, so 4 here is the same row as 3 in
                   // writeDirectly.
                   int fila = 4;
                   // MoveFirst rewinds the shared recordset, which the previous round left at its
                   // end; without it the second round would write no rows.
                   for (rs->MoveFirst(); !rs->EOF(); rs->MoveNext(), ++fila) {
                       const QString n = QString::number(fila);
                       // The query gives the name first and the identity second, while the sheet
                       // wants them the other way round.
                       excel.SetCell(rs->Fields(1), QStringLiteral("A") + n);
                       excel.SetCell(rs->Fields(0), QStringLiteral("B") + n);
                       excel.SetCell(vt::forms::formatValue(rs->Fields(2), QString()),
                                     QStringLiteral("C") + n);
                       excel.SetCell(rs->Fields(5), QStringLiteral("D") + n);
                       excel.SetCell(rs->Fields(6), QStringLiteral("E") + n);
                       excel.SetCell(rs->Fields(8), QStringLiteral("F") + n);
                       excel.SetCell(rs->Fields(4), QStringLiteral("G") + n);
                   }
                   // fila has moved one past the last row written. With 30000 blocks it ends at
                   // 30004 and the chart covers A4 to D30003, the same rows as in writeDirectly.
                   excel.CrearGrafico(QStringLiteral("A4"), QStringLiteral("D%1").arg(fila - 1));
                   excel.SaveAsBook(folder.filePath(
                       QStringLiteral("partes.xlsx")));  // replaced after the first run
                   excel.Quitar();
               }));

        const QString direct = folder.filePath(QStringLiteral("directo.xlsx"));
        // writeDirectly reads by row number, so it does not matter that the loop above left the
        // cursor at the end.
        report("libxlsxwriter directo (mismas celdas y gráfico)",
               timeIt(repeat, [&] { writeDirectly(*rs, direct); }));
        std::printf("%-48s %lld bytes\n", "  libro escrito", QFileInfo(direct).size());
        vt::forms::Form::endAll();
        return 0;
    });
}

/*
 * Saves a workbook through libxlsxwriter. The save checks the target, recalculates, has Writer
 * build the sheets into a reserved file beside the target, renames that file over the target and
 * then sets its permissions. The library keeps the sheets in memory and creates the file when it
 * closes the workbook, so many errors only show up at that last call. Rows and columns count from
 * 1 in the workbook and from 0 in the library, hence the shifts by one throughout.
 */
#include "platform/spreadsheet/XlsxWriter.h"

#include <sys/stat.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"

namespace vt::sheet {

namespace {

[[noreturn]] void fail(const QString& description) {
    throw SheetError(SheetErrorNumber::Failed, description);
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Column leaves the switch and shares the final return, so a value outside the enumeration also
// gets a chart type.
lxw_chart_type chartTypeOf(ChartType type) {
    switch (type) {
        case ChartType::Pie:
            return LXW_CHART_PIE;
        case ChartType::Doughnut:
            return LXW_CHART_DOUGHNUT;
        case ChartType::Bar:
            return LXW_CHART_BAR;
        case ChartType::Line:
            return LXW_CHART_LINE;
        case ChartType::Area:
            return LXW_CHART_AREA;
        case ChartType::Column:
            break;
    }
    return LXW_CHART_COLUMN;
}

// Frees the writer's workbook unless it was closed (closing frees it).
struct BookHandle {
    lxw_workbook* book = nullptr;
    ~BookHandle() {
        if (book) lxw_workbook_free(book);
    }
};

// Serves for one write(). The path given here is the one the user asked for and appears only in
// messages; write() is given the name of the file to create.
class Writer {
  public:
    Writer(Workbook& book, const QString& path) : book_(book), path_(path) {}

    void write(const QString& file) {
        const QByteArray name = QFile::encodeName(file);
        lxw_workbook_options options{};
        // Keeps the cells in memory until closing instead of flushing them row by row.
        options.constant_memory = LXW_FALSE;
        handle_.book = workbook_new_opt(name.constData(), &options);
        if (!handle_.book) fail(QStringLiteral("No hay memoria para guardar el libro."));

        // Sheets are added in book order, which fixes the order of the tabs.
        for (int i = 1; i <= book_.count(); ++i) {
            Sheet& sheet = book_.sheet(i);
            if (sheet.kind() == Sheet::Kind::Worksheet)
                writeWorksheet(static_cast<Worksheet&>(sheet));
            else
                writeChartSheet(static_cast<ChartSheet&>(sheet));
        }

        // workbook_close frees the workbook even when it fails. If the handle kept the pointer,
        // its destructor would free it a second time.
        lxw_workbook* book = handle_.book;
        handle_.book = nullptr;  // closed and freed below, whatever the result
        const lxw_error error = workbook_close(book);
        if (error == LXW_ERROR_CREATING_XLSX_FILE)
            fail(QStringLiteral("No se puede escribir el archivo «%1»: no hay permiso para crear "
                                "archivos en su carpeta.")
                     .arg(shown(path_)));
        if (error != LXW_NO_ERROR)
            fail(QStringLiteral("No se pudo guardar el libro en «%1» (%2).")
                     .arg(shown(path_), QString::fromUtf8(lxw_strerror(error))));
    }

  private:
    // Turns an error code of the library into a SheetError that names the sheet. The exception
    // leaves write() early, and handle_ then frees the unfinished workbook.
    void check(lxw_error error, const Sheet& sheet) {
        if (error != LXW_NO_ERROR)
            fail(QStringLiteral("No se pudo escribir la hoja «%1» (%2).")
                     .arg(sheet.name(), QString::fromUtf8(lxw_strerror(error))));
    }

    // Compares addresses, so the argument must be the book's own sheet and not a copy.
    bool isActive(const Sheet& sheet) const { return &book_.activeSheet() == &sheet; }
    bool isSelected(const Sheet& sheet) const {
        for (const Sheet* s : book_.selectedSheets())
            if (s == &sheet) return true;
        return false;
    }

    void writeWorksheet(Worksheet& sheet) {
        const QByteArray name = sheet.name().toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(handle_.book, name.constData());
        if (!ws) fail(QStringLiteral("No se pudo escribir la hoja «%1».").arg(sheet.name()));
        for (int r = 1; r <= sheet.rowCount(); ++r) {
            const auto& cells = sheet.rowCells(r);
            for (int c = 1; c <= static_cast<int>(cells.size()); ++c) {
                const Cell& cell = cells[c - 1];
                // Cells are stored from index 0, so cells[0] of row 1 is A1, which the library
                // calls (0, 0).
                if (!cell.isEmpty()) writeCell(ws, sheet, r - 1, c - 1, cell);
            }
        }
        if (const auto& filter = sheet.autoFilter())
            check(worksheet_autofilter(ws, filter->top - 1, filter->left - 1, filter->bottom - 1,
                                       filter->right - 1),
                  sheet);
        const RangeRef& sel = sheet.selection();
        // A default RangeRef counts as no selection, and the library's own default is left in
        // place.
        if (sel != RangeRef{})
            worksheet_set_selection(ws, sel.top - 1, sel.left - 1, sel.bottom - 1, sel.right - 1);
        // Several sheets can be selected at once, but only one is active, so the two are set
        // separately.
        if (isSelected(sheet)) worksheet_select(ws);
        if (isActive(sheet)) worksheet_activate(ws);
    }

    void writeCell(lxw_worksheet* ws, const Sheet& sheet, lxw_row_t row, lxw_col_t col,
                   const Cell& cell) {
        const Value& v = cell.value;
        if (cell.formula) {
            // toA1 needs the position of the cell, counted from 1, to turn relative references
            // into addresses. A reference to the cell on the left, written at row 4 and column 2
            // here, is asked for at {5, 3}, which is C5, and reads B5.
            const QByteArray formula =
                cell.formula->toA1({static_cast<int>(row) + 1, static_cast<int>(col) + 1}).toUtf8();
            // The result goes with the formula: a reader that does not
            // calculate (and ours) shows it as it is.
            if (v.isText() || v.isError())
                check(worksheet_write_formula_str(ws, row, col, formula.constData(), nullptr,
                                                  v.text.toUtf8().constData()),
                      sheet);
            else
                check(worksheet_write_formula_num(ws, row, col, formula.constData(), nullptr,
                                                  v.number),
                      sheet);
            return;
        }
        switch (v.type) {
            case Value::Type::Number:
                check(worksheet_write_number(ws, row, col, v.number, nullptr), sheet);
                break;
            case Value::Type::Text:
                check(worksheet_write_string(ws, row, col, v.text.toUtf8().constData(), nullptr),
                      sheet);
                break;
            case Value::Type::Boolean:
                check(worksheet_write_boolean(ws, row, col, v.number != 0, nullptr), sheet);
                break;
            // The library has no call for a constant error, so it is written as a formula made of
            // the code itself, "=#N/A" with "#N/A" as its result.
            case Value::Type::Error: {
                const QByteArray code = v.text.toUtf8();
                check(worksheet_write_formula_str(ws, row, col, ("=" + code).constData(), nullptr,
                                                  code.constData()),
                      sheet);
                break;
            }
            case Value::Type::Empty:
                break;
        }
    }

    // Builds the chart first and adds its sheet only once a series has been found, so a chart with
    // nothing to draw adds no tab.
    void writeChartSheet(const ChartSheet& sheet) {
        lxw_chart* chart = workbook_add_chart(handle_.book, chartTypeOf(sheet.type));
        if (!chart) fail(QStringLiteral("No se pudo escribir el gráfico «%1».").arg(sheet.name()));
        int added = 0;
        for (const ChartSeries& s : sheet.series) {
            const Sheet* source = book_.findById(s.sheetId);
            // The sheet may have been deleted since the series was made; its id then finds nothing
            // and the series is left out.
            if (!source) continue;
            const QByteArray sourceName = source->name().toUtf8();
            // Created without ranges, which are then set from numbers and the plain sheet name, so
            // no reference has to be put together and quoted by hand.
            lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
            if (!series)
                fail(QStringLiteral("No se pudo escribir el gráfico «%1».").arg(sheet.name()));
            if (s.categories)
                chart_series_set_categories(series, sourceName.constData(), s.categories->top - 1,
                                            s.categories->left - 1, s.categories->bottom - 1,
                                            s.categories->right - 1);
            chart_series_set_values(series, sourceName.constData(), s.values.top - 1,
                                    s.values.left - 1, s.values.bottom - 1, s.values.right - 1);
            if (s.name)
                chart_series_set_name_range(series, sourceName.constData(), s.name->row - 1,
                                            s.name->col - 1);
            ++added;
        }
        // A chart whose every series read a sheet since deleted has nothing
        // to draw, and the format has no chart without series.
        if (added == 0) return;
        // Without this call, a chart with a single series would show that series' name as an
        // automatic title.
        if (!sheet.hasTitle) chart_title_off(chart);
        const QByteArray name = sheet.name().toUtf8();
        lxw_chartsheet* cs = workbook_add_chartsheet(handle_.book, name.constData());
        if (!cs) fail(QStringLiteral("No se pudo escribir el gráfico «%1».").arg(sheet.name()));
        check(chartsheet_set_chart(cs, chart), sheet);
        if (isSelected(sheet)) chartsheet_select(cs);
        if (isActive(sheet)) chartsheet_activate(cs);
    }

    Workbook& book_;
    QString path_;
    // A member so that an exception at any point of write() frees the workbook.
    BookHandle handle_;
};

}  // namespace

// The checks come before any file is created, each with its own message, so a bad path leaves
// nothing behind in the folder.
void writeXlsx(Workbook& book, const QString& path) {
    const QFileInfo target(path);
    if (path.trimmed().isEmpty()) fail(QStringLiteral("Falta el nombre del archivo."));
    if (!target.absoluteDir().exists())
        fail(QStringLiteral("No se encuentra la carpeta «%1».")
                 .arg(shown(target.absoluteDir().path())));
    if (target.isDir())
        fail(QStringLiteral("«%1» es una carpeta, no un archivo.").arg(shown(path)));
    // Has to be asked for explicitly: a rename needs permission on the folder, not on the file it
    // replaces, so it could replace a read-only file.
    if (target.exists() && !target.isWritable())
        fail(QStringLiteral("El archivo «%1» es de solo lectura.").arg(shown(path)));

    // The saved file keeps the permissions of the file it replaces; a new
    // one gets those of any new file of the user (the reserved name below
    // is private to its owner).
    struct stat old {};
    mode_t mode;
    // Keeps the permission bits and drops the file type: 0100644 becomes 0644.
    if (::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and put back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // With a mask of 022, a new file gets 0644.
        mode = 0666 & ~mask;
    }

    // Done before the temporary file exists, so an exception here leaves nothing to remove.
    book.recalculate();

    // A name of our own beside the target, so the final rename stays on one
    // file system and replaces the old file in one step.
    QTemporaryFile reserved(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    // The file must outlive this object to be renamed, so the failure paths below remove it
    // themselves.
    reserved.setAutoRemove(false);
    if (!reserved.open())
        fail(QStringLiteral("No se puede escribir el archivo «%1»: no hay permiso para crear "
                            "archivos en su carpeta.")
                 .arg(shown(path)));
    const QString temporary = reserved.fileName();
    // Closed so that the library can open the file by its name; the file stays and keeps the name
    // reserved.
    reserved.close();
    try {
        Writer(book, path).write(temporary);
    } catch (...) {
        // Any exception removes the partial file and goes on to the caller unchanged.
        QFile::remove(temporary);
        throw;
    }
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temporary);
        fail(QStringLiteral("No se puede escribir el archivo «%1».").arg(shown(path)));
    }
    ::chmod(QFile::encodeName(target.absoluteFilePath()).constData(), mode);
}

QString workbookFileName(const QString& path) {
    // "informe" becomes "informe.xlsx", while "informe.xls" stays as it is. Anything after the
    // last dot counts as an extension, so "v1.2" also stays.
    if (QFileInfo(path).suffix().isEmpty()) return path + QStringLiteral(".xlsx");
    return path;
}

void saveWorkbookAs(Workbook& book, const QString& path) {
    const QString file = workbookFileName(path);
    writeXlsx(book, file);
    // Reached only if the write did not throw, so a failed save leaves the workbook with its
    // earlier path.
    book.setPath(QFileInfo(file).absoluteFilePath());
}

void saveWorkbook(Workbook& book) {
    // A path already set is used as it is, without adding an extension.
    if (!book.path().isEmpty()) return writeXlsx(book, book.path());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Going through saveWorkbookAs records the path, so the next save writes to the same file.
    saveWorkbookAs(book, QDir(folder).filePath(book.name()));
}

}  // namespace vt::sheet

#pragma once

#include <QString>

namespace vt::sheet {

class Workbook;

// Writes the workbook as an Office Open XML workbook (.xlsx), every formula
// with the result it gives now. The file is written beside its final name
// and put in place at the end, so a failed save leaves an earlier file of
// that name as it was. Throws SheetError (1004) with a Spanish description
// when the folder does not exist or the file cannot be written.
//
// The format written has no three-dimensional pie (a chart sheet's pie is
// flat) and no live pivot tables (a pivot table is written as the cells of
// its summary).
void writeXlsx(Workbook& book, const QString& path);

// The file a save under `path` writes: a path without an extension gets
// ".xlsx", the format's own.
QString workbookFileName(const QString& path);
// Writes the workbook under workbookFileName(path) and makes that the
// workbook's file.
void saveWorkbookAs(Workbook& book, const QString& path);
// Writes the workbook to its file; one never saved goes to the user's
// documents folder under its name ("Book1.xlsx").
void saveWorkbook(Workbook& book);

}  // namespace vt::sheet

#pragma once

#include <QString>
#include <memory>

namespace vt::sheet {

class Workbook;

// Reads an Office Open XML workbook (.xlsx): its worksheets with their
// values, formulas (with the results stored with them), automatic filters
// and selections, and its chart sheets with their type and series. Styles,
// column widths, merged cells, pictures and charts placed on worksheets are
// not read. Throws SheetError (1004) with a Spanish description when the
// file is missing, cannot be read or is not such a workbook.
std::unique_ptr<Workbook> readXlsx(const QString& path);

}  // namespace vt::sheet

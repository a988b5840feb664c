#pragma once

#include <QString>
#include <vector>

#include "platform/spreadsheet/Address.h"

namespace vt::sheet {

class Sheet;
class Worksheet;

struct PrintJob {
    int copies = 1;
    bool collate = true;
    // A PDF file of that name; empty for the default printer.
    QString toFile;
};

// Prints sheets in their order, without a dialog: a worksheet as the table
// of its filled cells (down, then across, when it takes several pages), a
// chart sheet as its chart, each page headed by the sheet's name and
// numbered at its foot. Empty worksheets print nothing. Throws SheetError
// (1004) when there is no printer or the print-out cannot be written.
void printSheets(const std::vector<const Sheet*>& sheets, const PrintJob& job);
// Prints one range of a worksheet.
void printRange(const Worksheet& sheet, const RangeRef& range, const PrintJob& job);

}  // namespace vt::sheet

#pragma once

#include <QFont>
#include <QString>

#include "platform/report/ReportLayout.h"

class QPainter;
class QPrinter;

namespace vt::report {

// The face of a design, sized for a painter whose unit is the twip.
QFont fontOf(const ReportFont& face);

// Paints one page with the painter's unit the twip and its origin at the
// paper's top-left corner.
void paintPage(QPainter& painter, const Page& page);

// Prints the document's pages (those of the printer's page range, or all)
// on paper of the document's size with no margins of the printer's own: the
// designs carry their margins. The preview prints through this too. Throws
// RuntimeError when the printer cannot be opened.
void printDocument(const Document& document, QPrinter& printer);

// Writes the document as a PDF file. Throws RuntimeError when the file
// cannot be written.
void writePdf(const Document& document, const QString& path);

}  // namespace vt::report

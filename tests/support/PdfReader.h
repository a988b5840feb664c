#pragma once

#include <QString>
#include <QStringList>

namespace vt::test {

// What a PDF file holds, read back with poppler's tools (pdftotext,
// pdffonts): the text of each page in reading order, and the names of the
// faces it embeds (subset prefixes removed). Fail the test when the tool
// cannot run or the file cannot be read.
QStringList pdfPages(const QString& path);
// The whole text, pages split by form feeds, as pdftotext lays it out.
QString pdfText(const QString& path);
QStringList pdfFonts(const QString& path);

}  // namespace vt::test

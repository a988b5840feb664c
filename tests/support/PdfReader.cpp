/*
 * Reads a PDF's text and font names by running the pdftotext and pdffonts command line tools,
 * which must be on the path. A tool that fails, or takes over 60 seconds, leaves a warning and an
 * empty string, which callers see as no pages or no fonts.
 */
#include "support/PdfReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace vt::test {

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program),
                 qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QString pdfText(const QString& path) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QStringList pdfPages(const QString& path) {
    const QString text = pdfText(path);
    // "A\fB\f" splits into "A", "B" and "", and the last is dropped; a blank final page stays, as
    // only one part is removed.
    QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed, the last one included.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QStringList pdfFonts(const QString& path) {
    const QStringList lines = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    QStringList faces;
    // Two heading lines, then one line per face, its name first.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString name = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (name.isEmpty()) continue;
        // Embedded subsets carry a six-letter tag: "ABCDEF+Arial" becomes "Arial", so several
        // subsets of one face are listed once.
        name.remove(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")));
        if (!faces.contains(name)) faces << name;
    }
    return faces;
}

}  // namespace vt::test

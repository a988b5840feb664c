/*
 * Routes the export and print questions either to a handler set beforehand or to the real Qt
 * dialogs. Setting an empty handler brings the dialogs back.
 */
#include "platform/report/ReportDialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace vt::report {

namespace {

// A static inside a function is built on first use, so a handler can be set even during another
// file's static initialization.
ReportDialogs::FileHandler& fileHandler() {
    static ReportDialogs::FileHandler handler;
    return handler;
}

ReportDialogs::PrintHandler& printHandler() {
    static ReportDialogs::PrintHandler handler;
    return handler;
}

}  // namespace

void ReportDialogs::setFileHandler(FileHandler handler) {
    fileHandler() = std::move(handler);
}

void ReportDialogs::setPrintHandler(PrintHandler handler) {
    printHandler() = std::move(handler);
}

QString ReportDialogs::exportFileName(QWidget* parent, const QString& suggested) {
    if (fileHandler()) return fileHandler()(suggested);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Exportar informe"), suggested,
                                        QStringLiteral("Documentos PDF (*.pdf)"));
}

bool ReportDialogs::choosePrinter(QWidget* parent, QPrinter& printer) {
    if (printHandler()) return printHandler()(printer);
    // The dialog works on the caller's printer directly, so the accepted choices are already in it
    // on return.
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace vt::report

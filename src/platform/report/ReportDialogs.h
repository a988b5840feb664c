#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace vt::report {

// The two dialogs of the report window, behind one seam that tests answer:
// the file a report is exported to, and the printer it prints on. Without a
// handler the real dialogs show.
struct ReportDialogs {
    // Returns the chosen path, empty for Cancel.
    using FileHandler = std::function<QString(const QString& suggested)>;
    // Sets the printer up as the user chose; false for Cancel.
    using PrintHandler = std::function<bool(QPrinter& printer)>;

    static void setFileHandler(FileHandler handler);
    static void setPrintHandler(PrintHandler handler);

    static QString exportFileName(QWidget* parent, const QString& suggested);
    static bool choosePrinter(QWidget* parent, QPrinter& printer);
};

}  // namespace vt::report

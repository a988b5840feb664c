#pragma once

#include <QComboBox>
#include <QLabel>
#include <memory>

#include "platform/forms/Form.h"
#include "platform/forms/Toolbar.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportDesign.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPreview.h"

namespace vt::report {

// A banded report and the window that shows it. A report class gives its
// design and, when it starts, its rows; the window loads when first shown
// (DefaultInstance<Report>::get().Show()):
//  1. DataReport_Initialize runs (a report points its data at a query here);
//  2. dataSource() gives the rows, which are laid out on pages once;
//  3. the pages show in a preview with zoom and page moves, and print on a
//     printer or export to PDF from the window's toolbar.
// Showing it again while it is open only brings it to the front with the
// pages it read. Closing it runs DataReport_Terminate. When any step of the
// start fails the window unloads (running DataReport_Terminate) and the
// error goes on to the caller's guard, which shows its description: no
// window with data opens.
class DataReport : public vt::forms::Form {
    Q_OBJECT
  public:
    ~DataReport() override;

    const ReportDesign& design() const { return design_; }
    // The pages read at the start (none before it or after a failed start).
    const Document& document() const { return document_; }

    // The window's commands, as its toolbar runs them.
    void PrintReport();                      // print dialog, then the printer
    void ExportReport(const QString& path);  // PDF

    // The page the preview shows (1-based) and the zoom in percent.
    int currentPage() const;
    int zoomPercent() const;

  protected:
    explicit DataReport(ReportDesign design);

    virtual void DataReport_Initialize() {}
    virtual void DataReport_Terminate() {}
    // The rows to print, asked for once when the report starts.
    virtual std::shared_ptr<const ReportData> dataSource() = 0;

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

  private:
    void buildWindow();
    void tbrInforme_ButtonClick(const QString& key);
    void cboZoom_Change();
    void exportar();
    void mostrarPagina();

    ReportDesign design_;
    Document document_;
    vt::forms::Toolbar* tbrInforme_ = nullptr;
    QComboBox* cboZoom_ = nullptr;
    QLabel* lblPagina_ = nullptr;
    ReportPreview* pvwInforme_ = nullptr;
    bool started_ = false;
};

}  // namespace vt::report

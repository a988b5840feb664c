#pragma once

#include "platform/report/DataReport.h"

namespace vt::consoles {
class Presupuesto;
}

namespace vt::output {

// The one design of the two budget reports: the title on the first page,
// the column headings on every page, one band per group of the console's
// budget query, the date at the foot of every page; no totals. They bind to
// the data member Presupuesto of dteRRHH, which each points at its console's
// budget query when it starts.
class ReportePresupuesto : public vt::report::DataReport {
    Q_OBJECT
  public:
    // The two designs differ only in the height of the page header.
    static vt::report::ReportDesign diseno(int altoEncabezado);

  protected:
    ReportePresupuesto(const QString& name, int altoEncabezado);
    std::shared_ptr<const vt::report::ReportData> dataSource() override;
    void DataReport_Terminate() override;
    // Points the report's Presupuesto member at the budget query that the
    // console's tab holds now, and opens it; the tab is null while its
    // console is not loaded.
    void abrirConsulta(const vt::consoles::Presupuesto* pestania);
};

}  // namespace vt::output

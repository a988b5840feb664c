#pragma once

#include "data/MonthReportQuery.h"
#include "platform/report/DataReport.h"

namespace vt::output {

// The one design of the three month reports: per staff member a header with
// the cédula and names, per area group the area header, one band of two
// lines per block of hours, the area's "Total de horas:" and the staff
// member's total; on every page the title with two chart pictures and the
// page footer with the date and "Número de página: n de m". They bind to the
// data member Funcionarios of dteRRHH and differ only in the rows they ask for.
class ReporteMesActual : public vt::report::DataReport {
    Q_OBJECT
  public:
    static vt::report::ReportDesign diseno();

  protected:
    explicit ReporteMesActual(const QString& name);
    std::shared_ptr<const vt::report::ReportData> dataSource() override;
    // The report's Funcionarios member: pointed at a command and opened (in
    // DataReport_Initialize), closed (in DataReport_Terminate).
    void abrirFuncionarios(const vt::data::MonthReportCommand& comando);
    void cerrarFuncionarios();
};

}  // namespace vt::output

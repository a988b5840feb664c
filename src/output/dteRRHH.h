#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <memory>

#include "data/HoursQuery.h"
#include "data/MonthReportQuery.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportData.h"

namespace vt::output {

// The staff members, their area groups and their blocks of hours, as the
// month reports print them: level 0 the rows of the staff select (every
// column of FUNCIONARIOS); level 1 the groups of blocks by AREDESCRIPCION and
// FUNCEDULA, in the order of their first block, with SumaHoras (the sum of
// HORHORAS, null when no block has hours), each owned by the staff row whose
// FunCedula equals its FUNCEDULA; level 2 the blocks, in date order. Built
// on the two result sets without copying their rows.
class FuncionariosData : public vt::report::ReportData {
  public:
    FuncionariosData(std::unique_ptr<vt::db::Recordset> staff,
                     std::unique_ptr<vt::db::Recordset> blocks);
    ~FuncionariosData() override;

    int levelCount() const override { return 3; }
    int fieldIndex(int level, const QString& name) const override;
    QVariant value(int level, int row, int field) const override;
    std::span<const int> topRows() const override { return staffRows_; }
    std::span<const int> children(int level, int row) const override;

  private:
    struct Group {
        QVariant area;
        QVariant cedula;
        QVariant hours;
        std::vector<int> blocks;
    };
    std::unique_ptr<vt::db::Recordset> staff_;
    std::unique_ptr<vt::db::Recordset> blocks_;
    std::vector<int> staffRows_;
    std::vector<Group> groups_;
    std::vector<std::vector<int>> groupsOfStaff_;  // per staff row
};

// A recordset member of the data environment: its Source may be set while it
// is closed; Open runs it on the data environment's connection; Close
// drops the rows and puts the designed command back as its Source.
template <typename Command>
class RecordsetMember {
  public:
    explicit RecordsetMember(Command designed) : designed_(designed), source_(designed) {}

    const Command& Source() const { return source_; }
    // Throws RuntimeError (3705) while the member is open.
    void setSource(const Command& source);
    bool isOpen() const { return data_ != nullptr; }
    void Open();
    void Close();
    // The rows it was opened on; null while closed.
    std::shared_ptr<const vt::report::ReportData> data() const { return data_; }

  private:
    Command designed_;
    Command source_;
    std::shared_ptr<const vt::report::ReportData> data_;
};

using rsFuncionariosMember = RecordsetMember<vt::data::MonthReportCommand>;
using rsPresupuestoMember = RecordsetMember<vt::data::BoundQuery>;

// The report data environment: the connection decTalvoren (read-only) and
// the commands Funcionarios and Presupuesto with their recordset members,
// rsFuncionarios and rsPresupuesto. Each report has members of its own, so
// that one report's query never reaches another report's pages, even while
// both are open; a report's members go when the report is destroyed.
class dteRRHH {
  public:
    // The one instance, created on first use and kept until the program ends.
    static dteRRHH& instance();

    // Opened on first need and kept open.
    std::shared_ptr<vt::db::Connection> decTalvoren();

    rsFuncionariosMember& rsFuncionarios(const QObject* report);
    rsPresupuestoMember& rsPresupuesto(const QObject* report);

    // The data members, as a report asks for them when it starts: the
    // member's rows as it was opened, or, when it is closed, the rows of
    // the command's designed text (the member is opened with it).
    std::shared_ptr<const vt::report::ReportData> Funcionarios(const QObject* report);
    std::shared_ptr<const vt::report::ReportData> Presupuesto(const QObject* report);

    // Runs a command on the connection (for the members).
    std::shared_ptr<const vt::report::ReportData> run(const vt::data::MonthReportCommand& command);
    std::shared_ptr<const vt::report::ReportData> run(const vt::data::BoundQuery& query);

  private:
    dteRRHH() = default;
    template <typename Member, typename Command>
    Member& member(std::map<const QObject*, std::unique_ptr<Member>>& members,
                   const QObject* report, const Command& designed);

    std::shared_ptr<vt::db::Connection> connection_;
    std::map<const QObject*, std::unique_ptr<rsFuncionariosMember>> funcionarios_;
    std::map<const QObject*, std::unique_ptr<rsPresupuestoMember>> presupuesto_;
};

}  // namespace vt::output

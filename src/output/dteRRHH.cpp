/*
 * Runs the reports' commands over one shared connection and hands the rows out as report data.
 * Funcionarios and Presupuesto look up or make the calling report's own member and open it when it
 * is closed; the member then calls back into run, which opens the recordsets. For the month
 * reports, run joins two flat results, staff and blocks, into a tree of row indexes held in
 * memory. A report that needs another query sets it on its member while that is closed, then opens
 * it.
 */
#include "output/dteRRHH.h"

#include <QHash>

#include "data/BudgetQuery.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"

namespace vt::output {

namespace {

// Read-only, as designed: the reports never write. The provider keys mean
// nothing over ODBC and the user comes from the data source.
const QString kConexion = QStringLiteral(
    "PROVIDER=MSDataShape;DATA PROVIDER=MSDASQL;Persist Security Info=False;User ID=sa;Data "
    "Source=RRHHODBC;Mode=Read;");

// The original runtime's "operation not allowed while the object is open".
constexpr long kObjetoAbierto = 3705;

// Level 1 has no recordset behind it, so these are its field numbers: fieldIndex gives them out
// and value reads them back.
enum GroupField { kArea, kCedula, kHours };

// A group's key: its area description and staff member; a missing
// description is a key of its own.
QString groupKey(const QVariant& area, const QVariant& cedula) {
    // The prefix keeps a null area apart from an empty one, and the null character keeps the parts
    // from running together. Area "A" with staff "12" gives "TA", the null character, "12"; a null
    // area gives "N", the null character, "12".
    return (area.isNull() ? QStringLiteral("N") : QStringLiteral("T") + area.toString()) +
           QChar(0) + cedula.toString();
}

}  // namespace

// Takes over both recordsets and stores only row numbers into them, so they must live as long as
// this object.
FuncionariosData::FuncionariosData(std::unique_ptr<vt::db::Recordset> staff,
                                   std::unique_ptr<vt::db::Recordset> blocks)
    : staff_(std::move(staff)), blocks_(std::move(blocks)) {
    const int blockCedula = blocks_->fieldIndex(vt::data::kGroupStaff);
    const int blockArea = blocks_->fieldIndex(vt::data::kGroupArea);
    const int blockHours = blocks_->fieldIndex(QStringLiteral("HORHORAS"));
    // Both maps serve only while building: one finds a block's group, the other lists a staff
    // member's groups in the order they first appear.
    QHash<QString, int> groupOf;
    QHash<QString, std::vector<int>> groupsOfCedula;
    const int blockCount = int(blocks_->RecordCount());
    for (int row = 0; row < blockCount; ++row) {
        const QVariant area = blocks_->value(row, blockArea);
        const QVariant cedula = blocks_->value(row, blockCedula);
        const QString key = groupKey(area, cedula);
        auto found = groupOf.find(key);
        if (found == groupOf.end()) {
            // The new group's index is the size before push_back, so both maps must be filled
            // before the group is appended.
            found = groupOf.insert(key, int(groups_.size()));
            groupsOfCedula[cedula.toString()].push_back(int(groups_.size()));
            groups_.push_back({area, cedula, QVariant(), {}});
        }
        Group& group = groups_[size_t(found.value())];
        group.blocks.push_back(row);
        const QVariant hours = blocks_->value(row, blockHours);
        if (!hours.isNull()) group.hours = group.hours.toDouble() + hours.toDouble();
    }

    const int staffCedula = staff_->fieldIndex(QStringLiteral("FunCedula"));
    const int staffCount = int(staff_->RecordCount());
    staffRows_.resize(size_t(staffCount));
    groupsOfStaff_.resize(size_t(staffCount));
    for (int row = 0; row < staffCount; ++row) {
        staffRows_[size_t(row)] = row;
        const auto owned = groupsOfCedula.constFind(staff_->value(row, staffCedula).toString());
        // A staff member without blocks keeps an empty list. A group whose staff number matches no
        // staff row has no parent, so children never leads to it.
        if (owned != groupsOfCedula.constEnd()) groupsOfStaff_[size_t(row)] = owned.value();
    }
}

FuncionariosData::~FuncionariosData() = default;

int FuncionariosData::fieldIndex(int level, const QString& name) const {
    switch (level) {
        case 0:
            return staff_->fieldIndex(name);
        case 1:
            if (name.compare(vt::data::kGroupArea, Qt::CaseInsensitive) == 0) return kArea;
            if (name.compare(vt::data::kGroupStaff, Qt::CaseInsensitive) == 0) return kCedula;
            if (name.compare(vt::data::kGroupHours, Qt::CaseInsensitive) == 0) return kHours;
            return -1;
        case 2:
            return blocks_->fieldIndex(name);
        default:
            return -1;
    }
}

QVariant FuncionariosData::value(int level, int row, int field) const {
    switch (level) {
        case 0:
            return staff_->value(row, field);
        case 1: {
            const Group& group = groups_.at(size_t(row));
            return field == kArea ? group.area : field == kCedula ? group.cedula : group.hours;
        }
        default:
            return blocks_->value(row, field);
    }
}

// The spans point into this object's vectors, so they are valid only while it lives. Blocks are
// the lowest level and have no children.
std::span<const int> FuncionariosData::children(int level, int row) const {
    if (level == 0) return groupsOfStaff_.at(size_t(row));
    if (level == 1) return groups_.at(size_t(row)).blocks;
    return {};
}

// To change the query of an open member, call Close, then setSource, then Open; in any other order
// Close puts the designed command back over the new one or this throws.
template <typename Command>
void RecordsetMember<Command>::setSource(const Command& source) {
    if (isOpen())
        throw vt::db::RuntimeError(kObjetoAbierto,
                                   QStringLiteral("No se permite esta operación mientras el "
                                                  "objeto está abierto."));
    source_ = source;
}

template <typename Command>
void RecordsetMember<Command>::Open() {
    if (isOpen())
        throw vt::db::RuntimeError(kObjetoAbierto,
                                   QStringLiteral("No se permite esta operación mientras el "
                                                  "objeto está abierto."));
    // If run throws, data_ stays null: the member is still closed and keeps its source.
    data_ = dteRRHH::instance().run(source_);
}

template <typename Command>
void RecordsetMember<Command>::Close() {
    // Whoever still holds the pointer from data() keeps the rows; only the member lets go of them.
    data_.reset();
    source_ = designed_;
}

// The template's bodies stand in this file, so each command type needs a line here or its users
// will not link.
template class RecordsetMember<vt::data::MonthReportCommand>;
template class RecordsetMember<vt::data::BoundQuery>;

dteRRHH& dteRRHH::instance() {
    static dteRRHH* environment = new dteRRHH;  // lives as long as the program
    return *environment;
}

std::shared_ptr<vt::db::Connection> dteRRHH::decTalvoren() {
    if (!connection_) connection_ = vt::db::Connection::open(kConexion);
    return connection_;
}

// The designed command counts only on a report's first call. The destroyed signal removes the
// entry, so a later report at the same address starts with a fresh member instead of the old one's
// rows.
template <typename Member, typename Command>
Member& dteRRHH::member(std::map<const QObject*, std::unique_ptr<Member>>& members,
                        const QObject* report, const Command& designed) {
    auto found = members.find(report);
    if (found == members.end()) {
        found = members.emplace(report, std::make_unique<Member>(designed)).first;
        QObject::connect(report, &QObject::destroyed,
                         [&members, report] { members.erase(report); });
    }
    return *found->second;
}

rsFuncionariosMember& dteRRHH::rsFuncionarios(const QObject* report) {
    return member(funcionarios_, report, vt::data::monthReportCommand());
}

rsPresupuestoMember& dteRRHH::rsPresupuesto(const QObject* report) {
    // Never run as designed: both budget reports give their console's query.
    return member(presupuesto_, report, vt::data::budgetQuery({}));
}

std::shared_ptr<const vt::report::ReportData> dteRRHH::Funcionarios(const QObject* report) {
    rsFuncionariosMember& rs = rsFuncionarios(report);
    if (!rs.isOpen()) rs.Open();
    return rs.data();
}

// The member stays open afterwards, so asking again returns the same rows without running the
// query, until someone closes it.
std::shared_ptr<const vt::report::ReportData> dteRRHH::Presupuesto(const QObject* report) {
    rsPresupuestoMember& rs = rsPresupuesto(report);
    if (!rs.isOpen()) rs.Open();
    return rs.data();
}

std::shared_ptr<const vt::report::ReportData> dteRRHH::run(
    const vt::data::MonthReportCommand& command) {
    const std::shared_ptr<vt::db::Connection> c = decTalvoren();
    auto staff = c->openRecordset(command.staff.sql, command.staff.params);
    auto blocks = c->openRecordset(command.blocks.sql, command.blocks.params);
    return std::make_shared<FuncionariosData>(std::move(staff), std::move(blocks));
}

std::shared_ptr<const vt::report::ReportData> dteRRHH::run(const vt::data::BoundQuery& query) {
    return std::make_shared<vt::report::RecordsetData>(
        decTalvoren()->openRecordset(query.sql, query.params));
}

}  // namespace vt::output

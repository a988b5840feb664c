/*
 * Presents a recordset as a report of one level, listing its rows by number and reading values
 * from it on request.
 */
#include "platform/report/ReportData.h"

#include <numeric>

#include "platform/db/Recordset.h"

namespace vt::report {

RecordsetData::RecordsetData(std::unique_ptr<vt::db::Recordset> recordset)
    : recordset_(std::move(recordset)), rows_(size_t(recordset_->RecordCount())) {
    // Gives 0, 1, 2 and so on, the recordset's own order.
    std::iota(rows_.begin(), rows_.end(), 0);
}

RecordsetData::~RecordsetData() = default;

int RecordsetData::fieldIndex(int level, const QString& name) const {
    return level == 0 ? recordset_->fieldIndex(name) : -1;
}

QVariant RecordsetData::value(int level, int row, int field) const {
    (void)level;
    return recordset_->value(row, field);
}

}  // namespace vt::report

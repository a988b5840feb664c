#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <span>
#include <vector>

namespace vt::db {
class Recordset;
}

namespace vt::report {

// The rows a report prints, as a hierarchy of levels: level 0 holds the rows
// of the outermost group, each row owns rows of the next level, and the last
// level holds the detail rows. A flat result has one level. Rows are read in
// place by index; a level never copies the result it is built on.
class ReportData {
  public:
    virtual ~ReportData() = default;

    virtual int levelCount() const = 0;
    // Column of a field at a level, by name compared case-insensitively; -1 when absent.
    virtual int fieldIndex(int level, const QString& name) const = 0;
    virtual QVariant value(int level, int row, int field) const = 0;
    // The rows of level 0, in the order they print.
    virtual std::span<const int> topRows() const = 0;
    // The rows of level + 1 that a row of level owns, in the order they print.
    virtual std::span<const int> children(int level, int row) const = 0;
};

// One level over the rows of a recordset, in their order.
class RecordsetData : public ReportData {
  public:
    explicit RecordsetData(std::unique_ptr<vt::db::Recordset> recordset);
    ~RecordsetData() override;

    int levelCount() const override { return 1; }
    int fieldIndex(int level, const QString& name) const override;
    QVariant value(int level, int row, int field) const override;
    std::span<const int> topRows() const override { return rows_; }
    std::span<const int> children(int, int) const override { return {}; }

    const vt::db::Recordset& recordset() const { return *recordset_; }

  private:
    std::unique_ptr<vt::db::Recordset> recordset_;
    std::vector<int> rows_;
};

}  // namespace vt::report

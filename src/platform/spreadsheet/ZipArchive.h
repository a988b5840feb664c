#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace vt::sheet {

// The parts of a zip file, as an .xlsx file packs them: stored or deflated
// entries, read whole into memory and checked against their CRC. Throws
// SheetError (1004) for a file that is missing, too large, damaged or uses
// what the format of workbooks does not need (ZIP64, other compressions).
class ZipArchive {
  public:
    explicit ZipArchive(const QString& path);

    bool contains(const QString& name) const;
    QByteArray read(const QString& name) const;

  private:
    struct Entry {
        quint16 method = 0;
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint32 headerOffset = 0;
    };

    void readDirectory();
    // `description` holds %1 for the file's path.
    [[noreturn]] void fail(const QString& description) const;
    [[noreturn]] void corrupt() const;

    QString path_;
    QByteArray data_;
    QHash<QString, Entry> entries_;
};

}  // namespace vt::sheet

/*
 * Loads a zip file whole into memory, indexes its central directory by entry name and unpacks
 * entries on request. The constructor does the loading and indexing and throws if either fails;
 * afterwards contains() and read() work on the same bytes and index without changing them. Offsets
 * and sizes come from the file, so they are compared with the real length before they are used.
 */
#include "platform/spreadsheet/ZipArchive.h"

#include <zlib.h>

#include <QFile>
#include <QtEndian>

#include "platform/spreadsheet/SheetError.h"

namespace vt::sheet {

namespace {

// Large enough for any workbook of a million rows, small enough that a
// crafted file cannot make us allocate without bound.
constexpr qint64 kMaxArchiveSize = qint64(1) << 30;
// 1 GiB. The field can declare up to 4 GiB, and read() allocates what it declares, so the limit is
// checked first.
constexpr quint32 kMaxEntrySize = quint32(1) << 30;

// The signatures that open each kind of record, as they read in little-endian order.
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;

// Does not check bounds: the caller must know that the bytes lie within the data, two here and
// four for u32. The position need not be aligned.
quint16 u16(const QByteArray& data, qint64 at) {
    return qFromLittleEndian<quint16>(data.constData() + at);
}
quint32 u32(const QByteArray& data, qint64 at) {
    return qFromLittleEndian<quint32>(data.constData() + at);
}

}  // namespace

ZipArchive::ZipArchive(const QString& path) : path_(path) {
    QFile file(path);
    if (!file.exists()) fail(QStringLiteral("No se encuentra el archivo «%1»."));
    if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("No se puede leer el archivo «%1»."));
    // Checked before readAll, so an oversized file is never loaded.
    if (file.size() > kMaxArchiveSize) fail(QStringLiteral("El archivo «%1» es demasiado grande."));
    data_ = file.readAll();
    readDirectory();
}

// The description must contain %1, which is replaced by the path.
void ZipArchive::fail(const QString& description) const {
    throw SheetError(SheetErrorNumber::Failed, description.arg(path_));
}

void ZipArchive::corrupt() const {
    fail(QStringLiteral("El archivo «%1» no es un libro de Excel (.xlsx) o está dañado."));
}

void ZipArchive::readDirectory() {
    // The end record is the last thing in the file, after a comment of up
    // to 64 KiB.
    const qint64 size = data_.size();
    qint64 end = -1;
    // The record takes at least 22 bytes, so the search starts there and goes back over the
    // longest possible comment. A file of 100 bytes is searched from 78 down to 0; one shorter
    // than 22 never enters the loop and is refused.
    for (qint64 at = size - 22; at >= 0 && at >= size - 22 - 0xFFFF; --at) {
        if (u32(data_, at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0) corrupt();
    const quint16 entries = u16(data_, end + 10);
    const quint32 directorySize = u32(data_, end + 12);
    const quint32 directoryOffset = u32(data_, end + 16);
    // These values mean that the real ones are in a ZIP64 record.
    if (directoryOffset == 0xFFFFFFFF || entries == 0xFFFF)
        fail(
            QStringLiteral("El archivo «%1» usa una extensión del formato zip (ZIP64) que no se "
                           "puede leer."));
    // Added in 64 bits because the 32-bit sum could wrap: 0xFFFFFFF0 + 0x20 would give 0x10 and
    // pass.
    if (qint64(directoryOffset) + directorySize > end) corrupt();

    qint64 at = directoryOffset;
    for (int i = 0; i < entries; ++i) {
        // 46 bytes is the fixed part of an entry, so this covers the fields read below. It also
        // catches a previous entry whose lengths jumped past the end.
        if (at + 46 > end || u32(data_, at) != kDirectoryEntry) corrupt();
        Entry entry;
        entry.method = u16(data_, at + 10);
        entry.crc = u32(data_, at + 16);
        entry.compressedSize = u32(data_, at + 20);
        entry.size = u32(data_, at + 24);
        const quint16 nameLength = u16(data_, at + 28);
        const quint16 extraLength = u16(data_, at + 30);
        const quint16 commentLength = u16(data_, at + 32);
        entry.headerOffset = u32(data_, at + 42);
        if (at + 46 + nameLength > end) corrupt();
        const QString name = QString::fromUtf8(data_.constData() + at + 46, nameLength);
        // If a name appears twice, the later entry replaces the earlier one.
        entries_.insert(name, entry);
        at += 46 + nameLength + extraLength + commentLength;
    }
}

bool ZipArchive::contains(const QString& name) const {
    return entries_.contains(name);
}

QByteArray ZipArchive::read(const QString& name) const {
    const auto found = entries_.constFind(name);
    if (found == entries_.constEnd())
        throw SheetError(SheetErrorNumber::Failed,
                         QStringLiteral("Al libro «%1» le falta la parte %2.").arg(path_, name));
    const Entry& entry = *found;
    if (entry.size > kMaxEntrySize) fail(QStringLiteral("El archivo «%1» es demasiado grande."));

    const qint64 header = entry.headerOffset;
    if (header + 30 > data_.size() || u32(data_, header) != kLocalHeader) corrupt();
    // The local header has its own name and extra lengths, which can differ from the directory's,
    // so the data is found with these. A header at 0 with a 15-byte name and no extra field puts
    // the data at 45.
    const qint64 start = header + 30 + u16(data_, header + 26) + u16(data_, header + 28);
    if (start + qint64(entry.compressedSize) > data_.size()) corrupt();

    QByteArray out;
    if (entry.method == 0) {
        // Stored data is not compressed, so both sizes must agree.
        if (entry.compressedSize != entry.size) corrupt();
        out = data_.mid(start, entry.size);
    } else if (entry.method == 8) {
        // The declared size bounds the output: data that inflates to more
        // (or less) than the directory says is refused, not followed.
        out.resize(entry.size);
        z_stream stream{};
        // Negative window bits mean raw deflate data, without the zlib header that zip entries
        // lack.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) corrupt();
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data_.constData() + start));
        stream.avail_in = entry.compressedSize;
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = entry.size;
        // Input and output are both complete, so a single call must reach the end of the stream.
        const int result = inflate(&stream, Z_FINISH);
        const uLong produced = stream.total_out;
        // Releases zlib's state before the check, which may throw.
        inflateEnd(&stream);
        if (result != Z_STREAM_END || produced != entry.size) corrupt();
    } else {
        fail(QStringLiteral("El archivo «%1» usa una compresión que no se puede leer."));
    }
    // Computed over the unpacked bytes, so it covers stored and deflated entries alike.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.constData()),
                            static_cast<uInt>(out.size()));
    if (crc != entry.crc) corrupt();
    return out;
}

}  // namespace vt::sheet

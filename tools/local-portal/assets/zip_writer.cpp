/*
 * Builds a zip archive in memory. Entries are collected first, each with its checksum, and
 * finish() then lays out three parts in order: a local header and data per entry, the central
 * directory, and the end record. The directory repeats each entry's sizes and checksum and adds
 * the offset noted while the first part was written, so the parts can't be built in another order.
 */
#include "zip_writer.h"

#include <array>

namespace {

// Low byte first, whatever the host's byte order: 0x4b50 becomes 50 4b, the letters "PK".
void put16(QByteArray& out, quint16 value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void put32(QByteArray& out, quint32 value) {
    put16(out, static_cast<quint16>(value & 0xffff));
    put16(out, static_cast<quint16>(value >> 16));
}

// A fixed time keeps the archive bytes equal for equal input. The date packs 44 years, month 3 and
// day 4 into 0x5864.
constexpr quint16 dosTime = (12 << 11);                          // 12:00:00
constexpr quint16 dosDate = ((2024 - 1980) << 9) | (3 << 5) | 4; // 2024-03-04

} // namespace

quint32 crc32(const QByteArray& data) {
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ static_cast<quint8>(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void ZipWriter::add(const QString& name, const QByteArray& data) {
    m_entries.append({name.toUtf8(), data, crc32(data), 0});
}

QByteArray ZipWriter::finish() const {
    QByteArray out;
    // Offsets go into a copy, so finish() stays const and can be called again.
    QList<Entry> entries = m_entries;
    for (auto& e : entries) {
        e.offset = static_cast<quint32>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20); // version needed
        put16(out, 0);  // flags
        put16(out, 0);  // stored
        put16(out, dosTime);
        put16(out, dosDate);
        put32(out, e.crc);
        put32(out, static_cast<quint32>(e.data.size()));
        put32(out, static_cast<quint32>(e.data.size()));
        put16(out, static_cast<quint16>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.data;
    }
    const auto directoryStart = static_cast<quint32>(out.size());
    for (const auto& e : entries) {
        put32(out, 0x02014b50);
        put16(out, 20); // made by
        put16(out, 20); // needed
        put16(out, 0);
        put16(out, 0);
        put16(out, dosTime);
        put16(out, dosDate);
        put32(out, e.crc);
        put32(out, static_cast<quint32>(e.data.size()));
        put32(out, static_cast<quint32>(e.data.size()));
        put16(out, static_cast<quint16>(e.name.size()));
        put16(out, 0); // extra
        put16(out, 0); // comment
        put16(out, 0); // disk
        put16(out, 0); // internal attributes
        put32(out, 0); // external attributes
        put32(out, e.offset);
        out += e.name;
    }
    // Measured before the end record is appended, which must not count as part of the directory.
    const auto directorySize = static_cast<quint32>(out.size()) - directoryStart;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<quint16>(entries.size()));
    put16(out, static_cast<quint16>(entries.size()));
    put32(out, directorySize);
    put32(out, directoryStart);
    put16(out, 0);
    return out;
}

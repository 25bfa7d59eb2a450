#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes a zip archive with stored (uncompressed) entries: enough for office documents.
class ZipWriter {
public:
    void add(const QString& name, const QByteArray& data);
    QByteArray finish() const;

private:
    struct Entry {
        QByteArray name;
        QByteArray data;
        quint32 crc = 0;
        quint32 offset = 0;
    };
    QList<Entry> m_entries;
};

quint32 crc32(const QByteArray& data);

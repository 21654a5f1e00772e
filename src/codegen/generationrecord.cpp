#include "codegen/generationrecord.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

const QByteArray header("corvane generation record 1\n");
// The seed of the bytes' hash: fixed, so that another run of the program computes the same.
constexpr quint64 fixedSeed = 0x9e3779b97f4a7c15ULL;

} // namespace

QString GenerationRecord::fileName()
{
    return QStringLiteral(".corvane-generated");
}

namespace {

// The mixing steps of a 64-bit hash in the manner of xxHash64: four lanes of 8 bytes, so a
// file of megabytes is hashed at memory speed.
constexpr quint64 prime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 prime3 = 0x165667B19E3779F9ULL;
constexpr quint64 prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 prime5 = 0x27D4EB2F165667C5ULL;

quint64 rotate(quint64 value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

quint64 load64(const uchar* at)
{
    quint64 value;
    std::memcpy(&value, at, sizeof value);
    return qFromLittleEndian(value);
}

quint64 load32(const uchar* at)
{
    quint32 value;
    std::memcpy(&value, at, sizeof value);
    return qFromLittleEndian(value);
}

quint64 lane(quint64 accumulator, quint64 input)
{
    return rotate(accumulator + input * prime2, 31) * prime1;
}

quint64 merge(quint64 hash, quint64 accumulator)
{
    return (hash ^ lane(0, accumulator)) * prime1 + prime4;
}

} // namespace

quint64 GenerationRecord::hashOf(const char* data, qsizetype size, quint64 seed)
{
    seed ^= fixedSeed;
    const uchar* at = reinterpret_cast<const uchar*>(data);
    const uchar* const end = at + size;
    quint64 hash;
    if (size >= 32) {
        quint64 v1 = seed + prime1 + prime2;
        quint64 v2 = seed + prime2;
        quint64 v3 = seed;
        quint64 v4 = seed - prime1;
        for (; end - at >= 32; at += 32) {
            v1 = lane(v1, load64(at));
            v2 = lane(v2, load64(at + 8));
            v3 = lane(v3, load64(at + 16));
            v4 = lane(v4, load64(at + 24));
        }
        hash = rotate(v1, 1) + rotate(v2, 7) + rotate(v3, 12) + rotate(v4, 18);
        hash = merge(merge(merge(merge(hash, v1), v2), v3), v4);
    } else {
        hash = seed + prime5;
    }
    hash += quint64(size);
    for (; end - at >= 8; at += 8) {
        hash = rotate(hash ^ lane(0, load64(at)), 27) * prime1 + prime4;
    }
    if (end - at >= 4) {
        hash = rotate(hash ^ (load32(at) * prime1), 23) * prime2 + prime3;
        at += 4;
    }
    for (; at < end; ++at) {
        hash = rotate(hash ^ (*at * prime5), 11) * prime1;
    }
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    return hash ^ (hash >> 32);
}

GenerationRecord GenerationRecord::read(const QString& folder)
{
    GenerationRecord record;
    QFile file(folder + QLatin1Char('/') + fileName());
    if (QFileInfo(file.fileName()).isSymLink() || !file.open(QIODevice::ReadOnly)) {
        return record;
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith(header)) {
        return record;
    }
    const QList<QByteArray> lines = bytes.mid(header.size()).split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) {
            continue;
        }
        // name key size hash; a line of another shape spoils the whole record.
        const QList<QByteArray> fields = line.split(' ');
        bool sized = false;
        bool hashed = false;
        Entry entry;
        if (fields.size() == 4) {
            entry.key = fields.at(1);
            entry.size = fields.at(2).toLongLong(&sized);
            entry.hash = fields.at(3).toULongLong(&hashed, 16);
        }
        if (!sized || !hashed || entry.size < 0 || entry.key.isEmpty()) {
            return GenerationRecord();
        }
        record.m_entries.insert(QString::fromUtf8(fields.at(0)), entry);
    }
    return record;
}

QSet<QString> GenerationRecord::intactFiles(const QString& folder) const
{
    QSet<QString> intact;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (holdsRecorded(folder, it.key(), it.value())) {
            intact.insert(it.key());
        }
    }
    return intact;
}

bool GenerationRecord::unchanged(const QString& name, const QByteArray& key,
                                 const QSet<QString>& intact) const
{
    const auto known = m_entries.constFind(name);
    return known != m_entries.cend() && known->key == key && intact.contains(name);
}

bool GenerationRecord::holdsRecorded(const QString& folder, const QString& name,
                                     const Entry& entry) const
{
    const QString path = folder + QLatin1Char('/') + name;
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() != entry.size) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return false;
    }
    // Read into one buffer for all files: mapping each file, or memory new to the process,
    // costs a page fault per page, more than reading and hashing together.
    if (m_buffer.size() < entry.size + 1) {
        m_buffer.resize(entry.size + 1);
    }
    // One byte more than recorded tells a file that grew since it was looked at.
    qsizetype got = 0;
    while (got <= entry.size) {
        const qint64 n = file.read(m_buffer.data() + got, entry.size + 1 - got);
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    return got == entry.size && hashOf(m_buffer.constData(), got) == entry.hash;
}

QByteArray GenerationRecord::text() const
{
    QList<QString> names = m_entries.keys();
    std::sort(names.begin(), names.end());
    QByteArray text = header;
    for (const QString& name : std::as_const(names)) {
        const Entry& entry = *m_entries.constFind(name);
        text += name.toUtf8() + ' ' + entry.key + ' ' + QByteArray::number(entry.size) + ' ' +
                QByteArray::number(entry.hash, 16) + '\n';
    }
    return text;
}

bool GenerationRecord::write(const QString& folder) const
{
    const QString path = folder + QLatin1Char('/') + fileName();
    const QByteArray bytes = text();
    // A link is not written through; the tasks are then built each time.
    if (QFileInfo(path).isSymLink()) {
        return false;
    }
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.size() == bytes.size() && old.readAll() == bytes) {
        return true;
    }
    old.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

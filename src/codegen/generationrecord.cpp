#include "codegen/generationrecord.h"

#include "codegen/hash64.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cstdio>

namespace {

// Form 2: the bytes hashed with the striped hash. A record of another form is no record.
const QByteArray header("corvane generation record 2\n");
// The seed of the bytes' hash: fixed, so that another run of the program computes the same.
constexpr quint64 fixedSeed = 0x9e3779b97f4a7c15ULL;

} // namespace

QString GenerationRecord::fileName()
{
    return QStringLiteral(".corvane-generated");
}

quint64 GenerationRecord::hashOf(const char* data, qsizetype size, quint64 seed)
{
    Hash64 hash(seed ^ fixedSeed);
    hash.add(data, size);
    return hash.value();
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

bool GenerationRecord::unchanged(const QString& folder, const QString& name, const QByteArray& key,
                                 QByteArray& buffer) const
{
    const auto known = m_entries.constFind(name);
    if (known == m_entries.cend() || known->key != key) {
        return false;
    }
    const Entry& entry = *known;
    const QString path = folder + QLatin1Char('/') + name;
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() != entry.size) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return false;
    }
    // Read a part at a time into a buffer used for many files: the part is hashed while it
    // is still in the cache. Mapping each file costs a page fault per page, more than
    // reading and hashing together.
    constexpr qsizetype part = 64 * 1024;
    if (buffer.size() < part) {
        buffer.resize(part);
    }
    Hash64 hash(fixedSeed);
    // Reading on past the recorded size tells a file that grew since it was looked at.
    qint64 got = 0;
    for (;;) {
        const qint64 n = file.read(buffer.data(), part);
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        got += n;
        if (got > entry.size) {
            return false;
        }
        hash.add(buffer.constData(), n);
    }
    return got == entry.size && hash.value() == entry.hash;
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
    // Put in place whole by a rename, but not waited for on disk: after a crash the record
    // is the old one, the new one or unreadable, and each of these leaves a task unbuilt
    // only where its file holds the bytes recorded for it.
    QFile file(folder + QLatin1Char('/') +
               QStringLiteral("%1.%2.new").arg(fileName()).arg(QCoreApplication::applicationPid()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        file.remove();
        return false;
    }
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        file.remove();
        return false;
    }
    return true;
}

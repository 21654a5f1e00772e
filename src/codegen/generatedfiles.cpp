#include "codegen/generatedfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// The folder's data and names to disk; false when the system refused.
bool syncFolder(const QString& folder, bool wholeFileSystem)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    // One sync of the file system holding the folder puts the data of every
    // staged file down at once.
    const bool synced = wholeFileSystem ? ::syncfs(fd) == 0 : ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

GeneratedFiles::GeneratedFiles(const QString& folder) : m_folder(folder) {}

GeneratedFiles::~GeneratedFiles()
{
    for (const File& file : std::as_const(m_files)) {
        if (!file.outcome.staged.isEmpty()) {
            QFile::remove(file.outcome.staged);
        }
    }
}

// The files of a generation besides its tasks are a few kilobytes: staged where they are
// made, they cost less than a thread started to write them.
void GeneratedFiles::add(const QString& name, const QByteArray& bytes)
{
    addPrepared(name, prepare(m_folder, name, bytes));
}

void GeneratedFiles::keep(const QString& name)
{
    File file;
    file.name = name;
    file.outcome.unchanged = true;
    m_files.push_back(std::move(file));
}

void GeneratedFiles::addPrepared(const QString& name, const Prepared& prepared)
{
    File file;
    file.name = name;
    file.outcome = prepared;
    file.failed = !prepared.failure.isEmpty();
    m_files.push_back(std::move(file));
}

bool GeneratedFiles::failed(const QString& name) const
{
    return std::any_of(m_files.cbegin(), m_files.cend(),
                       [&name](const File& file) { return file.failed && file.name == name; });
}

QStringList GeneratedFiles::names() const
{
    QStringList names;
    names.reserve(m_files.size());
    for (const File& file : m_files) {
        names.append(file.name);
    }
    return names;
}

QString GeneratedFiles::pathOf(const QString& name) const
{
    return m_folder + QLatin1Char('/') + name;
}

GeneratedFiles::Prepared GeneratedFiles::prepare(const QString& folder, const QString& name,
                                                 const QByteArray& bytes)
{
    Prepared prepared;
    const QString path = folder + QLatin1Char('/') + name;
    if (holds(path, bytes)) {
        prepared.unchanged = true;
        return prepared;
    }
    if (QFileInfo(path).isSymLink()) {
        prepared.failure =
            failure(path, QCoreApplication::translate("SourceWriter", "it is a symbolic link"));
        return prepared;
    }
    // Beside the target, so that the rename stays within one file system;
    // created new, with the permissions a new file gets.
    QFile staged(folder + QLatin1Char('/') +
                 QStringLiteral(".%1.%2.new").arg(name).arg(QCoreApplication::applicationPid()));
    QFile::remove(staged.fileName());
    if (!staged.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        staged.write(bytes) != bytes.size() || !staged.flush()) {
        const QString reason = staged.errorString();
        staged.close();
        staged.remove();
        prepared.failure = failure(path, reason);
        return prepared;
    }
    // The data starts on its way to the disk now, while the next files are made, instead of
    // all of it at the one sync of commit. Only a start: on failure the sync still does it.
    ::sync_file_range(staged.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    staged.close();
    prepared.staged = staged.fileName();
    return prepared;
}

QString GeneratedFiles::failure(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("SourceWriter", "Cannot write file %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

bool GeneratedFiles::holds(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() != bytes.size()) {
        return false;
    }
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly)) {
        return false;
    }
    if (bytes.isEmpty()) {
        return true;
    }
    // A small file is read: mapping it costs page faults, and unmapping it interrupts every
    // core that runs a thread of the program. Megabytes are compared where the file lies in
    // memory, without a copy.
    constexpr qint64 readLimit = 64 * 1024;
    if (bytes.size() <= readLimit) {
        char held[readLimit];
        return old.read(held, bytes.size()) == bytes.size() && old.read(held, 1) == 0 &&
               std::memcmp(held, bytes.constData(), size_t(bytes.size())) == 0;
    }
    if (uchar* mapped = old.map(0, bytes.size())) {
        const bool same = std::memcmp(mapped, bytes.constData(), size_t(bytes.size())) == 0;
        old.unmap(mapped);
        return same;
    }
    return old.readAll() == bytes;
}

QStringList GeneratedFiles::commit()
{
    QStringList failures;
    m_written = 0;
    m_unchanged = 0;
    QList<File*> staged;
    for (File& file : m_files) {
        if (!file.outcome.failure.isEmpty()) {
            failures << std::exchange(file.outcome.failure, QString());
        }
        if (file.outcome.unchanged) {
            ++m_unchanged;
        }
        if (!file.outcome.staged.isEmpty()) {
            staged.append(&file);
        }
    }
    if (staged.isEmpty()) {
        return failures;
    }
    if (!syncFolder(m_folder, true)) {
        // Without the data on disk a rename could leave an empty file after
        // a crash: every file keeps its old bytes instead.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        for (File* file : std::as_const(staged)) {
            QFile::remove(file->outcome.staged);
            file->outcome.staged.clear();
            file->failed = true;
            failures << failure(pathOf(file->name), reason);
        }
        return failures;
    }
    for (File* file : std::as_const(staged)) {
        const QString path = pathOf(file->name);
        if (std::rename(QFile::encodeName(file->outcome.staged).constData(),
                        QFile::encodeName(path).constData()) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(file->outcome.staged);
            file->outcome.staged.clear();
            file->failed = true;
            failures << failure(path, reason);
            continue;
        }
        file->outcome.staged.clear();
        ++m_written;
    }
    // The new names to disk as well.
    syncFolder(m_folder, false);
    return failures;
}

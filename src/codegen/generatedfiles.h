#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The files of one generation, put into a folder as one durable batch.
//
// A file whose bytes would not change is left alone, time included, so that
// make rebuilds nothing it feeds. Every other file is written beside its
// target under a name of its own; when all are written their data goes to
// disk with one sync, each is renamed over its target and the folder is
// synced. A crash leaves every target either old or new and whole, and a
// generation of many files waits for the disk once, not once a file.
//
// Files may be prepared on other threads and handed in, in the order they
// belong in.
//
// A failure costs its own file only and comes back as a text for the user.
// A target that is a symbolic link is never written through: what it points
// at is not ours.
class GeneratedFiles
{
public:
    // What became of one file's bytes: left as they were (the target holds
    // them), staged beside the target, or a failure for the user.
    struct Prepared
    {
        bool unchanged = false;
        QString staged;
        QString failure;
    };

    explicit GeneratedFiles(const QString& folder);
    // What was staged and not committed is removed.
    ~GeneratedFiles();
    GeneratedFiles(const GeneratedFiles&) = delete;
    GeneratedFiles& operator=(const GeneratedFiles&) = delete;

    // Staged now, beside its target, unless the target holds these bytes
    // already: a generation's texts need not all be held at once.
    void add(const QString& name, const QByteArray& bytes);
    // A file that stays as it is: known to hold what this generation would write.
    void keep(const QString& name);
    // Stages the bytes beside the target in the folder unless it holds them
    // already. Touches the file system and its arguments only: threads may
    // prepare files of different names at once.
    static Prepared prepare(const QString& folder, const QString& name, const QByteArray& bytes);
    // A file prepared on another thread, taken in as the next of the batch.
    void addPrepared(const QString& name, const Prepared& prepared);
    // The names added so far.
    QStringList names() const;
    // Puts what was staged in place; the failures of add and commit as texts.
    QStringList commit();

    // The file at path is a file (not a link) that holds these bytes.
    static bool holds(const QString& path, const QByteArray& bytes);

    // After commit: whether the file could not be put in place.
    bool failed(const QString& name) const;
    // After commit: the files written and the files left as they were.
    int writtenCount() const { return m_written; }
    int unchangedCount() const { return m_unchanged; }

private:
    struct File
    {
        QString name;
        // An empty staged name: the target was left alone or could not be staged.
        Prepared outcome;
        bool failed = false;
    };

    QString pathOf(const QString& name) const;
    static QString failure(const QString& path, const QString& reason);

    QString m_folder;
    std::vector<File> m_files;
    int m_written = 0;
    int m_unchanged = 0;
};

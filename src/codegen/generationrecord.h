#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// What the last generation into a folder put into each task's file: the key of the model
// and options the text was made from, and the size and hash of the bytes written. With it
// a generation leaves a task alone whose model did not change and whose file still holds
// those bytes, without building its text.
//
// The record is a hidden file of the folder, so the source trees (which list the generated
// names) and a file manager do not show it; make does not read it either. A record that is
// missing, unreadable or of another form is no record: every task is built.
class GenerationRecord
{
public:
    struct Entry
    {
        QByteArray key;
        qint64 size = -1;
        quint64 hash = 0;
    };

    static QString fileName();
    static GenerationRecord read(const QString& folder);
    // The hash the record keeps of a file's bytes, the same in every run and on every
    // machine (not a cryptographic one: it tells an edit or a damaged file from the bytes
    // written, not an attack).
    static quint64 hashOf(const char* data, qsizetype size, quint64 seed = 0);
    static quint64 hashOf(const QByteArray& bytes)
    {
        return hashOf(bytes.constData(), bytes.size());
    }

    // True when the file was last written from this key and still holds the bytes recorded
    // then, as a file of its own (not a link). The file is read into the buffer given:
    // several threads may check files at once, each with a buffer of its own.
    bool unchanged(const QString& folder, const QString& name, const QByteArray& key,
                   QByteArray& buffer) const;
    Entry entry(const QString& name) const { return m_entries.value(name); }
    void set(const QString& name, const Entry& entry) { m_entries.insert(name, entry); }
    void remove(const QString& name) { m_entries.remove(name); }
    // Writes the record into the folder unless it holds this one already; false on failure.
    bool write(const QString& folder) const;

private:
    QByteArray text() const;

    QHash<QString, Entry> m_entries;
};

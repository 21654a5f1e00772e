#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The board's source list, ".dummy" beside the project file: one path per
// line, relative to the project folder, written by the board load. The find
// pane and the source trees both read it through here, so they list the same
// files.
class SourceList
{
public:
    enum class State
    {
        Read,
        Missing,
        Unreadable
    };

    // A hostile or runaway list must not grow the trees or a search without
    // bound.
    static constexpr int maxEntries = 65536;

    static QString fileName();

    // Reads projectFolder + "/.dummy".
    void read(const QString& projectFolder);
    // Takes the list's bytes as they are on disk.
    void parse(const QByteArray& bytes);

    State state() const;
    // Clean relative paths, in the file's order.
    QStringList entries() const;
    // Lines that were absolute or led out of the project folder, as written.
    QStringList leftOut() const;

    // True when path (absolute) resolves to a file strictly inside folder,
    // links followed; a missing file is not inside.
    static bool isInside(const QString& folder, const QString& path);
    // The same for a folder whose canonical path is known: a search over thousands of
    // files resolves its folder once.
    static bool isInsideCanonical(const QString& canonicalFolder, const QString& path);

private:
    State m_state = State::Missing;
    QStringList m_entries;
    QStringList m_leftOut;
};

#pragma once

#include <QFile>
#include <QFlags>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <memory>

// One match of a file-wide search.
struct FileMatch
{
    QString relativePath;
    QString absolutePath;
    QString text;
    // Character index in the file just past the match.
    qint64 offset = 0;
};

// Searches the files of a source list in bounded steps, so that a window can
// run it from a timer and stay responsive: each step works about the budget
// it is given, large files go in slices across steps.
class FileSearch
{
public:
    enum class Option
    {
        CaseSensitive = 0x1,
        WholeWords = 0x2
    };
    Q_DECLARE_FLAGS(Options, Option)

    // A search that matches nearly everything stops here rather than filling
    // the list without end.
    static constexpr int maxMatches = 10000;
    // Text over this size is matched in slices that end at line breaks.
    static constexpr qint64 sliceBytes = 1024 * 1024;

    FileSearch();
    ~FileSearch();

    // An empty text starts nothing.
    void start(const QString& folder, const QStringList& entries, const QString& text,
               Options options);
    // Works about budgetMs; false when the search is over.
    bool step(int budgetMs);
    QList<FileMatch> takeMatches();
    void stop();

    bool running() const;
    bool capped() const;
    int filesSearched() const;
    int filesSkipped() const;
    int matchCount() const;
    int fileCount() const;

    // The search text as a pattern with Qt 4's meaning: "." also matches line
    // breaks and matching is minimal. A text that is no valid pattern is
    // searched as plain text.
    static QRegularExpression pattern(const QString& text, Options options);

private:
    bool openNext();
    // Matches one slice of the open file; true when the file has ended.
    bool searchSlice();
    void matchText(const QString& text);
    void closeFile();

    QString m_folder;
    QString m_canonicalFolder;
    QStringList m_entries;
    QRegularExpression m_pattern;
    int m_next = -1;
    bool m_capped = false;
    int m_searched = 0;
    int m_skipped = 0;
    int m_matchCount = 0;
    QList<FileMatch> m_matches;

    std::unique_ptr<QFile> m_file;
    QStringDecoder m_decoder;
    QString m_carry;
    qint64 m_base = 0;
    int m_current = -1;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FileSearch::Options)

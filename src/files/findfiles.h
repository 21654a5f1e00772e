#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The recursive file search behind the library lists and Panel. Find in
// files is not this: it searches the board's source list with FileSearch.
class FindFiles : public QObject
{
    Q_OBJECT

public:
    // Told the index of the file about to be listed or read (from 0) and the
    // count; answers false to cancel. Once a walk has gone through every
    // file it is told the count as the index, so that a dialog can close.
    using Progress = std::function<bool(int index, int count)>;

    explicit FindFiles(QObject* parent = nullptr);
    ~FindFiles() override;

    void setProgress(Progress progress);

    // The full paths of the files in folder and all its sub-folders whose
    // name matches the wildcard pattern fileName ("*" when empty) and, when
    // text is not empty, whose content holds text. Each folder's files come
    // in name order before its sub-folders. A missing folder gives an empty
    // list. Links are not followed, so a link loop ends and nothing outside
    // the tree is listed.
    QStringList find(const QString& fileName, const QString& text, const QString& folder) const;

    // Of files (names in folder), the full paths of those whose content
    // holds text. Both searches report progress before each file and give
    // what was found up to a cancel.
    QStringList findFiles(const QString& folder, const QStringList& files,
                          const QString& text) const;

private:
    static void collect(const QString& folder, const QString& pattern, QStringList& paths);
    QStringList walk(const QStringList& paths, const QString& text) const;

    Progress m_progress;
};

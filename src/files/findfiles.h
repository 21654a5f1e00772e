#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The recursive file search behind the library lists and find in files.
class FindFiles : public QObject
{
    Q_OBJECT

public:
    // Told the index of the file about to be read (from 0) and the count;
    // answers false to cancel.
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
    // holds text, reporting progress before each; what was found up to a
    // cancel.
    QStringList findFiles(const QString& folder, const QStringList& files,
                          const QString& text) const;

private:
    void collect(const QString& folder, const QString& pattern, const QString& text,
                 QStringList& found) const;
    QStringList searchContents(const QString& folder, const QStringList& files,
                               const QString& text) const;
    bool cancelled() const;

    Progress m_progress;
    mutable bool m_cancelled = false;
};

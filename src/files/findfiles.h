#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The recursive file search behind the library lists and find in files.
class FindFiles : public QObject
{
    Q_OBJECT

public:
    explicit FindFiles(QObject* parent = nullptr);
    ~FindFiles() override;

    // The full paths of the files in folder and all its sub-folders whose
    // name matches the wildcard pattern fileName ("*" when empty) and, when
    // text is not empty, whose content holds text. Each folder's files come
    // in name order before its sub-folders. A missing folder gives an empty
    // list. Links to folders are not followed, so a link loop ends.
    QStringList find(const QString& fileName, const QString& text, const QString& folder) const;
};

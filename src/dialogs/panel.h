#pragma once

#include <QString>
#include <QTreeWidget>

class FindFiles;

// A one-column tree of the files below a folder that match a wildcard
// pattern, each shown by its path below the folder; a filter text keeps the
// files that contain it. The search shows the "Find Files" progress dialog.
class Panel : public QTreeWidget
{
    Q_OBJECT

public:
    Panel(QWidget* parent, const QString& header, const QString& folder, const QString& pattern,
          const QString& text);

    FindFiles* finder() const;

public slots:
    void insertItem(const QString& fileName);
    void find(const QString& filter);
    void find();

private:
    FindFiles* m_finder;
    QString m_folder;
    // Kept as given; the listing does not use it.
    QString m_text;
    QString m_pattern;
};

#pragma once

#include <QListWidget>
#include <QString>

class FindFiles;
class QMimeData;

// A library of task or driver files in a dock: every file under its folder
// that matches its pattern, shown by name without the ".task", ".driver" or
// ".zarn" endings and carrying its full path. An entry can be dragged onto
// the canvas, which imports it; the list itself takes no drops.
class CorvaneList : public QListWidget
{
    Q_OBJECT

public:
    // Scans the folder at once.
    CorvaneList(QWidget* parent, const QString& folder, const QString& pattern);
    ~CorvaneList() override;

    QString folder() const { return m_folder; }
    QString pattern() const { return m_pattern; }
    // Sets the folder and scans it anew.
    void setDirectory(const QString& folder);
    // Back to the folder it was made with, scanned anew: what a closed
    // project's board added or pointed it at goes.
    void returnToOwnFolder();
    // What a drag of the current entry carries: its path under
    // "text/corvane-file". Null without a current entry; the caller owns it.
    QMimeData* dragData() const;

public slots:
    // Lists the matching files anew; with a filter only those whose content
    // holds it.
    void find(const QString& filter);
    void find();
    void addItem(const QString& fileName, const QString& path);
    // Adds unless an entry already carries the path.
    void tryAddItem(const QString& fileName, const QString& path);
    void itemDoubleClicked(QListWidgetItem* item);

signals:
    void sgDoubleClink(const QString& path);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString m_mimeType;
    FindFiles* m_finder;
    QString m_folder;
    QString m_homeFolder;
    QString m_pattern;
};

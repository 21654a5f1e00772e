/*
 * Fills a list widget with the files FindFiles reports for the pattern under the folder, scanning
 * on construction and again whenever the folder or the filter changes. Each item shows the file
 * name with its ".zarn", ".driver" and ".task" endings removed, and keeps the full path under
 * Qt::UserRole. Double clicks emit that path, and drags carry it, wrapped by LibraryPayload under
 * its mime type.
 */
#include "shell/docks/corvanelist.h"

#include "dialogs/findfilesprogress.h"
#include "files/findfiles.h"
#include "files/librarypayload.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

CorvaneList::CorvaneList(QWidget* parent, const QString& folder, const QString& pattern)
    : QListWidget(parent), m_mimeType(LibraryPayload::mimeType()), m_finder(new FindFiles(this)),
      m_folder(folder), m_pattern(pattern)
{
    FindFilesProgress::attach(m_finder, this);
    setViewMode(QListView::ListMode);
    setSpacing(1);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    connect(this, &QListWidget::itemDoubleClicked, this, &CorvaneList::itemDoubleClicked);
    find();
}

CorvaneList::~CorvaneList() = default;

void CorvaneList::setDirectory(const QString& folder)
{
    m_folder = folder;
    find();
}

void CorvaneList::find(const QString& filter)
{
    clear();
    const QStringList paths = m_finder->find(m_pattern, filter, m_folder);
    for (const QString& path : paths) {
        const QFileInfo file(path);
        // A path the finder reports that no longer exists on disk is skipped.
        if (!file.exists()) {
            continue;
        }
        QString name = file.fileName();
        // remove() drops every occurrence, not just a trailing one: "blink.task" lists as "blink",
        // and "my.taskfile.task" lists as "myfile".
        for (const char* ending : {".zarn", ".driver", ".task"}) {
            name.remove(QLatin1String(ending));
        }
        addItem(name, path);
    }
}

void CorvaneList::find()
{
    find(QString());
}

void CorvaneList::addItem(const QString& fileName, const QString& path)
{
    auto* item = new QListWidgetItem(fileName, this);
    item->setData(Qt::UserRole, path);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
}

void CorvaneList::tryAddItem(const QString& fileName, const QString& path)
{
    // Entries are compared by stored path, not by shown name, so two files with the same name in
    // different folders both stay listed.
    for (int i = 0; i < count(); ++i) {
        if (item(i)->data(Qt::UserRole).toString() == path) {
            return;
        }
    }
    addItem(fileName, path);
}

void CorvaneList::itemDoubleClicked(QListWidgetItem* item)
{
    if (item) {
        emit sgDoubleClink(item->data(Qt::UserRole).toString());
    }
}

QMimeData* CorvaneList::dragData() const
{
    const QListWidgetItem* item = currentItem();
    if (!item) {
        return nullptr;
    }
    auto* data = new QMimeData;
    data->setData(m_mimeType, LibraryPayload::write(item->data(Qt::UserRole).toString()));
    return data;
}

void CorvaneList::startDrag(Qt::DropActions)
{
    QMimeData* data = dragData();
    if (!data) {
        return;
    }
    // The entry stays in the list: the move only tells the canvas it may take it.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // exec blocks until the drop or cancel; the actions passed in are ignored and a move is always
    // offered.
    drag->exec(Qt::MoveAction);
}

void CorvaneList::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepting this mime type on enter and move keeps a move cursor over the list, while
    // dropEvent still refuses the drop.
    if (event->mimeData()->hasFormat(m_mimeType)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void CorvaneList::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(m_mimeType)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CorvaneList::dropEvent(QDropEvent* event)
{
    event->ignore();
}

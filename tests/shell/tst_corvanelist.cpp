// The task and driver libraries on a temporary folder tree.

#include "files/librarypayload.h"
#include "shell/docks/corvanelist.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Parent folders are made first so nested paths work; the fixed content gives the filter test a
// known text to search. QVERIFY here records a failure and returns only from this helper.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<corvane/>");
}

// Display texts in row order, so comparisons check both which files are listed and their order.
QStringList shown(const CorvaneList& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) {
        texts << list.item(i)->text();
    }
    return texts;
}

// Each item's full file path, stored under Qt::UserRole.
QStringList paths(const CorvaneList& list)
{
    QStringList found;
    for (int i = 0; i < list.count(); ++i) {
        found << list.item(i)->data(Qt::UserRole).toString();
    }
    return found;
}

} // namespace

class TestCorvaneList : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new QTemporaryDir per test, so no test sees files left by another; replacing the
        // pointer deletes the previous folder.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The root folder is not created here: touch makes it, and missingFolderGivesAnEmptyList
        // relies on its subfolder never existing.
        m_root = m_dir->path() + QStringLiteral("/libs/task");
    }

    void listsMatchingFilesOfTheTreeByShortName()
    {
        touch(m_root + QStringLiteral("/pumps/motor.task"));
        touch(m_root + QStringLiteral("/a.task.task"));
        // The expected texts show the short name is cut at the first dot: "a.task.task" shows as
        // "a" and "x.zarn.task" as "x"; readme.txt and uart.driver fail the "*.task" pattern.
        touch(m_root + QStringLiteral("/x.zarn.task"));
        touch(m_root + QStringLiteral("/readme.txt"));
        touch(m_root + QStringLiteral("/uart.driver"));
        CorvaneList list(nullptr, m_root, QStringLiteral("*.task"));
        // Files directly in the root are expected before those of subfolders, hence motor last.
        QCOMPARE(shown(list), (QStringList{"a", "x", "motor"}));
        QCOMPARE(paths(list).last(), m_root + QStringLiteral("/pumps/motor.task"));
        const QListWidgetItem* item = list.item(0);
        // Items can be dragged out but are not editable and accept no drops.
        QCOMPARE(item->flags(), Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
    }

    void missingFolderGivesAnEmptyList()
    {
        // A folder that does not exist is expected to give zero rows rather than an error.
        CorvaneList list(nullptr, m_root + QStringLiteral("/none"), QStringLiteral("*.task"));
        QCOMPARE(list.count(), 0);
    }

    void setDirectoryScansTheNewFolder()
    {
        touch(m_root + QStringLiteral("/F1/gpio.driver"));
        touch(m_root + QStringLiteral("/top.driver"));
        CorvaneList list(nullptr, m_root, QStringLiteral("*.driver"));
        QCOMPARE(list.count(), 2);
        // The new folder replaces the old listing: top.driver is gone and only gpio remains.
        list.setDirectory(m_root + QStringLiteral("/F1"));
        QCOMPARE(shown(list), QStringList{"gpio"});
    }

    void filterKeepsFilesHoldingTheText()
    {
        touch(m_root + QStringLiteral("/plain.task"));
        QFile file(m_root + QStringLiteral("/timer.task"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<corvane><machine name=\"tick\"/></corvane>");
        file.close();
        CorvaneList list(nullptr, m_root, QStringLiteral("*.task"));
        // The search is expected to read file contents: "tick" occurs only inside timer.task,
        // since plain.task holds just the touch text.
        list.find(QStringLiteral("tick"));
        QCOMPARE(shown(list), QStringList{"timer"});
        // Calling find without text is expected to bring back every file of the folder.
        list.find();
        QCOMPARE(list.count(), 2);
    }

    void tryAddItemAddsAPathOnce()
    {
        CorvaneList list(nullptr, m_root, QStringLiteral("*.task"));
        list.tryAddItem(QStringLiteral("board"), QStringLiteral("/p/board.task"));
        // A path already listed is expected to be skipped even under another name, so the first
        // name "board" stays.
        list.tryAddItem(QStringLiteral("board again"), QStringLiteral("/p/board.task"));
        list.tryAddItem(QStringLiteral("other"), QStringLiteral("/p/other.task"));
        QCOMPARE(shown(list), (QStringList{"board", "other"}));
    }

    void linkLoopUnderTheFolderEnds()
    {
        touch(m_root + QStringLiteral("/loop/inner.task"));
        // The link points back at the root, making a cycle; the scan must still end and list
        // inner.task once.
        QVERIFY(QFile::link(m_root, m_root + QStringLiteral("/loop/back")));
        CorvaneList list(nullptr, m_root, QStringLiteral("*.task"));
        QCOMPARE(shown(list), QStringList{"inner"});
    }

    void doubleClickEmitsThePath()
    {
        touch(m_root + QStringLiteral("/motor.task"));
        CorvaneList list(nullptr, m_root, QStringLiteral("*.task"));
        QSignalSpy clicked(&list, &CorvaneList::sgDoubleClink);
        // The base class signal is emitted directly to stand in for a mouse double click.
        emit list.QListWidget::itemDoubleClicked(list.item(0));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), m_root + QStringLiteral("/motor.task"));
    }

    void dragCarriesThePathOfTheCurrentEntry()
    {
        // A non-ASCII folder name checks that the path survives the payload's encoding unchanged.
        const QString path = m_root + QStringLiteral("/\u0416\u00e9/motor.task");
        touch(path);
        CorvaneList list(nullptr, m_root, QStringLiteral("*.task"));
        // With no current row there is nothing to drag, so dragData is expected to return null;
        // unique_ptr frees any object it does return.
        QVERIFY(!std::unique_ptr<QMimeData>(list.dragData()));
        list.setCurrentRow(0);
        const std::unique_ptr<QMimeData> data(list.dragData());
        QVERIFY(data);
        QCOMPARE(data->formats(), QStringList{LibraryPayload::mimeType()});
        QCOMPARE(data->data(LibraryPayload::mimeType()), LibraryPayload::write(path));
        QString read;
        QVERIFY(LibraryPayload::read(data.get(), &read));
        QCOMPARE(read, path);
    }

    void dropOntoTheListAddsNothing()
    {
        touch(m_root + QStringLiteral("/motor.task"));
        CorvaneList list(nullptr, m_root, QStringLiteral("*.task"));
        // Sized so the point (10, 50) falls inside the viewport.
        list.resize(200, 200);
        QMimeData data;
        data.setData(LibraryPayload::mimeType(),
                     LibraryPayload::write(QStringLiteral("/elsewhere/pump.task")));
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/elsewhere/valve.task"))});
        const QPoint at(10, 50);
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &drop);
        // The drag is accepted on entry, yet the drop is refused and the list keeps only motor.
        QVERIFY(!drop.isAccepted());
        QCOMPARE(shown(list), QStringList{"motor"});

        QMimeData foreign;
        foreign.setText(QStringLiteral("motor"));
        QDragEnterEvent other(at, Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &other);
        // Plain text without the library format or URLs is expected to be refused on entry.
        QVERIFY(!other.isAccepted());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

QTEST_MAIN(TestCorvaneList)
#include "tst_corvanelist.moc"

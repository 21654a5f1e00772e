// The file tree over a folder and the "Find Files" progress dialog of its search, offscreen:
// what a pattern and a filter list, and a Cancel half way through a name-only listing and
// through a content search.
#include "dialogs/findfilesprogress.h"
#include "dialogs/panel.h"
#include "files/findfiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList shown(const QTreeWidget& tree)
{
    QStringList names;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        names << tree.topLevelItem(i)->text(0);
    return names;
}

} // namespace

class TestPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void looksAsGiven();
    void findLists_data();
    void findLists();
    void cancelCutsTheSearch_data();
    void cancelCutsTheSearch();
    void finishedSearchLeavesNoDialogBehind_data();
    void finishedSearchLeavesNoDialogBehind();

private:
    QTemporaryDir m_dir;
    QString m_tree;
    QString m_many;
};

void TestPanel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tree = m_dir.filePath(QStringLiteral("tree"));
    QVERIFY(writeFile(m_tree + "/a.c", "int hit;\nint hit2;\n"));
    QVERIFY(writeFile(m_tree + "/b.h", "miss\n"));
    QVERIFY(writeFile(m_tree + "/sub/c.c", "Hit\nhit\n"));
    QVERIFY(writeFile(m_tree + "/sub/deep/d.c", "nothing\n"));
    QVERIFY(writeFile(m_dir.filePath("outside.c"), "hit\n"));
    QVERIFY(QFile::link(m_dir.filePath("outside.c"), m_tree + "/link.c"));
    QVERIFY(QFile::link(m_tree, m_tree + "/sub/loop"));

    m_many = m_dir.filePath(QStringLiteral("many"));
    for (int i = 0; i < 3000; ++i) {
        QVERIFY(writeFile(
            QStringLiteral("%1/d%2/f%3.c").arg(m_many).arg(i / 500).arg(i, 4, 10, QChar('0')),
            "int needle;\n"));
    }
}

void TestPanel::looksAsGiven()
{
    QWidget window;
    Panel panel(&window, QStringLiteral("Files"), m_tree, QStringLiteral("*.h"), QString());
    QCOMPARE(panel.columnCount(), 1);
    QCOMPARE(panel.headerItem()->text(0), QStringLiteral("Files"));
    // Built with an empty filter: the listing is there at once.
    QCOMPARE(shown(panel), QStringList{"/b.h"});
    panel.insertItem(QStringLiteral("extra"));
    QCOMPARE(shown(panel), (QStringList{"/b.h", "extra"}));
}

void TestPanel::findLists_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("listed");

    const QString tree = m_dir.filePath(QStringLiteral("tree"));
    QTest::newRow("every file, no link")
        << tree << QString() << QString()
        << QStringList{"/a.c", "/b.h", "/sub/c.c", "/sub/deep/d.c"};
    QTest::newRow("pattern") << tree << "*.c" << QString()
                             << QStringList{"/a.c", "/sub/c.c", "/sub/deep/d.c"};
    QTest::newRow("filter, each file once")
        << tree << QString() << "hit" << QStringList{"/a.c", "/sub/c.c"};
    QTest::newRow("filter is case-sensitive") << tree << "*.c"
                                              << "Hit" << QStringList{"/sub/c.c"};
    QTest::newRow("pattern and filter") << tree << "*.h"
                                        << "hit" << QStringList{};
    QTest::newRow("missing folder")
        << m_dir.filePath(QStringLiteral("gone")) << QString() << QString() << QStringList{};
    // Named from the working folder, the tree lists the same rows.
    QTest::newRow("relative folder")
        << "tree"
        << "*.c" << QString() << QStringList{"/a.c", "/sub/c.c", "/sub/deep/d.c"};
    QTest::newRow("relative folder with a closing slash")
        << "tree/"
        << "*.c" << QString() << QStringList{"/a.c", "/sub/c.c", "/sub/deep/d.c"};
}

void TestPanel::findLists()
{
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    QFETCH(QString, filter);
    QFETCH(QStringList, listed);
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const auto back = qScopeGuard([working] { QDir::setCurrent(working); });
    QWidget window;
    Panel panel(&window, QStringLiteral("Files"), folder, pattern, QStringLiteral("kept"));
    panel.insertItem(QStringLiteral("stale"));
    panel.find(filter);
    QCOMPARE(shown(panel), listed);
}

void TestPanel::cancelCutsTheSearch_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("name-only listing") << QString();
    QTest::newRow("content search") << "needle";
}

void TestPanel::cancelCutsTheSearch()
{
    QFETCH(QString, filter);
    const int count = 3000;
    QWidget window;
    window.resize(600, 400);
    window.show();
    Panel panel(&window, QStringLiteral("Files"), m_many, QStringLiteral("*.c"), QString());
    QCOMPARE(panel.topLevelItemCount(), count);
    // The dialog of a search longer than the quiet time, made here at once.
    auto* progress = panel.finder()->findChild<FindFilesProgress*>();
    QVERIFY(progress);
    progress->setQuietTime(0);
    panel.find(QString());
    QCOMPARE(panel.topLevelItemCount(), count);
    auto* dialog = window.findChild<QProgressDialog*>();
    QVERIFY(dialog);
    QCOMPARE(progress->dialog(), dialog);
    // The search ran to its end: the dialog is closed again.
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Find Files"));
    auto* cancel = dialog->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
    // Shown at once, so that a person could press Cancel.
    dialog->setMinimumDuration(0);

    // The click is posted when the bar reaches half way; only the event loop that the
    // search lets run between files can deliver it.
    QStringList labels;
    bool visible = false;
    auto* bar = dialog->findChild<QProgressBar*>();
    auto* label = dialog->findChild<QLabel*>();
    QVERIFY(bar && label);
    const auto watch = connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        visible = visible || dialog->isVisible();
        if (value == 0 || value == 1)
            labels << label->text();
        if (value == count / 2) {
            QMetaObject::invokeMethod(
                cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); },
                Qt::QueuedConnection);
        }
    });
    panel.find(filter);
    disconnect(watch);
    QVERIFY(visible);
    QCOMPARE(panel.topLevelItemCount(), count / 2);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(labels, (QStringList{"Searching file number 0 of 3000...",
                                  "Searching file number 1 of 3000..."}));
    QCOMPARE(label->text(),
             QStringLiteral("Searching file number %1 of %2...").arg(count / 2).arg(count));
    // Nothing goes on after the cancel, and the next search runs whole.
    QTest::qWait(50);
    QCOMPARE(panel.topLevelItemCount(), count / 2);
    panel.find(filter);
    QCOMPARE(panel.topLevelItemCount(), count);
    QVERIFY(!dialog->isVisible());
}

void TestPanel::finishedSearchLeavesNoDialogBehind_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("count");
    QTest::newRow("empty folder") << "empty" << 0;
    QTest::newRow("missing folder") << "gone" << 0;
    QTest::newRow("a few files") << "tree" << 3;
}

// A progress dialog arms a timer that shows it a few seconds later; a search
// that is over (an empty one too, as the library docks make at start) must
// leave neither the dialog nor that timer behind, or a window-modal dialog
// pops up over a window nobody is searching in.
void TestPanel::finishedSearchLeavesNoDialogBehind()
{
    QFETCH(QString, folder);
    QFETCH(int, count);
    QDir(m_dir.path()).mkpath(QStringLiteral("empty"));
    QWidget window;
    window.show();
    Panel panel(&window, QStringLiteral("Files"), m_dir.filePath(folder), QStringLiteral("*.c"),
                QString());
    QCOMPARE(panel.topLevelItemCount(), count);
    panel.find(QStringLiteral("hit"));
    // Over within the quiet time: no dialog was made at all. Made at the
    // first file, it is closed again and its timer stopped.
    auto* progress = panel.finder()->findChild<FindFilesProgress*>();
    QVERIFY(progress);
    QVERIFY(!progress->dialog());
    progress->setQuietTime(0);
    panel.find(QStringLiteral("hit"));
    QCOMPARE(progress->dialog() != nullptr, count > 0);
    for (auto* dialog : window.findChildren<QProgressDialog*>()) {
        QVERIFY(!dialog->isVisible());
        for (auto* timer : dialog->findChildren<QTimer*>())
            QVERIFY(!timer->isActive());
    }
}

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"

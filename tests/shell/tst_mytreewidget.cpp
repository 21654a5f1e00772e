// The source-file tree: paths become nested items, found by exact text.

#include "shell/docks/mytreewidget.h"

#include <QTest>

namespace {

// "name(child child ...)" for each top-level item, children in tree order.
QString outline(const QTreeWidgetItem* item)
{
    // Builds the outline recursively: a leaf gives its text, and a folder gives text(children),
    // e.g. Src with gpio.c and main.c gives "Src(gpio.c main.c)".
    QString text = item->text(0);
    if (item->childCount() == 0) {
        return text;
    }
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i) {
        children << outline(item->child(i));
    }
    return text + QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Top-level outlines are joined by spaces, so an empty tree gives the empty string.
QString outline(const MyTreeWidget& tree)
{
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        top << outline(tree.topLevelItem(i));
    }
    return top.join(QLatin1Char(' '));
}

} // namespace

class TestMyTreeWidget : public QObject
{
    Q_OBJECT

private slots:
    void pathsBecomeNestedItems_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("unsorted");
        QTest::addColumn<QString>("sorted");
        // The unsorted column shows that a new child goes before its existing siblings: adding
        // main.c, then gpio.c, gives gpio.c first.
        QTest::newRow("siblings, newest first")
            << QStringList{"Src/main.c", "Src/gpio.c"} << "Src(gpio.c main.c)"
            << "Src(gpio.c main.c)";
        // A repeated path finds the item already there and adds nothing.
        QTest::newRow("a second add changes nothing")
            << QStringList{"Src/main.c", "Src/gpio.c", "Src/main.c"} << "Src(gpio.c main.c)"
            << "Src(gpio.c main.c)";
        QTest::newRow("reverse order of addition")
            << QStringList{"Src/a.c", "Src/b.c", "Src/c.c"} << "Src(c.c b.c a.c)"
            << "Src(a.c b.c c.c)";
        QTest::newRow("same name in two folders")
            << QStringList{"Inc/x/main.h", "Src/x/main.c", "main.c"}
            << "Inc(x(main.h)) Src(x(main.c)) main.c"
            << "Inc(x(main.h)) Src(x(main.c)) main.c";
        // Adding b*.c, a[1].c, bx.c, a1.c gives the reverse order unsorted. Sorted by character
        // code, '1' comes before '[' and '*' before 'x', so the order is a1.c a[1].c b*.c bx.c.
        QTest::newRow("wildcard letters are plain text")
            << QStringList{"Src/b*.c", "Src/a[1].c", "Src/bx.c", "Src/a1.c"}
            << "Src(a1.c bx.c a[1].c b*.c)"
            << "Src(a1.c a[1].c b*.c bx.c)";
        // An empty path creates no item at all.
        QTest::newRow("empty path") << QStringList{""} << ""
                                    << "";
    }

    void pathsBecomeNestedItems()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, unsorted);
        QFETCH(QString, sorted);
        MyTreeWidget tree;
        for (const QString& path : paths) {
            tree.addPathItem(path);
        }
        QCOMPARE(outline(tree), unsorted);
        tree.sortItemsAscending();
        QCOMPARE(outline(tree), sorted);
    }

    void itemsCarryTheirFolderAndPart()
    {
        MyTreeWidget tree;
        tree.addPathItem(QStringLiteral("Core/Src/main.c"));
        // findPathItem takes the file name and its full folder path; the file item keeps its name
        // under UserRole + 1.
        QTreeWidgetItem* file = tree.findPathItem(QStringLiteral("main.c"), "Core/Src");
        QVERIFY(file);
        QCOMPARE(file->data(0, Qt::UserRole + 1).toString(), QStringLiteral("main.c"));
        QCOMPARE(file->parent()->text(0), QStringLiteral("Src"));
        // Folders created on the way to a file are left expanded.
        QVERIFY(file->parent()->isExpanded());
        // The top-level folder holds an empty string under UserRole.
        QCOMPARE(tree.topLevelItem(0)->data(0, Qt::UserRole).toString(), QString());
        // Only the full folder path matches, so "Core" alone does not find a file that sits under
        // Core/Src.
        QVERIFY(!tree.findPathItem(QStringLiteral("main.c"), "Core"));
        QVERIFY(!tree.findPathItem(QString(), QString()));
    }

    void selectItemsMarksExactMatchesOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("bracket name") << "a[1].c" << QStringList{"a[1].c"};
        QTest::newRow("star name") << "b*.c" << QStringList{"b*.c"};
        // One main.c sits under Src and one under Test, and both are selected in tree order.
        QTest::newRow("in two folders") << "main.c" << QStringList{"main.c", "main.c"};
        QTest::newRow("no wildcard match") << "*.c" << QStringList{};
    }

    void selectItemsMarksExactMatchesOnly()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, selected);
        MyTreeWidget tree;
        for (const char* path :
             {"Src/a[1].c", "Src/a1.c", "Src/b*.c", "Src/bx.c", "Src/main.c", "Test/main.c"}) {
            tree.addPathItem(QString::fromLatin1(path));
        }
        // Selecting bx.c first shows that selectItems replaces the selection: bx.c is never in the
        // expected list.
        tree.selectItems(QStringLiteral("bx.c"));
        tree.selectItems(text);
        QStringList texts;
        for (const QTreeWidgetItem* item : tree.selectedItems()) {
            texts << item->text(0);
        }
        QCOMPARE(texts, selected);
    }

    void uncalledEditsOfTheCurrentItem()
    {
        MyTreeWidget tree;
        tree.addPathItem(QStringLiteral("Src/a.c"));
        tree.addPathItem(QStringLiteral("Src/b.c"));
        tree.sortItemsDescending();
        QCOMPARE(outline(tree), QStringLiteral("Src(b.c a.c)"));
        // With no current item, the insert does nothing.
        tree.insertItemAfterCurrent(QStringLiteral("none"));
        QCOMPARE(outline(tree), QStringLiteral("Src(b.c a.c)"));
        tree.setCurrentItem(tree.topLevelItem(0)->child(0));
        // The new item becomes a sibling placed right after the current one.
        tree.insertItemAfterCurrent(QStringLiteral("c.c"));
        QCOMPARE(outline(tree), QStringLiteral("Src(b.c c.c a.c)"));
        tree.removeCurrentItem();
        QCOMPARE(outline(tree), QStringLiteral("Src(c.c a.c)"));
        tree.setCurrentItem(tree.topLevelItem(0));
        // Removing the top-level folder takes its children with it, leaving an empty outline.
        tree.removeCurrentItem();
        QCOMPARE(outline(tree), QString());
        // A further remove with nothing current only has to return.
        tree.removeCurrentItem();
    }
};

QTEST_MAIN(TestMyTreeWidget)
#include "tst_mytreewidget.moc"

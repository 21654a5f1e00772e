/*
 * Checks the two board tree widgets: their header columns, where a board row is placed, and what a
 * double click announces. A board goes under the first row that matches its type in a pre-order
 * search, and it is dropped when no such row exists. A double click emits the full field list of a
 * board row but nothing for a type row. The select list joins its trailing name words into one
 * field. The board drag payload offers exactly one format.
 */
#include "dialogs/boardlistwidget.h"
#include "dialogs/boardselectwidget.h"
#include "files/mimemachineboard.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Double-clicks the row as a user would, on the list's viewport.
void doubleClick(QTreeWidget& list, QTreeWidgetItem* item)
{
    // Expanding first makes child rows visible. A collapsed child has an empty visual rect, so its
    // centre would not fall on the row.
    list.expandAll();
    // Scrolling brings the row into the viewport, so the computed centre is a point the view
    // really shows.
    list.scrollToItem(item);
    const QPoint at = list.visualItemRect(item).center();
    // The view takes a double click only after the press that begins it.
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Builds an eight-field board row: the type first, then the id, then six fields that the tests
// only compare and never interpret.
QStringList board(const QString& type, const QString& id)
{
    return {type, id, "STM32F103", "72MHz", "64kB", "20kB", "Blue Pill", "cubemx"};
}

} // namespace

// Each slot builds its own widgets, so no state carries over from one test to the next.
class TestBoardLists : public QObject
{
    Q_OBJECT

private slots:
    void headers();
    void boardGoesUnderTheFirstRowOfItsType();
    void doubleClickAnnouncesBoardRowsOnly();
    void selectListJoinsTheNameWords_data();
    void selectListJoinsTheNameWords();
    void shortRowsGiveEmptyCells();
    void boardPayload_data();
    void boardPayload();
};

void TestBoardLists::headers()
{
    BoardListWidget list(nullptr, "unused");
    BoardSelectWidget select;
    // The list has seven columns, so index 6 is its last header. The select list has six columns,
    // so index 5 is its last header.
    QCOMPARE(list.columnCount(), 7);
    QCOMPARE(list.headerItem()->text(6), QStringLiteral("Framework"));
    QCOMPARE(select.columnCount(), 6);
    QCOMPARE(select.headerItem()->text(5), QStringLiteral("Name"));
}

void TestBoardLists::boardGoesUnderTheFirstRowOfItsType()
{
    BoardListWidget list;
    list.addItem(board("nobody", "x"));
    // With no type rows yet, the board has no parent to go under and is dropped rather than put at
    // top level.
    QCOMPARE(list.topLevelItemCount(), 0);
    list.addType("ststm32");
    // The same type added twice gives two top-level rows. The counts below show that the board
    // goes under the first of them only.
    list.addType("ststm32");
    list.addItem(board("ststm32", "bluepill"));
    QCOMPARE(list.topLevelItem(0)->childCount(), 1);
    QCOMPARE(list.topLevelItem(1)->childCount(), 0);
    // A board whose id names a later type is found first, in pre-order.
    list.addType("bluepill");
    list.addItem(board("bluepill", "nested"));
    QTreeWidgetItem* first = list.topLevelItem(0)->child(0);
    QCOMPARE(first->childCount(), 1);
    QCOMPARE(first->child(0)->text(0), QStringLiteral("nested"));
    // The type row added third stays empty, which shows that the match inside the first type's
    // subtree came first.
    QCOMPARE(list.topLevelItem(2)->childCount(), 0);
}

void TestBoardLists::doubleClickAnnouncesBoardRowsOnly()
{
    BoardListWidget list;
    list.resize(800, 400);
    list.show();
    // Waiting for exposure lets the view lay out its rows, so visualItemRect and the synthetic
    // clicks hit real rows.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The non-ASCII type and id check that the text reaches the signal unchanged.
    list.addType("Büro");
    list.addItem(board("Büro", "bürobrett"));
    QSignalSpy announced(&list, &BoardTreeWidget::sgDoubleClink);

    // A double click on a type row must not emit.
    doubleClick(list, list.topLevelItem(0));
    QCOMPARE(announced.size(), 0);
    doubleClick(list, list.topLevelItem(0)->child(0));
    QCOMPARE(announced.size(), 1);
    // The signal carries the whole eight-field list given to addItem, not only the shown columns.
    QCOMPARE(announced.first().first().toStringList(),
             (QStringList{"Büro", "bürobrett", "STM32F103", "72MHz", "64kB", "20kB", "Blue Pill",
                          "cubemx"}));
}

void TestBoardLists::selectListJoinsTheNameWords_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("name");

    // Name words start at field 6. The cases expect each word to be trimmed, blank words to be
    // dropped and the rest to be joined with single spaces. For example, {"Blue", "Pill", " "}
    // gives "Blue Pill".
    QTest::newRow("two words and a blank") << QStringList{"Blue", "Pill", " "} << "Blue Pill";
    QTest::newRow("runs of whitespace") << QStringList{" Nucleo\t", "F103RB "} << "Nucleo F103RB";
    // With no name words, the seventh field is still sent, as an empty string.
    QTest::newRow("no words") << QStringList() << "";
}

void TestBoardLists::selectListJoinsTheNameWords()
{
    QFETCH(QStringList, words);
    QFETCH(QString, name);
    BoardSelectWidget select;
    select.resize(800, 400);
    select.show();
    QVERIFY(QTest::qWaitForWindowExposed(&select));
    select.addType("ststm32");
    // Six fixed fields come first, then the words. The emitted list has seven entries, with the
    // joined name last.
    select.addItem(QStringList{"ststm32", "id", "mcu", "f", "fl", "ram"} + words);
    QSignalSpy announced(&select, &BoardTreeWidget::sgDoubleClink);
    doubleClick(select, select.topLevelItem(0)->child(0));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.first().first().toStringList(),
             (QStringList{"ststm32", "id", "mcu", "f", "fl", "ram", name}));
}

void TestBoardLists::shortRowsGiveEmptyCells()
{
    BoardListWidget list;
    list.addType("t");
    // The type is not shown as a column, so the id lands in column 0. Columns with no field to
    // fill read as null strings.
    list.addItem({"t", "only-id"});
    BoardSelectWidget select;
    select.addType("t");
    // In the select list, the field after the id lands in column 1, and the cells past the given
    // fields stay empty.
    select.addItem({"t", "id", "mcu"});
    QTreeWidgetItem* row = list.topLevelItem(0)->child(0);
    QCOMPARE(row->text(0), QStringLiteral("only-id"));
    QCOMPARE(row->text(6), QString());
    QTreeWidgetItem* selected = select.topLevelItem(0)->child(0);
    QCOMPARE(selected->text(1), QStringLiteral("mcu"));
    QCOMPARE(selected->text(4), QString());
    QCOMPARE(selected->text(5), QString());
}

void TestBoardLists::boardPayload_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("held");

    // Only the exact lower-case board type is held, so a check in capitals fails because hasFormat
    // compares case-sensitively.
    QTest::newRow("own type") << "text/corvane-board" << true;
    QTest::newRow("task type") << "text/corvane-task" << false;
    QTest::newRow("capitals") << "TEXT/CORVANE-BOARD" << false;
}

void TestBoardLists::boardPayload()
{
    QFETCH(QString, type);
    QFETCH(bool, held);
    // The non-ASCII name checks that the text is stored and read back as UTF-8 bytes under the one
    // format.
    MimeMachineBoard payload(QStringLiteral("Büro-Brett"));
    QCOMPARE(payload.hasFormat(type), held);
    QCOMPARE(QString::fromUtf8(payload.data("text/corvane-board")), QStringLiteral("Büro-Brett"));
    QCOMPARE(QByteArray(payload.format(0)), QByteArray("text/corvane-board"));
    // Asking for the format past the single one gives a null pointer, so the payload lists exactly
    // one format.
    QCOMPARE(payload.format(1), nullptr);
}

QTEST_MAIN(TestBoardLists)
#include "tst_boardlists.moc"

/*
 * Checks the message-box seam: each test installs a fresh MessageBoxHandler, so the message
 * functions show real QMessageBox dialogs and AskingWindow scopes decide which widget counts as
 * the current window. answerWith queues a callback that waits until the modal box is up, records
 * its parent, title, text and icon, and then presses a key. The data-driven test checks that this
 * key yields the expected button code. cleanup uninstalls the handler before deleting it, so the
 * next test never reaches a freed handler.
 */
#include "model/messages.h"
#include "shell/frame/askingwindow.h"
#include "shell/seams/messageboxhandler.h"

#include <QMessageBox>
#include <QtTest>

namespace {

// What the answering callback found; seen stays false if no box was ever answered, and the test
// checks for that.
struct SeenBox
{
    QWidget* parent = nullptr;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;
};

// Answers the next box with a key once it is up, and notes where it opened.
void answerWith(SeenBox* seen, Qt::Key key)
{
    // A zero timer fires on the next turn of the event loop, which is the modal loop of the box
    // that the message call opens after arming.
    QTimer::singleShot(0, [seen, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No modal QMessageBox is active yet, so the callback re-arms itself and polls again on
        // the next turn.
        if (!box)
            return answerWith(seen, key);
        seen->seen = true;
        seen->parent = box->parentWidget();
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        // The key closes the box, so every field is read before it is sent.
        QTest::keyClick(box, key);
    });
}

} // namespace

class TstMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void askingWindowsNestAndSkipTheDead();
    void keysAnswerTheBoxes_data();
    void keysAnswerTheBoxes();

private:
    MessageBoxHandler* m_handler = nullptr;
};

void TstMessageBoxes::init()
{
    m_handler = new MessageBoxHandler;
    setMessageHandler(m_handler);
}

void TstMessageBoxes::cleanup()
{
    // The handler is detached before it is deleted, so the global never points at a freed handler
    // between tests.
    setMessageHandler(nullptr);
    delete m_handler;
    m_handler = nullptr;
}

void TstMessageBoxes::askingWindowsNestAndSkipTheDead()
{
    QVERIFY(!AskingWindow::current());
    QWidget older;
    {
        AskingWindow outer(&older);
        // current() gives the widget of the innermost AskingWindow that is still alive.
        QCOMPARE(AskingWindow::current(), &older);
        {
            // A command of another window run from inside a command.
            QWidget newer;
            AskingWindow inner(&newer);
            QCOMPARE(AskingWindow::current(), &newer);
        }
        // Leaving the inner scope restores the outer window as current.
        QCOMPARE(AskingWindow::current(), &older);
        {
            // A window that goes away while its command runs is skipped.
            auto* doomed = new QWidget;
            AskingWindow inner(doomed);
            delete doomed;
            // The inner AskingWindow still exists, but its widget is gone, so current() falls back
            // to the outer one.
            QCOMPARE(AskingWindow::current(), &older);
        }
    }
    QVERIFY(!AskingWindow::current());
}

void TstMessageBoxes::keysAnswerTheBoxes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    // kind selects the call: 0 is warningMessage, 1 is confirmMessage and 2 is informationMessage;
    // keys and answers are stored as ints for the data table.
    QTest::newRow("confirm Return") << 1 << int(Qt::Key_Return) << int(QMessageBox::Ok);
    QTest::newRow("confirm Escape") << 1 << int(Qt::Key_Escape) << int(QMessageBox::Cancel);
    QTest::newRow("warning Return") << 0 << int(Qt::Key_Return) << int(QMessageBox::Ok);
    QTest::newRow("information Return") << 2 << int(Qt::Key_Return) << int(QMessageBox::Ok);
}

void TstMessageBoxes::keysAnswerTheBoxes()
{
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(int, answer);
    // These checks tie the seam's return codes to QMessageBox buttons, so a result can be compared
    // with a QMessageBox value.
    QCOMPARE(int(QMessageBox::Ok), MessageOk);
    QCOMPARE(int(QMessageBox::Cancel), MessageCancel);

    SeenBox seen;
    // The answer is armed before the call because the call blocks inside the box's own event loop.
    answerWith(&seen, Qt::Key(key));
    int result = 0;
    if (kind == 0)
        result = warningMessage("w");
    else if (kind == 1)
        result = confirmMessage("File exists. Do you want to overwrite it?");
    else
        result = informationMessage("i");
    QVERIFY(seen.seen);
    QCOMPARE(result, answer);
    QCOMPARE(seen.title, QString("corvane"));
    // Only information boxes carry the Information icon; warning and confirm boxes both carry
    // Warning.
    QCOMPARE(seen.icon, kind == 2 ? QMessageBox::Information : QMessageBox::Warning);
    // Before any window exists the box has no parent.
    QVERIFY(!seen.parent);
}

QTEST_MAIN(TstMessageBoxes)
#include "tst_messageboxes.moc"

/*
 * Tests the global message functions and their replaceable handler, plus the version fields of
 * AppInfo. With no handler installed, each message function answers MessageOk; once a handler is
 * installed, calls reach it in order and confirm passes its answer back. cleanup runs after every
 * slot and removes the handler, so a handler living on a slot's stack is not left installed.
 */
#include "model/appinfo.h"
#include "model/messagehandler.h"
#include "model/messages.h"

#include <QtTest>

namespace {

// Answers the boxes headlessly and remembers what was asked.
class RecordingHandler : public MessageHandler
{
public:
    // Each override records its kind and text in asked, so the test can check both the order and
    // which box was used.
    int warning(const QString& text) override
    {
        asked.append("warning:" + text);
        return MessageOk;
    }
    int confirm(const QString& text) override
    {
        asked.append("confirm:" + text);
        return answer;
    }
    int information(const QString& text) override
    {
        asked.append("information:" + text);
        return MessageOk;
    }
    QStringList asked;
    // Cancel by default, so a test that forgets to set an answer does not get an accidental Ok.
    int answer = MessageCancel;
};

} // namespace

class TstMessages : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setMessageHandler(nullptr); }
    void buttonCodesAreThoseOfTheToolkit();
    void withoutHandlerEveryBoxAnswersOk();
    void installedHandlerAnswers_data();
    void installedHandlerAnswers();
    void appInfoVersion();
};

void TstMessages::buttonCodesAreThoseOfTheToolkit()
{
    QCOMPARE(MessageOk, 1024);
    QCOMPARE(MessageCancel, 4194304);
}

void TstMessages::withoutHandlerEveryBoxAnswersOk()
{
    QVERIFY(!messageHandler());
    QCOMPARE(warningMessage("w"), MessageOk);
    QCOMPARE(confirmMessage("c"), MessageOk);
    QCOMPARE(informationMessage("i"), MessageOk);
}

void TstMessages::installedHandlerAnswers_data()
{
    QTest::addColumn<int>("answer");
    // Both rows are needed to show confirm returns the handler's answer and not a fixed Ok.
    QTest::newRow("ok") << MessageOk;
    QTest::newRow("cancel") << MessageCancel;
}

void TstMessages::installedHandlerAnswers()
{
    QFETCH(int, answer);
    RecordingHandler handler;
    handler.answer = answer;
    setMessageHandler(&handler);
    QCOMPARE(messageHandler(), &handler);
    QCOMPARE(confirmMessage("File exists. Do you want to overwrite it?"), answer);
    QCOMPARE(warningMessage("File cannot be written."), MessageOk);
    QCOMPARE(informationMessage("done"), MessageOk);
    QCOMPARE(handler.asked, QStringList({"confirm:File exists. Do you want to overwrite it?",
                                         "warning:File cannot be written.", "information:done"}));
}

void TstMessages::appInfoVersion()
{
    QObject owner;
    // The parent passed in is also stored as parentWidget, and getVersion combines major 1 and
    // minor 4 into 1.4.
    auto* info = new AppInfo(&owner);
    QCOMPARE(info->parent(), &owner);
    QCOMPARE(info->parentWidget, &owner);
    QCOMPARE(info->major, 1);
    QCOMPARE(info->minor, 4);
    QCOMPARE(info->buildDate, QStringLiteral("2017-10-10"));
    QCOMPARE(info->getVersion(), 1.4);
    // Deleting it first removes it from the owner's children, so the owner's destructor does not
    // delete it again.
    delete info;
}

QTEST_GUILESS_MAIN(TstMessages)
#include "tst_messages.moc"

// Today's gdb-multiarch against the test board under qemu: a fresh recording of the debug
// session's commands must pass the same checks as the committed transcript.
#include "mirecorder.h"
#include "transcriptcheck.h"

#include <QtTest>

class TestMiReal : public QObject
{
    Q_OBJECT

private slots:
    void freshRecordingPassesTheSessionsChecks();
};

void TestMiReal::freshRecordingPassesTheSessionsChecks()
{
    MiRecorder recorder;
    QVERIFY2(recorder.record(60000), qPrintable(recorder.error()));
    const QStringList failures = checkTranscript(recorder.transcript(), recorder.commands());
    QVERIFY2(failures.isEmpty(),
             qPrintable(failures.join(QLatin1Char('\n')) + QStringLiteral("\n") +
                        QString::fromLatin1(recorder.transcript())));
}

QTEST_GUILESS_MAIN(TestMiReal)
#include "tst_mireal.moc"

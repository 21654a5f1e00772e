// The kernel over many tasks: 70, more than one dump frame can carry for the 32-bit tables,
// and 64, one more than fit (the cut falls inside the table, not at its end). Only the first
// three tasks have a task structure.
#include "hosttask.h"
#include "kernelscript.h"

#include <QtTest>

#include <cstring>

class TestKernelWide : public QObject
{
    Q_OBJECT

private slots:
    void dumpsFitOneFrame_data();
    void dumpsFitOneFrame();
    void everyTaskCanWait();
    void tasksWithoutStructureAreSkipped();
};

void TestKernelWide::dumpsFitOneFrame_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("dataLength");

    // States take a byte per task and all fit; events and timers take four bytes per task
    // and are cut to the 63 whole entries that fit into 254 data bytes.
    const int n = sysTaskNum();
    QTest::newRow("states") << "dumpstate" << 0 << qMin(n, 254);
    QTest::newRow("events") << "dumpevent" << 1 << qMin(n, 63) * 4;
    QTest::newRow("timers") << "dumptimer" << 3 << qMin(n, 63) * 4;
}

void TestKernelWide::dumpsFitOneFrame()
{
    QFETCH(QString, command);
    QFETCH(int, type);
    QFETCH(int, dataLength);

    QCOMPARE(sysTaskNum(), uint8_t(HOST_TASK_NUM));
    KernelScript kernel;
    for (uint8_t id = 0; id < HOST_TASK_NUM; ++id) {
        taskSetState(id, uint8_t(id + 1));
        taskPostEvent(id, uint8_t(id % 32));
        taskSetTick(id, 1000u + id);
    }
    KernelScript::clearOutput();
    QVERIFY(kernel.run(command));

    const QByteArray out = KernelScript::output();
    QCOMPARE(out.size(), dataLength + 8);
    QCOMPARE(quint8(out.at(3)), quint8(dataLength + 1));
    QCOMPARE(int(quint8(out.at(4))), type);
    const void* table = type == 0   ? static_cast<const void*>(taskState)
                        : type == 1 ? static_cast<const void*>(taskEvent)
                                    : static_cast<const void*>(taskTick);
    QCOMPARE(out.mid(5, dataLength), QByteArray(static_cast<const char*>(table), dataLength));
    QCOMPARE(quint8(out.back()), quint8(0x0D));
}

void TestKernelWide::everyTaskCanWait()
{
    constexpr int n = HOST_TASK_NUM;
    KernelScript kernel;
    for (uint8_t id = 0; id < n; ++id)
        taskPostEvent(id, 1);
    QCOMPARE(sysActiveCount(), uint8_t(n));
    QVERIFY(kernel.run(QStringLiteral("prior %1 2; prior %2 2").arg(n - 1).arg(n - 2)));
    uint8_t ids[256];
    QCOMPARE(hostReadyList(ids, 255), uint8_t(n));
    QCOMPARE(ids[0], uint8_t(0));
    QCOMPARE(ids[1], uint8_t(n - 1));
    QCOMPARE(ids[2], uint8_t(n - 2));
    QCOMPARE(ids[3], uint8_t(1));
    QCOMPARE(ids[n - 1], uint8_t(n - 3));
}

void TestKernelWide::tasksWithoutStructureAreSkipped()
{
    KernelScript kernel;
    QVERIFY(kernel.run(QStringLiteral("init; post 50 0; run; timer 60 4; tick 4")));
    QCOMPARE(kernel.mismatches(QStringLiteral("ret=1 ev50=1 tick60=0 calls=0:init,2:init")),
             QString());
}

QTEST_GUILESS_MAIN(TestKernelWide)
#include "tst_kernelwide.moc"

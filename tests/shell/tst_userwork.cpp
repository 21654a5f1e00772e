// What a user did stays, and what a closed project showed goes: a real
// window on the objects fixture, driven through its menus and dialogs.
#include "codeanswers.h"
#include "files/folders.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "objectwindow.h"
#include "shell/docks/corvanelist.h"
#include "shell/docks/outputview.h"
#include "shell/frame/maindocks.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace objects;

namespace {

QStringList signalNames(const Machine* task)
{
    QStringList names;
    for (const Interface* f : task->interface->users)
        names << f->funName;
    return names;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test slot runs between init and cleanup, so every test gets its own copy of the fixture, a
// new control and a window with that copy open.
class TestUserWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedSignalStaysHoweverTheDialogCloses_data();
    void storedSignalStaysHoweverTheDialogCloses();
    void restartKeepsTheInitialLabel();
    void closeEmptiesWhatShowedTheProject();

private:
    // Replaced at each init, which deletes the previous temporary folder, so no test sees the copy
    // an earlier test saved over.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
    std::unique_ptr<MainControl> m_control;
    std::unique_ptr<MainWindow> m_window;
};

void TestUserWork::init()
{
    // Paired with stopAnswering at the end of cleanup, after the window and control are gone.
    answer::startAnswering();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_path = m_folder->filePath(QStringLiteral("objects.zarn"));
    QVERIFY(QFile::copy(fixturePath(), m_path));
    // Owner read and write on the copy lets the fileSave in the signal test write over it.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_control = std::make_unique<MainControl>(QStringLiteral("English"), shellTestServices());
    m_window.reset(m_control->newWindow());
    m_window->fileOpenRecent(m_path);
    // A null project here means the copy did not open, and every test body would fail on it.
    QVERIFY(m_window->project());
}

void TestUserWork::cleanup()
{
    closePopups();
    // The window goes before the control that made it, the reverse of the order in init.
    m_window.reset();
    m_control.reset();
    answer::stopAnswering();
}

void TestUserWork::storedSignalStaysHoweverTheDialogCloses_data()
{
    // All three rows add the same signal and differ only in how the dialog is closed afterwards.
    QTest::addColumn<QString>("closing");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("the close button") << QStringLiteral("close");
    QTest::newRow("Cancel while browsing") << QStringLiteral("cancel");
}

void TestUserWork::storedSignalStaysHoweverTheDialogCloses()
{
    QFETCH(QString, closing);
    MainWindow& w = *m_window;
    showTask(w);
    Machine* task = shown(w);
    QCOMPARE(task->name, QStringLiteral("task"));
    const QStringList before = signalNames(task);

    // The handler answers the signals dialog the triggered entry shows: it adds sigStored,
    // confirms its code with PB_OK, then leaves by a path other than the dialog's own acceptance.
    DialogRunner::expect([closing](QDialog* dialog) {
        auto* list = qobject_cast<InterfaceListDialog*>(dialog);
        QVERIFY(list);
        QTest::mouseClick(list->PB_Add, Qt::LeftButton);
        list->te_code->setText(QStringLiteral("void sigStored(int n)\n{\n}"));
        QTest::mouseClick(list->PB_OK, Qt::LeftButton);
        // After PB_OK the editor must have left editing, and exactly one list item must match the
        // new name.
        QVERIFY(!list->editing());
        QCOMPARE(list->list->findItems(QStringLiteral("sigStored"), Qt::MatchExactly).size(), 1);
        if (closing == QLatin1String("escape"))
            QTest::keyClick(list, Qt::Key_Escape);
        else if (closing == QLatin1String("close"))
            QVERIFY(list->close());
        else
            QTest::mouseClick(list->PB_Cancel, Qt::LeftButton);
        QVERIFY(!list->isVisible());
    });
    w.actions()->signalsEntry->trigger();

    // Comparing whole lists checks that sigStored is appended at the end and that no other signal
    // was added, dropped or moved.
    QCOMPARE(signalNames(task), before + QStringList{"sigStored"});
    QVERIFY(w.project()->changed);
    QVERIFY(w.fileSave());
    // The saved bytes, not just the model, must carry the new signal, so the kept entry really
    // reaches the file.
    QVERIFY(readBytes(m_path).contains("funName=\"sigStored\""));
}

// The options file written at a first start (OK in the options dialog,
// nothing changed) must give the next start the same initial label.
void TestUserWork::restartKeepsTheInitialLabel()
{
    m_window.reset();
    m_control.reset();
    // With the options file gone, the new control starts from defaults, as at a first start.
    QFile::remove(optionsFilePath());
    m_control = std::make_unique<MainControl>(QStringLiteral("English"), shellTestServices());
    m_window.reset(m_control->newWindow());
    const QString first = m_window->options().initialDescriptor;
    QCOMPARE(first, QStringLiteral("init state"));
    DialogRunner::expect([](QDialog* dialog) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // OK with nothing edited must still write the options file, which the next line checks.
    m_window->actions()->optionsEntry->trigger();
    QVERIFY(QFile::exists(optionsFilePath()));
    m_window.reset();
    m_control.reset();
    m_control = std::make_unique<MainControl>(QStringLiteral("English"), shellTestServices());
    m_window.reset(m_control->newWindow());
    // The stored form differs from the shown one (the options test expects init_state on disk for
    // init state), so this checks that reading turns it back into the same label.
    QCOMPARE(m_window->options().initialDescriptor, first);
}

void TestUserWork::closeEmptiesWhatShowedTheProject()
{
    MainWindow& w = *m_window;
    CorvaneList* tasks = w.docks()->taskLibrary;
    CorvaneList* drivers = w.docks()->driverLibrary;
    // Taken before the project adds anything, to compare with after the close.
    const QString driverFolder = drivers->folder();
    const int taskEntries = tasks->count();
    // What a board load brings: the project's own tasks and its series'
    // drivers.
    const QString ownTask = m_folder->filePath(QStringLiteral("own.task"));
    tasks->tryAddItem(QStringLiteral("own"), ownTask);
    drivers->setDirectory(m_folder->path());
    w.logError(QStringLiteral("a line of the project"));
    QVERIFY(!w.outputView()->toPlainText().isEmpty());

    // Cleared so the close finds no unsaved changes.
    w.project()->changed = false;
    w.actions()->closeAct->trigger();
    QVERIFY(!w.project());
    QCOMPARE(w.outputView()->toPlainText(), QString());
    QCOMPARE(tasks->count(), taskEntries);
    for (int i = 0; i < tasks->count(); ++i)
        QVERIFY(tasks->item(i)->data(Qt::UserRole).toString() != ownTask);
    // The driver list was pointed at the temporary folder above; closing must bring back the
    // folder it had before.
    QCOMPARE(drivers->folder(), driverFolder);
}

QTEST_MAIN(TestUserWork)
#include "tst_userwork.moc"

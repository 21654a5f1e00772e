// The window's export and print commands, triggered from their menu
// entries on a fixture project: what they write, what they say, and what
// they leave of the project and the canvas.

#include "answeringmessages.h"
#include "diagram/drawarea.h"
#include "diagram/printmanager.h"
#include "diagram/scrollview.h"
#include "dialogs/dialogrunner.h"
#include "files/filedialogs.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"
#include "shell/commands/edit.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QAction>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Answers each save dialog with the next queued name; none left is Cancel.
class QueuedDialogs : public FileDialogs
{
public:
    explicit QueuedDialogs(QStringList* names) : m_names(names) {}
    QString getOpenFileName(Dialog, const QString&) override { return QString(); }
    QString getSaveFileName(Dialog, const QString&, const QString&) override
    {
        return m_names->isEmpty() ? QString() : m_names->takeFirst();
    }
    bool askStateCodes(const QString&) override { return false; }

private:
    QStringList* m_names;
};

} // namespace

class TstWindowPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportWritesThePicture_data();
    void exportWritesThePicture();
    void exportThatWritesNothingSaysNoExported_data();
    void exportThatWritesNothingSaysNoExported();
    void undoAfterExportBringsDeletedTransitionBack();
    void printWritesPdfWithWaitCursorDuringDialog();

private:
    // The fixture's task shown in its state view.
    void openTask();

    QTemporaryDir m_dir;
    QStringList m_names;
    AnsweringMessages m_boxes;
    std::unique_ptr<MainControl> m_control;
    std::unique_ptr<MainWindow> m_window;
    Project* m_project = nullptr;
    Machine* m_task = nullptr;
};

void TstWindowPictures::init()
{
    m_names.clear();
    m_boxes = AnsweringMessages();
    setMessageHandler(&m_boxes);
    DialogRunner::setTestMode(true);
    ServiceFactory services = shellTestServices();
    services.fileDialogs = [this](QWidget*) {
        return std::unique_ptr<FileDialogs>(new QueuedDialogs(&m_names));
    };
    m_control = std::make_unique<MainControl>(QStringLiteral("English"), services);
    m_window.reset(m_control->newWindow());
    openTask();
}

void TstWindowPictures::cleanup()
{
    m_window.reset();
    m_control.reset();
    DialogRunner::setTestMode(false);
    setMessageHandler(nullptr);
}

void TstWindowPictures::openTask()
{
    m_window->fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"));
    m_project = m_window->project();
    QVERIFY(m_project);
    m_task = m_project->machineAt(0);
    QVERIFY(m_task);
    m_project->currentMachine = m_task;
    m_window->setViewKind(ViewKind::States);
    m_project->changed = false;
}

void TstWindowPictures::exportWritesThePicture_data()
{
    QTest::addColumn<bool>("svg");
    QTest::newRow("svg") << true;
    QTest::newRow("png") << false;
}

void TstWindowPictures::exportWritesThePicture()
{
    QFETCH(bool, svg);

    // Selected objects must not show in the picture and stay unselected.
    Selection* selection = m_window->canvasSelection();
    selection->selectState(m_task->states.first(), true);
    const qsizetype records = m_project->undoLog->records.size();
    QSignalSpy changes(m_project, &Project::signalChanged);

    const QString name = m_dir.filePath(QStringLiteral("task"));
    m_names << name;
    QAction* entry =
        svg ? m_window->actions()->exportSvgEntry : m_window->actions()->exportPngEntry;
    entry->trigger();

    const QString file = name + (svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
    if (svg) {
        QSvgRenderer renderer(file);
        QVERIFY(renderer.isValid());
        QVERIFY(!renderer.defaultSize().isEmpty());
    } else {
        QVERIFY(!QImage(file).isNull());
    }
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("File %1 exported.").arg(QFileInfo(file).fileName()));
    QVERIFY(selection->selectedStates().isEmpty());
    QVERIFY(!m_task->states.first()->selected);
    QVERIFY(m_boxes.asked.isEmpty());
    QVERIFY(!m_project->changed);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_project->undoLog->records.size(), records);
}

void TstWindowPictures::exportThatWritesNothingSaysNoExported_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("cancelled dialog") << QString() << QStringList();
    QTest::newRow("folder in the way")
        << "blocked.svg"
        << QStringList{"File exists. Do you want to overwrite it?", "File cannot be written."};
}

void TstWindowPictures::exportThatWritesNothingSaysNoExported()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, boxes);

    if (!answer.isEmpty()) {
        QVERIFY(QDir().mkpath(m_dir.filePath(answer)));
        m_names << m_dir.filePath(answer);
    }
    m_window->statusBar()->clearMessage();
    QVERIFY(!m_window->fileExportSVG());
    QCOMPARE(m_boxes.asked, boxes);
    QVERIFY(!m_window->statusBar()->currentMessage().contains(QLatin1String("exported.")));
    QVERIFY(!m_project->changed);
}

void TstWindowPictures::undoAfterExportBringsDeletedTransitionBack()
{
    GState* state = m_task->states.first();
    QCOMPARE(state->outgoing.size(), 1);
    GTransition* transition = state->outgoing.first();
    Selection* selection = m_window->canvasSelection();
    selection->selectTransition(transition, true);
    m_window->commandEdit()->deleteSelection(selection, m_task);
    QVERIFY(transition->deleted);

    m_names << m_dir.filePath(QStringLiteral("after-delete.png"));
    QVERIFY(m_window->fileExportPNG());
    m_project->undoLog->undo();
    QVERIFY(!transition->deleted);
    QCOMPARE(state->outgoing, QList<GTransition*>{transition});
}

void TstWindowPictures::printWritesPdfWithWaitCursorDuringDialog()
{
    const QString pdf = m_dir.filePath(QStringLiteral("task.pdf"));
    const Qt::CursorShape before = m_window->canvasViewport()->cursor().shape();
    Qt::CursorShape during = Qt::ArrowCursor;
    const qsizetype records = m_project->undoLog->records.size();
    QSignalSpy changes(m_project, &Project::signalChanged);
    DialogRunner::expect([&](QDialog* d) {
        during = m_window->canvasViewport()->cursor().shape();
        auto* dialog = qobject_cast<QPrintDialog*>(d);
        QVERIFY(dialog);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        d->done(QDialog::Accepted);
    });
    m_window->actions()->printAct->trigger();

    QCOMPARE(during, Qt::WaitCursor);
    QCOMPARE(m_window->canvasViewport()->cursor().shape(), before);
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(m_boxes.asked.isEmpty());
    QVERIFY(!m_project->changed);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_project->undoLog->records.size(), records);

    // The printer keeps the settings for the next printout of the window.
    QCOMPARE(m_window->printManager()->printer->outputFileName(), pdf);
}

QTEST_MAIN(TstWindowPictures)
#include "tst_windowpictures.moc"

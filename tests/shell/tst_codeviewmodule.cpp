// The program's way to the code editor and the source viewer: the code view module, opened
// at their first use by a test program linked as the program is (it exports what the module
// takes from it); and a module that is missing, broken or another library.

#include "../analysis/readbacktest.h"
#include "model/machine.h"
#include "model/project.h"
#include "modulewindow.h"
#include "services/codeeditor.h"
#include "services/codeviewparts.h"
#include "services/sourceviewer.h"
#include "shell/codeviewmodule.h"
#include "shell/frame/mainwindow.h"
#include "shell/programservices.h"

#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace readbacktest;

class TestCodeViewModule : public QObject
{
    Q_OBJECT

private:
    ModuleWindow m_window;

    // A window with the program's services, the code view's parts from the module at
    // modulePath, on a fresh copy of the code-view fixture, in the state view of its first task.
    MainWindow& openTask(const QString& modulePath)
    {
        MainWindow& window = m_window.open(moduleServices(modulePath));
        window.setViewKind(ViewKind::States);
        window.project()->currentMachine = window.project()->machineAt(0);
        window.project()->changed = false;
        return window;
    }

private slots:
    void cleanup() { m_window.close(); }

    // These two first: nothing else in this program opens the module.
    void closingAProjectLeavesTheModuleUnopened()
    {
        MainWindow& window = openTask(QStringLiteral(CORVANE_CODEVIEW_MODULE));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Closing a project (Close, Open elsewhere, quit) has no editor to empty yet.
        window.closeProject();
        QVERIFY(!window.project());
        QVERIFY(!mapped("/corvane-codeview.so"));
        QVERIFY(!mapped("/libqscintilla2"));
    }

    void theModuleOpensAtTheCodeViewsFirstUse()
    {
        QVERIFY(!mapped("/libqscintilla2"));
        MainWindow& window = openTask(QStringLiteral(CORVANE_CODEVIEW_MODULE));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!mapped("/libqscintilla2"));
        QVERIFY(!mapped("/corvane-codeview.so"));

        window.cppAction();
        QVERIFY(window.codeViewShown());
        QVERIFY(mapped("/corvane-codeview.so"));
        QVERIFY(mapped("/libqscintilla2"));
        CodeEditor* editor = window.codeEditor();
        QCOMPARE(editor->metaObject()->className(), "CustomTextEdit");
        // The module's classes derive from the program's own meta-objects, not copies of them:
        // with copies, the window's connections to the editor's signals would not hold.
        QCOMPARE(editor->metaObject()->superClass(), &CodeEditor::staticMetaObject);
        QCOMPARE(window.centralStack()->currentWidget(), editor->editorWidget());

        // A key typed in the editor reaches the window through those signals, and the text
        // is read back on the way out.
        const QString text = editor->text();
        QVERIFY(!window.project()->codeEdited);
        editor->setAbsPosition(int(text.size()));
        QTest::keyClick(editor->editorWidget(), Qt::Key_Return);
        QVERIFY(window.project()->codeEdited);
        QVERIFY(window.project()->changed);
        QCOMPARE(editor->text(), text + QLatin1Char('\n'));
        window.cppAction();
        QVERIFY(!window.codeViewShown());
        QVERIFY(!window.project()->machineAt(0)->dirty);

        SourceViewer* viewer = window.sourceViewer();
        QCOMPARE(viewer->metaObject()->className(), "CodeReader");
        QCOMPARE(viewer->metaObject()->superClass(), &SourceViewer::staticMetaObject);
        QSignalSpy added(viewer, &SourceViewer::addBreakPoint);
        const QString source = m_window.folder() + QStringLiteral("/m0.c");
        viewer->showSource(source, QStringLiteral("int a;\nint b;\n"));
        QVERIFY(QMetaObject::invokeMethod(viewer, "marginClicked", Q_ARG(int, 0), Q_ARG(int, 1),
                                          Q_ARG(Qt::KeyboardModifiers, Qt::NoModifier)));
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.at(0).at(1).toInt(), 2);
    }

    void aModuleThatCannotBeOpenedIsRefusedWithItsReason_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("corvane-codeview.so") << QByteArray()
                                 << QStringLiteral("No such file");
        QTest::newRow("broken") << QStringLiteral("corvane-codeview.so")
                                << QByteArray("\x7f"
                                              "ELF but nothing else",
                                              20)
                                << QStringLiteral("corvane-codeview.so");
        QTest::newRow("another library")
            << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6")
            << QByteArray() << QStringLiteral("is no code view module");
    }

    void aModuleThatCannotBeOpenedIsRefusedWithItsReason()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(file);
        if (!bytes.isEmpty()) {
            QFile broken(path);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write(bytes);
        }
        CodeViewModule module(path);
        QVERIFY(!module.parts());
        QVERIFY2(module.errorString().contains(reason), qPrintable(module.errorString()));
        // The first answer stands.
        const QString first = module.errorString();
        QVERIFY(!module.parts());
        QCOMPARE(module.errorString(), first);
    }

    // The code view and the source viewer say why they are empty; the task's code is handed
    // back unchanged and nothing is read back.
    void withoutTheModuleTheCodeIsKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("corvane-codeview.so"));
        MainWindow& window = openTask(path);
        const QStringList before = picture(window.project()->machineAt(0));
        window.cppAction();
        QVERIFY(window.codeViewShown());
        auto* page = qobject_cast<QLabel*>(window.centralStack()->currentWidget());
        QVERIFY(page);
        QVERIFY2(page->text().contains(QStringLiteral("could not be loaded")),
                 qPrintable(page->text()));
        QVERIFY2(page->text().contains(path), qPrintable(page->text()));
        CodeEditor* editor = window.codeEditor();
        QVERIFY(editor->isReadOnly());
        QVERIFY(!editor->text().isEmpty());
        window.cppAction();
        QCOMPARE(picture(window.project()->machineAt(0)), before);
        QVERIFY(!window.project()->changed);

        // A code dialog's editor gives back the code it was given.
        CodeEditor* dialogEditor = moduleServices(path).codeEditor(&window);
        dialogEditor->setText(QStringLiteral("ticks++;"));
        QCOMPARE(dialogEditor->text(), QStringLiteral("ticks++;"));

        auto* viewerPage = qobject_cast<QLabel*>(window.sourceViewer()->viewerWidget());
        QVERIFY(viewerPage);
        QVERIFY(viewerPage->text().contains(path));
        window.sourceViewer()->showFileNunmber(QStringLiteral("/b/m0.c"), QStringLiteral("12"),
                                               QString());
        QVERIFY(viewerPage->text().contains(QStringLiteral("line 12")));
    }
};

QTEST_MAIN(TestCodeViewModule)
#include "tst_codeviewmodule.moc"

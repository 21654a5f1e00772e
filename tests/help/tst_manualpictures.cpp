// The manual's pictures are taken of fixture projects. A reader copies what a
// picture shows, so every state name in it must be one the state dialog lets
// a user type.
#include "dialogs/statepropertiesdlgimpl.h"
#include "files/projectreader.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"

#include <QFile>
#include <QLineEdit>
#include <QtTest>

#include <memory>

class TstManualPictures : public QObject
{
    Q_OBJECT

private slots:
    void shownStatesCanBeTyped_data();
    void shownStatesCanBeTyped();
};

// One row per picture that shows a task's states (the build and debug
// pictures show none): the fixture the picture test opens and the box name
// of the task it shows.
void TstManualPictures::shownStatesCanBeTyped_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("task");
    QTest::newRow("manual-codeview.png") << "codeview/codeview.zarn"
                                         << "bus_io";
    QTest::newRow("manual-trace.png") << "codegen/road.zarn"
                                      << "blink";
}

void TstManualPictures::shownStatesCanBeTyped()
{
    QFETCH(QString, fixture);
    QFETCH(QString, task);
    QFile file(QStringLiteral(CORVANE_TEST_DATA "/") + fixture);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(fixture));
    auto project = std::make_unique<Project>();
    ProjectReader reader;
    QVERIFY2(reader.readProjectText(project.get(), file.readAll(), true),
             qPrintable(reader.lastError()));

    const Machine* shown = nullptr;
    for (int i = 0; i < project->taskCount() && !shown; ++i) {
        if (project->taskName(project->machineAt(i)) == task)
            shown = project->machineAt(i);
    }
    QVERIFY2(shown, qPrintable(task));

    StatePropertiesDlgImpl dialog;
    int names = 0;
    for (const GState* state : shown->states) {
        if (state->deleted)
            continue;
        dialog.le_name->clear();
        QTest::keyClicks(dialog.le_name, state->name);
        QCOMPARE(dialog.le_name->text(), state->name);
        ++names;
    }
    QVERIFY(names > 0);
}

QTEST_MAIN(TstManualPictures)
#include "tst_manualpictures.moc"

#pragma once

#include "dialogs/dialogrunner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QtTest>

#include <functional>

// Shared steps of the dialog tests, which run every dialog through the
// DialogRunner's test form.

inline void enterSeam()
{
    DialogRunner::setTestMode(true);
}

// Every queued answer must have been used by the test.
inline void leaveSeam()
{
    const int unused = DialogRunner::pending();
    DialogRunner::setTestMode(false);
    QVERIFY2(unused == 0, "answers queued for dialogs that never ran");
}

// Queues the answers for a press on a button that opens a chooser: the
// press itself (within the dialog being run next), then the chooser, which
// `choose` sets up before it is accepted or cancelled.
inline void expectChooser(QAbstractButton* button, std::function<void(QDialog*)> choose,
                          bool accept)
{
    DialogRunner::expect([button](QDialog*) { QTest::mouseClick(button, Qt::LeftButton); });
    DialogRunner::expect([choose, accept](QDialog* chooser) {
        choose(chooser);
        if (accept)
            chooser->accept();
        else
            chooser->reject();
    });
}

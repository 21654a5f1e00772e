#pragma once

#include "companionanswers.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/eventpropertiesdlgimpl.h"
#include "dialogs/interfacelistdialog.h"
#include "services/codeeditor.h"

#include <QInputDialog>
#include <QPushButton>
#include <QTest>

// Answers for the code dialogs of a task's interface, acting on their real
// widgets.
namespace answer {

// For each test function: dialogs through the seam, nothing queued; at its
// end every queued answer must have been used.
inline void startAnswering()
{
    enterSeams(nullptr);
    DialogRunner::clear();
}

inline void stopAnswering()
{
    const int unused = DialogRunner::pending();
    leaveSeams();
    QCOMPARE(unused, 0);
}

// The event dialog: Add with the answer, then OK.
inline void addEvent(const QString& name)
{
    DialogRunner::expect([name](QDialog* dialog) {
        auto* events = qobject_cast<EventPropertiesDlgImpl*>(dialog);
        QVERIFY(events);
        DialogRunner::expect([name](QDialog* box) {
            static_cast<QInputDialog*>(box)->setTextValue(name);
            box->accept();
        });
        QTest::mouseClick(events->pb_add, Qt::LeftButton);
        QTest::mouseClick(events->pb_ok, Qt::LeftButton);
    });
}

// A slot or signal dialog: Add, the function typed, OK on it, OK on the list.
inline void addFunction(const QString& text)
{
    DialogRunner::expect([text](QDialog* dialog) {
        auto* list = qobject_cast<InterfaceListDialog*>(dialog);
        QVERIFY(list);
        QTest::mouseClick(list->PB_Add, Qt::LeftButton);
        list->te_code->setText(text);
        QTest::mouseClick(list->PB_OK, Qt::LeftButton);
        QVERIFY(!list->editing());
        QTest::mouseClick(list->PB_OK, Qt::LeftButton);
    });
}

// A code dialog: its whole text replaced, then the OK button named.
template <class Dialog> void typeCode(const QString& text, QPushButton* Dialog::*ok)
{
    DialogRunner::expect([text, ok](QDialog* dialog) {
        auto* code = qobject_cast<Dialog*>(dialog);
        QVERIFY(code);
        code->te_description->setText(text);
        QTest::mouseClick(code->*ok, Qt::LeftButton);
    });
}

} // namespace answer

#pragma once

#include "dialogs/componentpropertiesdlgimpl.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/statepropertiesdlgimpl.h"
#include "dialogs/transitionproperties.h"
#include "dialogs/zarnpropertiesdlgimpl.h"
#include "model/messagehandler.h"
#include "model/messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

// Answers for the companions' dialogs, acting on their real widgets.
namespace answer {

// For a test program's run: dialogs go through the seam, message boxes to
// `boxes`.
inline void enterSeams(MessageHandler* boxes)
{
    setMessageHandler(boxes);
    DialogRunner::setTestMode(true);
}

inline void leaveSeams()
{
    DialogRunner::setTestMode(false);
    setMessageHandler(nullptr);
}

inline void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline void cancel()
{
    DialogRunner::expect([](QDialog* d) { d->reject(); });
}

// Fields left null keep what the dialog shows. OK is pressed; should the
// dialog refuse and stay open, `stayedOpen` says so and Cancel ends it.
struct Node
{
    QString name = QString();
    QString radius = QString();
    QString lineWidth = QString();
    QString platform = QString();
    bool* stayedOpen = nullptr;
};

template <class Dialog> void fillNode(Dialog* d, const Node& fields)
{
    if (!fields.name.isNull())
        typeInto(d->le_name, fields.name);
    if (!fields.radius.isNull())
        typeInto(d->le_radius, fields.radius);
    if (!fields.lineWidth.isNull())
        typeInto(d->le_linewidth, fields.lineWidth);
    QTest::mouseClick(d->PushButton2, Qt::LeftButton);
    if (fields.stayedOpen)
        *fields.stayedOpen = d->isVisible();
    if (d->isVisible())
        QTest::mouseClick(d->PushButton3, Qt::LeftButton);
}

inline void node(const Node& fields)
{
    DialogRunner::expect([fields](QDialog* dialog) {
        if (auto* d = qobject_cast<StatePropertiesDlgImpl*>(dialog)) {
            fillNode(d, fields);
        } else if (auto* box = qobject_cast<ComponentPropertiesDlgImpl*>(dialog)) {
            if (!fields.platform.isNull())
                box->framework_cbox->setCurrentText(fields.platform);
            fillNode(box, fields);
        }
    });
}

// The event at this row, or the preselected one with -1; `offered` and
// `preselected` report what the dialog showed.
inline void event(int row, QStringList* offered = nullptr, int* preselected = nullptr)
{
    DialogRunner::expect([=](QDialog* dialog) {
        auto* d = qobject_cast<TransitionProperties*>(dialog);
        QVERIFY(d);
        if (offered) {
            offered->clear();
            for (int i = 0; i < d->le_input->count(); ++i)
                offered->append(d->le_input->itemText(i));
        }
        if (preselected)
            *preselected = d->le_input->currentIndex();
        if (row >= 0)
            d->le_input->setCurrentIndex(row);
        QTest::mouseClick(d->PushButton19, Qt::LeftButton);
    });
}

inline QListWidgetItem* itemStarting(QListWidget* list, const QString& start)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(start))
            return list->item(i);
    }
    return nullptr;
}

// Chooses the signal and slot named (null keeps the preselection) and
// presses OK.
inline void connection(const QString& signal, const QString& slot)
{
    DialogRunner::expect([=](QDialog* dialog) {
        auto* d = qobject_cast<ZarnPropertiesDlgImpl*>(dialog);
        QVERIFY(d);
        if (!signal.isNull()) {
            QListWidgetItem* item = itemStarting(d->sourceList, "void " + signal + "(");
            QVERIFY(item);
            QTest::mouseClick(d->sourceList->viewport(), Qt::LeftButton, {},
                              d->sourceList->visualItemRect(item).center());
        }
        if (!slot.isNull()) {
            QListWidgetItem* item = itemStarting(d->targetList, "void " + slot + "(");
            QVERIFY(item);
            QTest::mouseClick(d->targetList->viewport(), Qt::LeftButton, {},
                              d->targetList->visualItemRect(item).center());
        }
        QTest::mouseClick(d->PushButton19, Qt::LeftButton);
    });
}

} // namespace answer

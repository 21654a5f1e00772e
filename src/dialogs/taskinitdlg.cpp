/*
 * Builds the task init order form on a given dialog: a group box with the list of boxes and Up and
 * Down stacked to its right, then an OK/Cancel row. setupUi creates every widget, sets the texts
 * through retranslateUi and connects only Cancel to reject. The dialog class connects OK, Up and
 * Down. The font is set on the dialog, and its child widgets take it from there.
 */
#include "dialogs/taskinitdlg.h"

#include "dialogs/formparts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Each call makes a new spacer, because a layout takes ownership of an item added to it, and one
// item cannot sit in two places.
QSpacerItem* stretch()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

void TaskInitDlg::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("TaskInitDlg"));
    dialog->resize(480, 320);
    dialog->setFont(QFont(QStringLiteral("Calibri"), 12));

    vboxLayout = formMainLayout(dialog);

    bg_moore = new QGroupBox(dialog);
    bg_moore->setObjectName(QStringLiteral("bg_moore"));
    // A heading, not a sentence; it is shown as it is in every language.
    bg_moore->setTitle(QStringLiteral("Task Init Order"));
    vboxLayout1 = new QVBoxLayout(bg_moore);
    vboxLayout1->setSpacing(6);
    vboxLayout1->setContentsMargins(11, 11, 11, 11);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(6);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    listWidget = new QListWidget(bg_moore);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    hboxLayout->addWidget(listWidget);
    vboxLayout2 = new QVBoxLayout();
    vboxLayout2->setSpacing(6);
    vboxLayout2->setObjectName(QStringLiteral("vboxLayout2"));
    pbUp = formButton(bg_moore, "pbUp");
    pbDown = formButton(bg_moore, "pbDown");
    vboxLayout2->addWidget(pbUp);
    vboxLayout2->addWidget(pbDown);
    // The stretch below the buttons keeps Up and Down at the top, beside the list.
    vboxLayout2->addStretch();
    hboxLayout->addLayout(vboxLayout2);
    vboxLayout1->addLayout(hboxLayout);
    vboxLayout->addWidget(bg_moore);

    hboxLayout1 = new QHBoxLayout();
    hboxLayout1->setSpacing(6);
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    pb_ok = formButton(dialog, "pb_ok");
    // As the default button, OK is pressed by Enter.
    pb_ok->setDefault(true);
    pb_cancel = formButton(dialog, "pb_cancel");
    // Stretches before, between and after the two buttons spread them evenly and keep them
    // centred.
    hboxLayout1->addItem(stretch());
    hboxLayout1->addWidget(pb_ok);
    hboxLayout1->addItem(stretch());
    hboxLayout1->addWidget(pb_cancel);
    hboxLayout1->addItem(stretch());
    vboxLayout->addLayout(hboxLayout1);

    retranslateUi(dialog);

    QObject::connect(pb_cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void TaskInitDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("TaskInitDlg", "Task Init Order"));
    pbUp->setText(QCoreApplication::translate("TaskInitDlg", "Up"));
    pbDown->setText(QCoreApplication::translate("TaskInitDlg", "Down"));
    pb_ok->setText(QCoreApplication::translate("TaskInitDlg", "OK"));
    pb_cancel->setText(QCoreApplication::translate("TaskInitDlg", "Cancel"));
}

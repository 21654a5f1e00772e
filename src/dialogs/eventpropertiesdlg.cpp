/*
 * Builds the event list form on a given dialog and sets its visible texts. setupUi creates the
 * grouped list with its five side buttons, then the OK and Cancel row. It ends by calling
 * retranslateUi, which needs every button to exist already. Only Cancel is wired here; OK and the
 * list buttons are left for the dialog class to connect.
 */
#include "dialogs/eventpropertiesdlg.h"

#include "dialogs/formparts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

void EventPropertiesDlg::setupUi(QDialog* dialog)
{
    // A name the caller already gave the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("EventPropertiesDlg"));
    dialog->resize(480, 320);
    // Children inherit this font unless they set their own.
    dialog->setFont(QFont(QStringLiteral("Calibri"), 12));

    vboxLayout = formMainLayout(dialog);
    bg_moore = new QGroupBox(dialog);
    bg_moore->setObjectName(QStringLiteral("bg_moore"));
    // A heading, not a sentence; it is shown as it is in every language.
    bg_moore->setTitle(QStringLiteral("Task Events"));
    vboxLayout1 = new QVBoxLayout(bg_moore);
    vboxLayout1->setSpacing(6);
    vboxLayout1->setContentsMargins(11, 11, 11, 11);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setAlignment(Qt::AlignTop);
    listWidget = new QListWidget(bg_moore);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    hboxLayout->addWidget(listWidget);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setSpacing(6);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    pbUp = formButton(bg_moore, "pbUp");
    pbDown = formButton(bg_moore, "pbDown");
    pb_remove = formButton(bg_moore, "pb_remove");
    pbRename = formButton(bg_moore, "pbRename");
    pb_add = formButton(bg_moore, "pb_add");
    // The side buttons are stacked top to bottom in this order.
    for (QPushButton* button : {pbUp, pbDown, pb_remove, pbRename, pb_add})
        verticalLayout->addWidget(button);
    hboxLayout->addLayout(verticalLayout);
    vboxLayout1->addLayout(hboxLayout);
    vboxLayout->addWidget(bg_moore);

    hboxLayout1 = new QHBoxLayout();
    hboxLayout1->setSpacing(6);
    hboxLayout1->setContentsMargins(0, 0, 0, 0);
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    pb_ok = formButton(dialog, "pb_ok");
    // As the default button, OK is pressed by Enter while focus is in the dialog.
    pb_ok->setDefault(true);
    pb_cancel = formButton(dialog, "pb_cancel");
    hboxLayout1->addItem(formSpacer());
    hboxLayout1->addWidget(pb_ok);
    hboxLayout1->addItem(formSpacer());
    hboxLayout1->addWidget(pb_cancel);
    hboxLayout1->addItem(formSpacer());
    vboxLayout->addLayout(hboxLayout1);

    retranslateUi(dialog);
    // Only Cancel is connected here; OK has no connection from the form itself.
    QObject::connect(pb_cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void EventPropertiesDlg::retranslateUi(QDialog* dialog)
{
    // Each text is looked up again on every call, so retranslateUi can be run once more after the
    // language changes.
    const auto text = [](const char* source) {
        return QCoreApplication::translate("EventPropertiesDlg", source);
    };
    dialog->setWindowTitle(text("Events"));
    pbUp->setText(text("Priority down"));
    pbDown->setText(text("Priority up"));
    pb_remove->setText(text("Remove"));
    pbRename->setText(text("Rename"));
    pb_add->setText(text("Add"));
    pb_ok->setText(text("OK"));
    pb_cancel->setText(text("Cancel"));
}

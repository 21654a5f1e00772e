/*
 * Builds the connection dialog's form in code: two sorted lists side by side, each under its
 * label, then a centred row of two buttons, with fixed gaps between the rows. setupUi creates
 * every widget that retranslateUi then writes to, so setupUi must run first. The second button is
 * wired here to reject the dialog. The first is left for the dialog that uses the form to connect.
 */
#include "dialogs/zarnpropertiesdlg.h"

#include "dialogs/formparts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Fixed in both directions, so these gaps keep their size when the dialog is resized.
QSpacerItem* gap(int width, int height)
{
    return new QSpacerItem(width, height, QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// With sorting on, the list orders its items by text as they are added, whatever order they come
// in.
QListWidget* sortedList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSortingEnabled(true);
    return list;
}

} // namespace

void ZarnPropertiesDlg::setupUi(QDialog* dialog)
{
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ZarnPropertiesDlg"));
    dialog->resize(616, 479);

    vboxLayout = formMainLayout(dialog);
    vboxLayout->addItem(gap(20, 8));

    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    vboxLayout1 = new QVBoxLayout();
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    label = formLabel(dialog, "label");
    sourceList = sortedList(dialog, "sourceList");
    vboxLayout1->addWidget(label);
    vboxLayout1->addWidget(sourceList);
    vboxLayout2 = new QVBoxLayout();
    vboxLayout2->setObjectName(QStringLiteral("vboxLayout2"));
    label_2 = formLabel(dialog, "label_2");
    targetList = sortedList(dialog, "targetList");
    targetList->setSelectionRectVisible(false);
    vboxLayout2->addWidget(label_2);
    vboxLayout2->addWidget(targetList);
    hboxLayout->addLayout(vboxLayout1);
    hboxLayout->addItem(gap(40, 20));
    hboxLayout->addLayout(vboxLayout2);
    vboxLayout->addLayout(hboxLayout);
    vboxLayout->addItem(gap(20, 8));

    hboxLayout1 = new QHBoxLayout();
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    // The expanding spacers on both sides keep the two buttons centred, with a fixed 60-pixel gap
    // between them.
    hboxLayout1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    PushButton19 = formButton(dialog, "PushButton19");
    // As the default button, Connect is pressed by Enter anywhere in the dialog.
    PushButton19->setDefault(true);
    PushButton20 = formButton(dialog, "PushButton20");
    hboxLayout1->addWidget(PushButton19);
    hboxLayout1->addItem(gap(60, 20));
    hboxLayout1->addWidget(PushButton20);
    hboxLayout1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vboxLayout->addLayout(hboxLayout1);
    vboxLayout->addItem(gap(20, 8));

    retranslateUi(dialog);

    // Only Cancel is wired here; what Connect does is left to the dialog that uses this form.
    QObject::connect(PushButton20, &QPushButton::clicked, dialog, &QDialog::reject);
}

void ZarnPropertiesDlg::retranslateUi(QDialog* dialog)
{
    // Texts are looked up in the "ZarnPropertiesDlg" context, whatever object name the dialog has.
    dialog->setWindowTitle(QCoreApplication::translate("ZarnPropertiesDlg", "Connection"));
    label->setText(QCoreApplication::translate("ZarnPropertiesDlg", "Signal"));
    label_2->setText(QCoreApplication::translate("ZarnPropertiesDlg", "Slot"));
    PushButton19->setText(QCoreApplication::translate("ZarnPropertiesDlg", "Connect"));
    PushButton20->setText(QCoreApplication::translate("ZarnPropertiesDlg", "Cancel"));
}

/*
 * Builds the drawing settings form into a given dialog, from top to bottom. It lays out a row for
 * each font button with its sample label, the arrow type label beside its list, and the
 * description. At the bottom come OK and Cancel, pushed to the right by a spacer. setupUi()
 * creates and lays out every widget before calling retranslateUi() for their texts, and wires OK
 * and Cancel to the dialog's accept and reject.
 */
#include "dialogs/machinepropertiesdlg.h"

#include "dialogs/formparts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Makes a horizontal row with 6 pixels between its widgets and the given object name; the caller
// adds it to a layout.
QHBoxLayout* row(const char* name)
{
    auto* layout = new QHBoxLayout();
    layout->setSpacing(6);
    layout->setObjectName(QString::fromLatin1(name));
    return layout;
}

} // namespace

void MachinePropertiesDlg::setupUi(QDialog* dialog)
{
    // An object name the dialog already has is kept; only an unnamed dialog gets the form's name.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("MachinePropertiesDlg"));
    dialog->resize(337, 350);

    vboxLayout = formMainLayout(dialog);

    hboxLayout = row("hboxLayout");
    pb_statefont = formButton(dialog, "pb_statefont");
    lb_statefont = formSampleLabel(dialog, "lb_statefont");
    hboxLayout->addWidget(pb_statefont);
    hboxLayout->addWidget(lb_statefont);
    vboxLayout->addLayout(hboxLayout);

    hboxLayout1 = row("hboxLayout1");
    pb_transfont = formButton(dialog, "pb_transfont");
    lb_transfont = formSampleLabel(dialog, "lb_transfont");
    hboxLayout1->addWidget(pb_transfont);
    hboxLayout1->addWidget(lb_transfont);
    vboxLayout->addLayout(hboxLayout1);

    hboxLayout2 = row("hboxLayout2");
    TextLabel11 = formLabel(dialog, "TextLabel11");
    // Top alignment keeps the label level with the first sample when the list grows taller.
    TextLabel11->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbox_arrowtype = new QListWidget(dialog);
    lbox_arrowtype->setObjectName(QStringLiteral("lbox_arrowtype"));
    // Expanding width lets the list take the row's spare space beside its label.
    lbox_arrowtype->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    hboxLayout2->addWidget(TextLabel11);
    hboxLayout2->addWidget(lbox_arrowtype);
    vboxLayout->addLayout(hboxLayout2);

    label_2 = formLabel(dialog, "label_2");
    vboxLayout->addWidget(label_2);
    te_description = formDescription(dialog, "te_description");
    vboxLayout->addWidget(te_description);

    pb_ok = formButton(dialog, "pb_ok");
    pb_cancel = formButton(dialog, "pb_cancel");
    hboxLayout3 = formOkCancelRow(pb_ok, pb_cancel);
    hboxLayout3->setObjectName(QStringLiteral("hboxLayout3"));
    // The spacer at the front of the row pushes OK and Cancel to the right edge.
    hboxLayout3->insertItem(0,
                            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vboxLayout->addLayout(hboxLayout3);

    // Texts are set last because retranslateUi() touches each widget, so all of them must already
    // exist.
    retranslateUi(dialog);

    // accept() and reject() close the dialog with its result; the dialog class reads the values
    // back only on acceptance.
    QObject::connect(pb_ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(pb_cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// Sets every visible text through the translator in the form's context; calling it again rewrites
// them all, e.g. after a language change.
void MachinePropertiesDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(
        QCoreApplication::translate("MachinePropertiesDlg", "Machine Properties"));
    pb_statefont->setText(QCoreApplication::translate("MachinePropertiesDlg", "State Font"));
    pb_transfont->setText(QCoreApplication::translate("MachinePropertiesDlg", "Transition Font"));
    TextLabel11->setText(QCoreApplication::translate("MachinePropertiesDlg", "Arrow Type:"));
    label_2->setText(QCoreApplication::translate("MachinePropertiesDlg", "Description:"));
    pb_ok->setText(QCoreApplication::translate("MachinePropertiesDlg", "OK"));
    pb_cancel->setText(QCoreApplication::translate("MachinePropertiesDlg", "Cancel"));
}

#include "optgeneraldlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

void OptGeneralDlg::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("OptGeneralDlg"));
    dialog->resize(336, 234);

    Layout3 = new QWidget(dialog);
    Layout3->setObjectName(QStringLiteral("Layout3"));
    Layout3->setGeometry(10, 70, 315, 199);
    vboxLayout = new QVBoxLayout(Layout3);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setContentsMargins(0, 0, 0, 0);

    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    TextLabel12 = new QLabel(Layout3);
    TextLabel12->setObjectName(QStringLiteral("TextLabel12"));
    hboxLayout->addWidget(TextLabel12);
    cmb_language = new QComboBox(Layout3);
    cmb_language->setObjectName(QStringLiteral("cmb_language"));
    hboxLayout->addWidget(cmb_language);
    vboxLayout->addLayout(hboxLayout);

    spacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    vboxLayout->addItem(spacer);

    TextLabel1 = new QLabel(Layout3);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    TextLabel1->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    TextLabel1->setWordWrap(true);
    vboxLayout->addWidget(TextLabel1);

    retranslateUi(dialog);
}

void OptGeneralDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("OptGeneralDlg", "General"));
    TextLabel12->setText(QCoreApplication::translate("OptGeneralDlg", "Language:"));
    TextLabel1->setText(QCoreApplication::translate(
        "OptGeneralDlg", "Language settings go into effect the next time you start corvane."));
}

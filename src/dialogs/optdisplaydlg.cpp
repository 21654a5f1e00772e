/*
 * Builds the options dialog's Display page into a given dialog, stacked from top to bottom. It
 * holds a box of three radio buttons for how connections are labelled and a box of two independent
 * check boxes. Below them sits a labelled line edit for the initial descriptor. setupUi() creates
 * the widgets and layouts, sets the tab order and then fills the texts through retranslateUi(),
 * which needs those widgets to exist; the dialog class connects the signals.
 */
#include "dialogs/optdisplaydlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Creates a widget of any type under the parent and names it, so each widget takes one line; the
// parent owns it and deletes it.
template <typename Widget> Widget* named(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

void OptDisplayDlg::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("OptDisplayDlg"));
    dialog->resize(426, 323);

    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));

    groupBox3 = named<QGroupBox>(dialog, "groupBox3");
    // The layout belongs to the box, and radio buttons sharing one parent are mutually exclusive
    // by default.
    vboxLayout1 = new QVBoxLayout(groupBox3);
    rbUser = named<QRadioButton>(groupBox3, "rbUser");
    rbProvider = named<QRadioButton>(groupBox3, "rbProvider");
    rbUserProvider = named<QRadioButton>(groupBox3, "rbUserProvider");
    vboxLayout1->addWidget(rbUser);
    vboxLayout1->addWidget(rbProvider);
    vboxLayout1->addWidget(rbUserProvider);
    vboxLayout->addWidget(groupBox3);

    bg_transitions = named<QGroupBox>(dialog, "bg_transitions");
    vboxLayout2 = new QVBoxLayout(bg_transitions);
    cb_drawbox = named<QCheckBox>(bg_transitions, "cb_drawbox");
    cb_tooltips = named<QCheckBox>(bg_transitions, "cb_tooltips");
    vboxLayout2->addWidget(cb_drawbox);
    vboxLayout2->addWidget(cb_tooltips);
    bg_transitionsButtons = new QButtonGroup(dialog);
    bg_transitionsButtons->setObjectName(QStringLiteral("bg_transitionsButtons"));
    // QButtonGroup is exclusive by default; turning that off keeps the two check boxes
    // independent.
    bg_transitionsButtons->setExclusive(false);
    bg_transitionsButtons->addButton(cb_drawbox);
    bg_transitionsButtons->addButton(cb_tooltips);
    vboxLayout->addWidget(bg_transitions);

    // The grid is created without a parent and is adopted by the dialog once added to the main
    // layout.
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    lb_start = named<QLabel>(dialog, "lb_start");
    // Wrapping lets the long label break over lines instead of squeezing the line edit.
    lb_start->setWordWrap(true);
    le_start = named<QLineEdit>(dialog, "le_start");
    gridLayout->addWidget(lb_start, 0, 0);
    gridLayout->addWidget(le_start, 0, 1);
    vboxLayout->addLayout(gridLayout);

    // Tab order runs from the first check box to the second and then to the line edit.
    QWidget::setTabOrder(cb_drawbox, cb_tooltips);
    QWidget::setTabOrder(cb_tooltips, le_start);

    retranslateUi(dialog);
}

void OptDisplayDlg::retranslateUi(QDialog* dialog)
{
    // The local lambda shortens each call, and every text uses the form's translation context.
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("OptDisplayDlg", text);
    };
    dialog->setWindowTitle(tr("Display"));
    groupBox3->setTitle(tr("Connectioins"));
    rbUser->setText(tr("Show signal"));
    rbProvider->setText(tr("Show slot"));
    rbUserProvider->setText(tr("Show singal <slot>"));
    bg_transitions->setTitle(tr("Connections/Transitions"));
    cb_drawbox->setText(tr("Draw Box around"));
    cb_tooltips->setText(tr("Tooltips"));
    lb_start->setText(tr("Transition Initial descriptor:"));
}

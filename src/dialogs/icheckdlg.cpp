/*
 * Builds the integrity check's result form by hand on a given dialog. At the top is a result group
 * whose grid holds five picture-and-caption rows and four value-and-caption rows. Below it are a
 * protocol group with a text browser and a centred OK button. setupUi creates every widget and
 * must run before retranslateUi, which only writes texts into them. The three helpers give each
 * kind of label its fixed shape.
 */
#include "dialogs/icheckdlg.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Pictures stay between 20 and 50 pixels square and are not scaled, so a 20 by 20 pixmap shows at
// its own size, centred.
QLabel* pictureLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumSize(20, 20);
    label->setMaximumSize(50, 50);
    label->setScaledContents(false);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The sunken panel sets a value apart from the plain captions beside it.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setWordWrap(false);
    return label;
}

QLabel* textLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(false);
    return label;
}

} // namespace

void ICheckDlg::setupUi(QDialog* dialog)
{
    // A name the caller set before setupUi is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ICheckDlg"));
    // This is only the starting size; the layouts may need more.
    dialog->resize(374, 500);

    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(11, 11, 11, 11);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));

    ButtonGroup11 = new QGroupBox(dialog);
    ButtonGroup11->setObjectName(QStringLiteral("ButtonGroup11"));
    ButtonGroup11->setMinimumSize(20, 20);
    // The group's own layout. The grid goes into it through the horizontal box, which is aligned
    // to the top of its cell.
    vboxLayout1 = new QVBoxLayout(ButtonGroup11);
    vboxLayout1->setSpacing(6);
    vboxLayout1->setContentsMargins(11, 11, 11, 11);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setAlignment(Qt::AlignTop);
    gridLayout = new QGridLayout();
    gridLayout->setSpacing(6);
    // No margins here, since the group's layout already puts 11 pixels around the grid.
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    // Each pm_ picture goes in column 0 beside its lb_ caption in column 1; the _val labels take
    // column 0 in the lower rows.
    pm_unambcond = pictureLabel(ButtonGroup11, "pm_unambcond");
    lb_unambcond = textLabel(ButtonGroup11, "lb_unambcond");
    pm_startstate = pictureLabel(ButtonGroup11, "pm_startstate");
    lb_startstate = textLabel(ButtonGroup11, "lb_startstate");
    pm_endstate = pictureLabel(ButtonGroup11, "pm_endstate");
    lb_endstate = textLabel(ButtonGroup11, "lb_endstate");
    pm_deadlocks = pictureLabel(ButtonGroup11, "pm_deadlocks");
    lb_deadlocks = textLabel(ButtonGroup11, "lb_deadlocks");
    pm_statecodes = pictureLabel(ButtonGroup11, "pm_statecodes");
    lb_statecodes = textLabel(ButtonGroup11, "lb_statecodes");
    lb_completeness_val = valueLabel(ButtonGroup11, "lb_completeness_val");
    lb_completeness = textLabel(ButtonGroup11, "lb_completeness");
    lb_statesreachable_val = valueLabel(ButtonGroup11, "lb_statesreachable_val");
    lb_statesreachable = textLabel(ButtonGroup11, "lb_statesreachable");
    lb_endstatesreachable_val = valueLabel(ButtonGroup11, "lb_endstatesreachable_val");
    lb_endstatesreachable = textLabel(ButtonGroup11, "lb_endstatesreachable");
    lb_transconnected_val = valueLabel(ButtonGroup11, "lb_transconnected_val");
    lb_transconnected = textLabel(ButtonGroup11, "lb_transconnected");

    gridLayout->addWidget(pm_unambcond, 0, 0);
    gridLayout->addWidget(lb_unambcond, 0, 1);
    gridLayout->addWidget(pm_startstate, 1, 0);
    gridLayout->addWidget(lb_startstate, 1, 1);
    gridLayout->addWidget(pm_endstate, 2, 0);
    gridLayout->addWidget(lb_endstate, 2, 1);
    gridLayout->addWidget(pm_deadlocks, 3, 0);
    gridLayout->addWidget(lb_deadlocks, 3, 1);
    gridLayout->addWidget(pm_statecodes, 4, 0);
    gridLayout->addWidget(lb_statecodes, 4, 1);
    // Row 5 stays empty between the pictures and the shares.
    gridLayout->addWidget(lb_completeness_val, 6, 0);
    gridLayout->addWidget(lb_completeness, 6, 1);
    gridLayout->addWidget(lb_statesreachable_val, 7, 0);
    gridLayout->addWidget(lb_statesreachable, 7, 1);
    gridLayout->addWidget(lb_endstatesreachable_val, 8, 0);
    gridLayout->addWidget(lb_endstatesreachable, 8, 1);
    gridLayout->addWidget(lb_transconnected_val, 9, 0);
    gridLayout->addWidget(lb_transconnected, 9, 1);

    // The grid and the horizontal box were made without parents; adding them here hands them to
    // the group's layout, which owns them from then on.
    hboxLayout->addLayout(gridLayout);
    vboxLayout1->addLayout(hboxLayout);
    vboxLayout->addWidget(ButtonGroup11);

    // The protocol group: one text browser filling a horizontal box.
    groupBox = new QGroupBox(dialog);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    hboxLayout1 = new QHBoxLayout(groupBox);
    hboxLayout1->setSpacing(6);
    hboxLayout1->setContentsMargins(11, 11, 11, 11);
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    tb_protocol = new QTextBrowser(groupBox);
    tb_protocol->setObjectName(QStringLiteral("tb_protocol"));
    hboxLayout1->addWidget(tb_protocol);
    vboxLayout->addWidget(groupBox);

    hboxLayout2 = new QHBoxLayout();
    hboxLayout2->setSpacing(6);
    hboxLayout2->setContentsMargins(0, 0, 0, 0);
    hboxLayout2->setObjectName(QStringLiteral("hboxLayout2"));
    // Equal expanding spacers on both sides keep OK centred at any width.
    hboxLayout2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pb_ok = new QPushButton(dialog);
    pb_ok->setObjectName(QStringLiteral("pb_ok"));
    // As the default button, OK is pressed by Enter.
    pb_ok->setDefault(true);
    hboxLayout2->addWidget(pb_ok);
    hboxLayout2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vboxLayout->addLayout(hboxLayout2);

    // Texts are set only after every widget exists, because retranslateUi writes into all of them.
    retranslateUi(dialog);
    // OK only accepts; the form has no Cancel.
    QObject::connect(pb_ok, &QPushButton::clicked, dialog, &QDialog::accept);
}

void ICheckDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("ICheckDlg", "Integrity Check"));
    ButtonGroup11->setTitle(QCoreApplication::translate("ICheckDlg", "Result"));
    lb_unambcond->setText(QCoreApplication::translate("ICheckDlg", "Unambiguous Conditions"));
    lb_startstate->setText(QCoreApplication::translate("ICheckDlg", "Initial state"));
    lb_endstate->setText(QCoreApplication::translate("ICheckDlg", "Final state"));
    lb_deadlocks->setText(QCoreApplication::translate("ICheckDlg", "No dead locks"));
    // This is the only picture label whose text is cleared here; the pictures get their pixmaps
    // later.
    pm_statecodes->setText(QString());
    lb_statecodes->setText(QCoreApplication::translate("ICheckDlg", "Unambiguous state codes"));
    // Each share reads 100% until the check writes its own value.
    lb_completeness_val->setText(QCoreApplication::translate("ICheckDlg", "100%"));
    lb_completeness->setText(QCoreApplication::translate("ICheckDlg", "Completeness"));
    lb_statesreachable_val->setText(QCoreApplication::translate("ICheckDlg", "100%"));
    lb_statesreachable->setText(QCoreApplication::translate("ICheckDlg", "States reachable"));
    lb_endstatesreachable_val->setText(QCoreApplication::translate("ICheckDlg", "100%"));
    lb_endstatesreachable->setText(
        QCoreApplication::translate("ICheckDlg", "Final states reachable"));
    lb_transconnected_val->setText(QCoreApplication::translate("ICheckDlg", "100%"));
    lb_transconnected->setText(QCoreApplication::translate("ICheckDlg", "Transitions connected"));
    groupBox->setTitle(QCoreApplication::translate("ICheckDlg", "Protocol"));
    pb_ok->setText(QCoreApplication::translate("ICheckDlg", "OK"));
}

/*
 * Builders that create Qt widgets and layouts with an object name and a shared shape. Each widget
 * builder takes the parent that will own the widget and returns the widget without adding it to
 * any layout, so placing it is left to the caller. The layout builders differ in ownership:
 * formMainLayout installs itself on the dialog, while formOkCancelRow returns a row that has no
 * owner until a caller adds it. formButtonBox also connects its buttons to the dialog.
 */
#include "dialogs/formparts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

QLabel* formLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(false);
    return label;
}

QLabel* formSampleLabel(QWidget* parent, const char* name)
{
    // Builds on formLabel so that the sample keeps the same name and no-wrap setting, then adds
    // the frame.
    QLabel* label = formLabel(parent, name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QLineEdit* formLineEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* formButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QTextEdit* formDescription(QWidget* parent, const char* name)
{
    auto* edit = new QTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAcceptRichText(false);
    return edit;
}

void prepareDialog(QDialog* dialog, const char* name, bool modal)
{
    // A null name keeps whatever object name the dialog already has.
    if (name)
        dialog->setObjectName(QString::fromLatin1(name));
    dialog->setModal(modal);
    // Only the context-help flag is cleared, so the other flags the dialog was built with are
    // kept; setWindowFlags hides a visible widget, so this belongs in construction.
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void formTabOrder(std::initializer_list<QWidget*> widgets)
{
    // Each widget is chained to the one before it: for {a, b, c} this sets a to b, then b to c.
    // One widget or none sets nothing.
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

QHBoxLayout* formOkCancelRow(QPushButton* ok, QPushButton* cancel)
{
    // The row has no parent; the layout it is added to owns it from then on.
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    row->setObjectName(QStringLiteral("hboxLayout"));
    // Being the default button lets Enter press OK.
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QVBoxLayout* formMainLayout(QDialog* dialog)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setObjectName(QStringLiteral("vboxLayout"));
    return layout;
}

QSpacerItem* formSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QDialogButtonBox* formButtonBox(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(dialog);
    box->setObjectName(QStringLiteral("buttonBox"));
    box->setOrientation(Qt::Horizontal);
    box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Wired here so that any dialog using the box gets working OK and Cancel without connecting
    // them itself.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

/*
 * Builds the Task Configure dialog: a fixed spacer, a vertical layout that addRow fills with one
 * SlidersGroup per variable, a stretching spacer, and OK and Cancel buttons wired to accept and
 * reject. OK starts disabled, and valueChanged enables it as soon as any row reports a change.
 */
#include "editor/configwindow.h"

#include "editor/slidersgroup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

ConfigWindow::ConfigWindow(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags & ~Qt::WindowContextHelpButtonHint)
{
    setWindowTitle(tr("Task Configure"));
    resize(480, 240);
    auto* main = new QVBoxLayout(this);
    main->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    rowsLayout = new QVBoxLayout;
    main->addLayout(rowsLayout);
    main->addItem(new QSpacerItem(20, 80, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* buttons = new QHBoxLayout;
    okButton = new QPushButton(tr("OK"), this);
    cancelButton = new QPushButton(tr("Cancel"), this);
    okButton->setEnabled(false);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    main->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ConfigWindow::addRow(const QStringList& choices, const QString& value, const QString& caption)
{
    auto* row = new SlidersGroup(0, QString(), this);
    row->getBox()->addItems(choices);
    // A value that is none of the constants must not look like a choice:
    // accepting would write the first constant over it.
    row->getBox()->setCurrentIndex(-1);
    row->setValue(value);
    row->setCaption(caption);
    rows.append(row);
    rowsLayout->addWidget(row);
    // Every row's change reaches the same slot; nothing disables OK again afterwards.
    connect(row, &SlidersGroup::valueChanged, this, &ConfigWindow::valueChanged);
}

void ConfigWindow::valueChanged()
{
    okButton->setEnabled(true);
}

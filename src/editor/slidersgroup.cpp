/*
 * A group box with a caption label and a non-editable combo box side by side. Index changes of the
 * box are passed on as valueChanged, and the value is read and set by the box's text.
 */
#include "editor/slidersgroup.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

SlidersGroup::SlidersGroup(int, const QString& title, QWidget* parent)
    : QGroupBox(title, parent), m_caption(new QLabel(this)), m_box(new QComboBox(this))
{
    m_box->setEditable(false);
    m_box->setEnabled(true);
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout->addWidget(m_caption);
    layout->addWidget(m_box);
    setMaximumHeight(60);
    // Also fires when setValue changes the index, not only on a choice by the user.
    connect(m_box, &QComboBox::currentIndexChanged, this, &SlidersGroup::valueChanged);
}

void SlidersGroup::setValue(const QString& value)
{
    const int index = m_box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        m_box->setCurrentIndex(index);
    }
}

QString SlidersGroup::getValue()
{
    return m_box->currentText();
}

QComboBox* SlidersGroup::getBox()
{
    return m_box;
}

void SlidersGroup::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

/*
 * Builds the transition dialog in code: a label beside a fixed-size, non-editable event box in a
 * splitter, and an OK/Cancel row below it in the grid. The caller fills the box with setEvents,
 * may choose the current item with setCurrentEvent, and reads the chosen text back with getEvent
 * after acceptance. OK goes through validate, which accepts at once, and Cancel rejects.
 */
#include "dialogs/transitionproperties.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>

namespace {

QSpacerItem* sidewaysSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

TransitionProperties::TransitionProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TransitionProperties"));
    resize(480, 120);
    // Clearing this hint removes the help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The label, the box and the buttons each get this font one by one; the dialog itself keeps
    // its own font.
    QFont font(QStringLiteral("Calibri"), 12);
    font.setWeight(QFont::Normal);

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    TextLabel6 = new QLabel(splitter);
    TextLabel6->setObjectName(QStringLiteral("TextLabel6"));
    TextLabel6->setFont(font);
    le_input = new QComboBox(splitter);
    le_input->setObjectName(QStringLiteral("le_input"));
    // The fixed size policy, with a minimum width of 100 and a maximum height of 30, keeps the box
    // from stretching with the splitter.
    le_input->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    le_input->setMaximumHeight(30);
    le_input->setMinimumWidth(100);
    le_input->setEditable(false);
    le_input->setFont(font);
    splitter->addWidget(TextLabel6);
    splitter->addWidget(le_input);
    gridLayout->addWidget(splitter, 0, 0);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    PushButton19 = new QPushButton(this);
    PushButton19->setObjectName(QStringLiteral("PushButton19"));
    PushButton19->setFont(font);
    PushButton20 = new QPushButton(this);
    PushButton20->setObjectName(QStringLiteral("PushButton20"));
    PushButton20->setFont(font);
    // The spacers around and between the buttons spread the leftover width, so OK and Cancel sit
    // apart near the middle.
    horizontalLayout->addItem(sidewaysSpacer());
    horizontalLayout->addItem(sidewaysSpacer());
    horizontalLayout->addWidget(PushButton19);
    horizontalLayout->addItem(sidewaysSpacer());
    horizontalLayout->addWidget(PushButton20);
    horizontalLayout->addItem(sidewaysSpacer());
    // Rows 1 and 2 stay empty and take no height, so the buttons sit directly under the event row.
    gridLayout->addLayout(horizontalLayout, 3, 0);

    retranslateUi();
    // Only the two buttons are ordered here; the event box comes before them because it was
    // created first.
    QWidget::setTabOrder(PushButton19, PushButton20);

    connect(PushButton19, &QPushButton::clicked, this, &TransitionProperties::validate);
    connect(PushButton20, &QPushButton::clicked, this, &TransitionProperties::reject);
}

TransitionProperties::~TransitionProperties() = default;

void TransitionProperties::retranslateUi()
{
    setWindowTitle(tr("Transition"));
    TextLabel6->setText(tr("Select the Event"));
    PushButton19->setText(tr("OK"));
    PushButton20->setText(tr("Cancel"));
}

void TransitionProperties::setEvents(const QString& events)
{
    // An empty text leaves the box as it was, since splitting it would give one empty item.
    if (events.isEmpty())
        return;
    // Empty parts are kept, so "a,,b" gives three items with an empty one in the middle.
    setEvents(events.split(QLatin1Char(','), Qt::KeepEmptyParts));
}

void TransitionProperties::setEvents(const QStringList& events)
{
    // An empty list leaves the existing items; any other list replaces them all.
    if (events.isEmpty())
        return;
    le_input->clear();
    le_input->addItems(events);
}

void TransitionProperties::setCurrentEvent(int index)
{
    // Index -1 leaves no event chosen, and getEvent then returns empty text.
    le_input->setCurrentIndex(index);
}

QString TransitionProperties::getEvent() const
{
    // This is the text shown for the current item; it is empty when the box has no items.
    return le_input->currentText();
}

void TransitionProperties::validate()
{
    // OK only accepts, and the event is read afterwards through getEvent.
    accept();
}

/*
 * Binds the task box form to a dialog. The constructor builds the widgets, limits radius and line
 * width with integer validators, and wires the colour button and PushButton2. setCircle fills the
 * fields and the colour, and circle() reads them back with the colour taken from m_colour.
 * setProject must come before setPlatform for the project's framework to be offered. PushButton2
 * reaches accept() only through validate.
 */
#include "dialogs/componentpropertiesdlgimpl.h"

#include "dialogs/circlefields.h"
#include "dialogs/formparts.h"
#include "model/project.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

ComponentPropertiesDlgImpl::ComponentPropertiesDlgImpl(QWidget* parent, const char* name,
                                                       bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    prepareDialog(this, name, modal);
    setupUi(this);

    // Radius is limited to 5..500 and line width to 1..10. Both validators are children of the
    // dialog, so they are freed with it. validate hands them on for the final check.
    m_radiusValidator = new QIntValidator(5, 500, this);
    m_lineWidthValidator = new QIntValidator(1, 10, this);
    le_radius->setValidator(m_radiusValidator);
    le_linewidth->setValidator(m_lineWidthValidator);
    // Lets the preview label paint its own background, which a plain label does not do.
    lb_colorpreview->setAutoFillBackground(true);

    connect(PushButton1, &QPushButton::clicked, this, &ComponentPropertiesDlgImpl::chooseFGColor);
    connect(PushButton2, &QPushButton::clicked, this, &ComponentPropertiesDlgImpl::validate);
}

ComponentPropertiesDlgImpl::~ComponentPropertiesDlgImpl() = default;

void ComponentPropertiesDlgImpl::setColour(const QColor& colour)
{
    m_colour = colour;
    showColour(lb_colorpreview, colour);
}

void ComponentPropertiesDlgImpl::setCircle(const NodeCircle& circle)
{
    showCircleIn(this, circle);
    // The colour goes through setColour, so m_colour, which circle() reads, holds the circle's
    // colour as well as the preview.
    setColour(circle.colour);
}

NodeCircle ComponentPropertiesDlgImpl::circle() const
{
    return circleIn(this, m_colour);
}

void ComponentPropertiesDlgImpl::setProject(Project* project)
{
    m_project = project;
}

Project* ComponentPropertiesDlgImpl::project() const
{
    return m_project;
}

void ComponentPropertiesDlgImpl::setPlatform(const QString& platform)
{
    framework_cbox->clear();
    // "All" always heads the list. Example: a framework list of "All", "esp32", "esp32" ends as
    // "All", "esp32" after removeDuplicates.
    QStringList entries{QStringLiteral("All")};
    if (m_project)
        entries.append(m_project->framework);
    entries.removeDuplicates();
    // "icestorm" is a tool chain, not a series a task could be bound to.
    entries.removeOne(QStringLiteral("icestorm"));
    framework_cbox->addItems(entries);

    // An empty platform selects "All". A platform missing from the list, such as "icestorm" after
    // its removal, falls back to row 0.
    const QString wanted = platform.isEmpty() ? QStringLiteral("All") : platform;
    const int index = framework_cbox->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        framework_cbox->setCurrentIndex(index);
    else if (framework_cbox->count() > 0)
        framework_cbox->setCurrentIndex(0);
}

QString ComponentPropertiesDlgImpl::getPlatform() const
{
    return framework_cbox->currentText();
}

void ComponentPropertiesDlgImpl::chooseFGColor()
{
    chooseColour(this, lb_colorpreview, m_colour);
}

void ComponentPropertiesDlgImpl::validate()
{
    // Returning here leaves the dialog open, so the user can correct the fields.
    if (!circleFieldsAcceptable(le_name, le_radius, m_radiusValidator, le_linewidth,
                                m_lineWidthValidator))
        return;
    accept();
}

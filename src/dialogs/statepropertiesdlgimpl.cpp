/*
 * Adds checks and colour handling to the state form. The constructor puts validators on the three
 * fields, connects the colour button to a chooser and connects OK to validate. The setters fill
 * the fields and the remembered colour, and circle() reads the fields back together with that
 * colour. validate accepts only when the fields pass their checks and the name is not among the
 * other states' names.
 */
#include "dialogs/statepropertiesdlgimpl.h"

#include "dialogs/circlefields.h"
#include "dialogs/formparts.h"
#include "model/messages.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

StatePropertiesDlgImpl::StatePropertiesDlgImpl(QWidget* parent, const char* name, bool modal,
                                               Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    prepareDialog(this, name, modal);
    setupUi(this);

    // Radius must be 5 to 500 and line width 1 to 10. Typing can still leave an intermediate value
    // such as "3" for radius, so validate hands these validators to the final check.
    m_radiusValidator = new QIntValidator(5, 500, this);
    m_lineWidthValidator = new QIntValidator(1, 10, this);
    // State names become C identifiers and enum members: ASCII letters and
    // digits only.
    m_nameValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]+")), this);
    le_radius->setValidator(m_radiusValidator);
    le_linewidth->setValidator(m_lineWidthValidator);
    le_name->setValidator(m_nameValidator);
    // Auto-fill makes the label paint its palette background, so a colour set there shows in the
    // preview.
    lb_colorpreview->setAutoFillBackground(true);

    connect(PushButton1, &QPushButton::clicked, this, &StatePropertiesDlgImpl::chooseFGColor);
    connect(PushButton2, &QPushButton::clicked, this, &StatePropertiesDlgImpl::validate);
}

StatePropertiesDlgImpl::~StatePropertiesDlgImpl() = default;

void StatePropertiesDlgImpl::proposeName(const QString& name)
{
    proposeNameIn(this, name);
}

void StatePropertiesDlgImpl::setDescription(const QString& description)
{
    te_description->setPlainText(description);
}

void StatePropertiesDlgImpl::setColour(const QColor& colour)
{
    // The stored colour is what circle() returns, so it must follow every change shown in the
    // preview.
    m_colour = colour;
    showColour(lb_colorpreview, colour);
}

void StatePropertiesDlgImpl::setCircle(const NodeCircle& circle)
{
    showCircleIn(this, circle);
    // The colour goes through setColour, so the preview and the stored colour stay in step.
    setColour(circle.colour);
}

NodeCircle StatePropertiesDlgImpl::circle() const
{
    return circleIn(this, m_colour);
}

void StatePropertiesDlgImpl::chooseFGColor()
{
    chooseColour(this, lb_colorpreview, m_colour);
}

void StatePropertiesDlgImpl::validate()
{
    // A failed field check returns here, and the dialog stays open.
    if (!circleFieldsAcceptable(le_name, le_radius, m_radiusValidator, le_linewidth,
                                m_lineWidthValidator))
        return;
    // The entered name is lower-cased before the lookup, so "Idle" clashes with a listed "idle".
    if (m_otherNames.contains(le_name->text().toLower())) {
        informationMessage(tr("Have same name with othe state."));
        return;
    }
    accept();
}

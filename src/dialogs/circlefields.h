#pragma once

#include "dialogs/nodecircle.h"

#include <QColor>
#include <QLineEdit>
#include <QString>
#include <QTextEdit>

class QLabel;
class QValidator;
class QWidget;

// What the state and the task box dialogs share: both edit a circle with a
// name, a radius, a line width and a pen colour shown in a preview label.

// Runs the first three refusals of both dialogs in their order (empty name,
// radius, line width); a refusal shows its text and returns false.
bool circleFieldsAcceptable(const QLineEdit* name, const QLineEdit* radius,
                            const QValidator* radiusValidator, const QLineEdit* lineWidth,
                            const QValidator* lineWidthValidator);

// Paints the preview's background in the colour.
void showColour(QLabel* preview, const QColor& colour);

// Asks the colour chooser for a new pen colour, starting from the current
// one. A cancelled chooser leaves colour and preview as they were.
void chooseColour(QWidget* dialog, QLabel* preview, QColor& colour);

// True when the validator takes the whole text as it stands.
bool acceptableText(const QValidator* validator, const QString& text);

// The name is proposed with its whole text selected and the focus on it, so
// that typing replaces it.
template <class Form> void proposeNameIn(Form* form, const QString& name)
{
    form->le_name->setText(name);
    form->le_name->selectAll();
    form->le_name->setFocus();
}

// Every field of the circle but the colour, which the dialog keeps itself.
template <class Form> void showCircleIn(Form* form, const NodeCircle& circle)
{
    proposeNameIn(form, circle.name);
    form->te_description->setPlainText(circle.description);
    form->le_radius->setText(QString::number(circle.radius));
    form->le_linewidth->setText(QString::number(circle.lineWidth));
}

// The dialog refuses fields it cannot read, so the conversions hold.
template <class Form> NodeCircle circleIn(const Form* form, const QColor& colour)
{
    return {form->le_name->text(), form->te_description->toPlainText(),
            form->le_radius->text().toInt(), form->le_linewidth->text().toInt(), colour};
}

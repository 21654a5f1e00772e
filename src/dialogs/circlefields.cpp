/*
 * Holds the checks and colour handling that the circle dialogs share. circleFieldsAcceptable tests
 * the name, the radius and the line width in that order through acceptableText and stops at the
 * first refusal. chooseColour updates the preview through showColour only when a valid colour
 * comes back.
 */
#include "dialogs/circlefields.h"

#include "dialogs/dialogrunner.h"
#include "model/messages.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QValidator>

bool acceptableText(const QValidator* validator, const QString& text)
{
    if (!validator)
        return true;
    // validate takes the text and position by reference and may change them, so a copy is checked.
    // An Intermediate result, such as an empty or half-typed number, is refused just like Invalid.
    QString copy = text;
    int position = 0;
    return validator->validate(copy, position) == QValidator::Acceptable;
}

bool circleFieldsAcceptable(const QLineEdit* name, const QLineEdit* radius,
                            const QValidator* radiusValidator, const QLineEdit* lineWidth,
                            const QValidator* lineWidthValidator)
{
    // The texts belong to the dialogs' own translation context.
    const char* context = "StatePropertiesDlgImpl";
    if (name->text().isEmpty()) {
        informationMessage(QCoreApplication::translate(context, "You must specify a name."));
        return false;
    }
    if (!acceptableText(radiusValidator, radius->text())) {
        informationMessage(QCoreApplication::translate(context, "Radius out of range."));
        return false;
    }
    if (!acceptableText(lineWidthValidator, lineWidth->text())) {
        informationMessage(QCoreApplication::translate(context, "Linewidth out of range."));
        return false;
    }
    return true;
}

void showColour(QLabel* preview, const QColor& colour)
{
    QPalette palette = preview->palette();
    palette.setBrush(preview->backgroundRole(), QBrush(colour, Qt::SolidPattern));
    preview->setPalette(palette);
}

void chooseColour(QWidget* dialog, QLabel* preview, QColor& colour)
{
    const QColor chosen = DialogRunner::getColor(colour, dialog);
    // An invalid colour returns before the preview or the caller's colour is touched.
    if (!chosen.isValid())
        return;
    showColour(preview, chosen);
    colour = chosen;
}

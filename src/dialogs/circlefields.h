#pragma once

#include <QColor>

class QLabel;
class QLineEdit;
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

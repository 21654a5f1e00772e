/*
 * Sets the application-wide tool-tip font to a fixed-pitch face once, at construction.
 */
#include "diagram/tooltipsv.h"

#include <QFont>
#include <QToolTip>

ToolTipSV::ToolTipSV(QObject* parent) : QObject(parent)
{
    QFont font("Arial");
    font.setItalic(false);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    QToolTip::setFont(font);
}

/*
 * Drops scroll bar updates that would not change how the bar looks. Each paint records the
 * slider's rectangle and whether the value sits at either end. Later range or value changes reach
 * QScrollBar only when that record would differ. Between holdChanges and releaseChanges they are
 * only noted, then replayed once as a single value change.
 */
#include "shell/docks/steadyscrollbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

SteadyScrollBar::Look SteadyScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look shown;
    shown.slider =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    shown.atStart = value() <= minimum();
    shown.atEnd = value() >= maximum();
    return shown;
}

void SteadyScrollBar::holdChanges()
{
    m_held = true;
}

void SteadyScrollBar::releaseChanges()
{
    m_held = false;
    if (m_changedWhileHeld) {
        m_changedWhileHeld = false;
        sliderChange(SliderValueChange);
    }
}

void SteadyScrollBar::sliderChange(SliderChange change)
{
    // Orientation changes always pass, and so does everything before the first paint, since there
    // is no record yet to compare with.
    if (change == SliderOrientationChange || !m_paintedOnce) {
        QScrollBar::sliderChange(change);
    } else if (m_held) {
        m_changedWhileHeld = true;
    } else if (!(look() == m_painted)) {
        QScrollBar::sliderChange(change);
    }
}

void SteadyScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    m_painted = look();
    m_paintedOnce = true;
}

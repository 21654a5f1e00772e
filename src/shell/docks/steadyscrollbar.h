#pragma once

#include <QRect>
#include <QScrollBar>

// A scroll bar that paints again only when what it shows changes. A full
// log that takes lines at the end and drops as many at the top moves its
// range up and back within one write; the slider has not moved a pixel,
// and a scroll bar painted anyway has its dock painted under it.
class SteadyScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Between the two, the changes of range and value wait; at the end
    // the bar paints again if it shows something else than it did.
    void holdChanges();
    void releaseChanges();

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a paint of the bar shows: the slider's place and whether each
    // end's arrow can be pressed.
    struct Look
    {
        QRect slider;
        bool atStart = false;
        bool atEnd = false;
        bool operator==(const Look& other) const
        {
            return slider == other.slider && atStart == other.atStart && atEnd == other.atEnd;
        }
    };
    Look look() const;

    Look m_painted;
    bool m_paintedOnce = false;
    bool m_held = false;
    bool m_changedWhileHeld = false;
};

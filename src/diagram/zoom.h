#pragma once

class QWidget;

// The canvas zoom factor: pixel = model unit x factor. It moves in steps of
// 1.2 strictly between 0.05 and 50 and lives as long as the canvas.
class Zoom
{
public:
    Zoom() = default;

    double value() const { return m_value; }

    // One step in (x 1.2) or out (/ 1.2). A step that would leave the open
    // range changes nothing and returns false. An accepted step scales the
    // canvas from its current size, never below its parent's size.
    bool step(QWidget* canvas, bool in);
    // Back to 1.0, the canvas scaled back with no lower bound.
    void reset(QWidget* canvas);

    static constexpr double stepFactor = 1.2;
    static constexpr double minimum = 0.05;
    static constexpr double maximum = 50.0;

private:
    double m_value = 1.0;
};

#pragma once

#include <QStatusBar>

class QLabel;

// The window's status bar: a free message area, the pointer position, the
// zoom, the number of selected objects, the board and the serial port. The
// labels are normal status widgets, so a temporary message hides them while
// it is shown.
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr, const char* name = nullptr);
    ~StatusBar() override;

    void setPosition(double x, double y);
    void setCount(int count);

    // The family that the labels ask for; where it is not installed the
    // system's default face is used.
    static QFont labelFont();
    // A zoom factor in whole percent as the zoom label shows it.
    static int zoomPercent(double factor);

signals:
    void comClick();

public slots:
    void setZoom(int percent);
    void setMonitorPort(const QString& text);
    void setBoardLabel(const QString& text);

private:
    QLabel* m_countLabel;
    QLabel* m_zoomLabel;
    QLabel* m_positionLabel;
    QLabel* m_serialLabel;
    QLabel* m_messageLabel;
    QLabel* m_boardLabel;
};

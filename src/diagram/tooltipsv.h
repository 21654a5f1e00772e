#pragma once

#include <QObject>

// The canvas's tool-tip companion. Tool tips of diagram objects line up
// condition and output columns, so it turns the application's tool-tip face
// into a fixed-pitch one when it is created.
class ToolTipSV : public QObject
{
    Q_OBJECT

public:
    explicit ToolTipSV(QObject* parent);
};

#pragma once

#include <QString>

// The two texts of the trace link's serial port dialog that live in the
// options file: the chosen port name and the baud rate as text ("115200").
// Both stay empty until the user picks them or the options file sets them.
struct SerialSettings
{
    QString portName;
    QString baudRate;
};

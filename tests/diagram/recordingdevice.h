#pragma once

#include "recordingengine.h"

#include <QPaintDevice>

#include <memory>

// A paint device of a given size in pixels that records what is painted on
// it instead of painting. It can pass for a printer, for the painting rules
// that leave selection marks off a printout.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(int width = 1000, int height = 800, bool printer = false);
    ~RecordingDevice() override;

    QPaintEngine* paintEngine() const override;
    int devType() const override;

    const QList<PaintRecord>& records() const;
    QList<PaintRecord> records(PaintRecord::Kind kind) const;
    QStringList texts() const;
    void clear();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<RecordingEngine> m_engine;
    int m_width;
    int m_height;
    bool m_printer;
};

/*
 * Pairs a QPaintDevice of fixed pixel size with a RecordingEngine that it owns. A QPainter opened
 * on the device fetches that engine through `paintEngine`, and every primitive drawn afterwards is
 * collected there. The accessors here read or clear the engine's list. `metric` reports the stored
 * size at 96 dpi, and `devType` can claim to be a printer.
 */
#include "recordingdevice.h"

#include <QStringList>

RecordingDevice::RecordingDevice(int width, int height, bool printer)
    : m_engine(std::make_unique<RecordingEngine>()), m_width(width), m_height(height),
      m_printer(printer)
{
}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const
{
    return m_engine.get();
}

int RecordingDevice::devType() const
{
    // QInternal::Printer lets painting code that checks the device type treat this device as a
    // printout.
    return m_printer ? QInternal::Printer : QInternal::CustomRaster;
}

const QList<PaintRecord>& RecordingDevice::records() const
{
    return m_engine->records;
}

QList<PaintRecord> RecordingDevice::records(PaintRecord::Kind kind) const
{
    // Returns a filtered copy in painting order; later painting does not change it.
    return ofKind(m_engine->records, kind);
}

QStringList RecordingDevice::texts() const
{
    QStringList result;
    for (const PaintRecord& record : m_engine->records) {
        if (record.kind == PaintRecord::Text)
            result.append(record.text);
    }
    return result;
}

void RecordingDevice::clear()
{
    m_engine->records.clear();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    constexpr int dpi = 96;
    switch (metric) {
    case PdmWidth:
        return m_width;
    case PdmHeight:
        return m_height;
    case PdmWidthMM:
        // Integer millimetres at 96 dpi, truncated: 1000 px gives 1000·254/960 = 264 mm, not
        // 264.58.
        return m_width * 254 / (dpi * 10);
    case PdmHeightMM:
        return m_height * 254 / (dpi * 10);
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // A ratio of 1 scaled by Qt's fixed-point factor, returned as that factor itself.
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        // Every other metric reads as 0.
        return 0;
    }
}

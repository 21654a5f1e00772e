#include "livetrace/simulatordata.h"

#include "livetrace/livetaskdisplay.h"
#include "model/project.h"
#include "services/tracehost.h"

SimulatorData::SimulatorData(QObject* parent, TraceHost* host)
    : LiveDisplay(parent), m_host(host),
      m_display(new LiveTaskDisplay(LiveTaskDisplay::Mode::Debug, host, this))
{
}

void SimulatorData::resetTaskMemory()
{
    m_active = true;
    Project* project = m_host->traceProject();
    m_display->setTracedMachine(project ? project->currentMachine : nullptr);
    m_display->resetMemory();
}

void SimulatorData::taskInit(int id, bool clear)
{
    m_display->taskInit(id, clear);
}

void SimulatorData::endSession()
{
    if (!m_active) {
        return;
    }
    m_active = false;
    m_feed.reset();
    m_display->clearTracedSelection();
    emit sessionEnded();
}

void SimulatorData::onDataRx(const QByteArray& bytes)
{
    m_feed.feed(bytes, [this](const QList<TraceMessage>& batch) { m_display->handle(batch); });
}

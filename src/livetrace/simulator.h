#pragma once

#include "services/tracedisplay.h"
#include "trace/tracelinkparts.h"

#include <QPointer>
#include <QTimer>

class ComportDlgImpl;
class LiveTaskDisplay;
class SerialTraceLink;
class TraceHost;

// The live display of a serial trace session, one per main window: it owns
// the serial link and the 1000 ms tick. A session runs from a successful
// startSimulation() until it ends; every end (stop, the port gone, a target
// error or assertion) goes through endSession(), which leaves the task
// memory for the replay until the next start.
class Simulator : public TraceDisplay
{
    Q_OBJECT

public:
    static constexpr int TickMs = 1000;

    // The serial port and the port list come from the links, the program's module by
    // default when linked.
    Simulator(QObject* parent, TraceHost* host, TraceLinkSource links = linkedTraceLinks());
    ~Simulator() override;

    bool startSimulation(Machine* machine) override;
    void stopSimulation() override;
    bool running() const override;
    // The dialog starts from the settings; OK writes the choice back.
    void configurePort(SerialSettings& serial) override;
    void taskInit(int id, bool clear) override;

    // Stops the tick, closes the link, drops what waits, clears the traced
    // selection and emits sessionEnded(), then sessionLost() with a reason
    // when one is given; nothing when no session runs.
    void endSession(const QString& reason = QString());

    SerialTraceLink* link() const { return m_link; }
    LiveTaskDisplay* display() const { return m_display; }

public slots:
    void onState(unsigned task, unsigned state) override;
    void closeDlg() override;

private:
    TraceHost* m_host;
    TraceLinkSource m_links;
    SerialTraceLink* m_link;
    LiveTaskDisplay* m_display;
    QTimer m_tick;
    QPointer<ComportDlgImpl> m_dialog;
    bool m_running = false;
};

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// What a debug session needs of the probe's SWO trace port: open it on a port of localhost,
// close it, and its trace bytes and its one error report. The link itself (SwoLink, over
// Qt Network) comes from the trace links (trace/tracelinkparts.h), so that a program that
// has not debugged yet has not loaded Qt Network.
class SwoChannel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~SwoChannel() override;

    virtual void open(quint16 port) = 0;
    virtual void close() = 0;

signals:
    // Also empty, for a chunk that held no trace byte.
    void traceBytes(const QByteArray& bytes);
    void linkError(const QString& text);
};

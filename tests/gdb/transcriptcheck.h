#pragma once

#include <QByteArrayList>
#include <QStringList>

// What the debug session needs of a real GDB transcript, checked record by record: every line
// is a known record, every result answers a command that was written, and the fields the
// session reads are there. Returns the failures, empty when the transcript passes.
QStringList checkTranscript(const QByteArray& transcript, const QByteArrayList& commands);

// The transcript's lines without their line ends.
QByteArrayList transcriptLines(const QByteArray& transcript);

#pragma once

#include "files/pasteapplier.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

class Project;
class Selection;

// The streaming reader of the project vocabulary. It loads documents as new
// machines of a project (quiet, createNew), or pastes them: a "zarn" element
// then goes into the project's current machine, clashing state codes are
// renumbered, larger input, output and Moore-output counts are asked about,
// the pasted objects are selected and every machine element leaves one undo
// record. Besides the current vocabulary it takes the attributes of older
// documents: "numbits" as the Moore-output count (version 0.41 or lower),
// "moore_outputs", "endstate" and "brushcolor" (see ProjectElements).
//
// A document is read in three steps: its events in one streaming pass
// (XmlEvents), the shared check (ProjectCheck), then the paste applier
// (PasteApplier). A text that is not well-formed, whose root is not
// "corvane", or that asks for more than the model holds is refused whole and
// nothing in the project changes. The limit questions are asked after the
// check and before anything is applied, so a document is never half-read
// while a question waits.
//
// A paste changes only what its undo record restores (states, transitions,
// the initial state and arrow, the three counts): the properties, name lists
// and code of the machine pasted into stay as they are, so do the project's
// type and whatever stands outside the machine elements. A paste that would
// give a task more than 256 states is refused. A paste marks the project
// changed.
//
// A loading handler keeps the machine its last machine element filled:
// what stands outside the machine elements of a later document goes there.
// The handler must go before its project.
class XMLHandler
{
    Q_DECLARE_TR_FUNCTIONS(XMLHandler)

public:
    XMLHandler(Project* project, Selection* selection, bool quiet, bool createNew);
    ~XMLHandler();
    XMLHandler(const XMLHandler&) = delete;
    XMLHandler& operator=(const XMLHandler&) = delete;

    // Reads one document; false, with the reason in errorString(), when it
    // was refused.
    bool parse(const QByteArray& text);
    QString errorString() const { return m_error; }

private:
    QList<PasteApplier::Counts> settleCounts(const QList<XmlEvent>& events);

    Project* m_project;
    bool m_quiet;
    bool m_createNew;
    PasteApplier m_applier;
    QString m_error;

    // The counts read last; a machine element without one of them uses the
    // value read before, also in an earlier document.
    int m_fileMooreCount = 0;
    int m_fileInputCount = 0;
    int m_fileOutputCount = 0;
};

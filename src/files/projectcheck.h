#pragma once

#include "files/xmlevents.h"

#include <QList>
#include <QString>

// The shape and bounds check of a document, over its list of events, before
// a reader touches the model: counts, codes and reals within the bounds of
// ProjectXml, name lists no longer than their bounds, and no more states in
// a task than it may hold. A refused document leaves nothing behind.
//
// The readers take elements differently, and the check follows the reader
// it is made for:
// - the DOM reader takes machine elements that are children of the root,
//   their direct children, and "from" and "to" inside their transitions;
// - the streaming reader takes elements by name wherever they stand: what
//   follows a machine element goes into that machine when loading, and a
//   paste goes into the project's current machine, so the check counts
//   states against what that machine already holds.
class ProjectCheck
{
public:
    struct Target
    {
        // ProjectElements::Dom or ProjectElements::Stream.
        unsigned reader = 0;
        // Loading as new machines; off for a paste (streaming reader only).
        bool createNew = true;
        // A paste: the project's current machine, as the reader will find it.
        bool haveCurrent = false;
        bool currentIsTask = false;
        int currentLive = 0;
        // Loading: a machine kept from the last document takes what stands
        // before the first machine element; the states it may still take,
        // negative for no limit.
        bool carried = false;
        int carriedBudget = -1;
    };

    explicit ProjectCheck(const Target& target);

    bool check(const QList<XmlEvent>& events);
    // The events walked from a parsed document.
    bool check(const QDomElement& root);
    // One event of a document read in a single pass, in document order;
    // Stop when the document is refused. Not to be mixed with a walk.
    XmlEvents::Next feed(const XmlEvent& event);
    // A text event of such a document, fed without making an event of it.
    void feedText(QStringView chunk) { text(chunk); }
    QString reason() const { return m_reason; }
    // The document has a connection machine element that the reader takes.
    bool hasConnectionMachine() const { return m_hasConnectionMachine; }

private:
    bool fail(const QString& why);
    bool failHere(const QString& why);
    bool takes(const XmlEvent& event);
    XmlEvents::Next start(const XmlEvent& event);
    bool startTaken(const XmlEvent& event);
    bool end(const XmlEvent& event);
    void text(QStringView chunk);
    bool checkCode(const QString& what, const QString& text);

    Target m_target;
    QString m_reason;
    bool m_hasConnectionMachine = false;
    double m_version;
    // Fed by a walk, which can leave out what the reader does not take.
    bool m_walking = false;
    // The open elements' names, innermost last.
    QList<QString> m_open;
    // An element that a machine's contents go into has been set.
    bool m_machineSet = false;
    bool m_inMachine = false;
    QString m_where;
    // States the target may still take; negative: no limit.
    int m_budget = -1;
    int m_spanStates = 0;
    bool m_spanIsTask = false;

    QString m_inputNames, m_outputNames, m_mooreNames, m_from, m_to;
    bool m_inInputNames = false, m_inOutputNames = false, m_inMooreNames = false,
         m_inStateName = false, m_inInputs = false, m_inOutputs = false, m_inFrom = false,
         m_inTo = false;
};

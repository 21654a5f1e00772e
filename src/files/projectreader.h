#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QObject>
#include <QString>

class Project;

// Builds model objects from a document of the project vocabulary: a whole
// project into a new, empty Project, or, in import mode, the tasks, task
// boxes and connections of a task file, driver file or clipboard payload
// added to an open project.
//
// A document is refused whole, with the project untouched and the reason in
// the debug output, when it is null, its root is not "corvane", or it asks
// for more than the model can hold (see ProjectXml's bounds). Anything else
// is read to the end: absent or malformed values read as the empty text, 0
// or false, and unknown nodes are skipped.
//
// Import never replaces what the open project owns: its global type
// definitions, the connection machine's name lists and its initial state stay
// as they are, and the imported task boxes get codes above every existing
// one, so imported connections attach only to imported boxes.
class ProjectReader : public QObject
{
    Q_OBJECT

public:
    explicit ProjectReader(QObject* parent = nullptr);
    ~ProjectReader() override;

    // The project, or null when the document was refused. A driver for
    // another framework is refused in import mode with a status message and
    // the project comes back unchanged.
    Project* readProjectDocument(Project* project, const QDomDocument& document, bool wholeProject);

    // Parses the text first; a text that does not parse is refused whole.
    Project* readProjectText(Project* project, const QByteArray& text, bool wholeProject);

    // Why the last call refused its document; empty after a success.
    QString lastError() const { return m_lastError; }

signals:
    // A notice for the window's status bar.
    void statusMessage(const QString& text, int milliseconds);

private:
    QString m_lastError;
};

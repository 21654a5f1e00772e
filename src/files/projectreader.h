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
// A text is read in one streaming pass: the bounds are checked element by
// element as the model objects are built, and no document tree is made (a
// tree of a large project costs tens of times the file). What is built is
// held apart from the project until the text has been read to its end, so
// a refusal late in the text still leaves the project as it was.
//
// A document is refused whole, with the project untouched and the reason in
// the debug output, when it does not parse, its root is not "corvane", or it
// asks for more than the model can hold (see ProjectXml's bounds). Anything
// else is read to the end: absent or malformed values read as the empty
// text, 0 or false, and unknown nodes are skipped.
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

    // The project, or null when the text was refused. A driver for another
    // framework is refused in import mode with a status message and the
    // project comes back unchanged.
    Project* readProjectText(Project* project, const QByteArray& text, bool wholeProject);

    // A document already parsed, read as its text.
    Project* readProjectDocument(Project* project, const QDomDocument& document, bool wholeProject);

    // Why the last call refused its document; empty after a success.
    QString lastError() const { return m_lastError; }

    // Why the last text could not be read as XML at all: the parser's line,
    // column and message, or the shape check's reason with line and column
    // 0. Empty when the text parsed.
    struct TextError
    {
        int line = 0;
        int column = 0;
        QString message;
    };
    const TextError& textError() const { return m_textError; }

    // The last text read came from a later version of the program: its root
    // names a later version, or it held elements this reader skips. Saving
    // what was read leaves those out.
    bool fromLaterVersion() const { return m_laterVersion; }

signals:
    // A notice for the window's status bar.
    void statusMessage(const QString& text, int milliseconds);

private:
    Project* refuse(const QString& why);

    QString m_lastError;
    TextError m_textError;
    bool m_laterVersion = false;
};

#pragma once

#include <QObject>
#include <QString>

class HelpProcess;

// Shows the manual in Qt Assistant, started on the first request and kept
// for the later ones; a viewer the user has closed is started again. The
// collection is help/corvane.qhc beside the program, else in its parent
// folder, else in the working folder.
class HelpLauncher : public QObject
{
    Q_OBJECT

public:
    // Where Debian's assistant-qt6 puts the viewer.
    static QString defaultProgram();
    // The namespace and virtual folder of the manual's help project.
    static QString pageUrl(const QString& page);

    // program is the viewer to start, the default one when empty; when that
    // file is missing, "assistant" is looked up on the search path.
    explicit HelpLauncher(QObject* parent = nullptr, const QString& program = QString());
    // Ends a running viewer and what it started: asked first, killed when
    // it has not gone within 1 s.
    ~HelpLauncher() override;

    // True when the viewer runs. A missing collection or viewer gets a box
    // saying what is missing, and nothing is started.
    bool start();
    // Starts the viewer when needed and turns it to the page.
    void showPage(const QString& page);

    // The viewer's process; null until the first start.
    HelpProcess* process = nullptr;

private:
    QString findProgram() const;
    void showLaunchFailure() const;

    QString m_program;
};

#pragma once

#include "files/filedialogs.h"
#include "files/projectwriter.h"

#include <QByteArray>
#include <QDir>
#include <QDomDocument>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Export;
class Import;
class Options;
class Project;
class ScrollView;
struct SerialSettings;

// The file service of one main window: moves the window's project between
// memory and disk (open, save, save as, task and driver files), exports the
// shown machine as a picture, imports through an importer, and passes the
// settings files through to Options.
//
// It never shows or refreshes a project: it returns it, or reports success
// as a bool, and the window does the rest. Dialogs go through FileDialogs,
// questions and messages through the model's message functions.
//
// Saving writes a new file beside the old one and renames it into place only
// when every byte went out: a failed save says "File cannot be written.",
// keeps the project's changed flag and leaves the old file as it was.
class FileIO : public QObject
{
    Q_OBJECT

public:
    // The words the window shows after a file command.
    enum class StatusWord
    {
        Loaded,
        Saved,
        Closed,
        Exported
    };

    // The parent is the main window: every project that openProject makes is
    // its child. Without dialogs every dialog counts as cancelled.
    explicit FileIO(QObject* parent = nullptr, std::unique_ptr<FileDialogs> dialogs = nullptr);
    ~FileIO() override;

    // A null path asks with the open dialog. The new project is the
    // caller's; null when the dialog was cancelled, the file does not exist
    // or the reader refused it (nothing of a refused file is kept).
    Project* openProject(const QString& path);
    // Reads path into project: a fresh project with wholeProject, otherwise
    // the file's tasks and drivers are added to it. What the reader returns.
    Project* openFile(Project* project, const QString& path, bool wholeProject);
    // Why the last open or import of a project file read nothing: the
    // parser's line, column and message for a malformed file (line and
    // column 0 when the reason has no place in the text). Empty after a
    // file that was read.
    struct ReadError
    {
        int line = 0;
        int column = 0;
        QString message;
    };
    const ReadError& lastError() const { return m_lastError; }

    // Null for an empty path or a file that cannot be opened; a document
    // without root element when the text does not parse. The reason goes to
    // error when one is given.
    static QDomDocument readXmlFile(const QString& path, ReadError* error = nullptr);

    bool save(Project* project);
    bool saveAs(Project* project);
    // Writes the whole project to the current file name.
    bool writeProject(Project* project);
    // The selected task boxes as a task file, or with driver as a driver
    // file. Neither the current file name nor the changed flag is touched:
    // the project file itself was not written.
    bool saveTask(Project* project, bool driver);
    bool writeTaskFile(Project* project, const QString& path);

    // True when the exporter wrote the picture of the current machine and
    // it replaced the old file. The exporter writes through the stream it
    // is given, which is opened on a save file: the old picture stays whole
    // until every byte went out, and a failed write says "File cannot be
    // written.".
    bool exportMachine(Project* project, Export* exporter, ScrollView* view);
    Project* importProject(Import* importer, int view);

    // The STM32CubeMX project folder; chooseStm32Project returns its
    // absolute path, the working folder when the dialog was cancelled.
    QString chooseStm32Project();
    void setStm32Folder(const QString& path);
    QString stm32Folder() const;

    // The settings files, passed through to Options.
    void loadOptions(Options& options, SerialSettings& serial);
    void applyOptions(const QMap<QString, QString>& values, Options& options,
                      SerialSettings& serial);
    void saveOptions(const Options& options, const SerialSettings& serial);
    void loadMru(QStringList& list);
    void saveMru(const QStringList& list);

    // Null until a project was opened or saved.
    QString fileName() const { return m_fileName; }
    // The project's file came from a later version of the program and
    // nothing was written over it since: saving over it leaves out what
    // this version could not read.
    bool fileFromLaterVersion() const
    {
        return !m_laterFile.isEmpty() && m_laterFile == m_fileName;
    }
    // A new project has no file: the next Save asks for a name.
    void forgetFileName();
    QString importFileName() const { return m_importFileName; }
    QString exportFileName() const { return m_exportFileName; }

    // "File board.zarn loaded." and the like, with the file name part of path.
    static QString statusText(StatusWord word, const QString& path);
    // "Task saved" or "Driver saved".
    static QString taskSavedText(bool driver);

    // A folder of the user's choice; null when cancelled or without dialogs.
    QString askExistingDirectory(const QString& title, const QString& start);

signals:
    void sbMessage(const QString& text, int milliseconds = 1000);
    void setWaitCursor();
    void setPreviousCursor();

private:
    // The bytes of a file; false, with the reason, when there is none to read.
    static bool readFileText(const QString& path, QByteArray& text, ReadError& reason);
    bool stateCodesAccepted(Project* project);
    bool overwriteAccepted() const;
    QString askOpenFileName(FileDialogs::Dialog dialog, const QString& filter);
    QString askSaveFileName(FileDialogs::Dialog dialog, const QString& selected,
                            const QString& filter);
    bool writeFile(const QString& path,
                   const std::function<ProjectWriter::FileResult(QIODevice*)>& write);

    QObject* m_window = nullptr;
    std::unique_ptr<FileDialogs> m_dialogs;
    QDir m_workFolder;
    QString m_fileName;
    // Set while the current file name comes from an open that failed: such
    // a file is not the window's project, so Save must not write over it
    // without asking.
    bool m_fileNameUnread = false;
    // The file last opened, when the reader found it from a later version.
    QString m_laterFile;
    bool m_lastReadLater = false;
    QString m_importFileName;
    QString m_exportFileName;
    QDir m_stm32Folder;
    ReadError m_lastError;
};

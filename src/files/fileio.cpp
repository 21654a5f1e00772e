#include "files/fileio.h"

#include "files/fileslog.h"
#include "files/folders.h"
#include "files/options.h"
#include "files/projectreader.h"
#include "files/projectwriter.h"
#include "files/projectxml.h"
#include "files/serialsettings.h"
#include "model/export.h"
#include "model/import.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

using Dialog = FileDialogs::Dialog;

FileIO::FileIO(QObject* parent, std::unique_ptr<FileDialogs> dialogs)
    : QObject(parent), m_window(parent), m_dialogs(std::move(dialogs)), m_workFolder(QString()),
      m_stm32Folder(QString())
{
}

FileIO::~FileIO() = default;

Project* FileIO::openProject(const QString& path)
{
    m_lastError = ReadError();
    m_laterFile.clear();
    QString name;
    if (path.isNull()) {
        name = askOpenFileName(Dialog::Project, tr("corvane zarn(*.zarn)"));
        if (name.isEmpty()) {
            m_fileName = QString();
            m_fileNameUnread = false;
            return nullptr;
        }
    } else {
        if (!QFile::exists(path)) {
            return nullptr;
        }
        // A name from the command line is relative to this run's working
        // folder; the recent-files list outlives the run, so it must name
        // the file itself.
        name = QFileInfo(path).absoluteFilePath();
    }

    m_fileName = name;
    m_fileNameUnread = true;
    emit sbMessage(tr("File loading..."), 1000);

    auto* project = new Project(m_window);
    if (!openFile(project, name, true)) {
        // The reader refused the file before touching the project, so there
        // is nothing in it worth keeping until the window closes.
        delete project;
        return nullptr;
    }
    m_fileNameUnread = false;
    if (m_lastReadLater) {
        m_laterFile = name;
    }
    return project;
}

Project* FileIO::openFile(Project* project, const QString& path, bool wholeProject)
{
    m_lastError = ReadError();
    m_lastReadLater = false;
    QByteArray text;
    if (!readFileText(path, text, m_lastError)) {
        if (m_lastError.message.isEmpty()) {
            m_lastError.message = QStringLiteral("xml file is empty.");
        }
        return nullptr;
    }
    ProjectReader reader;
    // The reader's notices (a driver for another framework) belong in the
    // window's status bar like the service's own.
    connect(&reader, &ProjectReader::statusMessage, this, &FileIO::sbMessage);
    Project* read = reader.readProjectText(project, text, wholeProject);
    if (read) {
        m_lastReadLater = reader.fromLaterVersion();
        return read;
    }
    const ProjectReader::TextError& why = reader.textError();
    if (why.line > 0) {
        qCDebug(lcFiles).noquote().nospace()
            << "parse file error at row" << why.line << ",colum" << why.column;
    }
    if (!why.message.isEmpty()) {
        m_lastError.line = why.line;
        m_lastError.column = why.column;
        m_lastError.message = why.message;
    } else {
        m_lastError.message = reader.lastError();
    }
    return nullptr;
}

bool FileIO::readFileText(const QString& path, QByteArray& text, ReadError& reason)
{
    if (path.isEmpty()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcFiles).noquote().nospace() << "Open file error: " << path;
        reason.message = file.errorString();
        return false;
    }
    text = file.readAll();
    // Line ends as the toolkit's text mode reads them (every carriage
    // return dropped), which looks at each byte alone; a file written here
    // has none, found in one search.
    if (text.contains('\r')) {
        text.removeIf([](char c) { return c == '\r'; });
    }
    return true;
}

QDomDocument FileIO::readXmlFile(const QString& path, ReadError* error)
{
    ReadError ignored;
    ReadError& reason = error ? *error : ignored;
    QByteArray text;
    if (!readFileText(path, text, reason)) {
        return QDomDocument();
    }
    // Shapes that hold the parser for minutes (deep nesting, thousands of
    // attributes on one element) are refused before it runs.
    if (!ProjectXml::checkShape(text, &reason.message)) {
        return QDomDocument(QString());
    }

    QDomDocument document;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, false, &reason.message, &line, &column)) {
        qCDebug(lcFiles).noquote().nospace()
            << "parse file error at row" << line << ",colum" << column;
        reason.line = line;
        reason.column = column;
        // The parser keeps the tree it built up to the error; hand on a
        // document without any of it, which the reader refuses whole.
        return QDomDocument(QString());
    }
    return document;
}

bool FileIO::save(Project* project)
{
    if (!project) {
        return false;
    }
    if (!stateCodesAccepted(project)) {
        return false;
    }
    if (m_fileName.isNull() || m_fileNameUnread) {
        return saveAs(project);
    }
    return writeProject(project);
}

bool FileIO::saveAs(Project* project)
{
    if (!project) {
        return false;
    }
    if (!stateCodesAccepted(project)) {
        return false;
    }
    QString name = askSaveFileName(Dialog::Project, m_fileName, tr("corvane zarn(*.zarn)"));
    if (name.isEmpty()) {
        return false;
    }
    if (!name.endsWith(QLatin1String(".zarn"))) {
        name += QLatin1String(".zarn");
    }
    if (QFile::exists(name) && !overwriteAccepted()) {
        return false;
    }
    // The STM32 build takes the board's make file and sources from the
    // folder of an STM32CubeMX project; a project drawn before there is one
    // (or for a target that needs none) may still be kept anywhere. The
    // board commands refuse later when they find no board project.
    const QDir folder(QFileInfo(name).absolutePath());
    if (folder.entryList({QStringLiteral("*.ioc")}, QDir::Files | QDir::Hidden).isEmpty() &&
        confirmMessage(tr("Don't find STM32CubeMX project (*.ioc) in this folder.") +
                       QLatin1Char('\n') + tr("Save the project here anyway?")) != MessageOk) {
        return false;
    }
    m_fileName = name;
    m_fileNameUnread = false;
    return writeProject(project);
}

bool FileIO::writeProject(Project* project)
{
    if (!project || !project->currentMachine || m_fileName.isEmpty()) {
        return false;
    }
    if (!writeFile(m_fileName, [project](QIODevice* device) {
            return ProjectWriter::writeProjectFile(project, device);
        })) {
        return false;
    }
    // The file holds only what this version wrote.
    m_laterFile.clear();
    project->changed = false;
    emit project->signalChanged();
    return true;
}

bool FileIO::saveTask(Project* project, bool driver)
{
    if (!project) {
        return false;
    }
    const QString filter = driver ? tr("Corvane driver (*.driver)") : tr("corvane task (*.task)");
    QString name = askSaveFileName(Dialog::Task, QString(), filter);
    if (name.isEmpty()) {
        return false;
    }
    const QLatin1String suffix = driver ? QLatin1String(".driver") : QLatin1String(".task");
    if (!name.endsWith(suffix)) {
        name += suffix;
    }
    if (QFile::exists(name) && !overwriteAccepted()) {
        return false;
    }
    return writeTaskFile(project, name);
}

bool FileIO::writeTaskFile(Project* project, const QString& path)
{
    if (!project || path.isEmpty()) {
        return false;
    }
    return writeFile(path, [project, path](QIODevice* device) {
        return ProjectWriter::writeTaskFile(project, path, device);
    });
}

bool FileIO::exportMachine(Project* project, Export* exporter, ScrollView* view)
{
    if (!project || !exporter || !project->currentMachine) {
        return false;
    }
    Machine* machine = project->currentMachine;
    if (!exporter->acceptsMachine(machine)) {
        return false;
    }
    const QString selected =
        m_exportFileName.isNull() ? project->taskName(machine) : m_exportFileName;
    QString name =
        askSaveFileName(Dialog::Export, selected,
                        exporter->fileFilter() + QLatin1String(";;") + tr("All Files (*)"));
    if (name.isEmpty()) {
        return false;
    }
    const QString extension = QLatin1Char('.') + exporter->defaultExtension();
    if (!name.endsWith(extension)) {
        name += extension;
    }
    m_exportFileName = name;
    if (QFile::exists(name) && !overwriteAccepted()) {
        return false;
    }

    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        informationMessage(tr("File cannot be written."));
        qCDebug(lcFiles).noquote() << "export file cannot be opened:" << name << file.errorString();
        return false;
    }
    QTextStream stream(&file);
    emit setWaitCursor();
    exporter->init(&stream, machine, name, view);
    // The window says "exported." on true, so an exporter that failed must
    // not be reported as done.
    const bool done = exporter->doExport();
    // The stream dies with this call; the exporter must not keep it.
    exporter->output = nullptr;
    emit setPreviousCursor();
    stream.flush();
    // commit() of Qt 6.4 misses a failed write of its buffer, so the stream,
    // the file and the flushed buffer are checked before it.
    const bool written = done && stream.status() == QTextStream::Ok &&
                         file.error() == QFileDevice::NoError && file.flush();
    if (!written) {
        file.cancelWriting();
    }
    if (!written || !file.commit()) {
        if (done) {
            informationMessage(tr("File cannot be written."));
            qCDebug(lcFiles).noquote()
                << "export file cannot be written" << name << file.errorString();
        }
        return false;
    }
    return true;
}

Project* FileIO::importProject(Import* importer, int view)
{
    if (!importer) {
        return nullptr;
    }
    QString name = askOpenFileName(Dialog::Import, importer->fileFilter() + QLatin1String(";;") +
                                                       tr("All Files (*)"));
    if (name.isEmpty()) {
        m_importFileName = QString();
        return nullptr;
    }
    const QString extension = QLatin1Char('.') + importer->defaultExtension();
    if (!name.endsWith(extension)) {
        name += extension;
    }
    m_importFileName = name;

    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcFiles).noquote() << "import file cannot be opened:" << name << file.errorString();
        return nullptr;
    }
    QTextStream stream(&file);
    emit setWaitCursor();
    importer->init(&stream, m_window, name, view);
    Project* project = importer->doImport();
    importer->input = nullptr;
    emit setPreviousCursor();
    return project;
}

QString FileIO::chooseStm32Project()
{
    const QString name = askOpenFileName(Dialog::BoardProject, tr("stm32cubemx project(*.ioc)"));
    m_stm32Folder = name.isEmpty() ? QDir(QString()) : QDir(QFileInfo(name).path());
    return m_stm32Folder.absolutePath();
}

void FileIO::setStm32Folder(const QString& path)
{
    m_stm32Folder = QDir(path);
}

QString FileIO::stm32Folder() const
{
    return m_stm32Folder.absolutePath();
}

void FileIO::loadOptions(Options& options, SerialSettings& serial)
{
    options.load(serial);
}

void FileIO::applyOptions(const QMap<QString, QString>& values, Options& options,
                          SerialSettings& serial)
{
    options.apply(values, serial);
}

void FileIO::saveOptions(const Options& options, const SerialSettings& serial)
{
    options.save(serial);
}

void FileIO::loadMru(QStringList& list)
{
    Options::loadMru(list);
}

void FileIO::saveMru(const QStringList& list)
{
    Options::saveMru(list);
}

void FileIO::forgetFileName()
{
    m_fileName = QString();
    m_fileNameUnread = false;
}

QString FileIO::statusText(StatusWord word, const QString& path)
{
    QString what;
    switch (word) {
    case StatusWord::Loaded:
        what = tr("loaded.");
        break;
    case StatusWord::Saved:
        what = tr("saved.");
        break;
    case StatusWord::Closed:
        what = tr("closed.");
        break;
    case StatusWord::Exported:
        what = tr("exported.");
        break;
    }
    return tr("File") + QLatin1Char(' ') + QFileInfo(path).fileName() + QLatin1Char(' ') + what;
}

QString FileIO::taskSavedText(bool driver)
{
    return driver ? tr("Driver saved") : tr("Task saved");
}

bool FileIO::stateCodesAccepted(Project* project)
{
    Machine* machine = project ? project->currentMachine : nullptr;
    if (!machine || machine->stateCodesValid()) {
        return true;
    }
    return m_dialogs &&
           m_dialogs->askStateCodes(tr("The file cannot be saved because of incorrect state "
                                       "codes. Do you want to correct that?"));
}

bool FileIO::overwriteAccepted() const
{
    return confirmMessage(tr("File exists. Do you want to overwrite it?")) == MessageOk;
}

QString FileIO::askOpenFileName(FileDialogs::Dialog dialog, const QString& filter)
{
    if (!m_dialogs) {
        qCDebug(lcFiles) << "no file dialogs; the open dialog counts as cancelled";
        return QString();
    }
    return m_dialogs->getOpenFileName(dialog, filter);
}

QString FileIO::askSaveFileName(FileDialogs::Dialog dialog, const QString& selected,
                                const QString& filter)
{
    if (!m_dialogs) {
        qCDebug(lcFiles) << "no file dialogs; the save dialog counts as cancelled";
        return QString();
    }
    return m_dialogs->getSaveFileName(dialog, selected, filter);
}

bool FileIO::writeFile(const QString& path,
                       const std::function<ProjectWriter::FileResult(QIODevice*)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        informationMessage(tr("File cannot be written."));
        qCDebug(lcFiles).noquote()
            << "file cannot be opened for writing" << path << file.errorString();
        return false;
    }
    // The text streams into the save file as it is written. commit() of Qt
    // 6.4 misses a failed write of its buffer (a full disk, a size limit)
    // and would rename a cut-off file over the old one, so every write is
    // checked and the buffer is flushed and checked first.
    const ProjectWriter::FileResult result = write(&file);
    const bool written = result.written && file.error() == QFileDevice::NoError && file.flush();
    if (!written) {
        file.cancelWriting();
    }
    if (!written || !file.commit()) {
        informationMessage(tr("File cannot be written."));
        qCDebug(lcFiles).noquote() << "file cannot be written" << path << file.errorString();
        return false;
    }
    if (!result.dropped.isEmpty()) {
        // Saved all the same: the file must open again, and XML has no way
        // to carry these characters. Said once, after the file is in place.
        warningMessage(tr("Characters that a project file cannot hold were left out of:") +
                       QLatin1Char('\n') + result.dropped.join(QLatin1Char('\n')));
    }
    return true;
}

QString FileIO::askExistingDirectory(const QString& title, const QString& start)
{
    if (!m_dialogs) {
        qCDebug(lcFiles) << "no file dialogs; the folder dialog counts as cancelled";
        return QString();
    }
    return m_dialogs->getExistingDirectory(title, start);
}

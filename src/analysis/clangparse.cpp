#include "analysis/clangparse.h"

#include "analysis/clangholders.h"
#include "analysis/compileflags.h"
#include "analysis/declarationreader.h"
#include "analysis/slotprototypes.h"
#include "analysis/utf8columns.h"
#include "codegen/sourcegenerator.h"
#include "model/project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <optional>

namespace {

QString fileShownAs(const QString& path, const QString& projectFolder)
{
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString folder = QDir::cleanPath(projectFolder) + QLatin1Char('/');
    return file.startsWith(folder) ? file.mid(folder.size()) : file;
}

bool isHeaderNotFound(CXDiagnosticSeverity severity, const QString& text)
{
    // libclang tells the missing include only by its text.
    return severity == CXDiagnostic_Fatal && text.contains(QLatin1String("' file not found"));
}

// Where a diagnostic stands: its file, line and byte column.
struct Place
{
    CXFile file = nullptr;
    unsigned line = 0;
    unsigned column = 0;
    bool inText = false;
};

// A diagnostic inside a macro's expansion is the text's when the macro is used in the text,
// or when the text wrote what was expanded: it stands where the macro is used, or else where
// the words were written, as the compiler shows it.
Place placeOf(CXSourceLocation location, CXFile mainFile)
{
    Place expanded;
    clang_getExpansionLocation(location, &expanded.file, &expanded.line, &expanded.column, nullptr);
    Place written;
    clang_getFileLocation(location, &written.file, &written.line, &written.column, nullptr);
    for (Place* place : {&expanded, &written}) {
        if (mainFile && place->file == mainFile) {
            place->inText = true;
            return *place;
        }
    }
    return written;
}

} // namespace

ClangParse::ClangParse(QObject* parent) : QObject(parent) {}

QString ClangParse::generatedFolder(const QString& projectFolder)
{
    return CompileFlags::generatedFolder(projectFolder);
}

QString ClangParse::taskSourcePath(const QString& projectFolder, QString taskName)
{
    taskName.replace(QLatin1Char('/'), QLatin1Char('_'))
        .replace(QLatin1Char('\\'), QLatin1Char('_'));
    return generatedFolder(projectFolder) + QStringLiteral("/m") + taskName + QStringLiteral(".c");
}

QStringList ClangParse::readArguments(const QString& projectFolder)
{
    m_defaultFlags = false;
    if (QFileInfo::exists(m_clangCompletePath)) {
        QFile file(m_clangCompletePath);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
    }
    const QString includes = m_project ? m_project->includesetting : QString();
    // The editor's checks take the same flags: one text, one verdict.
    const CompileFlags flags = CompileFlags::forProject(projectFolder, includes);
    m_defaultFlags = flags.origin() != CompileFlags::Origin::FlagsFile;
    return flags.arguments();
}

bool ClangParse::parse(const QString& text)
{
    m_failure = Failure();
    m_result = TaskSource();
    const QString projectFolder = QFileInfo(m_clangCompletePath).absolutePath();
    const QStringList args = readArguments(projectFolder);
    m_arguments = args;
    if (args.isEmpty()) {
        m_failure.kind = FailureKind::FlagsUnreadable;
        m_failure.messages << Message{0, 0, tr("Cannot read %1").arg(m_clangCompletePath),
                                      QString()};
        emit showMessage(tr("loading project setting."), 3000);
        return false;
    }

    // The reader's preparation needs the text and the task alone: it runs on a thread of
    // its own while this one makes the headers and waits for libclang's parse (on a thread
    // of libclang's). Nothing else touches the task until the parse returns.
    std::optional<DeclarationReader> reader;
    std::future<void> prepared =
        std::async(std::launch::async, [&reader, &text, this] { reader.emplace(text, m_task); });

    const QString generated = generatedFolder(projectFolder);
    const QString sourcePath =
        m_sourcePath.isEmpty() ? generated + QStringLiteral("/m.c") : m_sourcePath;
    m_usedSourcePath = sourcePath;
    UnsavedFiles unsaved;
    unsaved.add(sourcePath, text);
    if (m_project) {
        unsaved.add(generated + QStringLiteral("/task.h"),
                    partialTaskHeader(m_project->headerText, text));
        unsaved.add(generated + QStringLiteral("/globaltype.h"),
                    SourceGenerator(m_project).globalTypeText());
    }

    ClangIndex index(clang_createIndex(1, 0));
    TranslationUnit unit;
    if (index) {
        // The record tells the reader which text the preprocessor skipped.
        unit = parseUnit(index.get(), sourcePath, args, unsaved,
                         m_record ? CXTranslationUnit_DetailedPreprocessingRecord
                                  : CXTranslationUnit_None);
    }
    prepared.get();
    if (!unit) {
        m_failure.kind = FailureKind::NoUnit;
        m_failure.messages << Message{0, 0, tr("libclang could not parse %1").arg(sourcePath),
                                      QString()};
        return false;
    }

    // Only an error needs its column in characters; most texts have none.
    std::optional<Utf8Columns> columns;
    const CXFile mainFile = clang_getFile(unit.get(), sourcePath.toUtf8().constData());
    const unsigned count = clang_getNumDiagnostics(unit.get());
    for (unsigned i = 0; i < count; ++i) {
        Diagnostic diagnostic(clang_getDiagnostic(unit.get(), i));
        const CXDiagnosticSeverity severity = clang_getDiagnosticSeverity(diagnostic.get());
        const Place place = placeOf(clang_getDiagnosticLocation(diagnostic.get()), mainFile);
        // A fatal error anywhere stops libclang from reporting the errors after it.
        if (!(severity == CXDiagnostic_Fatal || (place.inText && severity == CXDiagnostic_Error))) {
            continue;
        }
        Message message;
        message.line = int(place.line);
        if (place.inText && !columns) {
            columns.emplace(text);
        }
        message.column = place.inText ? columns->toCharColumn(int(place.line), int(place.column))
                                      : int(place.column);
        message.text = takeString(clang_getDiagnosticSpelling(diagnostic.get()));
        if (!place.inText && place.file) {
            message.file = fileShownAs(takeString(clang_getFileName(place.file)), projectFolder);
        }
        m_failure.headerMissing |= isHeaderNotFound(severity, message.text);
        m_failure.messages << message;
    }

    m_result = reader->read(unit.get());
    if (!m_failure.messages.isEmpty()) {
        m_failure.kind = FailureKind::Errors;
    } else if (m_result.refused()) {
        m_failure.kind = FailureKind::Refused;
        for (const TaskSource::Refusal& refusal : std::as_const(m_result.refusals)) {
            m_failure.messages << Message{refusal.line, refusal.column,
                                          refusal.function + QStringLiteral(": ") + refusal.reason,
                                          QString()};
        }
    }
    return parseOk();
}

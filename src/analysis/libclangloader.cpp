/*
 * Loads libclang when first needed and defines the libclang C functions the program calls, each
 * forwarding to the loaded library's function of the same name. The first call to resolve, load or
 * any forwarder tries the candidate files in order under one mutex. The outcome and the joined
 * error text are kept for the process's life, and the library is not unloaded. With no library or
 * no such symbol, each forwarder returns a fixed fallback or zeroed outputs, and most disposers
 * skip null handles.
 */
#include "analysis/libclangloader.h"

#include "analysis/analysislog.h"

#include <clang-c/Index.h>

#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Library
{
    // Guards every field. loadLocked, resolve and the getters below touch the fields only while
    // holding it.
    QMutex mutex;
    QLibrary library;
    // Set before the first attempt, so a failed load is never retried; loaded then holds that
    // attempt's outcome.
    bool tried = false;
    bool loaded = false;
    // Holds each candidate's error joined by "; ". It stays empty when a load succeeds or none was
    // tried.
    QString error;
};

Library& library()
{
    // Built on first use and shared by all threads through its mutex.
    static Library instance;
    return instance;
}

// The built-against file first; the names the run-time package installs
// after it, for a program copied to a machine with another layout.
const char* const candidates[] = {CORVANE_LIBCLANG_FILE, "libclang-14.so.13", "libclang-14.so.1",
                                  "libclang.so.1"};

// Caller must hold lib.mutex. After the first call it returns the kept outcome, so the candidate
// loop runs at most once.
bool loadLocked(Library& lib)
{
    if (lib.tried) {
        return lib.loaded;
    }
    lib.tried = true;
    // Set before loading so the library stays mapped while the forwarders' static pointers into it
    // can still be called, up to process exit.
    lib.library.setLoadHints(QLibrary::PreventUnloadHint);
    QStringList errors;
    for (const char* candidate : candidates) {
        lib.library.setFileName(QString::fromLocal8Bit(candidate));
        // The first file that loads wins, and later names are not tried.
        if (lib.library.load()) {
            lib.loaded = true;
            qCDebug(lcAnalysis).noquote() << "libclang loaded from" << lib.library.fileName();
            return true;
        }
        // Every failure is kept, so the warning and errorString give each candidate's reason.
        errors << lib.library.errorString();
    }
    lib.error = errors.join(QLatin1String("; "));
    qCWarning(lcAnalysis).noquote() << "libclang could not be loaded:" << lib.error;
    return false;
}

// The forwarder's target, looked up once per function. A missing library or
// function gives the fallback: a value that callers already treat as "no
// result" (a null index, a failed parse, an empty string).
template <typename Function> Function target(const char* name)
{
    // resolve gives null when the library or the symbol is missing, and the cast keeps it null for
    // the forwarders to test.
    return reinterpret_cast<Function>(LibClangLoader::resolve(name));
}

// What a location's parts are without the library: no file, and 0 for the numbers.
void noLocation(CXFile* file, unsigned* line, unsigned* column, unsigned* offset)
{
    // Each output pointer may be null and is then left alone.
    if (file) {
        *file = nullptr;
    }
    for (unsigned* number : {line, column, offset}) {
        if (number) {
            *number = 0;
        }
    }
}

} // namespace

QFunctionPointer LibClangLoader::resolve(const char* name)
{
    Library& lib = library();
    QMutexLocker locker(&lib.mutex);
    // Loads on demand, so forwarders work without an earlier load(). A missing library gives null
    // here with no warning per symbol, since loadLocked warned once.
    if (!loadLocked(lib)) {
        return nullptr;
    }
    QFunctionPointer function = lib.library.resolve(name);
    // A symbol missing from a loaded library gives null and a warning on each lookup. The
    // forwarders look each name up only once.
    if (!function) {
        qCWarning(lcAnalysis) << "libclang has no" << name;
    }
    return function;
}

bool LibClangLoader::load()
{
    Library& lib = library();
    QMutexLocker locker(&lib.mutex);
    return loadLocked(lib);
}

// Never starts a load: it gives false both before any attempt and after a failed one.
bool LibClangLoader::isLoaded()
{
    Library& lib = library();
    QMutexLocker locker(&lib.mutex);
    return lib.loaded;
}

// Empty until a load attempt has failed.
QString LibClangLoader::errorString()
{
    Library& lib = library();
    QMutexLocker locker(&lib.mutex);
    return lib.error;
}

// The forwarders. Each keeps its target in a function-local static, so the
// lookup happens at the first call only (thread-safe in C++11).
#define CORVANE_CLANG_TARGET(name) static const auto fn = target<decltype(&::name)>(#name)
// The expansion ends in a return, so it must close a function whose result type accepts fallback;
// arguments pass through unchanged. A pointer found null on the first call stays null for the
// process's life.
#define CORVANE_CLANG_FORWARD(name, fallback, ...)                                                 \
    CORVANE_CLANG_TARGET(name);                                                                    \
    return fn ? fn(__VA_ARGS__) : fallback

extern "C" {

CXIndex clang_createIndex(int excludeDeclarationsFromPCH, int displayDiagnostics)
{
    // A null index is what this gives without the library, and clang_parseTranslationUnit2 below
    // turns it into a failure.
    CORVANE_CLANG_FORWARD(clang_createIndex, nullptr, excludeDeclarationsFromPCH,
                          displayDiagnostics);
}

void clang_disposeIndex(CXIndex index)
{
    CORVANE_CLANG_TARGET(clang_disposeIndex);
    // Null handles, such as the fallbacks hand out, are not passed to the library.
    if (fn && index) {
        fn(index);
    }
}

enum CXErrorCode clang_parseTranslationUnit2(CXIndex index, const char* sourceFile,
                                             const char* const* arguments, int argumentCount,
                                             struct CXUnsavedFile* unsaved, unsigned unsavedCount,
                                             unsigned options, CXTranslationUnit* unit)
{
    CORVANE_CLANG_TARGET(clang_parseTranslationUnit2);
    // A null index fails here even with the library loaded. unit is nulled first, so disposing it
    // afterwards does nothing.
    if (!fn || !index) {
        if (unit) {
            *unit = nullptr;
        }
        return CXError_Failure;
    }
    return fn(index, sourceFile, arguments, argumentCount, unsaved, unsavedCount, options, unit);
}

void clang_disposeTranslationUnit(CXTranslationUnit unit)
{
    CORVANE_CLANG_TARGET(clang_disposeTranslationUnit);
    if (fn && unit) {
        fn(unit);
    }
}

unsigned clang_defaultReparseOptions(CXTranslationUnit unit)
{
    CORVANE_CLANG_FORWARD(clang_defaultReparseOptions, 0u, unit);
}

unsigned clang_defaultCodeCompleteOptions(void)
{
    CORVANE_CLANG_FORWARD(clang_defaultCodeCompleteOptions, 0u);
}

CXCodeCompleteResults* clang_codeCompleteAt(CXTranslationUnit unit, const char* file, unsigned line,
                                            unsigned column, struct CXUnsavedFile* unsaved,
                                            unsigned unsavedCount, unsigned options)
{
    // Null stands for no completions, and clang_disposeCodeCompleteResults skips it.
    CORVANE_CLANG_FORWARD(clang_codeCompleteAt, nullptr, unit, file, line, column, unsaved,
                          unsavedCount, options);
}

void clang_sortCodeCompletionResults(CXCompletionResult* results, unsigned count)
{
    CORVANE_CLANG_TARGET(clang_sortCodeCompletionResults);
    // Without a target, the results keep the order they were given in.
    if (fn) {
        fn(results, count);
    }
}

void clang_disposeCodeCompleteResults(CXCodeCompleteResults* results)
{
    CORVANE_CLANG_TARGET(clang_disposeCodeCompleteResults);
    if (fn && results) {
        fn(results);
    }
}

unsigned clang_getNumCompletionChunks(CXCompletionString completion)
{
    // A count of 0 keeps a loop over a completion's chunks from running.
    CORVANE_CLANG_FORWARD(clang_getNumCompletionChunks, 0u, completion);
}

enum CXCompletionChunkKind clang_getCompletionChunkKind(CXCompletionString completion,
                                                        unsigned chunk)
{
    CORVANE_CLANG_FORWARD(clang_getCompletionChunkKind, CXCompletionChunk_Text, completion, chunk);
}

CXString clang_getCompletionChunkText(CXCompletionString completion, unsigned chunk)
{
    // A zero-initialised CXString, the same fallback every string-returning forwarder uses.
    CORVANE_CLANG_FORWARD(clang_getCompletionChunkText, CXString{}, completion, chunk);
}

CXCompletionString clang_getCompletionChunkCompletionString(CXCompletionString completion,
                                                            unsigned chunk)
{
    CORVANE_CLANG_FORWARD(clang_getCompletionChunkCompletionString, nullptr, completion, chunk);
}

const char* clang_getCString(CXString string)
{
    CORVANE_CLANG_TARGET(clang_getCString);
    // Falls back to an empty C string rather than null, so the text of a fallback string reads as
    // empty.
    return fn ? fn(string) : "";
}

void clang_disposeString(CXString string)
{
    CORVANE_CLANG_TARGET(clang_disposeString);
    if (fn) {
        fn(string);
    }
}

unsigned clang_getNumDiagnostics(CXTranslationUnit unit)
{
    // A count of 0 keeps a loop over clang_getDiagnostic from running.
    CORVANE_CLANG_FORWARD(clang_getNumDiagnostics, 0u, unit);
}

CXDiagnostic clang_getDiagnostic(CXTranslationUnit unit, unsigned index)
{
    CORVANE_CLANG_FORWARD(clang_getDiagnostic, nullptr, unit, index);
}

void clang_disposeDiagnostic(CXDiagnostic diagnostic)
{
    CORVANE_CLANG_TARGET(clang_disposeDiagnostic);
    if (fn && diagnostic) {
        fn(diagnostic);
    }
}

enum CXDiagnosticSeverity clang_getDiagnosticSeverity(CXDiagnostic diagnostic)
{
    // CXDiagnostic_Ignored is the lowest severity in the enumeration.
    CORVANE_CLANG_FORWARD(clang_getDiagnosticSeverity, CXDiagnostic_Ignored, diagnostic);
}

CXString clang_getDiagnosticSpelling(CXDiagnostic diagnostic)
{
    CORVANE_CLANG_FORWARD(clang_getDiagnosticSpelling, CXString{}, diagnostic);
}

CXSourceLocation clang_getDiagnosticLocation(CXDiagnostic diagnostic)
{
    CORVANE_CLANG_FORWARD(clang_getDiagnosticLocation, CXSourceLocation{}, diagnostic);
}

void clang_getFileLocation(CXSourceLocation location, CXFile* file, unsigned* line,
                           unsigned* column, unsigned* offset)
{
    CORVANE_CLANG_TARGET(clang_getFileLocation);
    // Every non-null output is written on both paths: by the library, or with null and 0 by
    // noLocation.
    if (fn) {
        fn(location, file, line, column, offset);
        return;
    }
    noLocation(file, line, column, offset);
}

void clang_getExpansionLocation(CXSourceLocation location, CXFile* file, unsigned* line,
                                unsigned* column, unsigned* offset)
{
    CORVANE_CLANG_TARGET(clang_getExpansionLocation);
    if (fn) {
        fn(location, file, line, column, offset);
        return;
    }
    noLocation(file, line, column, offset);
}

CXFile clang_getFile(CXTranslationUnit unit, const char* fileName)
{
    CORVANE_CLANG_FORWARD(clang_getFile, nullptr, unit, fileName);
}

CXString clang_getTranslationUnitSpelling(CXTranslationUnit unit)
{
    CORVANE_CLANG_FORWARD(clang_getTranslationUnitSpelling, CXString{}, unit);
}

CXString clang_getFileName(CXFile file)
{
    CORVANE_CLANG_FORWARD(clang_getFileName, CXString{}, file);
}

int clang_Location_isFromMainFile(CXSourceLocation location)
{
    CORVANE_CLANG_FORWARD(clang_Location_isFromMainFile, 0, location);
}

CXSourceLocation clang_getRangeStart(CXSourceRange range)
{
    CORVANE_CLANG_FORWARD(clang_getRangeStart, CXSourceLocation{}, range);
}

CXSourceLocation clang_getRangeEnd(CXSourceRange range)
{
    CORVANE_CLANG_FORWARD(clang_getRangeEnd, CXSourceLocation{}, range);
}

int clang_Range_isNull(CXSourceRange range)
{
    // 1 reports the range as null, matching the zero ranges the range forwarders give without the
    // library.
    CORVANE_CLANG_FORWARD(clang_Range_isNull, 1, range);
}

CXSourceRangeList* clang_getSkippedRanges(CXTranslationUnit unit, CXFile file)
{
    CORVANE_CLANG_FORWARD(clang_getSkippedRanges, nullptr, unit, file);
}

void clang_disposeSourceRangeList(CXSourceRangeList* ranges)
{
    CORVANE_CLANG_TARGET(clang_disposeSourceRangeList);
    if (fn && ranges) {
        fn(ranges);
    }
}

CXCursor clang_getTranslationUnitCursor(CXTranslationUnit unit)
{
    CORVANE_CLANG_FORWARD(clang_getTranslationUnitCursor, CXCursor{}, unit);
}

CXCursor clang_getNullCursor(void)
{
    CORVANE_CLANG_FORWARD(clang_getNullCursor, CXCursor{});
}

int clang_Cursor_isNull(CXCursor cursor)
{
    // 1 reports null, the same as for the CXCursor{} the cursor forwarders return without the
    // library.
    CORVANE_CLANG_FORWARD(clang_Cursor_isNull, 1, cursor);
}

unsigned clang_visitChildren(CXCursor parent, CXCursorVisitor visitor, CXClientData data)
{
    CORVANE_CLANG_FORWARD(clang_visitChildren, 0u, parent, visitor, data);
}

enum CXCursorKind clang_getCursorKind(CXCursor cursor)
{
    // An invalid-file kind, so tests for any declaration kind fail.
    CORVANE_CLANG_FORWARD(clang_getCursorKind, CXCursor_InvalidFile, cursor);
}

unsigned clang_isPreprocessing(enum CXCursorKind kind)
{
    CORVANE_CLANG_FORWARD(clang_isPreprocessing, 0u, kind);
}

CXString clang_getCursorSpelling(CXCursor cursor)
{
    CORVANE_CLANG_FORWARD(clang_getCursorSpelling, CXString{}, cursor);
}

CXSourceLocation clang_getCursorLocation(CXCursor cursor)
{
    CORVANE_CLANG_FORWARD(clang_getCursorLocation, CXSourceLocation{}, cursor);
}

CXSourceRange clang_getCursorExtent(CXCursor cursor)
{
    CORVANE_CLANG_FORWARD(clang_getCursorExtent, CXSourceRange{}, cursor);
}

CXType clang_getCursorType(CXCursor cursor)
{
    CORVANE_CLANG_FORWARD(clang_getCursorType, CXType{}, cursor);
}

unsigned clang_isCursorDefinition(CXCursor cursor)
{
    CORVANE_CLANG_FORWARD(clang_isCursorDefinition, 0u, cursor);
}

int clang_Cursor_getNumArguments(CXCursor cursor)
{
    // -1 is libclang's own answer for a cursor that is not a function, so it reads as having no
    // arguments to list.
    CORVANE_CLANG_FORWARD(clang_Cursor_getNumArguments, -1, cursor);
}

CXCursor clang_Cursor_getArgument(CXCursor cursor, unsigned index)
{
    CORVANE_CLANG_FORWARD(clang_Cursor_getArgument, CXCursor{}, cursor, index);
}

CXSourceRange clang_Cursor_getCommentRange(CXCursor cursor)
{
    CORVANE_CLANG_FORWARD(clang_Cursor_getCommentRange, CXSourceRange{}, cursor);
}

CXString clang_getTypeSpelling(CXType type)
{
    CORVANE_CLANG_FORWARD(clang_getTypeSpelling, CXString{}, type);
}

CXType clang_getResultType(CXType type)
{
    CORVANE_CLANG_FORWARD(clang_getResultType, CXType{}, type);
}

unsigned clang_isFunctionTypeVariadic(CXType type)
{
    CORVANE_CLANG_FORWARD(clang_isFunctionTypeVariadic, 0u, type);
}

enum CX_StorageClass clang_Cursor_getStorageClass(CXCursor cursor)
{
    // CX_SC_Invalid matches no storage class.
    CORVANE_CLANG_FORWARD(clang_Cursor_getStorageClass, CX_SC_Invalid, cursor);
}

unsigned clang_Cursor_isFunctionInlined(CXCursor cursor)
{
    CORVANE_CLANG_FORWARD(clang_Cursor_isFunctionInlined, 0u, cursor);
}

CXCursor clang_getCanonicalCursor(CXCursor cursor)
{
    // Falls back to the cursor it was given rather than a null one.
    CORVANE_CLANG_FORWARD(clang_getCanonicalCursor, cursor, cursor);
}

unsigned clang_equalCursors(CXCursor a, CXCursor b)
{
    // 0 means unequal, even for the same cursor, when the target is missing.
    CORVANE_CLANG_FORWARD(clang_equalCursors, 0u, a, b);
}

CXSourceLocation clang_getLocationForOffset(CXTranslationUnit unit, CXFile file, unsigned offset)
{
    CORVANE_CLANG_FORWARD(clang_getLocationForOffset, CXSourceLocation{}, unit, file, offset);
}

CXCursor clang_getCursor(CXTranslationUnit unit, CXSourceLocation location)
{
    // The fallback comes from clang_getNullCursor, itself a forwarder, which gives CXCursor{}
    // without the library.
    CORVANE_CLANG_FORWARD(clang_getCursor, clang_getNullCursor(), unit, location);
}

CXCursor clang_getCursorReferenced(CXCursor cursor)
{
    CORVANE_CLANG_FORWARD(clang_getCursorReferenced, clang_getNullCursor(), cursor);
}

unsigned clang_Cursor_isMacroFunctionLike(CXCursor cursor)
{
    CORVANE_CLANG_FORWARD(clang_Cursor_isMacroFunctionLike, 0u, cursor);
}

// On the fallback path, tokens and count are written without a null check, so both must point to
// storage; they become null and 0.
void clang_tokenize(CXTranslationUnit unit, CXSourceRange range, CXToken** tokens, unsigned* count)
{
    CORVANE_CLANG_TARGET(clang_tokenize);
    if (fn) {
        fn(unit, range, tokens, count);
        return;
    }
    *tokens = nullptr;
    *count = 0;
}

CXTokenKind clang_getTokenKind(CXToken token)
{
    // Without the library, clang_tokenize yields no tokens, so loops over tokens do not reach this
    // fallback.
    CORVANE_CLANG_FORWARD(clang_getTokenKind, CXToken_Punctuation, token);
}

CXString clang_getTokenSpelling(CXTranslationUnit unit, CXToken token)
{
    CORVANE_CLANG_FORWARD(clang_getTokenSpelling, CXString{}, unit, token);
}

void clang_disposeTokens(CXTranslationUnit unit, CXToken* tokens, unsigned count)
{
    CORVANE_CLANG_TARGET(clang_disposeTokens);
    // Skips the null tokens that the clang_tokenize fallback leaves.
    if (fn && tokens) {
        fn(unit, tokens, count);
    }
}

} // extern "C"

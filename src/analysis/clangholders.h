#pragma once

#include <clang-c/Index.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Owning holders of libclang objects: each is released exactly once, on
// every path out of the code that made it.
struct ClangIndexDeleter
{
    void operator()(void* index) const { clang_disposeIndex(index); }
};
using ClangIndex = std::unique_ptr<void, ClangIndexDeleter>;

struct TranslationUnitDeleter
{
    void operator()(CXTranslationUnit unit) const { clang_disposeTranslationUnit(unit); }
};
using TranslationUnit = std::unique_ptr<CXTranslationUnitImpl, TranslationUnitDeleter>;

struct CompletionResultsDeleter
{
    void operator()(CXCodeCompleteResults* results) const
    {
        clang_disposeCodeCompleteResults(results);
    }
};
using CompletionResults = std::unique_ptr<CXCodeCompleteResults, CompletionResultsDeleter>;

struct DiagnosticDeleter
{
    void operator()(void* diagnostic) const { clang_disposeDiagnostic(diagnostic); }
};
using Diagnostic = std::unique_ptr<void, DiagnosticDeleter>;

// The text of a libclang string, which is disposed of here.
QString takeString(CXString string);

// Files libclang reads from memory instead of the disk: the names and
// contents stay alive as long as this object, as libclang requires for
// every call that is given them.
class UnsavedFiles
{
public:
    void add(const QString& path, const QString& text);
    CXUnsavedFile* data() { return m_files.empty() ? nullptr : m_files.data(); }
    unsigned count() const { return static_cast<unsigned>(m_files.size()); }

private:
    std::vector<QByteArray> m_names;
    std::vector<QByteArray> m_contents;
    std::vector<CXUnsavedFile> m_files;
};

// Parses `fileName` (one of the unsaved files) with the arguments; null when
// libclang gives no translation unit, for instance for arguments it rejects.
TranslationUnit parseUnit(CXIndex index, const QString& fileName, const QStringList& arguments,
                          UnsavedFiles& unsaved, unsigned options);

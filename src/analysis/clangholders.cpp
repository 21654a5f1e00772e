/*
 * Implements the libclang helpers: converting and disposing strings, keeping in-memory file
 * records valid and parsing a unit into an owning holder.
 */
#include "analysis/clangholders.h"

QString takeString(CXString string)
{
    const char* text = clang_getCString(string);
    // A null C string yields a null QString.
    QString result = text ? QString::fromUtf8(text) : QString();
    clang_disposeString(string);
    return result;
}

void UnsavedFiles::add(const QString& path, const QString& text)
{
    m_names.push_back(path.toUtf8());
    m_contents.push_back(text.toUtf8());
    // The byte arrays moved when the vectors grew: point at them afresh.
    m_files.clear();
    // Every add rebuilds all entries, since earlier pointers may dangle.
    for (size_t i = 0; i < m_names.size(); ++i) {
        CXUnsavedFile file;
        file.Filename = m_names[i].constData();
        file.Contents = m_contents[i].constData();
        file.Length = static_cast<unsigned long>(m_contents[i].size());
        m_files.push_back(file);
    }
}

TranslationUnit parseUnit(CXIndex index, const QString& fileName, const QStringList& arguments,
                          UnsavedFiles& unsaved, unsigned options)
{
    // The UTF-8 copies must outlive the parse call, as argv points into them.
    std::vector<QByteArray> argumentBytes;
    argumentBytes.reserve(arguments.size());
    for (const QString& argument : arguments) {
        argumentBytes.push_back(argument.toUtf8());
    }
    std::vector<const char*> argv;
    argv.reserve(argumentBytes.size());
    for (const QByteArray& argument : argumentBytes) {
        argv.push_back(argument.constData());
    }
    const QByteArray name = fileName.toUtf8();
    CXTranslationUnit unit = nullptr;
    const CXErrorCode error = clang_parseTranslationUnit2(
        index, name.constData(), argv.data(), static_cast<int>(argv.size()), unsaved.data(),
        unsaved.count(), options, &unit);
    // On failure any partial unit is disposed, so callers only see null.
    if (error != CXError_Success) {
        if (unit) {
            clang_disposeTranslationUnit(unit);
        }
        return TranslationUnit();
    }
    return TranslationUnit(unit);
}

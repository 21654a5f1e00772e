#include "shell/partsmodule.h"

#include "shell/shelllog.h"

#include <QCoreApplication>
#include <QDir>

PartsModule::PartsModule(const QString& fileName, const char* entryName, const QString& kind,
                         const QString& path)
    : m_fileName(fileName), m_entryName(entryName), m_kind(kind), m_path(path)
{
}

QString PartsModule::path() const
{
    if (!m_path.isEmpty())
        return m_path;
    return QDir(QCoreApplication::applicationDirPath()).filePath(m_fileName);
}

const void* PartsModule::table(const void* (*take)(QFunctionPointer entry))
{
    if (!m_opened) {
        m_opened = true;
        open(take);
        if (!m_table)
            qCWarning(lcShell).noquote() << m_kind << "module:" << m_error;
    }
    return m_table;
}

void PartsModule::open(const void* (*take)(QFunctionPointer entry))
{
    m_library.setFileName(path());
    // Every symbol is bound on opening, so a module that does not fit this program fails
    // here, with the loader's reason, instead of at a later call. Unloading would pull the
    // code from under the objects the windows keep.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return;
    }
    const QFunctionPointer entry = m_library.resolve(m_entryName);
    if (!entry) {
        m_error = QCoreApplication::translate("PartsModule", "%1 is no %2 module.")
                      .arg(QDir::toNativeSeparators(path()), m_kind);
        return;
    }
    m_table = take(entry);
    if (!m_table) {
        m_error = QCoreApplication::translate("PartsModule",
                                              "%1 belongs to another build of the program.")
                      .arg(QDir::toNativeSeparators(path()));
    }
}

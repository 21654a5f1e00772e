#include "shell/codeviewmodule.h"

#include "services/codeviewparts.h"
#include "shell/shelllog.h"

#include <QCoreApplication>
#include <QDir>

CodeViewModule::CodeViewModule(const QString& path) : m_path(path) {}

QString CodeViewModule::fileName()
{
    return QStringLiteral("corvane-codeview.so");
}

QString CodeViewModule::path() const
{
    if (!m_path.isEmpty())
        return m_path;
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName());
}

const CodeViewParts* CodeViewModule::parts()
{
    if (!m_opened) {
        m_opened = true;
        open();
        if (!m_parts)
            qCWarning(lcShell).noquote() << "code view module:" << m_error;
    }
    return m_parts;
}

void CodeViewModule::open()
{
    m_library.setFileName(path());
    // Every symbol is bound on opening, so a module that does not fit this program fails
    // here, with the loader's reason, instead of at a later call. Unloading would pull the
    // code from under the editors the windows keep.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return;
    }
    auto entry = reinterpret_cast<CodeViewPartsEntry>(m_library.resolve(codeViewPartsEntry));
    const CodeViewParts* parts = entry ? entry() : nullptr;
    if (!parts) {
        m_error = QCoreApplication::translate("CodeViewModule", "%1 is no code view module.")
                      .arg(QDir::toNativeSeparators(path()));
        return;
    }
    if (parts->version != CodeViewParts::currentVersion || !parts->codeEditor ||
        !parts->sourceViewer) {
        m_error = QCoreApplication::translate("CodeViewModule",
                                              "%1 belongs to another build of the program.")
                      .arg(QDir::toNativeSeparators(path()));
        return;
    }
    m_parts = parts;
}

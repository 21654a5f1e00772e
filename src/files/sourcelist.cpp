/*
 * Reads the board's source list into clean relative paths, and sets aside lines that are absolute
 * or climb out of the project folder. read() empties both lists and records Missing or Unreadable
 * when the file cannot be opened. Otherwise it hands the bytes to parse(), which sets Read and
 * fills the lists in file order until maxEntries paths are kept. isInside and isInsideCanonical
 * compare canonical paths to tell whether a file lies within a folder.
 */
#include "files/sourcelist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The board's own main.c is replaced by the generated cvmain.c in the same
// folder; a file that merely ends in "main.c" is not.
QString mainReplaced(const QString& path)
{
    // lastIndexOf gives -1 when there is no slash, so mid(0) compares the whole path and left(0)
    // is empty: "main.c" becomes "cvmain.c", "src/main.c" becomes "src/cvmain.c", and "mymain.c"
    // stays as it is.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (path.mid(slash + 1) == QLatin1String("main.c")) {
        return path.left(slash + 1) + QLatin1String("cvmain.c");
    }
    return path;
}

// Applied to a cleaned path, so "a/../../b" has already become "../b" and is caught, while a name
// such as "..foo" is not.
bool escapes(const QString& clean)
{
    return clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"));
}

} // namespace

QString SourceList::fileName()
{
    return QStringLiteral(".dummy");
}

void SourceList::read(const QString& projectFolder)
{
    m_entries.clear();
    m_leftOut.clear();
    QFile file(projectFolder + QLatin1Char('/') + fileName());
    if (!file.exists()) {
        m_state = State::Missing;
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_state = State::Unreadable;
        return;
    }
    parse(file.readAll());
}

void SourceList::parse(const QByteArray& bytes)
{
    m_state = State::Read;
    m_entries.clear();
    m_leftOut.clear();
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray line : lines) {
        // Only kept paths count toward the cap; left-out lines never stop the reading.
        if (m_entries.size() >= maxEntries) {
            break;
        }
        // Carriage returns are dropped, so a list with CRLF line ends reads like one with LF.
        line.replace("\r", "");
        if (line.isEmpty()) {
            continue;
        }
        const QString text = QString::fromUtf8(line);
        const QString clean = QDir::cleanPath(text);
        if (QDir::isAbsolutePath(clean) || escapes(clean)) {
            // The text is kept as written, before cleaning.
            m_leftOut.append(text);
            continue;
        }
        m_entries.append(mainReplaced(clean));
    }
}

SourceList::State SourceList::state() const
{
    return m_state;
}

QStringList SourceList::entries() const
{
    return m_entries;
}

QStringList SourceList::leftOut() const
{
    return m_leftOut;
}

bool SourceList::isInside(const QString& folder, const QString& path)
{
    return isInsideCanonical(QFileInfo(folder).canonicalFilePath(), path);
}

bool SourceList::isInsideCanonical(const QString& canonicalFolder, const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (canonicalFolder.isEmpty() || target.isEmpty()) {
        return false;
    }
    // The separator check keeps "/proj" from matching "/projects/x", and the longer target means
    // the folder itself is not inside it.
    return target.size() > canonicalFolder.size() &&
           target.at(canonicalFolder.size()) == QLatin1Char('/') &&
           target.startsWith(canonicalFolder);
}

#include "files/truststore.h"

#include "files/folders.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QString kTrusted = QStringLiteral("trusted");
const QString kRefused = QStringLiteral("refused");

// A folder name cannot hold a line end of this file; such a folder is
// never remembered.
bool fitsOnOneLine(const QString& path)
{
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

// The folder of a line and its answer; false for a line of another shape.
bool parseLine(const QString& line, QString& folder, TrustStore::Answer& answer)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab <= 0) {
        return false;
    }
    const QString word = line.left(tab);
    if (word == kTrusted) {
        answer = TrustStore::Answer::Trusted;
    } else if (word == kRefused) {
        answer = TrustStore::Answer::Refused;
    } else {
        return false;
    }
    folder = line.mid(tab + 1);
    return !folder.isEmpty();
}

} // namespace

QString TrustStore::canonicalFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

TrustStore::Answer TrustStore::answer(const QString& folder)
{
    const QString canonical = canonicalFolder(folder);
    const std::optional<QString> text = readSettingsFile(trustFilePath());
    if (canonical.isEmpty() || !text) {
        return Answer::Unasked;
    }
    const QStringList lines = text->split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        QString lineFolder;
        Answer lineAnswer = Answer::Unasked;
        if (parseLine(line, lineFolder, lineAnswer) && lineFolder == canonical) {
            return lineAnswer;
        }
    }
    return Answer::Unasked;
}

bool TrustStore::remember(const QString& folder, bool trusted)
{
    const QString canonical = canonicalFolder(folder);
    if (canonical.isEmpty() || !fitsOnOneLine(canonical)) {
        return false;
    }
    QString kept;
    // A file that cannot be read starts afresh: losing old answers only
    // means asking again, never running make unasked.
    const QStringList lines = readSettingsFile(trustFilePath())
                                  .value_or(QString())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        QString lineFolder;
        Answer lineAnswer = Answer::Unasked;
        if (parseLine(line, lineFolder, lineAnswer) && lineFolder != canonical) {
            kept += line + QLatin1Char('\n');
        }
    }
    kept += (trusted ? kTrusted : kRefused) + QLatin1Char('\t') + canonical + QLatin1Char('\n');
    return writeSettingsFile(trustFilePath(), kept);
}

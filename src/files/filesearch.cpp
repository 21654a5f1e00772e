/*
 * Searches the text of a list of files in short, timed steps. start resets the counters, builds
 * the pattern and sets m_next to 0, which is what running() tests. Each step call then opens
 * entries in turn through openNext, which skips any entry that is not a file, lies outside the
 * canonical folder or will not open. searchSlice decodes UTF-8 a slice at a time and hands whole
 * lines to matchText, which appends FileMatch records until maxMatches. takeMatches drains what
 * has gathered between steps, and stop, or the end of the list, sets m_next to -1.
 */
#include "files/filesearch.h"

#include "files/sourcelist.h"

#include <QElapsedTimer>
#include <QFileInfo>

FileSearch::FileSearch() = default;

FileSearch::~FileSearch() = default;

QRegularExpression FileSearch::pattern(const QString& text, Options options)
{
    // These flags make "." match line breaks and make quantifiers lazy by default.
    QRegularExpression::PatternOptions flags = QRegularExpression::DotMatchesEverythingOption |
                                               QRegularExpression::InvertedGreedinessOption |
                                               QRegularExpression::UseUnicodePropertiesOption;
    if (!options.testFlag(Option::CaseSensitive)) {
        flags |= QRegularExpression::CaseInsensitiveOption;
    }
    QString body = text;
    // A text that does not compile, such as "a(", is escaped and then matches literally.
    if (!QRegularExpression(body).isValid()) {
        body = QRegularExpression::escape(text);
    }
    if (options.testFlag(Option::WholeWords)) {
        // The group keeps an alternation such as "a|b" inside both word boundaries.
        body = QStringLiteral("\\b(?:") + body + QStringLiteral(")\\b");
    }
    QRegularExpression expression(body, flags);
    expression.optimize();
    return expression;
}

void FileSearch::start(const QString& folder, const QStringList& entries, const QString& text,
                       Options options)
{
    // stop closes any file left open. An empty text returns with m_next still -1, so running() is
    // false and step does nothing.
    stop();
    m_searched = 0;
    m_skipped = 0;
    m_matchCount = 0;
    m_capped = false;
    m_matches.clear();
    if (text.isEmpty()) {
        return;
    }
    m_folder = folder;
    // This is empty when the folder does not exist. openNext checks each entry's path against it.
    m_canonicalFolder = QFileInfo(folder).canonicalFilePath();
    m_entries = entries;
    m_pattern = pattern(text, options);
    m_next = 0;
}

bool FileSearch::step(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    while (running()) {
        // A false here means either the entry was skipped, so the loop tries the next one, or the
        // list has ended, and then stop has made running() false.
        if (!m_file && !openNext()) {
            continue;
        }
        // The size is taken before the read. A file of at most sliceBytes ends in one read, so
        // several small files can share a step.
        const bool whole = m_file->size() <= sliceBytes;
        if (searchSlice()) {
            closeFile();
        } else if (!whole) {
            // One slice of a large file per step keeps each step short.
            break;
        }
        // The budget is checked only after a file or slice, so even a budget of 0 does one unit of
        // work.
        if (clock.elapsed() >= budgetMs) {
            break;
        }
    }
    return running();
}

bool FileSearch::openNext()
{
    if (m_next >= m_entries.size()) {
        stop();
        return false;
    }
    m_current = m_next++;
    const QString path = m_folder + QLatin1Char('/') + m_entries.at(m_current);
    const QFileInfo info(path);
    auto file = std::make_unique<QFile>(path);
    if (!info.isFile() || !SourceList::isInsideCanonical(m_canonicalFolder, path) ||
        !file->open(QIODevice::ReadOnly)) {
        ++m_skipped;
        return false;
    }
    m_file = std::move(file);
    // Each file gets a fresh decoder. Across reads of one file, the decoder holds a multi-byte
    // sequence that a slice boundary split.
    m_decoder = QStringDecoder(QStringDecoder::Utf8);
    m_carry.clear();
    m_base = 0;
    return true;
}

bool FileSearch::searchSlice()
{
    m_carry += m_decoder.decode(m_file->read(sliceBytes));
    const bool last = m_file->atEnd();
    if (last) {
        matchText(m_carry);
        return true;
    }
    // Example: carry "ab\ncd" gives cut 2. Then "ab\n" is matched, m_base grows by 3 and "cd"
    // waits for the next read.
    const int cut = m_carry.lastIndexOf(QLatin1Char('\n'));
    if (cut < 0) {
        // A single line longer than a slice: wait for its end.
        return false;
    }
    const QString slice = m_carry.left(cut + 1);
    matchText(slice);
    m_base += slice.size();
    m_carry.remove(0, cut + 1);
    return false;
}

void FileSearch::matchText(const QString& text)
{
    const QString relative = m_entries.at(m_current);
    const QString absolute = m_folder + QLatin1Char('/') + relative;
    qsizetype position = 0;
    // Once m_capped is set, the rest of this text is not scanned.
    while (position <= text.size() && !m_capped) {
        const QRegularExpressionMatch match = m_pattern.match(text, position);
        if (!match.hasMatch()) {
            break;
        }
        const qsizetype end = match.capturedEnd();
        if (match.capturedLength() == 0) {
            // An empty match lists nothing; move on so the scan ends.
            position = end + 1;
            continue;
        }
        // m_base turns the index within this slice into an index within the whole file.
        m_matches.append({relative, absolute, match.captured(), m_base + end});
        position = end;
        if (++m_matchCount >= maxMatches) {
            m_capped = true;
            stop();
        }
    }
}

void FileSearch::closeFile()
{
    if (m_file) {
        m_file.reset();
        // Only a file that was open counts as searched. A skipped entry is counted in openNext
        // instead.
        ++m_searched;
    }
    m_carry.clear();
}

QList<FileMatch> FileSearch::takeMatches()
{
    QList<FileMatch> taken;
    // The swap hands over the gathered matches and leaves the member list empty.
    taken.swap(m_matches);
    return taken;
}

void FileSearch::stop()
{
    m_file.reset();
    m_carry.clear();
    // -1 is the "not running" mark that running() tests.
    m_next = -1;
}

bool FileSearch::running() const
{
    return m_next >= 0;
}

bool FileSearch::capped() const
{
    return m_capped;
}

int FileSearch::filesSearched() const
{
    return m_searched;
}

int FileSearch::filesSkipped() const
{
    return m_skipped;
}

int FileSearch::matchCount() const
{
    return m_matchCount;
}

int FileSearch::fileCount() const
{
    return m_entries.size();
}

/*
 * Checks that whatever the read-back cuts from a task's text comes back, written again or kept in
 * the block. nextToken splits text into words, numbers, literals and comments, and spelled joins
 * their splices. check walks the sorted cuts alongside pieces sorted by start and tests each word
 * through wordKept and each comment through commentKept. It gathers the failures per owning piece
 * or gap into refusals. The block's words and comments and the current piece's words are read on
 * first need and cached in members, so one object serves one text and block.
 */
#include "analysis/cutcheck.h"

#include "analysis/commentscan.h"

#include <algorithm>
#include <limits>

namespace {

// Filled by flush with one owner's lost tokens, joined by blanks and trimmed.
const QString lostWords = QStringLiteral(
    "what is typed here is not written again: \"%1\": move it into the block or delete it");

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The length of a universal character name at `at` ("\u" and four hex digits, "\U" and
// eight); 0 when none stands there.
int universalNameLength(QStringView text, int at)
{
    if (at + 1 >= text.size() || text.at(at) != QLatin1Char('\\')) {
        return 0;
    }
    const QChar kind = text.at(at + 1);
    const int digits = kind == QLatin1Char('u') ? 4 : kind == QLatin1Char('U') ? 8 : 0;
    if (digits == 0 || at + 2 + digits > text.size()) {
        return 0;
    }
    for (int i = at + 2; i < at + 2 + digits; ++i) {
        if (!isHexDigit(text.at(i))) {
            return 0;
        }
    }
    return 2 + digits;
}

// A token as the compiler reads it: line splices joined and, in an identifier, universal
// character names as the characters they name.
QString spelled(QStringView token)
{
    // Without a backslash there is neither splice nor universal name: the token is copied as it
    // stands.
    if (!token.contains(QLatin1Char('\\'))) {
        return token.toString();
    }
    // A token opening with a quote is a literal: its universal names stay as written, and only its
    // splices are joined.
    const bool identifier =
        !token.isEmpty() && token.front() != QLatin1Char('"') && token.front() != QLatin1Char('\'');
    QString result;
    for (int at = 0; at < token.size();) {
        const int next = afterSplices(token, at);
        // afterSplices moving past `at` means a splice stands there: it is dropped.
        if (next > at) {
            at = next;
            continue;
        }
        const int length = identifier ? universalNameLength(token, at) : 0;
        if (length > 0) {
            // Every digit was checked as hex, so the conversion cannot fail on a bad digit.
            const char32_t code = char32_t(token.mid(at + 2, length - 2).toUInt(nullptr, 16));
            result += QString::fromUcs4(&code, 1);
            at += length;
            continue;
        }
        result += token.at(at);
        ++at;
    }
    return result;
}

// The runs of non-blank characters in a comment, its "//", "/*" and "*/" aside.
QStringList commentRuns(QStringView comment)
{
    QStringView inner = comment.mid(2);
    if (comment.startsWith(QLatin1String("/*")) && inner.endsWith(QLatin1String("*/"))) {
        inner.chop(2);
    }
    const QString joined = spelled(inner);
    QStringList runs;
    int start = -1;
    for (int at = 0; at <= joined.size(); ++at) {
        const bool blank = at == joined.size() || isClangBlank(joined.at(at));
        if (!blank && start < 0) {
            start = at;
        } else if (blank && start >= 0) {
            runs << joined.mid(start, at - start);
            start = -1;
        }
    }
    return runs;
}

// Whether `runs` stand, one after the other, among the runs of one of the comments of `text`.
bool inComment(const QStringList& runs, const QList<QStringList>& comments)
{
    return std::any_of(comments.cbegin(), comments.cend(), [&runs](const QStringList& comment) {
        // The runs must follow each other: ["keep", "me"] stands in ["do", "keep", "me"] at offset
        // 1, not in ["keep", "it", "me"].
        for (qsizetype i = 0; i + runs.size() <= comment.size(); ++i) {
            if (std::equal(runs.cbegin(), runs.cend(), comment.cbegin() + i)) {
                return true;
            }
        }
        return false;
    });
}

} // namespace

bool CutCheck::isTypeWord(QStringView word)
{
    // Built once; each call still copies the view into a QString for the look-up.
    static const QSet<QString> words{
        QStringLiteral("void"),         QStringLiteral("int"),       QStringLiteral("char"),
        QStringLiteral("short"),        QStringLiteral("long"),      QStringLiteral("signed"),
        QStringLiteral("unsigned"),     QStringLiteral("float"),     QStringLiteral("double"),
        QStringLiteral("const"),        QStringLiteral("volatile"),  QStringLiteral("_Bool"),
        QStringLiteral("__const"),      QStringLiteral("__const__"), QStringLiteral("__volatile"),
        QStringLiteral("__volatile__"), QStringLiteral("__signed"),  QStringLiteral("__signed__"),
    };
    return words.contains(word.toString());
}

CutCheck::CutCheck(QStringView text, QStringView block) : m_text(text), m_block(block) {}

void CutCheck::setTypeMacro(std::function<bool(int at)> isTypeMacro)
{
    m_isTypeMacro = std::move(isTypeMacro);
}

void CutCheck::setGeneratedComment(std::function<bool(QStringView comment)> isGenerated)
{
    m_isGeneratedComment = std::move(isGenerated);
}

CutCheck::Token CutCheck::nextToken(QStringView text, int at, int limit) const
{
    const int size = int(text.size());
    while (at < limit) {
        const QChar c = text.at(at);
        // A byte-order mark opens a text: the compiler skips it there.
        if (isClangBlank(c) || (at == 0 && c == QChar(0xfeff))) {
            ++at;
            continue;
        }
        // A backslash that opens no universal name is skipped with its splices, or alone, so `at`
        // always advances.
        if (c == QLatin1Char('\\') && universalNameLength(text, at) == 0) {
            at = qMax(afterSplices(text, at), at + 1);
            continue;
        }
        if (c == QLatin1Char('/')) {
            // A "/" that opens no comment is punctuation; a comment comes back whole, flagged, so
            // callers compare its runs instead of its spelling.
            const int end = commentEnd(text, at);
            if (end >= 0) {
                return {at, end, true};
            }
            ++at;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            return {at, literalEnd(text, at), false};
        }
        // A number starts with a digit or with "." and a digit, as ".5". What is neither number,
        // identifier character nor backslash is punctuation and is never lost.
        const bool number =
            isDigit(c) || (c == QLatin1Char('.') && at + 1 < size && isDigit(text.at(at + 1)));
        if (!number && !isIdentifierChar(c) && c != QLatin1Char('\\')) {
            ++at;
            continue;
        }
        // A universal name opening the token is taken whole; otherwise the first character is.
        int end = at + qMax(1, universalNameLength(text, at));
        while (end < size) {
            const QChar d = text.at(end);
            const int splice = afterSplices(text, end);
            if (splice > end) {
                end = splice;
            } else if (number && (d == QLatin1Char('+') || d == QLatin1Char('-')) &&
                       QStringLiteral("eEpP").contains(text.at(end - 1))) {
                // A sign continues a number only right after an exponent letter, so "1.5e-3" is
                // one token.
                ++end;
            } else if (isIdentifierChar(d) || (number && d == QLatin1Char('.'))) {
                ++end;
            } else if (const int length = universalNameLength(text, end); length > 0) {
                end += length;
            } else {
                break;
            }
        }
        return {at, end, false};
    }
    // No token starts before `limit`: the empty token marks where the search stopped.
    return {at, at, false};
}

bool CutCheck::wordKept(const Piece* piece, QStringView word, int at)
{
    if (piece) {
        // Keyed by the piece's address; check clears the key, since a new list's pieces may stand
        // at old addresses.
        if (m_wordsOf != piece) {
            m_words.clear();
            const QStringView again(piece->writtenAgain);
            for (Token t = nextToken(again, 0, int(again.size())); t.end > t.start;
                 t = nextToken(again, t.end, int(again.size()))) {
                if (!t.comment) {
                    // Comments stay out of the word set: commentKept compares them.
                    m_words.insert(spelled(again.mid(t.start, t.end - t.start)));
                }
            }
            m_wordsOf = piece;
        }
        const QString spelling = spelled(word);
        if (m_words.contains(spelling)) {
            return true;
        }
        // A head may be spelled otherwise: any type word passes, as does its kind's storage word
        // ("static" for Head, "extern" for SlotHead) or a type macro at the token's index.
        if (piece->kind == Kind::Head || piece->kind == Kind::SlotHead) {
            const QLatin1String storage(piece->kind == Kind::Head ? "static" : "extern");
            if (isTypeWord(spelling) || spelling == storage ||
                (m_isTypeMacro && m_isTypeMacro(at))) {
                return true;
            }
        }
        // The block may hold the same word anywhere: that one is no copy of this.
        return false;
    }
    // Outside every piece the block's words are the reference, read once, as the block never
    // changes for this object.
    if (!m_blockRead) {
        m_blockRead = true;
        const int size = int(m_block.size());
        for (Token t = nextToken(m_block, 0, size); t.end > t.start;
             t = nextToken(m_block, t.end, size)) {
            if (!t.comment) {
                m_blockWords.insert(spelled(m_block.mid(t.start, t.end - t.start)));
            }
        }
    }
    return m_blockWords.contains(spelled(word));
}

bool CutCheck::commentKept(const Piece* piece, QStringView comment)
{
    if (m_isGeneratedComment && m_isGeneratedComment(comment)) {
        return true;
    }
    const QStringList runs = commentRuns(comment);
    if (runs.isEmpty()) {
        return true;
    }
    // The block's comments are read once; a piece's written-again comments are read on each call.
    if (!m_blockCommentsRead) {
        m_blockCommentsRead = true;
        m_blockComments = comments(m_block);
    }
    return inComment(runs, m_blockComments) ||
           (piece && inComment(runs, comments(piece->writtenAgain)));
}

QList<QStringList> CutCheck::comments(QStringView text) const
{
    QList<QStringList> found;
    const int size = int(text.size());
    for (Token t = nextToken(text, 0, size); t.end > t.start; t = nextToken(text, t.end, size)) {
        if (t.comment) {
            found << commentRuns(text.mid(t.start, t.end - t.start));
        }
    }
    return found;
}

QList<TaskSource::Refusal> CutCheck::check(const QList<CutRange>& cuts, QList<Piece> pieces)
{
    const auto before = [](const Piece& a, const Piece& b) { return a.start < b.start; };
    // Pieces come by value so they can be sorted here and addressed for the whole walk; the sort
    // is skipped when they are already in order.
    if (!std::is_sorted(pieces.cbegin(), pieces.cend(), before)) {
        std::stable_sort(pieces.begin(), pieces.end(), before);
    }
    const qsizetype count = pieces.size();
    m_wordsOf = nullptr;
    QList<TaskSource::Refusal> refusals;
    // The words lost so far, and whose they are: a piece's index, or -1 - the index of the
    // piece that follows them outside every piece.
    qsizetype owner = std::numeric_limits<qsizetype>::min();
    QString lost;
    int firstLost = 0;
    const auto flush = [&] {
        if (lost.isEmpty()) {
            return;
        }
        // -4 decodes to 3. The name comes from that piece or the first later one that has one,
        // else from the nearest earlier one; after every piece, `at` equals count and the search
        // runs backward from the last.
        const qsizetype at = owner >= 0 ? owner : -1 - owner;
        QString function;
        for (qsizetype i = at; i < count && function.isEmpty(); ++i) {
            function = pieces.at(i).function;
        }
        for (qsizetype i = qMin(at, count) - 1; i >= 0 && function.isEmpty(); --i) {
            function = pieces.at(i).function;
        }
        refusals << TaskSource::Refusal{function, lineAt(m_text, firstLost),
                                        columnAt(m_text, firstLost),
                                        lostWords.arg(quotedWords(lost.trimmed()))};
        lost.clear();
    };

    qsizetype p = 0;
    int covered = 0;
    for (const CutRange& cut : cuts) {
        // `covered` keeps the farthest end so far, so overlapping cuts [0,10) and [5,20) read 0 to
        // 20 once.
        int at = qMax(cut.first, covered);
        const int end = cut.second;
        covered = qMax(covered, end);
        while (at < end) {
            // `at` only grows over the walk, so a piece passed once is passed for good.
            while (p < count && pieces.at(p).end <= at) {
                ++p;
            }
            // `piece` holds `at` or is null in a gap. The limit stops a token's start at the cut's
            // end, the piece's end or the next piece's start, so a gap's words are never judged by
            // the piece that follows.
            const Piece* piece = p < count && pieces.at(p).start <= at ? &pieces.at(p) : nullptr;
            const int limit = piece       ? qMin(end, piece->end)
                              : p < count ? qMin(end, pieces.at(p).start)
                                          : end;
            // A Same piece is passed over unread, up to its end or the cut's.
            if (piece && piece->kind == Kind::Same) {
                at = limit;
                continue;
            }
            const Token t = nextToken(m_text, at, limit);
            if (t.end <= t.start) {
                // No token starts before the limit: move there, or past it if the search already
                // did.
                at = qMax(t.start, limit);
                continue;
            }
            at = t.end;
            const QStringView token = m_text.mid(t.start, t.end - t.start);
            if (t.comment ? commentKept(piece, token) : wordKept(piece, token, t.start)) {
                continue;
            }
            // Tokens of one piece, or of one gap named by the piece after it, make one refusal; a
            // new owner flushes the former group and records where the new one starts.
            const qsizetype tokenOwner = piece ? p : -1 - p;
            if (tokenOwner != owner) {
                flush();
                owner = tokenOwner;
                firstLost = t.start;
            }
            lost += token;
            lost += QLatin1Char(' ');
        }
    }
    // The last group has no later owner change to flush it.
    flush();
    return refusals;
}

/*
 * Reads a function head word by word as the compiler splits it. nextWord skips blanks, line
 * splices and comments, then returns a run of identifier characters, a whole literal or one other
 * character. isGeneratedHead checks one exact spelling unit by unit, and isPlainHead accepts the
 * same words with any spacing or comments. lostHeadWords walks all the words of a head and
 * collects the ranges a rewritten head would drop. Each works on text[from, to) in character
 * indexes.
 */
#include "analysis/headwords.h"

#include "analysis/commentscan.h"

#include <algorithm>
#include <cstring>
#include <iterator>

CutRange nextWord(QStringView text, int at, int to)
{
    while (at < to) {
        const QChar c = text.at(at);
        // A blank, a line splice or a comment stands between words.
        const int between =
            isClangBlank(c) ? at + 1 : qMax(afterSplices(text, at), commentEnd(text, at));
        // Whichever of the splice and comment scans moves past at is taken. A comment running past
        // to moves at beyond it and ends the loop with the empty word.
        if (between > at) {
            at = between;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            return {at, qMin(literalEnd(text, at), to)};
        }
        // Any other character is a word of its own, so "()" is two words.
        int end = at + 1;
        if (isIdentifierChar(c)) {
            while (end < to && isIdentifierChar(text.at(end))) {
                ++end;
            }
        }
        return {at, end};
    }
    return {to, to};
}

namespace {

QStringView wordText(QStringView text, CutRange word)
{
    return text.mid(word.first, word.second - word.first);
}

bool isOneOf(QStringView word, std::initializer_list<QLatin1String> words)
{
    for (const QLatin1String& w : words) {
        if (word == w) {
            return true;
        }
    }
    return false;
}

} // namespace

bool isGeneratedHead(QStringView text, int from, int to, QStringView name, bool withStatic)
{
    // Compared unit by unit: Qt's comparisons of a few characters cost more than the rest
    // of the look at a head.
    static constexpr char16_t spelled[] = u"static void ";
    const qsizetype skipped = withStatic ? 0 : 7;
    // This is 12 units for "static void ", or 5 for "void " once the first 7 are skipped.
    const qsizetype resultLength = qsizetype(std::size(spelled)) - 1 - skipped;
    const qsizetype after = resultLength + name.size();
    // There must be room for the result, the name and "()": "void f()" needs 5 + 1 + 2 = 8 units.
    if (to - from < after + 2) {
        return false;
    }
    const char16_t* head = text.utf16() + from;
    if (std::memcmp(head, spelled + skipped, size_t(resultLength) * sizeof(char16_t)) != 0 ||
        std::memcmp(head + resultLength, name.utf16(), size_t(name.size()) * sizeof(char16_t)) !=
            0 ||
        head[after] != u'(' || head[after + 1] != u')') {
        return false;
    }
    // After "()" only newlines, spaces and tabs may follow. A comment, a "{" or a doubled blank
    // inside the head fails the check.
    return std::all_of(head + after + 2, text.utf16() + to,
                       [](char16_t c) { return c == u'\n' || c == u' ' || c == u'\t'; });
}

bool isPlainHead(QStringView text, int from, int to, QStringView name, bool withStatic)
{
    CutRange word = nextWord(text, from, to);
    // take moves on only when the word matches, so an optional word that is absent leaves the
    // position where it was.
    const auto take = [&](QStringView expected) {
        if (wordText(text, word) != expected) {
            return false;
        }
        word = nextWord(text, word.second, to);
        return true;
    };
    if (withStatic) {
        // This word is optional even with withStatic; without withStatic, a leading "static" fails
        // the "void" test.
        take(u"static");
    }
    if (!take(u"void") || !take(name) || !take(u"(")) {
        return false;
    }
    take(u"void");
    // word.first equals to only when no word is left, so "void f() x" fails.
    return take(u")") && word.first == to;
}

QList<CutRange> lostHeadWords(QStringView text, int from, int to, int nameStart, bool inlineLost,
                              bool storageLost)
{
    // Attributes and asm labels are a keyword and its parenthesised words; their inside
    // holds words of any kind, which are not looked at.
    const auto grouped = {QLatin1String("__attribute__"), QLatin1String("__attribute"),
                          QLatin1String("__declspec"),    QLatin1String("asm"),
                          QLatin1String("__asm"),         QLatin1String("__asm__")};
    const auto inlines = {QLatin1String("inline"), QLatin1String("__inline"),
                          QLatin1String("__inline__")};
    const auto storages = {QLatin1String("static"), QLatin1String("extern")};
    QList<CutRange> lost;
    for (CutRange word = nextWord(text, from, to); word.first < to;
         word = nextWord(text, word.second, to)) {
        const QStringView spelled = wordText(text, word);
        // A group runs from the keyword through its balanced parentheses. For example,
        // "__attribute__((noreturn))" reaches depth 2 and ends at the second ")", giving one
        // range. With no "(" next, the group is the keyword alone.
        if (isOneOf(spelled, grouped)) {
            int end = word.second;
            int depth = 0;
            for (CutRange inner = nextWord(text, end, to); inner.first < to;
                 inner = nextWord(text, end, to)) {
                const QStringView innerText = wordText(text, inner);
                if (depth == 0 && innerText != u"(") {
                    break;
                }
                depth += innerText == u"(" ? 1 : innerText == u")" ? -1 : 0;
                end = inner.second;
                if (depth == 0) {
                    break;
                }
            }
            lost << CutRange(word.first, end);
            // The outer loop resumes after the group, so the words inside it are never tested.
            word.second = end;
        } else if (spelled == u"_Noreturn" || (inlineLost && isOneOf(spelled, inlines)) ||
                   (storageLost && word.first < nameStart && isOneOf(spelled, storages))) {
            // _Noreturn is always lost, the inline keywords only with inlineLost, and static or
            // extern only with storageLost and before nameStart.
            lost << word;
        }
    }
    return lost;
}

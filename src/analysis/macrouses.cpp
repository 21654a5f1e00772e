/*
 * Works out whether a macro use in the task's text expands to nothing, to `_Pragma` operators
 * alone, or to other words, by expanding libclang tokens the way the preprocessor does.
 * expansion() tokenizes the use and hands the words to expand(), which finds each name's
 * definition through lookUp(), parses it with definition(), and passes a function-like macro's
 * collected arguments to substitute(). substitute() stringizes, expands the arguments and sends
 * the result back through expand() for a rescan. The hidden list carries the names being expanded,
 * m_words counts words across the whole recursion of one use, and any failure on the way reports
 * Words.
 */
#include "analysis/macrouses.h"

#include "analysis/clangholders.h"

namespace {

// Deeper than any macro a person writes; a macro that names itself through another stops
// much sooner, at the names being expanded.
constexpr int depthLimit = 64;
// Far more words than a _Pragma takes: macros that double their words level by level are
// not followed to the end.
constexpr int wordLimit = 4096;

// Stands for the variable parameter in Definition::parameters whether it was written "..." or
// "name...", so substitute() knows a variadic macro by its last parameter alone.
const QString variadicName = QStringLiteral("__VA_ARGS__");

// Keywords are looked up too, so a macro whose name is spelled like a keyword is still expanded.
bool isName(CXTokenKind kind)
{
    return kind == CXToken_Identifier || kind == CXToken_Keyword;
}

// The spelling must end in a quote and start with one of the listed prefixes while being longer
// than it: `"x"` and `u8"x"` pass, a lone `"` or `u8"` does not, and neither does a raw string
// such as `R"(x)"`.
bool isStringLiteral(const QString& spelled)
{
    if (!spelled.endsWith(QLatin1Char('"')) || spelled.size() < 2) {
        return false;
    }
    for (const QLatin1String prefix :
         {QLatin1String("\""), QLatin1String("u8\""), QLatin1String("u\""), QLatin1String("U\""),
          QLatin1String("L\"")}) {
        if (spelled.startsWith(prefix) && spelled.size() > prefix.size()) {
            return true;
        }
    }
    return false;
}

} // namespace

MacroUses::MacroUses(CXTranslationUnit unit, CXFile mainFile) : m_unit(unit), m_mainFile(mainFile)
{
}

// Copies each token's kind and spelling into owned strings and drops comments before the token
// array is freed, so the list outlives libclang's tokens.
QList<MacroUses::Token> MacroUses::tokens(CXSourceRange range) const
{
    CXToken* list = nullptr;
    unsigned count = 0;
    clang_tokenize(m_unit, range, &list, &count);
    QList<Token> result;
    result.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const CXTokenKind kind = clang_getTokenKind(list[i]);
        if (kind != CXToken_Comment) {
            result << Token{kind, takeString(clang_getTokenSpelling(m_unit, list[i]))};
        }
    }
    clang_disposeTokens(m_unit, list, count);
    return result;
}

// For `#define F(a, b) a+b` the words are F ( a , b ) a + b: the scan starts at index 2, past the
// name and "(", keeps all but commas, stops at ")", and ++at skips it, so the replacement starts
// at index 6; an object-like macro's starts at index 1.
MacroUses::Definition MacroUses::definition(CXCursor cursor) const
{
    // The extent runs from the macro's name over its parameters to the replacement's end.
    const QList<Token> words = tokens(clang_getCursorExtent(cursor));
    Definition macro;
    macro.functionLike = clang_Cursor_isMacroFunctionLike(cursor) != 0;
    qsizetype at = 1;
    if (macro.functionLike) {
        for (at = 2; at < words.size() && words.at(at).spelling != QLatin1String(")"); ++at) {
            const QString& spelled = words.at(at).spelling;
            if (spelled == QLatin1String("...")) {
                // "name..." names the variable arguments itself.
                if (!macro.parameters.isEmpty() && at > 2 &&
                    words.at(at - 1).spelling != QLatin1String(",")) {
                    macro.parameters.last() = variadicName;
                } else {
                    macro.parameters << variadicName;
                }
            } else if (spelled != QLatin1String(",")) {
                macro.parameters << spelled;
            }
        }
        ++at;
    }
    // qMin keeps mid() in range when the extent ends before a closing ")".
    macro.replacement = words.mid(qMin(at, words.size()));
    return macro;
}

CXCursor MacroUses::lookUp(const QString& name, unsigned offset) const
{
    // The index is built once per object, from every definition added so far.
    if (!m_named) {
        m_named = true;
        for (const CXCursor& definition : m_definitions) {
            CXFile file = nullptr;
            unsigned at = 0;
            clang_getFileLocation(clang_getCursorLocation(definition), &file, nullptr, nullptr,
                                  &at);
            m_byName[takeString(clang_getCursorSpelling(definition))].append(
                {file == m_mainFile ? (long long)at : -1LL, definition});
        }
    }
    const auto found = m_byName.constFind(name);
    if (found == m_byName.cend()) {
        return clang_getNullCursor();
    }
    CXCursor inText = clang_getNullCursor();
    CXCursor inHeader = clang_getNullCursor();
    // Each name's list keeps record order, so a later match overwrites an earlier one and the last
    // of each kind wins.
    for (const auto& [at, definition] : *found) {
        if (at < 0) {
            inHeader = definition;
        } else if (at < (long long)offset) {
            inText = definition;
        }
    }
    return clang_Cursor_isNull(inText) ? inHeader : inText;
}

bool MacroUses::expand(const QList<Token>& in, QList<QString> hidden, unsigned offset, int depth,
                       QList<Token>& out) const
{
    // Giving up here rather than cutting the output short makes the caller report Words.
    if (depth > depthLimit) {
        return false;
    }
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (++m_words > wordLimit) {
            return false;
        }
        const Token& token = in.at(i);
        // A name in `hidden` is being expanded by an outer level and is copied out unchanged,
        // which is what stops a macro that names itself.
        const CXCursor found = isName(token.kind) && !hidden.contains(token.spelling)
                                   ? lookUp(token.spelling, offset)
                                   : clang_getNullCursor();
        if (clang_Cursor_isNull(found)) {
            out << token;
            continue;
        }
        const Definition macro = definition(found);
        QList<QString> inner = hidden;
        inner << token.spelling;
        if (!macro.functionLike) {
            if (!expand(macro.replacement, inner, offset, depth + 1, out)) {
                return false;
            }
            continue;
        }
        // A function-like name without arguments is a word of its own; one whose arguments
        // would come from the words after the macro it stands in is not followed.
        if (i + 1 == in.size() && depth > 0) {
            return false;
        }
        if (i + 1 == in.size() || in.at(i + 1).spelling != QLatin1String("(")) {
            out << token;
            continue;
        }
        // Top-level commas open a new argument and nested parentheses are counted, so `F(x, g(y,
        // z))` gives [x] and [g ( y , z )]; running out of words before ")" fails.
        QList<QList<Token>> arguments(1);
        int nesting = 0;
        qsizetype j = i + 2;
        for (; j < in.size(); ++j) {
            const QString& spelled = in.at(j).spelling;
            if (spelled == QLatin1String(")") && nesting == 0) {
                break;
            }
            if (spelled == QLatin1String(",") && nesting == 0) {
                arguments.append(QList<Token>());
                continue;
            }
            nesting += spelled == QLatin1String("(") ? 1 : spelled == QLatin1String(")") ? -1 : 0;
            arguments.last() << in.at(j);
        }
        if (j == in.size() || !substitute(macro, arguments, inner, offset, depth + 1, out)) {
            return false;
        }
        // i lands on the closing ")"; the loop's ++i steps past it.
        i = j;
    }
    return true;
}

bool MacroUses::substitute(const Definition& macro, const QList<QList<Token>>& arguments,
                           const QList<QString>& hidden, unsigned offset, int depth,
                           QList<Token>& out) const
{
    QList<QList<Token>> given = arguments;
    const bool variadic = !macro.parameters.isEmpty() && macro.parameters.last() == variadicName;
    if (variadic) {
        // The variable arguments are one, commas and all.
        while (given.size() > macro.parameters.size()) {
            const QList<Token> last = given.takeLast();
            given.last() << Token{CXToken_Punctuation, QStringLiteral(",")} << last;
        }
        if (given.size() + 1 == macro.parameters.size()) {
            given.append(QList<Token>());
        }
    }
    // `F()` yields one empty argument, which for a macro without parameters must count as none.
    if (macro.parameters.isEmpty() && given.size() == 1 && given.first().isEmpty()) {
        given.clear();
    }
    if (given.size() != macro.parameters.size()) {
        return false;
    }
    QList<Token> body;
    const QList<Token>& replacement = macro.replacement;
    for (qsizetype k = 0; k < replacement.size(); ++k) {
        const Token& token = replacement.at(k);
        // Token pasting and __VA_OPT__ are not modelled, so such a use counts as other words.
        if (token.spelling == QLatin1String("##") ||
            token.spelling == QLatin1String("__VA_OPT__")) {
            return false;
        }
        // "#" before a parameter stringizes its argument unexpanded, joined by single spaces: `#x`
        // with argument `a + b` becomes `"a + b"`, and k skips the parameter's name.
        const qsizetype next = token.spelling == QLatin1String("#") && k + 1 < replacement.size()
                                   ? macro.parameters.indexOf(replacement.at(k + 1).spelling)
                                   : -1;
        if (next >= 0) {
            QStringList words;
            for (const Token& word : given.at(next)) {
                words << word.spelling;
            }
            body << Token{CXToken_Literal,
                          QLatin1Char('"') + words.join(QLatin1Char(' ')) + QLatin1Char('"')};
            ++k;
            continue;
        }
        const qsizetype parameter =
            isName(token.kind) ? macro.parameters.indexOf(token.spelling) : -1;
        if (parameter < 0) {
            body << token;
        } else if (!expand(given.at(parameter), hidden, offset, depth, body)) {
            return false;
        }
    }
    return expand(body, hidden, offset, depth, out);
}

MacroUses::Expansion MacroUses::expansion(CXCursor use) const
{
    unsigned offset = 0;
    // The use's offset in the text selects which definitions are in force for every name of the
    // expansion.
    clang_getFileLocation(clang_getCursorLocation(use), nullptr, nullptr, nullptr, &offset);
    QList<Token> expanded;
    m_words = 0;
    if (!expand(tokens(clang_getCursorExtent(use)), {}, offset, 0, expanded)) {
        return Expansion::Words;
    }
    if (expanded.isEmpty()) {
        return Expansion::Nothing;
    }
    // The result must be whole groups of `_Pragma ( literal )`: eight words that form two such
    // groups pass, while five fail at i = 4 because i + 3 runs past the end.
    for (qsizetype i = 0; i < expanded.size(); i += 4) {
        if (i + 3 >= expanded.size() || expanded.at(i).spelling != QLatin1String("_Pragma") ||
            expanded.at(i + 1).spelling != QLatin1String("(") ||
            !isStringLiteral(expanded.at(i + 2).spelling) ||
            expanded.at(i + 3).spelling != QLatin1String(")")) {
            return Expansion::Words;
        }
    }
    return Expansion::Pragmas;
}

/*
 * Gives the C lexer its per-style default fonts. defaultFont checks a style, in its active or
 * preprocessor-disabled form, against fixed sets: comment and string styles get the 9-point Arial
 * face from smallFont, keyword and operator styles get a bold copy of the base default font, and
 * every other style gets the base default. codeFont builds the monospace editor face on its own
 * for callers that install it as the lexer's default.
 */
#include "editor/codelexer.h"

namespace {

// The inactive forms of the styles (code switched off by the preprocessor)
// are the same styles plus this offset.
constexpr int inactive = 64;

bool isOneOf(int style, std::initializer_list<int> styles)
{
    for (int candidate : styles) {
        // Adding inactive to each candidate lets one list cover the style both in live code and
        // inside preprocessor-disabled code.
        if (style == candidate || style == candidate + inactive) {
            return true;
        }
    }
    return false;
}

QFont smallFont()
{
    QFont font(QStringLiteral("Arial"), 9);
    font.setFixedPitch(true);
    return font;
}

} // namespace

CodeLexer::CodeLexer(QObject* parent, bool caseInsensitiveKeywords)
    : QsciLexerCPP(parent, caseInsensitiveKeywords)
{
}

QFont CodeLexer::defaultFont(int style) const
{
    if (isOneOf(style, {Comment, CommentLine, CommentDoc, CommentLineDoc, CommentDocKeyword,
                        CommentDocKeywordError, TaskMarker})) {
        return smallFont();
    }
    if (isOneOf(style, {DoubleQuotedString, SingleQuotedString, UnclosedString, VerbatimString,
                        Regex, TripleQuotedVerbatimString, HashQuotedString})) {
        return smallFont();
    }
    // Only these two styles are bolded, and both forms are listed by hand; the base font is
    // copied, so the lexer's own default stays unbolded.
    if (style == Keyword || style == Operator || style == Keyword + inactive ||
        style == Operator + inactive) {
        QFont font = QsciLexer::defaultFont();
        font.setWeight(QFont::Bold);
        return font;
    }
    return QsciLexer::defaultFont();
}

QFont CodeLexer::codeFont(int pointSize)
{
    QFont font(QStringLiteral("consolas"), pointSize);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

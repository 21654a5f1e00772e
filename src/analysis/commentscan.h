#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

// Where the comments of a C text start and end as the compiler's lexer finds them: line
// splices (a backslash, blanks, a line break) are looked through, and a literal hides
// what looks like a comment inside it. Indexes are character indexes into the text.

// Whether libclang skips the character as blank between tokens: the ASCII blanks, NUL
// (ignored with a warning) and the Unicode blanks it takes as white space.
bool isClangBlank(QChar c);
// Where the text starts as the compiler reads it: after a byte-order mark (U+FEFF) at its
// very start, which is blank there; 0 without one.
int markEnd(QStringView text);
// Whether the character may stand in an identifier as libclang lexes it: ASCII letters,
// digits, "_", "$", and any character beyond ASCII that is not a blank.
bool isIdentifierChar(QChar c);
// Whether the character ends a line: "\n", or "\r" alone or before "\n", as the
// compiler reads lines.
bool isLineBreak(QChar c);
// The 1-based line and character column of a character index, lines counted as the
// compiler counts them ("\r\n" is one line end, a lone "\r" is one too).
int lineAt(QStringView text, int index);
int columnAt(QStringView text, int index);
// `words` as a refusal quotes them: runs of blanks made one space, cut at 60 characters.
QString quotedWords(QStringView words);

// The index after the line splices that start at `at`; `at` when none starts there.
int afterSplices(QStringView text, int at);
// At a "/": the index just past the comment that starts there ("*/" included; a "//"
// comment ends before its line break, an unclosed "/*" at the text's end), or -1 when no
// comment starts there.
int commentEnd(QStringView text, int at);
// Whether only blanks stand before `at` on its line, and that line does not continue
// the one before it through a splice.
bool startsLogicalLine(QStringView text, int at);
// At a quote: the index just past the literal it opens; an unclosed one ends before its
// line break.
int literalEnd(QStringView text, int at);
// At a directive's "#", or anywhere in its line: the index of the line break that ends the
// directive (neither a splice nor a comment takes it), or the text's size.
int directiveEnd(QStringView text, int at);
// At "_Pragma": the index just past the ")" of the operator written there, `_Pragma`, "(", a
// string literal and ")" with blanks, splices and comments between them; -1 when it is not
// written so.
int pragmaOperatorEnd(QStringView text, int at);
// The words from `from` up to `to` that the compiler reads as code after the last ";" or
// "}" there: the indexes of their first and last characters. Blanks, comments, line
// splices, directive lines, written _Pragma operators and the `blank` ranges (text the
// preprocessor skipped: sorted, apart) are not code. {-1, -1} when the code there ends with
// ";" or "}", or there is none.
std::pair<int, int> trailingWords(QStringView text, int from, int to,
                                  const QList<std::pair<int, int>>& blank);

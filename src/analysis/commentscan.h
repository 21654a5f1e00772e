#pragma once

#include <QString>
#include <QStringView>

// Where the comments of a C text start and end as the compiler's lexer finds them: line
// splices (a backslash, blanks, a line break) are looked through, and a literal hides
// what looks like a comment inside it. Indexes are character indexes into the text.

// Whether libclang skips the character as blank between tokens: the ASCII blanks, NUL
// (ignored with a warning) and the Unicode blanks it takes as white space.
bool isClangBlank(QChar c);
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
// The index of the last character from `from` up to `to` that the compiler reads as code,
// outside comments, line splices and directive lines; -1 when there is none.
int lastCodeBefore(QStringView text, int from, int to);

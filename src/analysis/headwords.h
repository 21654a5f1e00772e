#pragma once

#include "analysis/blockcode.h"

#include <QList>
#include <QStringView>

// The words of a function's head, from the start of its declaration to its body's "{" or its
// end, as the compiler reads them: comments, blanks and line splices stand between words, a
// literal is one word. The generator writes the head of a function it keeps again from its
// name, result and parameters alone; these find what it would not write. Indexes are character
// indexes into the text.

// The next word from `at` up to `to`: its range, or an empty one at `to` when none is left.
CutRange nextWord(QStringView text, int at, int to);

// Whether text[from, to) is spelled as the generator spells the head of a function without
// parameters, "static void name()" or, without `withStatic`, "void name()", and blanks: the
// thousands of generated heads are, and in them there is neither a word nor a comment to lose.
bool isGeneratedHead(QStringView text, int from, int to, QStringView name, bool withStatic);

// Whether text[from, to) holds the words "[static] void name ( [void] )" alone, with "static"
// only when `withStatic`: the generator's own head of a function without parameters, in which
// nothing can be lost.
bool isPlainHead(QStringView text, int from, int to, QStringView name, bool withStatic);

// The ranges of the words in text[from, to) that a head written again leaves out, as they are
// written: attributes and asm labels with their parentheses, "_Noreturn", the inline keywords
// when `inlineLost`, and the storage classes before `nameStart` when `storageLost`. In order.
QList<CutRange> lostHeadWords(QStringView text, int from, int to, int nameStart, bool inlineLost,
                              bool storageLost);

#pragma once

#include "analysis/blockcode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The generated lines of a task's code-view text as the compiler reads them, to be compared
// with the generator's own forms, blanks, comments and line splices aside. Indexes are
// character indexes into the text.

// A generated line as the generator writes it, blanks left out: the form the code of a
// line is compared with.
QString withoutBlanks(QStringView line);

// The code of a piece of text as the compiler reads it: each run of blanks and comments one
// space, line splices left out, literals as written; each character with its index in
// the text.
struct PieceCode
{
    QString code;
    std::vector<int> at;
    QList<CutRange> comments;
};

PieceCode pieceCode(QStringView text, int from, int to);

// Where the code first differs from the nearest of `forms` (written without blanks),
// blanks aside: an index into the code; -1 when it is one of them.
qsizetype differsAt(const PieceCode& piece, const QStringList& forms);

// Past the ";" that ends a declaration at `end` when only blanks, comments and line
// splices stand before it; -1 otherwise.
int closingSemicolon(QStringView text, int end);

// At a directive's code: the name of the generated line it is, whether edited or not, or
// an empty name.
QString generatedDirective(QStringView code);

/*
 * Reads a span of text as the compiler would and compares it with the generator's blank-free line
 * forms. pieceCode makes one pass, turning each run of blanks and comments into one space,
 * dropping line splices and copying literals whole. It also pairs each code character with its
 * text index in at. differsAt then matches that code against forms built by withoutBlanks,
 * skipping the spaces, and returns an index into the code that at maps back to the text.
 */
#include "analysis/generatedlines.h"

#include "analysis/commentscan.h"

// Only the space character is removed: "void f ( )" gives "voidf()".
QString withoutBlanks(QStringView line)
{
    QString form;
    for (const QChar c : line) {
        if (c != QLatin1Char(' ')) {
            form += c;
        }
    }
    return form;
}

PieceCode pieceCode(QStringView text, int from, int to)
{
    PieceCode piece;
    // Set by a blank or comment since the last code character. Its space is written only before
    // the next code character, so leading and trailing blanks leave none.
    bool blank = false;
    for (int i = from; i < to;) {
        const QChar c = text.at(i);
        const int spliced = c == QLatin1Char('\\') ? afterSplices(text, i) : i;
        const int comment = c == QLatin1Char('/') ? commentEnd(text, i) : -1;
        if (spliced > i) {
            i = spliced;
        } else if (comment >= 0) {
            // The recorded range is cut at to, while i jumps to the comment's own end, which ends
            // the loop if the comment runs past to.
            piece.comments << CutRange(i, qMin(comment, to));
            blank = true;
            i = comment;
        } else if (isClangBlank(c)) {
            blank = true;
            ++i;
        } else {
            if (blank && !piece.code.isEmpty()) {
                // The space takes the index of the character after the blanks, which keeps code
                // and at the same length.
                piece.code += QLatin1Char(' ');
                piece.at.push_back(i);
            }
            blank = false;
            const bool literal = c == QLatin1Char('"') || c == QLatin1Char('\'');
            // A literal is copied whole, so a "//" inside a string is not taken as a comment.
            const int end = literal ? qMin(literalEnd(text, i), to) : i + 1;
            for (; i < end; ++i) {
                piece.code += text.at(i);
                piece.at.push_back(i);
            }
        }
    }
    return piece;
}

qsizetype differsAt(const PieceCode& piece, const QStringList& forms)
{
    qsizetype farthest = 0;
    for (const QString& form : forms) {
        qsizetype k = 0;
        qsizetype i = 0;
        for (; i < piece.code.size(); ++i) {
            if (piece.code.at(i) == QLatin1Char(' ')) {
                continue;
            }
            if (k == form.size() || piece.code.at(i) != form.at(k)) {
                break;
            }
            ++k;
        }
        // -1 needs both code and form used up: code "void f()" matches form "voidf()".
        if (i == piece.code.size() && k == form.size()) {
            return -1;
        }
        farthest = qMax(farthest, i);
    }
    // Clamped to the last code index: code "void" against form "voidf()" stops at 4, the code's
    // size, and gives 3.
    return qMin(farthest, piece.code.size() - 1);
}

int closingSemicolon(QStringView text, int end)
{
    for (int i = end; i < text.size();) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(';')) {
            return i + 1;
        }
        const int next = c == QLatin1Char('/')    ? commentEnd(text, i)
                         : c == QLatin1Char('\\') ? afterSplices(text, i)
                                                  : -1;
        if (next > i) {
            i = next;
        } else if (isClangBlank(c)) {
            ++i;
        } else {
            // Any other character before a ";" means the declaration does not end here.
            return -1;
        }
    }
    return -1;
}

QString generatedDirective(QStringView code)
{
    const auto word = [](QStringView rest) {
        qsizetype end = 0;
        while (end < rest.size() && isIdentifierChar(rest.at(end))) {
            ++end;
        }
        return rest.first(end);
    };
    // mid(1) drops the directive's first character, the "#"; blanks after it are allowed.
    QStringView rest = code.mid(1).trimmed();
    const QStringView directive = word(rest);
    rest = rest.mid(directive.size()).trimmed();
    if (directive == QLatin1String("include")) {
        for (const QLatin1String header :
             {QLatin1String("task.h"), QLatin1String("globaltype.h")}) {
            // The name must sit right inside the opening quote. The size test makes sure the
            // closing quote's index exists, and text after that quote is not looked at.
            if (rest.size() > header.size() + 1 && rest.front() == QLatin1Char('"') &&
                rest.mid(1).startsWith(header) && rest.at(header.size() + 1) == QLatin1Char('"')) {
                return header;
            }
        }
    } else if (directive == QLatin1String("define") && word(rest) == QLatin1String("xprintf")) {
        // word reads identifier characters, so "xprintf2" is not a match.
        return QStringLiteral("xprintf");
    }
    return QString();
}

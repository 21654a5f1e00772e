#include "codegen/parseprototype.h"

#include "model/interface.h"

#include <QRegularExpression>

namespace {

// Blanks around "*" so that "char*" and "char *" read alike.
QString spacedStars(const QString& text)
{
    QString spaced = text.simplified();
    spaced.replace(u'*', QStringLiteral(" * "));
    return spaced.simplified();
}

} // namespace

QString removeComments(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'"' || c == u'\'') {
            // A literal runs to its closing quote; a backslash escapes the next
            // character, and an unclosed literal ends at the line's end.
            qsizetype j = i + 1;
            while (j < n && text.at(j) != c && text.at(j) != u'\n')
                j += text.at(j) == u'\\' ? 2 : 1;
            j = qMin(j + 1, n);
            out += text.mid(i, j - i);
            i = j;
            continue;
        }
        if (c != u'/' || i + 1 >= n || (text.at(i + 1) != u'/' && text.at(i + 1) != u'*')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end;
        if (text.at(i + 1) == u'/') {
            end = text.indexOf(u'\n', i);
            if (end < 0)
                end = n;
        } else {
            end = text.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) {
                // An unclosed block comment is no comment: the text stays.
                out += text.mid(i);
                break;
            }
            end += 2;
        }
        // The line breaks right around the comment go with it; if it took any,
        // one stays so that the lines on either side are not joined.
        bool tookBreak = false;
        while (out.endsWith(u'\n')) {
            out.chop(1);
            tookBreak = true;
        }
        while (end < n && text.at(end) == u'\n') {
            ++end;
            tookBreak = true;
        }
        if (tookBreak)
            out += u'\n';
        i = end;
    }
    return out;
}

bool parsePrototype(Interface& target, QString text)
{
    const QString clean = removeComments(text);

    static const QRegularExpression namePattern(
        QStringLiteral("\\b[A-Za-z_][A-Za-z0-9_]*[\\x20|\\n|\\t\\r]*(?=\\()"));
    const QRegularExpressionMatch nameMatch = namePattern.match(clean);
    if (!nameMatch.hasMatch())
        return false;
    QString name = nameMatch.captured(0);
    name.remove(u'\n').remove(u' ').remove(u'\t').remove(u'\r');
    target.funName = name.simplified();
    target.funType = spacedStars(clean.left(nameMatch.capturedStart(0)));

    static const QRegularExpression headPattern(
        QStringLiteral("\\b[A-Za-z_][A-Za-z0-9_]*[\\x20|\\n|\\t\\r]*\\([\\s\\S]*\\)"),
        QRegularExpression::InvertedGreedinessOption);
    const QRegularExpressionMatch headMatch = headPattern.match(clean);
    if (!headMatch.hasMatch() || headMatch.capturedStart(0) == 0)
        return false;

    QString head = headMatch.captured(0);
    head.remove(u'\n');
    head.replace(u'\t', u' ').replace(u'\r', u' ');
    const qsizetype open = head.indexOf(u'(');
    QString parameters = spacedStars(head.mid(open));
    parameters.remove(u'(').remove(u')');
    // Blanks at the ends and around the commas separate nothing.
    static const QRegularExpression commaBlanks(QStringLiteral("\\x20*,\\x20*"));
    parameters.replace(commaBlanks, QStringLiteral(","));
    parameters = parameters.trimmed();

    if (parameters.isEmpty() || parameters == u"void") {
        target.parameterTypes.clear();
        target.parameterNames.clear();
        target.code = clean;
        return true;
    }

    QStringList types;
    QStringList names;
    for (const QString& part : parameters.split(u',')) {
        const QStringList pieces = part.split(u' ');
        if (pieces.size() < 2)
            return false;
        names << pieces.last();
        QString type;
        for (qsizetype k = 0; k + 1 < pieces.size(); ++k)
            type += pieces.at(k) + u' ';
        types << type.simplified();
    }
    target.parameterTypes = types;
    target.parameterNames = names;
    target.code = clean;
    return true;
}

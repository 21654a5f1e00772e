#include "analysis/slotprototypes.h"

#include "codegen/sourcegenerator.h"

#include <QRegularExpression>

#include <cctype>
#include <optional>

namespace {

// What the pattern's \w and \s take without Unicode properties: ASCII only.
bool wordOrSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 && (std::isalnum(int(u)) || u == u'_' || u == u' ' || u == u'\t' ||
                        u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r');
}

// Where the next "slo" starts, at `from` or after; -1 when there is none. Its "l" is found
// by the vectorised search for one character: "l" is far rarer in C than "s" or "o".
qsizetype nextSlo(QStringView text, qsizetype from)
{
    qsizetype at = from + 1;
    while (true) {
        at = text.indexOf(u'l', at);
        if (at < 0 || at + 1 >= text.size()) {
            return -1;
        }
        if (text.at(at - 1) == u's' && text.at(at + 1) == u'o') {
            return at - 1;
        }
        ++at;
    }
}

} // namespace

QMap<QString, QString> slotPrototypes(const QString& text)
{
    // Minimal matching throughout: the head ends at its first ")" and the
    // look-ahead stops at the first "{". A parameter list that defines a type is not
    // taken: written again in the header, it would define another type of the same name,
    // and the definition in the text would conflict with its own prototype.
    static const QRegularExpression pattern(
        QStringLiteral("[\\n\\r][\\w\\s]+slo(\\w+)\\(([^\\){]*)\\)(?=([^\\{|;}]*)\\{)"),
        QRegularExpression::InvertedGreedinessOption);
    QMap<QString, QString> prototypes;
    // Each match would check the whole text for broken UTF-16 again: it is checked once,
    // before the first match (a text of ASCII only cannot be broken), and a broken one keeps
    // the checks. Most texts have no "slo" to match at all.
    std::optional<QRegularExpression::MatchOptions> options;
    qsizetype from = 0;
    while (from < text.size()) {
        // A match holds "slo" after a line break and a run of word and space characters
        // alone: none starts before that run ahead of the next "slo". The pattern is run
        // from there, not over the megabytes of a task without slots.
        const qsizetype next = nextSlo(text, from);
        if (next < 0) {
            break;
        }
        qsizetype runStart = next;
        while (runStart > from && wordOrSpace(text.at(runStart - 1))) {
            --runStart;
        }
        from = qMax(from, runStart - 1);
        if (!options) {
            const bool valid = QtPrivate::isAscii(QStringView(text)) || text.isValidUtf16();
            options = valid ? QRegularExpression::DontCheckSubjectStringMatchOption
                            : QRegularExpression::NoMatchOption;
        }
        const QRegularExpressionMatch match =
            pattern.match(text, from, QRegularExpression::NormalMatch, *options);
        if (!match.hasMatch()) {
            break;
        }
        prototypes.insert(QStringLiteral("slo") + match.captured(1), match.captured(0));
        from = match.capturedStart(0) + qMax<qsizetype>(match.capturedLength(0), 1);
    }
    return prototypes;
}

QString slotPrototypesText(const QMap<QString, QString>& prototypes)
{
    QString text;
    for (const QString& prototype : prototypes) {
        text += prototype + QLatin1String(";\n");
    }
    return text;
}

QString partialTaskHeader(const QString& handleDeclarations, const QString& text)
{
    return taskHeaderText(handleDeclarations + QLatin1Char('\n') +
                          slotPrototypesText(slotPrototypes(text)));
}

#include "analysis/slotprototypes.h"

#include "codegen/sourcegenerator.h"

#include <QRegularExpression>

QMap<QString, QString> slotPrototypes(const QString& text)
{
    // Minimal matching throughout: the head ends at its first ")" and the
    // look-ahead stops at the first "{".
    static const QRegularExpression pattern(
        QStringLiteral("[\\n\\r][\\w\\s]+slo(\\w+)\\(([^\\)]*)\\)(?=([^\\{|;}]*)\\{)"),
        QRegularExpression::InvertedGreedinessOption);
    QMap<QString, QString> prototypes;
    int from = 0;
    while (from < text.size()) {
        const QRegularExpressionMatch match = pattern.match(text, from);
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

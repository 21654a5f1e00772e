#pragma once

#include <Qsci/qscilexercpp.h>

// The C lexer of the code editors: comments and strings in a small
// proportional face, keywords and operators in the bold default font, the
// rest in the lexer's default font.
class CodeLexer : public QsciLexerCPP
{
    Q_OBJECT

public:
    explicit CodeLexer(QObject* parent = nullptr, bool caseInsensitiveKeywords = false);

    using QsciLexer::defaultFont;
    QFont defaultFont(int style) const override;

    // The "consolas" face the editors ask for, kept fixed-pitch where the
    // machine has no such font.
    static QFont codeFont(int pointSize);
};

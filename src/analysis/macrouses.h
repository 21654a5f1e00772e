#pragma once

#include <clang-c/Index.h>

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// What a macro use in a task's text expands to, as far as the read-back needs to know: nothing
// at all, written _Pragma operators alone, or other words. The definitions come from the unit's
// preprocessing record, in the order the preprocessor met them; a use is expanded as the
// preprocessor does it, with its arguments, "#" and the macros its words name. A use that
// cannot be followed so (a "##", a macro that takes its arguments from the words after its
// own, nesting without end, words without end) counts as other words.
class MacroUses
{
public:
    enum class Expansion
    {
        Nothing,
        Pragmas,
        Words,
    };

    // The unit must outlive this object; `mainFile` is the task's text.
    MacroUses(CXTranslationUnit unit, CXFile mainFile);

    // A macro definition of the record, in visiting order.
    void addDefinition(CXCursor definition) { m_definitions.push_back(definition); }
    // At a macro expansion cursor of the task's text.
    Expansion expansion(CXCursor use) const;

private:
    struct Token
    {
        CXTokenKind kind = CXToken_Punctuation;
        QString spelling;
    };
    struct Definition
    {
        bool functionLike = false;
        // The parameters' names; the variable one is named "__VA_ARGS__".
        QList<QString> parameters;
        QList<Token> replacement;
    };

    QList<Token> tokens(CXSourceRange range) const;
    Definition definition(CXCursor cursor) const;
    // The definition in force for a name used in the text at `offset`: the last in the text
    // before it, or else the last one of the headers; null without one.
    CXCursor lookUp(const QString& name, unsigned offset) const;
    bool expand(const QList<Token>& in, QList<QString> hidden, unsigned offset, int depth,
                QList<Token>& out) const;
    bool substitute(const Definition& macro, const QList<QList<Token>>& arguments,
                    const QList<QString>& hidden, unsigned offset, int depth,
                    QList<Token>& out) const;

    CXTranslationUnit m_unit;
    CXFile m_mainFile;
    std::vector<CXCursor> m_definitions;
    // The definitions by name, with their offset in the text or -1 in a header: made at the
    // first look-up, which most reads never need.
    mutable QHash<QString, QList<std::pair<long long, CXCursor>>> m_byName;
    mutable bool m_named = false;
    // The words looked at for the use at hand.
    mutable int m_words = 0;
};

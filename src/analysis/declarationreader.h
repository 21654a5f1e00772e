#pragma once

#include "analysis/cutcheck.h"
#include "analysis/macrouses.h"
#include "analysis/tasksource.h"

#include <clang-c/Index.h>

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Machine;

// Walks the top-level declarations of a task's parsed C text and sorts them into a
// TaskSource by kind and name: the events, signals and slots (by their prefixes or the
// task's current names), the timer service, the entry, exit and handler bodies of the
// live states and transitions, the configurable variables and enumerations; what is not
// recognised stays in the block. A definition under a generated name that would be lost
// (a result or parameters, or no live state or transition for it) is refused, and so is a
// generator banner that was edited: the reader cannot tell its lines from the user's. So
// is a declaration written again from the task whose words are not all its own (a storage
// class outside its extent, a second declarator), a name the block would keep that the
// generated state enumeration defines too, and a type defined in the prototype of a
// function read into the task, which is written again from its types' names alone; so are
// the words in such a head that the generator would leave out, and code in the body of an
// event function, which the generator writes empty (a comment there is kept in the block).
class DeclarationReader
{
public:
    // `text` is what libclang was given as UTF-8; `task` gives the current names and may
    // be null (then every generated name is taken as it stands). What the reader makes of
    // the text and the task alone is made here, so that it can be made while libclang
    // parses; the task must not change meanwhile.
    DeclarationReader(const QString& text, const Machine* task);

    TaskSource read(CXTranslationUnit unit);

    // The character index of a byte offset of the UTF-8 text.
    int charIndex(unsigned byteOffset) const;
    // The 1-based character column of a character index.
    int charColumn(int index) const;
    // The 1-based character column of a location in the text.
    int columnOf(CXSourceLocation location) const;
    // The text the preprocessor skipped in the unit's own file, in order: from the "#" of the
    // directive that starts a skipped part to the end of the line of the one that ends it.
    // The unit must keep a detailed preprocessing record; without one there is none.
    QList<CutRange> skippedText(CXTranslationUnit unit) const;

private:
    struct Function
    {
        QString name;
        QString result;
        QStringList types;
        QStringList names;
        bool variadic = false;
        bool hasBody = false;
        // A structure, union or enumeration defined in the result or a parameter type: the
        // generator writes the head from the types' names alone.
        bool definesType = false;
        QString body;
        // Where the extent starts: its line is looked up only for a refusal.
        CXSourceLocation location{};
        int start = 0;
        int end = 0;
        // Where the head ends: at the body's "{", or with the extent.
        int headEnd = 0;
        // The attributes written in the extent, an asm label among them.
        QList<CutRange> attributes;
        bool plain() const;
        QString unwritableParameter() const;
    };

    static CXChildVisitResult visitTop(CXCursor cursor, CXCursor parent, CXClientData data);
    void declaration(CXCursor cursor, CXSourceLocation location);
    // A declaration whose location is not in the text: a header's, or one that a macro of
    // the text wrote, which stands where the macro does.
    void passOver(CXCursor cursor, CXSourceLocation location);
    // Takes the extent of the next declaration in the text, in visiting order; a cut
    // declaration whose words it shares is refused.
    void sharedWith(CutRange extent);
    QString nameAt(CXCursor cursor, CXSourceLocation location) const;
    QStringView identifierAt(int index) const;
    void function(CXCursor cursor, const QString& name, CXSourceLocation first, int start, int end);
    bool generatedFunction(const Function& f);
    // Whether the head that the generator writes again means what the written one does;
    // refused when it does not.
    bool headWrittenAgain(CXCursor cursor, const Function& f, bool isSlot);
    // Where the first directive line, _Pragma operator or text the preprocessor skipped
    // starts in the text from `from` to `to`; -1 without one.
    int directiveIn(int from, int to) const;
    // The macro uses from `from` to `to` whose expansion is written _Pragma operators alone,
    // and with `empty` also those that expand to nothing: their extents, in order. The words
    // in `notMacros` are not looked up.
    QList<CutRange> pragmaMacroUses(int from, int to, bool empty,
                                    const QStringList& notMacros = {}) const;
    // The words from `from` to `to` that the compiler reads as code after the last ";" or
    // "}" there, as trailingWords finds them; a macro use that writes _Pragma operators alone
    // is no code, as a written one is not.
    std::pair<int, int> codeWords(int from, int to) const;
    // The byte offset of a character index of the text.
    unsigned byteOffset(int index) const;
    // The macro expansion whose name stands at a character index of the text, as the
    // preprocessing record knows it; a null cursor where none does.
    CXCursor macroUseAt(int index) const;
    // Where the cut of the signal or slot ends; -1 when it is refused.
    int readInterface(CXCursor cursor, const Function& f, bool isSignal);
    void readCfg(CXCursor cursor, const QString& name);
    void readEnum(CXCursor cursor, const QString& name);
    Function functionParts(CXCursor cursor, const QString& name, CXSourceLocation first, int start,
                           int end) const;
    CXSourceLocation extent(CXCursor cursor, int& start, int& end) const;
    static int lineOf(CXSourceLocation location);
    // The 1-based line of a character index: counted, for the rare message that needs it.
    int lineAt(int index) const;
    // Whether a name the block keeps is not one that the generated text defines as well;
    // refused when it is.
    bool keptName(const QString& name, CXSourceLocation location);
    // Whether a name is not under the generated names' prefix, or is one of the two
    // declarations of the generator's own that the text holds; refused when it is not.
    bool reservedName(const QString& name, CXSourceLocation location);
    // Cuts a recognised declaration from `start` to `cutEnd` (its extent ends at `end`).
    // Where the cut ends; -1 when it is refused.
    int cutDeclaration(const QString& name, int start, int end, int cutEnd);
    // What is written again for a function cut up to `cutEnd`: its head (in the generator's
    // spelling or not) and its body (kept, or for an event written empty).
    // `name`: the head is written again as "static void name()"; empty: as its record.
    void cutPieces(const Function& f, int cutEnd, CutCheck::Kind head, bool bodyKept,
                   const QString& name);
    // Whether the word at a character index is a macro that expands to type words only.
    bool typeMacroAt(int at) const;
    // The words a signal's or a slot's record writes again, for the heads cut for them.
    void recordWords();
    void cut(int start, int end);
    void cutBefore(int start, int end);
    void cutComment(CXCursor cursor);
    // Cuts a declaration that the generator writes again whole: the task id or the state
    // enumeration. Its comments are kept at the block's end; an edit refuses the read-back.
    void cutGenerated(CXCursor cursor, const QString& name, int start, int end, int cutEnd);
    // Whether the code from `from` to `to` is one of `forms` (written without blanks),
    // blanks, comments and line splices aside; refused at the line where it first differs,
    // quoting it, when it is not. `comments` takes the comments found there.
    bool unedited(const QString& name, int from, int to, const QStringList& forms,
                  QList<CutRange>& comments);
    // Comments of a generated line or of an event's body, kept at the block's end with a
    // note; a generator banner among them goes, as it does everywhere.
    void keepComments(const QString& name, const QList<CutRange>& comments);
    // The comments in the head of a function that is written again: kept at the block's end,
    // as those above it are.
    void keepHeadComments(const Function& f);
    // A refusal at the start of the function's extent, or at a character index: the line and
    // the column are those of the place.
    void refuse(const Function& f, const QString& reason);
    void refuseAt(const QString& function, int index, const QString& reason);
    void refuseEditedBanners(CXCursor cursor, int end);
    void cutGeneratedLines();
    void checkUnknownHandlers();
    bool isBodyName(QStringView name) const;

    QString m_text;
    std::vector<int> m_charOfByte;
    // Whether names may be read from the text: not when its UTF-8 offsets cannot be
    // trusted (broken UTF-16).
    bool m_namesFromText = true;
    const Machine* m_task;
    QSet<QString> m_eventNames;
    QSet<QString> m_signalNames;
    QSet<QString> m_slotNames;
    // Whether an event, signal or slot name has the prefix of the generated names.
    bool m_generatedLikeNames = false;
    // The entry, exit and handler names of the task's live states and transitions: views
    // into m_bodyNameText, which does not change once they are taken.
    QString m_bodyNameText;
    QSet<QStringView> m_bodyNames;
    // The enumerators of the generated state enumeration, views into m_bodyNameText too.
    QSet<QStringView> m_stateEnumerators;
    // The number the generator gives the task's id; empty without a task.
    QString m_taskId;
    TaskSource m_source;
    // Comments the user wrote over recognised declarations, kept for the block's end.
    QStringList m_movedComments;
    QList<Function> m_unknownHandlers;
    // The generated lines' ranges: they depend on the text alone, and so do the comments
    // kept from them, their notes and the refusals of the edited ones.
    QList<CutRange> m_lineCuts;
    QStringList m_lineComments;
    QStringList m_lineNotes;
    QList<TaskSource::Refusal> m_lineRefusals;
    // The task id's declaration and the state enumeration as the generator writes them,
    // blanks left out; empty when not known.
    QString m_idForm;
    QString m_stateEnumForm;
    // What is written again for each generated line, and for each declaration cut.
    QList<CutCheck::Piece> m_linePieces;
    QList<CutCheck::Piece> m_pieces;
    // Where the comments start that open as a banner but are not one, in text order; the
    // read-back refuses each at the declaration it stands over or in.
    QList<int> m_editedBanners;
    qsizetype m_nextEditedBanner = 0;
    // What the preprocessor skipped: blank between declarations, like comments.
    QList<CutRange> m_skipped;
    // The last declaration seen: an edited banner after every declaration refuses there.
    CXCursor m_lastDeclaration{};
    bool m_anyDeclaration = false;
    // The text's own file; where the declarations read so far end, and where they ended
    // before the one at hand: the words in front of it are looked at from there on.
    CXFile m_mainFile = nullptr;
    CXTranslationUnit m_unit = nullptr;
    // The macro definitions met while the declarations are visited.
    std::optional<MacroUses> m_macros;
    int m_previousEnd = 0;
    int m_gapStart = 0;
    // The declaration before, when it was cut: its name and start.
    QString m_previousCut;
    int m_previousCutStart = 0;
};

#pragma once

#include "analysis/blockcode.h"
#include "analysis/tasksource.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>

// The read-back's check of itself: what it cuts from a task's text must be written again
// from what it read, or stay in the block. The text is read as the compiler reads it, line
// splices joined: every word, number and literal of a cut piece must be among the words
// written again for it (outside every piece: in the block), and the runs of non-blank characters of
// a comment must stand one after the other in a comment written again or kept in the block;
// otherwise the words are lost, and the check says where. Blanks and punctuation cannot be lost. A
// piece in the generator's own spelling is passed over unread.
class CutCheck
{
public:
    enum class Kind
    {
        // In the generator's spelling, or kept whole (a stored body): nothing to compare.
        Same,
        // Compared with the words written again for it.
        Words,
        // The head of a function written again from its parts: the type words may be spelled
        // otherwise, "static" may be added or left out, and a macro of type words may stand
        // for the type libclang spells.
        Head,
        // A slot's head: as Head, but "extern" in place of "static".
        SlotHead,
    };

    struct Piece
    {
        int start = 0;
        int end = 0;
        Kind kind = Kind::Words;
        // Named by a refusal; empty: the function of the next piece that has one.
        QString function;
        QString writtenAgain;
    };

    // `text` is the task's text, `block` the block read from it, comments kept there included.
    CutCheck(QStringView text, QStringView block);

    // Whether a word is one of a type's that libclang may spell otherwise or in another
    // order ("long int" as "long", "__signed__" as "signed").
    static bool isTypeWord(QStringView word);

    // Whether the word at a character index of the text is a macro that expands to type
    // words only; without one, none is.
    void setTypeMacro(std::function<bool(int at)> isTypeMacro);
    // Whether a comment is one the generator writes again as it stands (a banner); without
    // one, none is.
    void setGeneratedComment(std::function<bool(QStringView comment)> isGenerated);

    // The refusals for the words in `cuts` (sorted by start, overlapping or not) that are
    // neither written again nor kept; one for each piece that loses words, at the line of
    // the first. Text outside every piece is compared with the block alone.
    QList<TaskSource::Refusal> check(const QList<CutRange>& cuts, QList<Piece> pieces);

private:
    struct Token
    {
        int start = 0;
        int end = 0;
        bool comment = false;
    };

    // The next word, number, literal or comment in text[at, limit) that starts there; its
    // start is `limit` or beyond when there is none. Blanks, splices and punctuation between
    // are passed over.
    Token nextToken(QStringView text, int at, int limit) const;
    bool wordKept(const Piece* piece, QStringView word, int at);
    bool commentKept(const Piece* piece, QStringView comment);
    // The runs of each comment in `text`, in order.
    QList<QStringList> comments(QStringView text) const;

    QStringView m_text;
    QStringView m_block;
    QSet<QString> m_blockWords;
    bool m_blockRead = false;
    QList<QStringList> m_blockComments;
    bool m_blockCommentsRead = false;
    std::function<bool(int)> m_isTypeMacro;
    std::function<bool(QStringView)> m_isGeneratedComment;
    // The words written again for the piece at hand, read once it has a word to compare.
    const Piece* m_wordsOf = nullptr;
    QSet<QString> m_words;
};

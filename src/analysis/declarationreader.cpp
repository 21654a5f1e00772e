#include "analysis/declarationreader.h"

#include "analysis/clangholders.h"
#include "analysis/commentscan.h"
#include "analysis/cutrules.h"
#include "analysis/generatedlines.h"
#include "analysis/headwords.h"
#include "codegen/bannertitles.h"
#include "codegen/sourcegenerator.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfo.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

const QString entryPrefix = QStringLiteral("__cv_state_entry_");
const QString exitPrefix = QStringLiteral("__cv_state_exit_");
const QString handlerPrefix = QStringLiteral("__cv_event_");
const QString timerName = QStringLiteral("__cv_timer_service");
const QString generatedPrefix = QStringLiteral("__cv_");
const QString idName = QStringLiteral("__cv_id");
const QString stateEnumeration = QStringLiteral("__cv_state");
const QString reservedWords =
    QStringLiteral("the name is reserved for generated code: \"%1\": rename it");
// The directive lines the generator writes, xprintf in its longer form: what is cut with such
// a line must be among their words.
const QString generatedDirectives =
    QStringLiteral("#include \"task.h\"\n#include \"globaltype.h\"\n#define xprintf(fmt, x) "
                   "sysTrace(__cv_id, #x, fmt, x)\n");
// The body the generator writes for empty code: it reads back as empty.
const QString emptyBody = QStringLiteral("{\n    \n}");

QString spelling(CXCursor cursor)
{
    return takeString(clang_getCursorSpelling(cursor));
}

// A type's spelling; "void", the result of thousands of generated functions, without a
// string of its own.
QString typeName(CXString spelled)
{
    static const QString voidName = QStringLiteral("void");
    const char* text = clang_getCString(spelled);
    QString result = text && std::strcmp(text, "void") == 0 ? voidName : QString::fromUtf8(text);
    clang_disposeString(spelled);
    return result;
}

QString bodyText(const QString& body)
{
    return body == emptyBody ? QString() : body;
}

// What stands between the braces of an event function's body, from `from` to `to` in the
// text: the comments, and the code from its first character to its last ({-1, -1} without).
struct EventBody
{
    QList<CutRange> comments;
    std::pair<int, int> code{-1, -1};
};

EventBody eventBody(QStringView text, int from, int to)
{
    // A brace written as a digraph is two characters; one that a macro writes is none, and
    // the macro's name counts as code.
    const QStringView braces = text.mid(from, to - from);
    const int open = braces.startsWith(QLatin1Char('{'))      ? 1
                     : braces.startsWith(QLatin1String("<%")) ? 2
                                                              : 0;
    const int close = braces.endsWith(QLatin1Char('}'))      ? 1
                      : braces.endsWith(QLatin1String("%>")) ? 2
                                                             : 0;
    EventBody body;
    int at = from + open;
    const int end = to - close;
    while (at < end) {
        const QChar c = text.at(at);
        if (isClangBlank(c)) {
            ++at;
            continue;
        }
        const int splice = afterSplices(text, at);
        if (splice > at) {
            at = splice;
            continue;
        }
        const int comment = commentEnd(text, at);
        if (comment >= 0) {
            body.comments << CutRange(at, qMin(comment, end));
            at = comment;
            continue;
        }
        const int next =
            c == QLatin1Char('"') || c == QLatin1Char('\'') ? literalEnd(text, at) : at + 1;
        body.code.first = body.code.first < 0 ? at : body.code.first;
        body.code.second = qMin(next, end) - 1;
        at = next;
    }
    return body;
}

enum class BannerShape
{
    None,
    // The generator's three lines: "/" and N stars, a title of its own, N stars and "/".
    Banner,
    // A generated title whose lines around it are not the generator's.
    Edited,
};

struct BannerLook
{
    BannerShape shape = BannerShape::None;
    // Edited: where the line starts that differs, in the comment.
    qsizetype differs = 0;
};

// A blank on a line: what libclang skips, a line break aside.
bool isLineBlank(QChar c)
{
    return c != QLatin1Char('\n') && isClangBlank(c);
}

// Where the blanks that stand right before `at` on its line start.
int blanksBefore(QStringView text, int at)
{
    while (at > 0 && isLineBlank(text.at(at - 1))) {
        --at;
    }
    return at;
}

QStringView withoutEndBlanks(QStringView line)
{
    while (!line.isEmpty() && isLineBlank(line.back())) {
        line.chop(1);
    }
    return line;
}

bool allStars(QStringView run)
{
    return !run.isEmpty() &&
           std::all_of(run.begin(), run.end(), [](QChar c) { return c == QLatin1Char('*'); });
}

// A comment is a banner by its title: the user's own comments may look like one. Blanks
// at the ends of its lines are not seen on the screen and do not count.
BannerLook bannerLook(QStringView comment)
{
    if (comment.size() < 4 || comment.front() != QLatin1Char('/') ||
        comment.at(1) != QLatin1Char('*')) {
        return {};
    }
    const qsizetype firstEnd = comment.indexOf(QLatin1Char('\n'));
    if (firstEnd < 0) {
        return {};
    }
    const QStringView opening = withoutEndBlanks(comment.first(firstEnd)).mid(1);
    const qsizetype titleStart = firstEnd + 1;
    const qsizetype titleEnd = comment.indexOf(QLatin1Char('\n'), titleStart);
    const QStringView title =
        withoutEndBlanks(comment.mid(titleStart, titleEnd < 0 ? -1 : titleEnd - titleStart));
    qsizetype width = 0;
    for (const qsizetype w : {BannerTitles::longWidth, BannerTitles::shortWidth}) {
        if (BannerTitles::isGenerated(title, w)) {
            width = w;
            break;
        }
    }
    if (width == 0) {
        return {};
    }
    if (opening.size() != width || !allStars(opening)) {
        return {BannerShape::Edited, 0};
    }
    if (titleEnd < 0) {
        return {BannerShape::Edited, titleStart};
    }
    const QStringView closing = comment.mid(titleEnd + 1);
    const bool whole = closing.size() == width + 1 && allStars(closing.first(width)) &&
                       closing.back() == QLatin1Char('/');
    return whole ? BannerLook{BannerShape::Banner, 0}
                 : BannerLook{BannerShape::Edited, titleEnd + 1};
}

BannerShape bannerShape(QStringView comment)
{
    return bannerLook(comment).shape;
}

const QString editedBanner =
    QStringLiteral("a generated banner was edited: put back its three lines or delete it");
const QString wordsBefore = QStringLiteral(
    "words before it belong to it but are not written again with it: \"%1\": delete them");
const QString wordsAfter = QStringLiteral("words after it would come to stand before generated "
                                          "code when written again: \"%1\": delete them");
const QString sharedWords =
    QStringLiteral("another declaration shares its words: give that one a declaration of its own");
const QString stateEnumerator = QStringLiteral(
    "the generated enumeration __cv_state defines this name too: rename it or keep it there");
const QString definedType = QStringLiteral(
    "a type defined in its prototype would not be written again: define it above the function");
const QString statePrefix = QStringLiteral("STATE_");
const QString keptComment =
    QStringLiteral("the comment above %1 (line %2) is kept at the end of the block");
const QString headWords =
    QStringLiteral("words in its head are not written again with it: \"%1\": delete them");
const QString eventCode =
    QStringLiteral("an event function's body stays empty: its code would never run: \"%1\": "
                   "move it into a function of its own or delete it");
const QString headDirective = QStringLiteral(
    "a directive in its head is not written again with it: \"%1\": move it out of the head");

// `reason` with the words from `first` to `last` quoted in it.
QString withWords(const QString& reason, QStringView text, std::pair<int, int> words)
{
    return reason.arg(quotedWords(text.mid(words.first, words.second - words.first + 1)));
}

const QString editedLine =
    QStringLiteral("a generated line was edited: \"%1\": put it back or delete it");

} // namespace

bool DeclarationReader::Function::plain() const
{
    return result == QLatin1String("void") && types.isEmpty() && !variadic;
}

QString DeclarationReader::Function::unwritableParameter() const
{
    if (variadic) {
        return QStringLiteral("...");
    }
    for (qsizetype i = 0; i < types.size(); ++i) {
        // The generator writes "<type> <name>": arrays and function pointers do not fit.
        if (types.at(i).contains(QLatin1Char('[')) || types.at(i).contains(QLatin1Char('('))) {
            return names.value(i);
        }
    }
    return QString();
}

DeclarationReader::DeclarationReader(const QString& text, const Machine* task)
    : m_text(text), m_task(task)
{
    // libclang counts bytes of the UTF-8 text; every byte of a character maps to it. A text
    // of ASCII only needs no map, and the vectorised test finds that out before any count.
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    if (!QtPrivate::isAscii(QStringView(text))) {
        m_namesFromText = text.isValidUtf16();
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t unit = units[i];
            bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : QChar::isSurrogate(unit) ? 2 : 3;
        }
        m_charOfByte.resize(size_t(bytes) + 1);
        int* out = m_charOfByte.data();
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t unit = units[i];
            // A surrogate pair is four bytes, two for each half.
            const int length = unit < 0x80                ? 1
                               : unit < 0x800             ? 2
                               : QChar::isSurrogate(unit) ? 2
                                                          : 3;
            for (int k = 0; k < length; ++k) {
                *out++ = int(i);
            }
        }
        *out = int(size);
    }
    cutGeneratedLines();
    // What the generated lines keep and refuse depends on the text alone: each read starts
    // with it.
    m_lineNotes = std::move(m_source.notes);
    m_lineRefusals = std::move(m_source.refusals);
    m_lineComments = std::move(m_movedComments);
    m_source = TaskSource();
    m_movedComments.clear();

    if (!task) {
        return;
    }
    const GState* node = task->project ? SourceGenerator(task->project).nodeOf(task) : nullptr;
    if (node) {
        m_taskId = QString::number(node->code);
        m_idForm = withoutBlanks(u"static const uint8_t __cv_id = ") + m_taskId + QLatin1Char(';');
    }
    for (const QString& event : task->inputNames) {
        if (!event.isEmpty()) {
            m_eventNames.insert(event);
        }
    }
    if (task->interface) {
        for (const Interface* f : task->interface->users) {
            m_signalNames.insert(f->funName);
        }
        for (const Interface* f : task->interface->providers) {
            m_slotNames.insert(f->funName);
        }
    }
    for (const QSet<QString>* names : {&m_eventNames, &m_signalNames, &m_slotNames}) {
        for (const QString& name : *names) {
            m_generatedLikeNames = m_generatedLikeNames || name.startsWith(generatedPrefix);
        }
    }

    // Thousands of names: one buffer holds them all and the set holds views into it, so
    // that no name takes an allocation of its own.
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    std::vector<std::pair<qsizetype, qsizetype>> enumeratorSpans;
    const auto add = [this](std::vector<std::pair<qsizetype, qsizetype>>& to, QStringView prefix,
                            QStringView name, QStringView event, bool handler) {
        const qsizetype start = m_bodyNameText.size();
        m_bodyNameText += prefix;
        m_bodyNameText += name;
        if (handler) {
            m_bodyNameText += QLatin1Char('_');
            m_bodyNameText += event;
        }
        to.emplace_back(start, m_bodyNameText.size() - start);
    };
    m_stateEnumForm = withoutBlanks(u"enum __cv_state {");
    for (const GState* state : task->states) {
        if (!state || state->deleted) {
            continue;
        }
        add(enumeratorSpans, statePrefix, state->name, {}, false);
        m_stateEnumForm += statePrefix + state->name + QLatin1Char(',');
        add(spans, entryPrefix, state->name, {}, false);
        add(spans, exitPrefix, state->name, {}, false);
        for (const GTransition* transition : state->outgoing) {
            if (transition && !transition->deleted) {
                const QString event = transition->info ? transition->info->inputText() : QString();
                add(spans, handlerPrefix, state->name, event, true);
            }
        }
    }
    m_stateEnumForm += QLatin1String("};");
    // A table in a few blocks, not a node a name: the walk's thread frees it, and freeing
    // thousands of another thread's blocks is slow.
    m_bodyNames.reserve(qsizetype(spans.size()));
    const QStringView names(m_bodyNameText);
    for (const auto& [start, length] : spans) {
        m_bodyNames.insert(names.mid(start, length));
    }
    m_stateEnumerators.reserve(qsizetype(enumeratorSpans.size()));
    for (const auto& [start, length] : enumeratorSpans) {
        m_stateEnumerators.insert(names.mid(start, length));
    }
}

bool DeclarationReader::isBodyName(QStringView name) const
{
    return m_bodyNames.contains(name);
}

bool DeclarationReader::keptName(const QString& name, CXSourceLocation location)
{
    // The generated enumeration is written again whatever the block holds: a name of its
    // own in the block would be defined twice.
    if (!name.startsWith(statePrefix) || !m_stateEnumerators.contains(name)) {
        return true;
    }
    m_source.refusals << TaskSource::Refusal{name, lineOf(location), columnOf(location),
                                             stateEnumerator};
    return false;
}

int DeclarationReader::columnOf(CXSourceLocation location) const
{
    unsigned offset = 0;
    clang_getFileLocation(location, nullptr, nullptr, nullptr, &offset);
    return charColumn(charIndex(offset));
}

int DeclarationReader::charIndex(unsigned byteOffset) const
{
    if (m_charOfByte.empty()) {
        return int(qMin(qsizetype(byteOffset), m_text.size()));
    }
    return m_charOfByte[qMin(size_t(byteOffset), m_charOfByte.size() - 1)];
}

int DeclarationReader::charColumn(int index) const
{
    return columnAt(m_text, index);
}

TaskSource DeclarationReader::read(CXTranslationUnit unit)
{
    m_source = TaskSource();
    m_source.notes = m_lineNotes;
    m_source.refusals = m_lineRefusals;
    m_movedComments = m_lineComments;
    m_pieces.clear();
    m_source.bodies.reserve(m_bodyNames.size());
    m_nextEditedBanner = 0;
    m_anyDeclaration = false;
    m_previousEnd = 0;
    m_previousCut.clear();
    m_mainFile = clang_getFile(
        unit, takeString(clang_getTranslationUnitSpelling(unit)).toUtf8().constData());
    m_unit = unit;
    m_macros.emplace(unit, m_mainFile);
    m_skipped = skippedText(unit);
    clang_visitChildren(clang_getTranslationUnitCursor(unit), &DeclarationReader::visitTop, this);
    if (m_anyDeclaration) {
        // After the last declaration: in the block it would come to stand over the first
        // generated one.
        for (; m_nextEditedBanner < m_editedBanners.size(); ++m_nextEditedBanner) {
            refuseAt(spelling(m_lastDeclaration), m_editedBanners.at(m_nextEditedBanner),
                     editedBanner);
        }
        // So would words there that nothing after them takes, such as a macro that expands
        // to nothing: the text reads back, the one written from it would not.
        const auto words = codeWords(m_previousEnd, int(m_text.size()));
        if (words.second >= 0) {
            refuseAt(spelling(m_lastDeclaration), words.first,
                     withWords(wordsAfter, m_text, words));
        }
    }
    checkUnknownHandlers();
    // Both lists are in order as a rule: merged, they stay so.
    QList<CutRange> ranges(m_source.cutRanges.size() + m_lineCuts.size());
    std::merge(m_source.cutRanges.cbegin(), m_source.cutRanges.cend(), m_lineCuts.cbegin(),
               m_lineCuts.cend(), ranges.begin());
    m_source.cutRanges = std::move(ranges);
    m_source.block = blockCode(m_text, m_source.cutRanges);
    if (!m_movedComments.isEmpty()) {
        for (const QString& comment : std::as_const(m_movedComments)) {
            m_source.block += comment + QLatin1Char('\n');
        }
        // Read back from the block next time, a kept comment's blank lines are made
        // alike with the block's: they are made so now.
        m_source.block = normalBlock(m_source.block);
        m_movedComments.clear();
    }
    // A read refused already applies nothing: the pieces of what it refused need no check.
    if (!m_source.refused()) {
        recordWords();
        CutCheck check(m_text, m_source.block);
        check.setTypeMacro([this](int at) { return typeMacroAt(at); });
        check.setGeneratedComment(
            [](QStringView comment) { return bannerShape(comment) == BannerShape::Banner; });
        // Both lists are in order as a rule: merged, they stay so.
        QList<CutCheck::Piece> pieces(m_linePieces.size() + m_pieces.size());
        const auto before = [](const CutCheck::Piece& a, const CutCheck::Piece& b) {
            return a.start < b.start;
        };
        std::merge(m_linePieces.cbegin(), m_linePieces.cend(),
                   std::make_move_iterator(m_pieces.begin()),
                   std::make_move_iterator(m_pieces.end()), pieces.begin(), before);
        m_source.refusals << check.check(m_source.cutRanges, std::move(pieces));
    }
    m_pieces.clear();
    return std::move(m_source);
}

QList<CutRange> DeclarationReader::skippedText(CXTranslationUnit unit) const
{
    const CXFile file = clang_getFile(
        unit, takeString(clang_getTranslationUnitSpelling(unit)).toUtf8().constData());
    CXSourceRangeList* list = file ? clang_getSkippedRanges(unit, file) : nullptr;
    if (!list) {
        return {};
    }
    QList<CutRange> ranges;
    ranges.reserve(list->count);
    for (unsigned i = 0; i < list->count; ++i) {
        unsigned start = 0;
        unsigned end = 0;
        clang_getFileLocation(clang_getRangeStart(list->ranges[i]), nullptr, nullptr, nullptr,
                              &start);
        clang_getFileLocation(clang_getRangeEnd(list->ranges[i]), nullptr, nullptr, nullptr, &end);
        // libclang ends a range with the name of the directive that ends the skipping; the
        // rest of that directive's line is the preprocessor's too.
        ranges << CutRange(charIndex(start), directiveEnd(m_text, charIndex(end)));
    }
    clang_disposeSourceRangeList(list);
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

CXChildVisitResult DeclarationReader::visitTop(CXCursor cursor, CXCursor, CXClientData data)
{
    // Inclusions, macro definitions and expansions come with the preprocessing record: none
    // is a declaration, and a macro's own extent is no declaration's.
    auto* reader = static_cast<DeclarationReader*>(data);
    const CXCursorKind kind = clang_getCursorKind(cursor);
    if (clang_isPreprocessing(kind)) {
        if (kind == CXCursor_MacroDefinition) {
            reader->m_macros->addDefinition(cursor);
        }
        return CXChildVisit_Continue;
    }
    // A location in a macro is never in the main file: what is read has its name written
    // in the text.
    const CXSourceLocation location = clang_getCursorLocation(cursor);
    if (clang_Location_isFromMainFile(location)) {
        reader->declaration(cursor, location);
    } else {
        reader->passOver(cursor, location);
    }
    return CXChildVisit_Continue;
}

CXSourceLocation DeclarationReader::extent(CXCursor cursor, int& start, int& end) const
{
    // Offsets only: a line number costs libclang a table of the whole text's lines.
    const CXSourceRange range = clang_getCursorExtent(cursor);
    const CXSourceLocation first = clang_getRangeStart(range);
    unsigned offset = 0;
    clang_getFileLocation(first, nullptr, nullptr, nullptr, &offset);
    start = charIndex(offset);
    clang_getFileLocation(clang_getRangeEnd(range), nullptr, nullptr, nullptr, &offset);
    end = charIndex(offset);
    return first;
}

int DeclarationReader::lineOf(CXSourceLocation location)
{
    unsigned line = 0;
    clang_getFileLocation(location, nullptr, &line, nullptr, nullptr);
    return int(line);
}

QString DeclarationReader::nameAt(CXCursor cursor, CXSourceLocation location) const
{
    // Spelling a name costs libclang a string of its own; where the text holds exactly the
    // identifier libclang read, the text gives the same name.
    if (m_namesFromText) {
        unsigned offset = 0;
        clang_getFileLocation(location, nullptr, nullptr, nullptr, &offset);
        const QStringView written = identifierAt(charIndex(offset));
        if (!written.isEmpty()) {
            return written.toString();
        }
    }
    return spelling(cursor);
}

QStringView DeclarationReader::identifierAt(int index) const
{
    const auto isStart = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    };
    const auto isInner = [&isStart](char16_t c) { return isStart(c) || (c >= u'0' && c <= u'9'); };
    const QStringView text(m_text);
    if (index < 0 || index >= text.size() || !isStart(text.at(index).unicode())) {
        return {};
    }
    qsizetype end = index + 1;
    while (end < text.size() && isInner(text.at(end).unicode())) {
        ++end;
    }
    // What may still belong to the identifier: '$', a universal character name or a line
    // splice (after a backslash, or the trigraph "??/"), a letter beyond ASCII. libclang
    // spells those.
    if (end < text.size()) {
        const char16_t next = text.at(end).unicode();
        if (next == u'$' || next == u'\\' || next == u'?' || next >= 0x80) {
            return {};
        }
    }
    return text.mid(index, end - index);
}

void DeclarationReader::passOver(CXCursor cursor, CXSourceLocation location)
{
    // The headers' declarations are most: their file tells them apart before any extent.
    CXFile file = nullptr;
    clang_getFileLocation(location, &file, nullptr, nullptr, nullptr);
    if (!file || file != m_mainFile) {
        return;
    }
    // A declaration that a macro of the text wrote: its extent is where the macro stands.
    int start = 0;
    int end = 0;
    extent(cursor, start, end);
    sharedWith(CutRange(start, end));
}

void DeclarationReader::sharedWith(CutRange extent)
{
    // Declarators that share their words ("enum E { A } e;", "int a, b;") are
    // declarations whose extents overlap: a cut one would take the other's words along.
    if (extent.first < m_previousEnd && !m_previousCut.isEmpty()) {
        refuseAt(m_previousCut, m_previousCutStart, sharedWords);
    }
    m_previousCut.clear();
    m_gapStart = m_previousEnd;
    m_previousEnd = qMax(m_previousEnd, extent.second);
}

int DeclarationReader::cutDeclaration(const QString& name, int start, int end, int cutEnd)
{
    // What stands between the declaration before and this one's extent ends a declaration
    // of its own, or it belongs to this one (a storage class or a typedef that libclang
    // leaves out of the extent): left in the block, it would join what comes after it
    // there, and the reader cannot tell which words the user meant to keep.
    if (start < m_gapStart) {
        refuseAt(name, start, sharedWords);
        return -1;
    }
    const auto words = codeWords(m_gapStart, start);
    if (words.second >= 0) {
        refuseAt(name, words.first, withWords(wordsBefore, m_text, words));
        return -1;
    }
    // After code on its line the declaration leaves the line's break: the code before it
    // would run into what follows.
    if (!startsLogicalLine(m_text, start)) {
        const int lineEnd = int(m_text.indexOf(QLatin1Char('\n'), end));
        if (lineEnd >= 0 && lineEnd < cutEnd) {
            cutEnd = lineEnd;
        }
    }
    m_previousCut = name;
    m_previousCutStart = start;
    cut(start, cutEnd);
    return cutEnd;
}

void DeclarationReader::cut(int start, int end)
{
    if (end > start) {
        m_source.cutRanges << CutRange(start, end);
    }
}

void DeclarationReader::cutBefore(int start, int end)
{
    if (end <= start) {
        return;
    }
    // A comment stands before the declaration cut just now: the ranges stay in order, and
    // the block needs no sort of thousands of them.
    QList<CutRange>& ranges = m_source.cutRanges;
    ranges << CutRange(start, end);
    const qsizetype last = ranges.size() - 1;
    if (last > 0 && ranges.at(last) < ranges.at(last - 1)) {
        ranges.swapItemsAt(last, last - 1);
    }
}

void DeclarationReader::cutComment(CXCursor cursor)
{
    const CXSourceRange range = clang_Cursor_getCommentRange(cursor);
    if (clang_Range_isNull(range)) {
        return;
    }
    unsigned offset = 0;
    const CXSourceLocation first = clang_getRangeStart(range);
    clang_getFileLocation(first, nullptr, nullptr, nullptr, &offset);
    const int start = charIndex(offset);
    clang_getFileLocation(clang_getRangeEnd(range), nullptr, nullptr, nullptr, &offset);
    const int end = charIndex(offset);
    // libclang hands comments that follow each other over as one; each goes whole. A
    // generator banner is cut; the user's comments under it, or over a declaration without
    // one, are kept at the block's end, since the declaration is regenerated; those over
    // the banner stand in the block and stay where they are. An edited banner refuses the
    // read-back on its own.
    // Most ranges are one banner alone, which the line pass cut already.
    auto banner = std::upper_bound(m_lineCuts.cbegin(), m_lineCuts.cend(),
                                   CutRange(start, std::numeric_limits<int>::max()));
    if (banner != m_lineCuts.cbegin() && std::prev(banner)->second > end) {
        cutBefore(start, functionCutEnd(m_text, end));
        return;
    }
    const QStringView text(m_text);
    QList<std::pair<int, int>> pieces;
    int firstBanner = -1;
    for (int at = start;;) {
        while (at < end && isClangBlank(text.at(at))) {
            ++at;
        }
        // The range ends with the token after the last comment when nothing stands
        // between them: that token is the declaration's.
        const int pieceEnd = at < end ? commentEnd(text, at) : -1;
        if (pieceEnd < 0) {
            break;
        }
        if (pieceEnd > end) {
            refuseAt(spelling(cursor), at,
                     QStringLiteral("the comments above it cannot be told apart"));
            return;
        }
        if (firstBanner < 0 && bannerShape(text.mid(at, pieceEnd - at)) != BannerShape::None) {
            firstBanner = int(pieces.size());
        }
        pieces.emplace_back(at, pieceEnd);
        at = pieceEnd;
    }
    int from = firstBanner < 0 ? start : pieces.at(firstBanner).first;
    if (firstBanner >= 0) {
        // The blanks before a banner on its line go with it.
        const int lineBegin = blanksBefore(text, from);
        if (lineBegin == 0 || text.at(lineBegin - 1) == QLatin1Char('\n')) {
            from = lineBegin;
        }
    }
    // After code on its line, or on a line that continues another, the comment leaves
    // the line's break: the code before it would run into what follows.
    cutBefore(from, startsLogicalLine(text, from) ? functionCutEnd(m_text, end) : end);
    QStringList kept;
    int runStart = -1;
    int runEnd = -1;
    for (qsizetype i = qMax(firstBanner, 0); i < pieces.size(); ++i) {
        const auto [at, pieceEnd] = pieces.at(i);
        if (bannerShape(text.mid(at, pieceEnd - at)) == BannerShape::None) {
            runStart = runStart < 0 ? at : runStart;
            runEnd = pieceEnd;
        } else if (runStart >= 0) {
            kept << text.mid(runStart, runEnd - runStart).toString();
            runStart = -1;
        }
    }
    if (runStart >= 0) {
        kept << text.mid(runStart, runEnd - runStart).toString();
    }
    if (kept.isEmpty()) {
        return;
    }
    m_movedComments << kept;
    m_source.notes
        << keptComment.arg(spelling(cursor)).arg(from == start ? lineOf(first) : lineAt(from));
}

void DeclarationReader::keepHeadComments(const Function& f)
{
    const QStringView text(m_text);
    int first = -1;
    for (int at = f.start; at < f.headEnd;) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            at = literalEnd(text, at);
            continue;
        }
        const int end = commentEnd(text, at);
        if (end < 0) {
            ++at;
            continue;
        }
        // A generator banner goes, as it does everywhere: kept, it would be cut next time.
        if (bannerShape(text.mid(at, end - at)) != BannerShape::Banner) {
            m_movedComments << m_text.mid(at, end - at);
            first = first < 0 ? at : first;
        }
        at = end;
    }
    if (first >= 0) {
        m_source.notes << keptComment.arg(f.name).arg(lineAt(first));
    }
}

void DeclarationReader::cutGenerated(CXCursor cursor, const QString& name, int start, int end,
                                     int cutEnd)
{
    // With its ";" the declaration is the generated line: compared as a whole. One that
    // goes on (another declarator) is cut as it stands and refused for sharing its words.
    const QString& form = name == idName             ? m_idForm
                          : name == stateEnumeration ? m_stateEnumForm
                                                     : QString();
    const int close = closingSemicolon(m_text, end);
    QList<CutRange> comments;
    if (close >= 0 && !form.isEmpty() && !unedited(name, start, close, {form}, comments)) {
        return;
    }
    const int cutTo = cutDeclaration(name, start, end, qMax(cutEnd, close));
    // In the generator's form and without comments (or, without a task, taken as it stands)
    // it needs no comparison up to its ";"; what the cut takes after that must be kept.
    const bool same = form.isEmpty() || (close >= 0 && comments.isEmpty());
    CutCheck::Piece piece{start, same && close >= 0 ? close + 1 : cutTo,
                          same ? CutCheck::Kind::Same : CutCheck::Kind::Words, name, QString()};
    if (!same && name == idName) {
        piece.writtenAgain = QStringLiteral("static const uint8_t __cv_id = ") + m_taskId;
    } else if (!same) {
        piece.writtenAgain = QStringLiteral("enum __cv_state");
        for (const QStringView enumerator : std::as_const(m_stateEnumerators)) {
            piece.writtenAgain += QLatin1Char(' ');
            piece.writtenAgain += enumerator;
        }
    }
    m_pieces << piece;
    cutComment(cursor);
    keepComments(name, comments);
}

bool DeclarationReader::unedited(const QString& name, int from, int to, const QStringList& forms,
                                 QList<CutRange>& comments)
{
    const QStringView text(m_text);
    PieceCode piece = pieceCode(text, from, to);
    comments = std::move(piece.comments);
    const qsizetype differs = differsAt(piece, forms);
    if (differs < 0) {
        return true;
    }
    // The words of the line where it differs, its comments left out.
    const int at = piece.at[size_t(differs)];
    int start = at;
    while (start > from && !isLineBreak(text.at(start - 1))) {
        --start;
    }
    int end = at;
    while (end < to && !isLineBreak(text.at(end))) {
        ++end;
    }
    QString words = m_text.mid(start, end - start);
    for (const CutRange& comment : std::as_const(comments)) {
        for (int i = qMax(comment.first, start); i < qMin(comment.second, end); ++i) {
            words[i - start] = QLatin1Char(' ');
        }
    }
    const int firstWord = *std::lower_bound(piece.at.cbegin(), piece.at.cend(), start);
    refuseAt(name, firstWord, editedLine.arg(quotedWords(words)));
    return false;
}

void DeclarationReader::keepComments(const QString& name, const QList<CutRange>& comments)
{
    // As those above a declaration; a generator banner goes as everywhere.
    const QStringView text(m_text);
    int first = -1;
    for (const CutRange& comment : comments) {
        const QStringView written = text.mid(comment.first, comment.second - comment.first);
        if (bannerShape(written) != BannerShape::Banner) {
            m_movedComments << written.toString();
            first = first < 0 ? comment.first : first;
        }
    }
    if (first >= 0) {
        m_source.notes << keptComment.arg(name).arg(lineAt(first));
    }
}

void DeclarationReader::cutPieces(const Function& f, int cutEnd, CutCheck::Kind head, bool bodyKept,
                                  const QString& name)
{
    if (cutEnd < 0) {
        return;
    }
    // What follows the extent in the cut is blanks and ";": it needs no piece. The thousands
    // of generated functions are in the generator's spelling and keep their bodies whole.
    if (head == CutCheck::Kind::Same && bodyKept) {
        m_pieces << CutCheck::Piece{f.start, f.end, head, f.name, QString()};
        return;
    }
    // An event and a generated function are written again as "static void name()"; a
    // signal's and a slot's words are their records', once all are read.
    m_pieces << CutCheck::Piece{f.start, f.headEnd, head, f.name,
                                name.isEmpty() || head == CutCheck::Kind::Same
                                    ? QString()
                                    : QStringLiteral("static void ") + name};
    if (f.hasBody) {
        m_pieces << CutCheck::Piece{f.headEnd, f.end,
                                    bodyKept ? CutCheck::Kind::Same : CutCheck::Kind::Words, f.name,
                                    QString()};
    }
}

void DeclarationReader::recordWords()
{
    const auto words = [](const Interface& record) {
        QString text = record.funType + QLatin1Char(' ') + record.funName;
        for (qsizetype i = 0; i < record.parameterTypes.size(); ++i) {
            text += QLatin1Char(' ') + record.parameterTypes.at(i) + QLatin1Char(' ') +
                    record.parameterNames.value(i);
        }
        return text;
    };
    for (CutCheck::Piece& piece : m_pieces) {
        if (piece.kind == CutCheck::Kind::Same || !piece.writtenAgain.isEmpty() ||
            piece.start == piece.end) {
            continue;
        }
        const bool slot = piece.kind == CutCheck::Kind::SlotHead;
        if (!slot && piece.kind != CutCheck::Kind::Head) {
            continue;
        }
        const auto& list = slot ? m_source.slotFunctions : m_source.signalFunctions;
        for (const auto& record : list) {
            if (record->funName == piece.function) {
                piece.writtenAgain =
                    slot ? words(*record) : QStringLiteral("static ") + words(*record);
                break;
            }
        }
    }
}

bool DeclarationReader::typeMacroAt(int at) const
{
    const CXCursor use = macroUseAt(at);
    if (clang_Cursor_isNull(use)) {
        return false;
    }
    const CXCursor definition = clang_getCursorReferenced(use);
    if (clang_getCursorKind(definition) != CXCursor_MacroDefinition ||
        clang_Cursor_isMacroFunctionLike(definition) != 0) {
        return false;
    }
    CXToken* tokens = nullptr;
    unsigned count = 0;
    clang_tokenize(m_unit, clang_getCursorExtent(definition), &tokens, &count);
    // The first token is the macro's name.
    bool typeWords = count > 1;
    for (unsigned i = 1; i < count && typeWords; ++i) {
        typeWords = CutCheck::isTypeWord(takeString(clang_getTokenSpelling(m_unit, tokens[i])));
    }
    clang_disposeTokens(m_unit, tokens, count);
    return typeWords;
}

void DeclarationReader::checkUnknownHandlers()
{
    if (m_unknownHandlers.isEmpty()) {
        return;
    }
    // One event gone and one new in its place: the new one's handlers stand for the
    // old one's transitions.
    QStringList gone;
    QStringList added;
    for (const QString& name : m_task->inputNames) {
        if (!m_source.events.contains(name)) {
            gone << name;
        }
    }
    for (const QString& name : std::as_const(m_source.events)) {
        if (!m_task->inputNames.contains(name)) {
            added << name;
        }
    }
    const bool renamed =
        gone.size() == 1 && added.size() == 1 &&
        m_task->inputNames.indexOf(gone.first()) == m_source.events.indexOf(added.first());
    for (const Function& f : std::as_const(m_unknownHandlers)) {
        const QString suffix = renamed ? QLatin1Char('_') + added.first() : QString();
        if (!renamed || !f.name.endsWith(suffix) ||
            !isBodyName(f.name.chopped(suffix.size()) + QLatin1Char('_') + gone.first())) {
            refuse(f, QStringLiteral("no state or transition of the task has this function"));
        }
    }
    m_unknownHandlers.clear();
}

void DeclarationReader::refuse(const Function& f, const QString& reason)
{
    m_source.refusals << TaskSource::Refusal{f.name, lineOf(f.location), charColumn(f.start),
                                             reason};
}

int DeclarationReader::lineAt(int index) const
{
    return ::lineAt(m_text, index);
}

void DeclarationReader::refuseAt(const QString& function, int index, const QString& reason)
{
    m_source.refusals << TaskSource::Refusal{function, lineAt(index), charColumn(index), reason};
}

void DeclarationReader::refuseEditedBanners(CXCursor cursor, int end)
{
    // The declaration an edited banner stands over or in: the first that ends after it.
    if (m_editedBanners.at(m_nextEditedBanner) >= end) {
        return;
    }
    const QString name = spelling(cursor);
    if (name.isEmpty()) {
        return;
    }
    for (; m_nextEditedBanner < m_editedBanners.size() &&
           m_editedBanners.at(m_nextEditedBanner) < end;
         ++m_nextEditedBanner) {
        refuseAt(name, m_editedBanners.at(m_nextEditedBanner), editedBanner);
    }
}

void DeclarationReader::declaration(CXCursor cursor, CXSourceLocation location)
{
    m_lastDeclaration = cursor;
    m_anyDeclaration = true;
    int start = 0;
    int end = 0;
    const CXSourceLocation first = extent(cursor, start, end);
    sharedWith(CutRange(start, end));
    if (m_nextEditedBanner < m_editedBanners.size()) {
        refuseEditedBanners(cursor, end);
    }
    const CXCursorKind kind = clang_getCursorKind(cursor);
    const bool tagged =
        kind == CXCursor_StructDecl || kind == CXCursor_UnionDecl || kind == CXCursor_EnumDecl;
    if (kind == CXCursor_TypedefDecl || tagged) {
        // A tag's location need not be its name: it may have none.
        const QString name = spelling(cursor);
        if (!reservedName(name, location)) {
            return;
        }
        if (kind == CXCursor_TypedefDecl) {
            keptName(name, location);
        } else if (kind == CXCursor_EnumDecl && name == stateEnumeration) {
            cutGenerated(cursor, name, start, end, statementCutEnd(m_text, end));
        } else if (kind == CXCursor_EnumDecl) {
            readEnum(cursor, name);
        }
        return;
    }
    if (kind != CXCursor_FunctionDecl && kind != CXCursor_VarDecl) {
        return;
    }
    const QString name = nameAt(cursor, location);
    if (!keptName(name, location)) {
        return;
    }
    if (kind == CXCursor_FunctionDecl) {
        function(cursor, name, first, start, end);
        return;
    }
    if (name.startsWith(QLatin1String("cfg"))) {
        readCfg(cursor, name);
    } else if (name == idName) {
        cutGenerated(cursor, name, start, end, idCutEnd(m_text, end));
    } else {
        reservedName(name, location);
    }
}

bool DeclarationReader::reservedName(const QString& name, CXSourceLocation location)
{
    // The code view text holds two declarations of the generator's own, which it writes
    // again whatever the block holds; any other name under its prefix would be cut with
    // them, or meet a name of the built task.
    if (!name.startsWith(generatedPrefix) || name == idName || name == stateEnumeration) {
        return true;
    }
    m_source.refusals << TaskSource::Refusal{name, lineOf(location), columnOf(location),
                                             reservedWords.arg(name)};
    return false;
}

DeclarationReader::Function DeclarationReader::functionParts(CXCursor cursor, const QString& name,
                                                             CXSourceLocation first, int start,
                                                             int end) const
{
    Function f;
    f.name = name;
    const CXType type = clang_getCursorType(cursor);
    f.result = typeName(clang_getTypeSpelling(clang_getResultType(type)));
    // "f()" without a prototype counts as variadic to libclang; it takes no parameters here.
    f.variadic = type.kind == CXType_FunctionProto && clang_isFunctionTypeVariadic(type) != 0;
    const int count = clang_Cursor_getNumArguments(cursor);
    for (int i = 0; i < count; ++i) {
        const CXCursor argument = clang_Cursor_getArgument(cursor, unsigned(i));
        f.types << takeString(clang_getTypeSpelling(clang_getCursorType(argument)));
        f.names << spelling(argument);
    }
    // The head's parts are walked in the order written, down into their types; the body
    // comes last and ends the walk.
    struct HeadWalk
    {
        const DeclarationReader* reader = nullptr;
        int start = 0;
        CXCursor body = clang_getNullCursor();
        bool definesType = false;
        QList<CutRange> attributes;
    } walk;
    walk.reader = this;
    walk.start = start;
    clang_visitChildren(
        cursor,
        [](CXCursor child, CXCursor, CXClientData data) {
            auto* w = static_cast<HeadWalk*>(data);
            const CXCursorKind kind = clang_getCursorKind(child);
            if (kind == CXCursor_CompoundStmt) {
                w->body = child;
                return CXChildVisit_Break;
            }
            if (kind >= CXCursor_FirstAttr && kind <= CXCursor_LastAttr) {
                // One taken over from an earlier declaration stands where that one does;
                // one that a macro writes, where the macro does.
                int from = 0;
                int to = 0;
                CXFile file = nullptr;
                clang_getFileLocation(w->reader->extent(child, from, to), &file, nullptr, nullptr,
                                      nullptr);
                if (file == w->reader->m_mainFile && from >= w->start) {
                    w->attributes << CutRange(from, to);
                }
                return CXChildVisit_Continue;
            }
            if ((kind == CXCursor_StructDecl || kind == CXCursor_UnionDecl ||
                 kind == CXCursor_EnumDecl) &&
                clang_isCursorDefinition(child) != 0) {
                w->definesType = true;
                return CXChildVisit_Continue;
            }
            return CXChildVisit_Recurse;
        },
        &walk);
    f.definesType = walk.definesType;
    f.attributes = std::move(walk.attributes);
    f.location = first;
    f.start = start;
    f.end = end;
    f.headEnd = end;
    if (!clang_Cursor_isNull(walk.body)) {
        // A definition's extent ends with its body's, at the same token: the body needs
        // only its start, which is its location.
        unsigned offset = 0;
        clang_getFileLocation(clang_getCursorLocation(walk.body), nullptr, nullptr, nullptr,
                              &offset);
        const int bodyStart = charIndex(offset);
        f.headEnd = bodyStart;
        f.hasBody = true;
        f.body = m_text.mid(bodyStart, f.end - bodyStart);
    }
    return f;
}

void DeclarationReader::function(CXCursor cursor, const QString& name, CXSourceLocation first,
                                 int start, int end)
{
    // Thousands of generated names, and none of them can be a current event, signal or
    // slot unless one of those has the generated prefix too.
    const bool lookUp = m_generatedLikeNames || !name.startsWith(generatedPrefix);
    const bool isEvent =
        name.startsWith(QLatin1String("evt")) || (lookUp && m_eventNames.contains(name));
    const bool isSignal = !isEvent && (name.startsWith(QLatin1String("sig")) ||
                                       (lookUp && m_signalNames.contains(name)));
    const bool isSlot =
        !isEvent && !isSignal &&
        (name.startsWith(QLatin1String("slo")) || (lookUp && m_slotNames.contains(name)));
    // The user's own functions stay in the block as they are: their parts are not needed.
    if (!isEvent && !isSignal && !isSlot && !name.startsWith(generatedPrefix)) {
        return;
    }
    const Function f = functionParts(cursor, name, first, start, end);
    // A function with a result or parameters is no event: it stays the user's.
    if (isEvent && !f.plain()) {
        return;
    }
    // Only a slot's or a generated function's prototype stays in the block; whatever else
    // is read here is cut whole and written again from its types' names.
    if (f.definesType && (f.hasBody || isEvent || isSignal)) {
        refuse(f, definedType);
        return;
    }
    // The head of a function written again, unless it is spelled as the generator spells it:
    // the thousands of generated ones are, and there is nothing to find in those.
    const bool headToRead =
        (f.hasBody || isEvent || isSignal) &&
        !(f.attributes.isEmpty() && isGeneratedHead(m_text, f.start, f.headEnd, name, !isSlot));
    if (headToRead && !headWrittenAgain(cursor, f, isSlot)) {
        return;
    }
    QList<CutRange> bodyComments;
    const CutCheck::Kind head = !headToRead ? CutCheck::Kind::Same
                                : isSlot    ? CutCheck::Kind::SlotHead
                                            : CutCheck::Kind::Head;
    if (isEvent) {
        // The kernel only posts an event; a body it would never run must not vanish. A
        // comment there is no code: it is kept, as those in the head are.
        if (f.hasBody) {
            // A body that a macro writes stands where the macro was defined: all of it is
            // code then.
            const bool inExtent = f.start <= f.headEnd && f.headEnd < f.end;
            EventBody body;
            if (inExtent) {
                body = eventBody(m_text, f.headEnd, f.end);
            } else {
                body.code = {f.start, f.end - 1};
            }
            if (body.code.first >= 0) {
                refuseAt(name, body.code.first, withWords(eventCode, m_text, body.code));
                return;
            }
            bodyComments = body.comments;
        }
        if (!m_source.events.contains(name)) {
            m_source.events << name;
        }
        cutPieces(f, cutDeclaration(name, f.start, f.end, statementCutEnd(m_text, f.end)), head,
                  false, name);
        cutComment(cursor);
    } else if (isSignal) {
        cutPieces(f, readInterface(cursor, f, true), head, true, QString());
    } else if (isSlot) {
        // A slot prototype stays in the block: only definitions are slots.
        if (f.hasBody) {
            cutPieces(f, readInterface(cursor, f, false), head, true, QString());
        }
    } else if (f.hasBody) {
        if (generatedFunction(f)) {
            cutPieces(f, cutDeclaration(name, f.start, f.end, functionCutEnd(m_text, f.end)), head,
                      true, name);
            cutComment(cursor);
        }
    }
    // Where the read-back is refused, the text stays whole anyway.
    if (headToRead) {
        keepHeadComments(f);
    }
    keepComments(name, bodyComments);
}

int DeclarationReader::directiveIn(int from, int to) const
{
    const auto skipped =
        std::find_if(m_skipped.cbegin(), m_skipped.cend(), [from, to](CutRange range) {
            return range.first < to && range.second > from;
        });
    if (skipped != m_skipped.cend()) {
        return qMax(skipped->first, from);
    }
    const QStringView text(m_text);
    for (int at = from; at < to;) {
        const QChar c = text.at(at);
        const int next = c == QLatin1Char('/')                             ? commentEnd(text, at)
                         : c == QLatin1Char('"') || c == QLatin1Char('\'') ? literalEnd(text, at)
                                                                           : -1;
        if (next > at) {
            at = next;
            continue;
        }
        if ((c == QLatin1Char('#') && startsLogicalLine(text, at)) ||
            (c == QLatin1Char('_') && pragmaOperatorEnd(text, at) > at)) {
            return at;
        }
        ++at;
    }
    return -1;
}

unsigned DeclarationReader::byteOffset(int index) const
{
    if (m_charOfByte.empty()) {
        return unsigned(index);
    }
    // Every byte of a character maps to it: its first byte is the first that does.
    const auto first = std::lower_bound(m_charOfByte.cbegin(), m_charOfByte.cend(), index);
    return unsigned(std::distance(m_charOfByte.cbegin(), first));
}

CXCursor DeclarationReader::macroUseAt(int index) const
{
    // The preprocessing record knows a use by the place of its name.
    const CXCursor use =
        clang_getCursor(m_unit, clang_getLocationForOffset(m_unit, m_mainFile, byteOffset(index)));
    return clang_getCursorKind(use) == CXCursor_MacroExpansion ? use : clang_getNullCursor();
}

QList<CutRange> DeclarationReader::pragmaMacroUses(int from, int to, bool empty,
                                                   const QStringList& notMacros) const
{
    QList<CutRange> uses;
    if (!m_unit || !m_mainFile) {
        return uses;
    }
    const QStringView text(m_text);
    for (CutRange word = nextWord(text, from, to); word.first < to;
         word = nextWord(text, word.second, to)) {
        const QChar c = text.at(word.first);
        if (!isIdentifierChar(c) || c.isDigit() ||
            notMacros.contains(text.mid(word.first, word.second - word.first))) {
            continue;
        }
        const CXCursor use = macroUseAt(word.first);
        if (clang_Cursor_isNull(use)) {
            continue;
        }
        int start = 0;
        int end = 0;
        extent(use, start, end);
        if (start != word.first) {
            continue;
        }
        const MacroUses::Expansion expansion = m_macros->expansion(use);
        if (expansion == MacroUses::Expansion::Pragmas ||
            (empty && expansion == MacroUses::Expansion::Nothing)) {
            uses << CutRange(start, end);
        }
        // Its arguments are the use's own.
        word.second = qMax(word.second, end);
    }
    return uses;
}

std::pair<int, int> DeclarationReader::codeWords(int from, int to) const
{
    const auto words = trailingWords(m_text, from, to, m_skipped);
    if (words.second < 0) {
        return words;
    }
    // Words are rare between declarations: only then are the macros among them looked at.
    const QList<CutRange> pragmas = pragmaMacroUses(words.first, words.second + 1, false);
    if (pragmas.isEmpty()) {
        return words;
    }
    QList<CutRange> blank = m_skipped + pragmas;
    std::sort(blank.begin(), blank.end());
    return trailingWords(m_text, from, to, blank);
}

bool DeclarationReader::headWrittenAgain(CXCursor cursor, const Function& f, bool isSlot)
{
    // The head is cut as one and written again as one line: a directive or a _Pragma in it,
    // or text the preprocessor skipped there, would go, and an "#if" would lose its "#endif".
    const int directive = directiveIn(f.start, f.headEnd);
    if (directive >= 0) {
        const int pragma = pragmaOperatorEnd(m_text, directive);
        const int lineEnd = pragma > directive ? pragma : directiveEnd(m_text, directive);
        refuseAt(f.name, directive,
                 headDirective.arg(
                     quotedWords(QStringView(m_text).mid(directive, lineEnd - directive))));
        return false;
    }
    if (f.attributes.isEmpty() && isPlainHead(m_text, f.start, f.headEnd, f.name, !isSlot)) {
        return true;
    }
    // A macro that expands to nothing, or to _Pragma operators alone, leaves no trace in the
    // declaration: the head written again would not hold it. The words the head is written
    // from are no such macros, which spares libclang looking them up.
    static const QStringList headKeywords{
        QStringLiteral("static"),   QStringLiteral("extern"),  QStringLiteral("void"),
        QStringLiteral("int"),      QStringLiteral("char"),    QStringLiteral("short"),
        QStringLiteral("long"),     QStringLiteral("signed"),  QStringLiteral("unsigned"),
        QStringLiteral("float"),    QStringLiteral("double"),  QStringLiteral("const"),
        QStringLiteral("volatile"), QStringLiteral("_Bool"),   QStringLiteral("struct"),
        QStringLiteral("union"),    QStringLiteral("enum"),    QStringLiteral("inline"),
        QStringLiteral("register"), QStringLiteral("restrict")};
    const QList<CutRange> vanishing =
        pragmaMacroUses(f.start, f.headEnd, true, headKeywords + f.names + QStringList{f.name});
    // A slot is written without "static", everything else with it; "extern" on a slot
    // means what no storage class does.
    const CX_StorageClass storage = clang_Cursor_getStorageClass(cursor);
    const bool storageLost = isSlot ? storage != CX_SC_None && storage != CX_SC_Extern
                                    : storage != CX_SC_None && storage != CX_SC_Static;
    // "inline" and a type's attribute carry over from an earlier declaration, which stays in
    // the text or is refused on its own. The task.h that the text is checked against holds a
    // copy of a slot's head: that one does not count.
    const CXCursor firstDeclaration = clang_getCanonicalCursor(cursor);
    const bool earlier = clang_equalCursors(firstDeclaration, cursor) == 0 &&
                         clang_Location_isFromMainFile(clang_getCursorLocation(firstDeclaration));
    const auto typeAttribute = [](CXCursor declaration) {
        const CXString type = clang_getTypeSpelling(clang_getCursorType(declaration));
        const char* spelled = clang_getCString(type);
        const bool found = spelled && std::strstr(spelled, "__attribute__");
        clang_disposeString(type);
        return found;
    };
    const bool inlineLost = clang_Cursor_isFunctionInlined(cursor) != 0 &&
                            !(earlier && clang_Cursor_isFunctionInlined(firstDeclaration) != 0);
    const bool typeAttributeLost =
        typeAttribute(cursor) && !(earlier && typeAttribute(firstDeclaration));
    const bool othersLost =
        !f.attributes.isEmpty() || storageLost || inlineLost || typeAttributeLost;
    if (!othersLost && vanishing.isEmpty()) {
        return true;
    }
    QList<CutRange> lost;
    if (othersLost) {
        unsigned offset = 0;
        clang_getFileLocation(clang_getCursorLocation(cursor), nullptr, nullptr, nullptr, &offset);
        lost =
            lostHeadWords(m_text, f.start, f.headEnd, charIndex(offset), inlineLost, storageLost);
        // What a macro wrote without an attribute of the declaration's own: the whole head.
        if (lost.isEmpty() && f.attributes.isEmpty()) {
            lost << CutRange(f.start, f.headEnd);
        }
    }
    // An attribute outside the words found was written by a macro: the macro's words go, as
    // do those of a macro that leaves nothing.
    for (const CutRange& words : f.attributes + vanishing) {
        const bool found = std::any_of(lost.cbegin(), lost.cend(), [&words](CutRange known) {
            return known.first <= words.first && words.first < known.second;
        });
        if (!found) {
            lost << words;
        }
    }
    std::sort(lost.begin(), lost.end());
    QString words;
    for (const CutRange& range : std::as_const(lost)) {
        words += QStringView(m_text).mid(range.first, range.second - range.first);
        words += QLatin1Char(' ');
    }
    refuseAt(f.name, lost.first().first, headWords.arg(quotedWords(words)));
    return false;
}

bool DeclarationReader::generatedFunction(const Function& f)
{
    if (!f.plain()) {
        refuse(f, QStringLiteral("a generated function has no result and no parameters"));
        return false;
    }
    if (f.name == timerName) {
        if (m_source.hasTimer) {
            refuse(f, QStringLiteral("the timer service is defined twice"));
            return false;
        }
        m_source.hasTimer = true;
        m_source.timerCode = bodyText(f.body);
        return true;
    }
    const bool named = f.name.startsWith(entryPrefix) || f.name.startsWith(exitPrefix) ||
                       f.name.startsWith(handlerPrefix);
    if (!named) {
        refuse(f, QStringLiteral("the name is reserved for generated code"));
        return false;
    }
    if (m_task && !isBodyName(f.name)) {
        if (!f.name.startsWith(handlerPrefix)) {
            refuse(f, QStringLiteral("no state or transition of the task has this function"));
            return false;
        }
        // The handler of a renamed event: known only once every event has been seen.
        m_unknownHandlers << f;
    }
    // One look-up: a new name grows the table, a known one leaves its body as it was.
    const qsizetype known = m_source.bodies.size();
    QString& body = m_source.bodies[f.name];
    if (m_source.bodies.size() == known) {
        refuse(f, QStringLiteral("the function is defined twice"));
        return false;
    }
    body = bodyText(f.body);
    return true;
}

int DeclarationReader::readInterface(CXCursor cursor, const Function& f, bool isSignal)
{
    const QString unwritable = f.unwritableParameter();
    if (!unwritable.isEmpty() || f.names.contains(QString())) {
        refuse(f, QStringLiteral("a parameter cannot be written as \"type name\""));
        return -1;
    }
    auto record = std::make_unique<Interface>();
    record->funName = f.name;
    record->funType = f.result;
    record->parameterTypes = f.types;
    record->parameterNames = f.names;
    record->code = bodyText(f.body);
    auto& list = isSignal ? m_source.signalFunctions : m_source.slotFunctions;
    // A prototype and its definition are one function; the definition carries the code.
    auto same = std::find_if(list.begin(), list.end(),
                             [&f](const auto& known) { return known->funName == f.name; });
    if (same == list.end()) {
        list.push_back(std::move(record));
    } else if (f.hasBody) {
        *same = std::move(record);
    }
    const int cutEnd = cutDeclaration(f.name, f.start, f.end, statementCutEnd(m_text, f.end));
    cutComment(cursor);
    return cutEnd;
}

void DeclarationReader::readEnum(CXCursor cursor, const QString& name)
{
    struct Walk
    {
        DeclarationReader* reader;
        QString name;
    } walk{this, name};
    clang_visitChildren(
        cursor,
        [](CXCursor child, CXCursor, CXClientData data) {
            auto* w = static_cast<Walk*>(data);
            if (clang_getCursorKind(child) == CXCursor_EnumConstantDecl) {
                const QString constant = spelling(child);
                w->reader->keptName(constant, clang_getCursorLocation(child));
                QString& values = w->reader->m_source.enumValues[w->name];
                values += (values.isEmpty() ? QString() : QStringLiteral(",")) + constant;
            }
            return CXChildVisit_Continue;
        },
        &walk);
}

void DeclarationReader::readCfg(CXCursor cursor, const QString& name)
{
    struct Walk
    {
        DeclarationReader* reader;
        QString name;
    } walk{this, name};
    clang_visitChildren(
        cursor,
        [](CXCursor child, CXCursor parent, CXClientData data) {
            auto* w = static_cast<Walk*>(data);
            QMap<QString, QString>& table = w->reader->m_source.cfgValues;
            const CXCursorKind kind = clang_getCursorKind(child);
            if (kind == CXCursor_TypeRef) {
                table[spelling(parent)] =
                    takeString(clang_getTypeSpelling(clang_getCursorType(child)));
            } else if (kind == CXCursor_DeclRefExpr) {
                const QString referred = spelling(child);
                int start = 0;
                int end = 0;
                const int line = lineOf(w->reader->extent(child, start, end));
                table[w->name] += QStringLiteral(",%1,%2,%3,%4")
                                      .arg(referred)
                                      .arg(line)
                                      .arg(w->reader->charColumn(start))
                                      .arg(referred.size());
            }
            return CXChildVisit_Recurse;
        },
        &walk);
}

void DeclarationReader::cutGeneratedLines()
{
    // The generated lines around the user's text, and the banners over the generated
    // functions, also where the function under one is gone. The text is walked as the
    // compiler reads it, so that nothing in a comment or a literal passes for a generated
    // line and a banner goes only as the whole comment it is; each line and banner stands
    // on lines of its own. One pass: a regular expression per kind took longer than the
    // declarations' walk.
    static const QString marker =
        QStringLiteral("/* User Include, Variable and function Define */");
    static const QStringList includeForms[] = {{withoutBlanks(u"#include \"task.h\"")},
                                               {withoutBlanks(u"#include \"globaltype.h\"")}};
    // Either form, the trace one or the empty one, is the generator's.
    static const QStringList xprintfForms = {
        withoutBlanks(u"#define xprintf(fmt, x)"),
        withoutBlanks(u"#define xprintf(fmt, x) sysTrace(__cv_id, #x, fmt, x)")};
    const QStringView text(m_text);
    const int size = int(text.size());
    bool markerCut = false;
    // Whether only blanks stand before `at` on a line that does not continue the one before.
    bool lineStart = true;
    // A byte-order mark at the start is blank: the text written again has none.
    int at = markEnd(text);
    if (at > 0) {
        m_lineCuts << CutRange(0, at);
    }
    while (at < size) {
        const QChar c = text.at(at);
        // Most of the text is letters and the like: nothing of a line's kind starts there.
        if (c.unicode() > u'\\' && c.unicode() < 0x7f) {
            lineStart = false;
            ++at;
            continue;
        }
        // A line ends with "\n", "\r\n" or a lone "\r", as the compiler reads it.
        if (isLineBreak(c)) {
            lineStart = true;
            ++at;
            continue;
        }
        if (lineStart && isLineBlank(c)) {
            ++at;
            continue;
        }
        const bool startsLine = lineStart;
        lineStart = false;
        if (c == QLatin1Char('\\')) {
            at = qMax(afterSplices(text, at), at + 1);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            at = literalEnd(text, at);
        } else if (c == QLatin1Char('#')) {
            // A generated directive goes with its line and its line break; its comments are
            // kept, and an edit refuses the read-back.
            const int lineEnd = startsLine ? directiveEnd(text, at) : at;
            const QString name =
                startsLine ? generatedDirective(pieceCode(text, at, lineEnd).code) : QString();
            if (name.isEmpty()) {
                ++at;
                continue;
            }
            const QStringList& forms = name == QLatin1String("xprintf")  ? xprintfForms
                                       : name == QLatin1String("task.h") ? includeForms[0]
                                                                         : includeForms[1];
            QList<CutRange> comments;
            if (unedited(name, at, lineEnd, forms, comments)) {
                keepComments(name, comments);
                int breakEnd = lineEnd;
                if (breakEnd < size) {
                    ++breakEnd;
                    if (text.at(lineEnd) == QLatin1Char('\r') && breakEnd < size &&
                        text.at(breakEnd) == QLatin1Char('\n')) {
                        ++breakEnd;
                    }
                }
                m_lineCuts << CutRange(blanksBefore(text, at), breakEnd);
                m_linePieces << CutCheck::Piece{blanksBefore(text, at), breakEnd,
                                                CutCheck::Kind::Words, QString(),
                                                generatedDirectives};
            }
            at = lineEnd;
        } else if (c == QLatin1Char('/')) {
            const int end = commentEnd(text, at);
            if (end < 0) {
                ++at;
                continue;
            }
            const QStringView comment = text.mid(at, end - at);
            const BannerLook look = bannerLook(comment);
            // Blanks around a banner on its lines are not seen: they go with its lines.
            const int before = blanksBefore(text, at);
            int after = end;
            while (after < size && isLineBlank(text.at(after))) {
                ++after;
            }
            const bool alone = before == 0 || text.at(before - 1) == QLatin1Char('\n');
            const bool ownLines = alone && after < size && text.at(after) == QLatin1Char('\n');
            const bool isMarker =
                !markerCut && look.shape == BannerShape::None && comment == marker;
            if (ownLines && startsLogicalLine(text, before) &&
                (look.shape == BannerShape::Banner || isMarker)) {
                markerCut = markerCut || isMarker;
                m_lineCuts << CutRange(before, after + 1);
                m_linePieces << CutCheck::Piece{before, after + 1, CutCheck::Kind::Same, QString(),
                                                QString()};
                lineStart = true;
                at = after + 1;
                continue;
            }
            if (ownLines && look.shape == BannerShape::Banner) {
                // On a line that continues another (the block's last line ends with a
                // backslash): the line break stays, so that the lines around stay apart.
                m_lineCuts << CutRange(at, end);
                m_linePieces << CutCheck::Piece{at, end, CutCheck::Kind::Same, QString(),
                                                QString()};
            } else if (look.shape == BannerShape::Banner) {
                // A banner joined to other text on its lines cannot be cut alone: the line
                // that holds the other text is where it differs.
                m_editedBanners << (alone ? end - 1 : at);
            } else if (look.shape == BannerShape::Edited) {
                m_editedBanners << at + int(look.differs);
            }
            at = end;
        } else {
            ++at;
        }
    }
}

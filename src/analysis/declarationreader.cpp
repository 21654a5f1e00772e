#include "analysis/declarationreader.h"

#include "analysis/clangholders.h"
#include "analysis/cutrules.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/transitioninfo.h"

#include <algorithm>
#include <cstring>

namespace {

const QString entryPrefix = QStringLiteral("__cv_state_entry_");
const QString exitPrefix = QStringLiteral("__cv_state_exit_");
const QString handlerPrefix = QStringLiteral("__cv_event_");
const QString timerName = QStringLiteral("__cv_timer_service");
const QString generatedPrefix = QStringLiteral("__cv_");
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

// Only white space between the braces of an event function.
bool eventBodyEmpty(const QString& body)
{
    const qsizetype open = body.indexOf(QLatin1Char('{'));
    const qsizetype close = body.lastIndexOf(QLatin1Char('}'));
    return open < 0 || close <= open || body.mid(open + 1, close - open - 1).trimmed().isEmpty();
}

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

    if (!task) {
        return;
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
    const auto add = [this, &spans](QStringView prefix, QStringView name, QStringView event,
                                    bool handler) {
        const qsizetype start = m_bodyNameText.size();
        m_bodyNameText += prefix;
        m_bodyNameText += name;
        if (handler) {
            m_bodyNameText += QLatin1Char('_');
            m_bodyNameText += event;
        }
        spans.emplace_back(start, m_bodyNameText.size() - start);
    };
    for (const GState* state : task->states) {
        if (!state || state->deleted) {
            continue;
        }
        add(entryPrefix, state->name, {}, false);
        add(exitPrefix, state->name, {}, false);
        for (const GTransition* transition : state->outgoing) {
            if (transition && !transition->deleted) {
                const QString event = transition->info ? transition->info->inputText() : QString();
                add(handlerPrefix, state->name, event, true);
            }
        }
    }
    // A table in a few blocks, not a node a name: the walk's thread frees it, and freeing
    // thousands of another thread's blocks is slow.
    m_bodyNames.reserve(qsizetype(spans.size()));
    const QStringView names(m_bodyNameText);
    for (const auto& [start, length] : spans) {
        m_bodyNames.insert(names.mid(start, length));
    }
}

bool DeclarationReader::isBodyName(QStringView name) const
{
    return m_bodyNames.contains(name);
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
    const int lineStart = index > 0 ? int(m_text.lastIndexOf(QLatin1Char('\n'), index - 1)) + 1 : 0;
    return index - lineStart + 1;
}

TaskSource DeclarationReader::read(CXTranslationUnit unit)
{
    m_source = TaskSource();
    m_source.bodies.reserve(m_bodyNames.size());
    clang_visitChildren(clang_getTranslationUnitCursor(unit), &DeclarationReader::visitTop, this);
    checkUnknownHandlers();
    // Both lists are in order as a rule: merged, they stay so.
    QList<CutRange> ranges(m_source.cutRanges.size() + m_lineCuts.size());
    std::merge(m_source.cutRanges.cbegin(), m_source.cutRanges.cend(), m_lineCuts.cbegin(),
               m_lineCuts.cend(), ranges.begin());
    m_source.cutRanges = std::move(ranges);
    m_source.block = blockCode(m_text, m_source.cutRanges);
    for (const QString& comment : std::as_const(m_movedComments)) {
        m_source.block += comment + QLatin1Char('\n');
    }
    m_movedComments.clear();
    return std::move(m_source);
}

CXChildVisitResult DeclarationReader::visitTop(CXCursor cursor, CXCursor, CXClientData data)
{
    // A location in a macro is never in the main file: what is read has its name written
    // in the text.
    const CXSourceLocation location = clang_getCursorLocation(cursor);
    if (clang_Location_isFromMainFile(location)) {
        static_cast<DeclarationReader*>(data)->declaration(cursor, location);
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
    cutBefore(start, functionCutEnd(m_text, end));
    // The generator's banners go by their shape; anything else is the user's and is
    // kept, at the block's end, since the declaration it stood over is regenerated.
    static const QString bannerStart = QStringLiteral("/") + QString(70, QLatin1Char('*'));
    // Looked at in place: most comments are banners, and only the user's are kept.
    const QStringView whole = QStringView(m_text).mid(start, end - start);
    QStringView comment = whole;
    if (whole.startsWith(bannerStart)) {
        // libclang hands a banner and the user's comment under it over as one. The line
        // pass has found the generator's banners already: one that starts here ends with
        // its third line; any other comment is looked at line by line.
        qsizetype at = -1;
        const auto banner =
            std::lower_bound(m_lineCuts.cbegin(), m_lineCuts.cend(), CutRange(start, 0));
        if (banner != m_lineCuts.cend() && banner->first == start) {
            const qsizetype length = banner->second - start;
            at = length <= whole.size() ? length : -1;
        } else {
            at = bannerStart.size();
            for (int line = 0; line < 3 && at >= 0; ++line) {
                at = whole.indexOf(QLatin1Char('\n'), at);
                at = at < 0 ? -1 : at + 1;
            }
        }
        comment = at < 0 ? QStringView() : whole.mid(at).trimmed();
        if (comment.isEmpty()) {
            return;
        }
    }
    m_movedComments << comment.toString();
    m_source.notes << QStringLiteral("the comment above %1 (line %2) is kept at the end of the "
                                     "block")
                          .arg(spelling(cursor))
                          .arg(lineOf(first));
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
    m_source.refusals << TaskSource::Refusal{f.name, lineOf(f.location), reason};
}

void DeclarationReader::declaration(CXCursor cursor, CXSourceLocation location)
{
    const CXCursorKind kind = clang_getCursorKind(cursor);
    // Most of a task's declarations are functions, which take their own extent.
    if (kind != CXCursor_FunctionDecl && kind != CXCursor_VarDecl && kind != CXCursor_EnumDecl) {
        return;
    }
    // An enumeration's location need not be its name: it may have none.
    const QString name = kind == CXCursor_EnumDecl ? spelling(cursor) : nameAt(cursor, location);
    if (kind == CXCursor_FunctionDecl) {
        function(cursor, name);
        return;
    }
    int start = 0;
    int end = 0;
    extent(cursor, start, end);
    if (kind == CXCursor_VarDecl) {
        if (name.startsWith(QLatin1String("__cv_data"))) {
            cut(start, dataCutEnd(m_text, end));
        } else if (name.startsWith(QLatin1String("cfg"))) {
            readCfg(cursor, name);
            return;
        } else if (name.startsWith(QLatin1String("__cv_id"))) {
            cut(start, idCutEnd(m_text, end));
        } else if (name.startsWith(QLatin1String("__cv_state_fun_")) ||
                   name.startsWith(QLatin1String("__cv_all_"))) {
            cut(start, statementCutEnd(m_text, end));
        } else {
            return;
        }
        cutComment(cursor);
    } else if (kind == CXCursor_EnumDecl) {
        if (name.startsWith(generatedPrefix)) {
            cut(start, statementCutEnd(m_text, end));
            cutComment(cursor);
        } else {
            readEnum(cursor, name);
        }
    }
}

DeclarationReader::Function DeclarationReader::functionParts(CXCursor cursor,
                                                             const QString& name) const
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
    struct BodyFinder
    {
        CXCursor body = clang_getNullCursor();
    } finder;
    clang_visitChildren(
        cursor,
        [](CXCursor child, CXCursor, CXClientData data) {
            if (clang_getCursorKind(child) == CXCursor_CompoundStmt) {
                static_cast<BodyFinder*>(data)->body = child;
                return CXChildVisit_Break;
            }
            return CXChildVisit_Continue;
        },
        &finder);
    f.location = extent(cursor, f.start, f.end);
    if (!clang_Cursor_isNull(finder.body)) {
        // A definition's extent ends with its body's, at the same token: the body needs
        // only its start, which is its location.
        unsigned offset = 0;
        clang_getFileLocation(clang_getCursorLocation(finder.body), nullptr, nullptr, nullptr,
                              &offset);
        const int bodyStart = charIndex(offset);
        f.hasBody = true;
        f.body = m_text.mid(bodyStart, f.end - bodyStart);
    }
    return f;
}

void DeclarationReader::function(CXCursor cursor, const QString& name)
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
    const Function f = functionParts(cursor, name);
    if (isEvent) {
        // A function with a result or parameters is no event: it stays the user's.
        if (!f.plain()) {
            return;
        }
        // The kernel only posts an event; a body it would never run must not vanish.
        if (f.hasBody && !eventBodyEmpty(f.body)) {
            refuse(f, QStringLiteral("an event function's body stays empty: its code would "
                                     "never run"));
            return;
        }
        if (!m_source.events.contains(name)) {
            m_source.events << name;
        }
        cut(f.start, statementCutEnd(m_text, f.end));
        cutComment(cursor);
    } else if (isSignal) {
        readInterface(cursor, f, true);
    } else if (isSlot) {
        // A slot prototype stays in the block: only definitions are slots.
        if (f.hasBody) {
            readInterface(cursor, f, false);
        }
    } else if (f.hasBody) {
        if (generatedFunction(f)) {
            cut(f.start, functionCutEnd(m_text, f.end));
            cutComment(cursor);
        }
    }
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

void DeclarationReader::readInterface(CXCursor cursor, const Function& f, bool isSignal)
{
    const QString unwritable = f.unwritableParameter();
    if (!unwritable.isEmpty() || f.names.contains(QString())) {
        refuse(f, QStringLiteral("a parameter cannot be written as \"type name\""));
        return;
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
    cut(f.start, statementCutEnd(m_text, f.end));
    cutComment(cursor);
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
                QString& values = w->reader->m_source.enumValues[w->name];
                values += (values.isEmpty() ? QString() : QStringLiteral(",")) + spelling(child);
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
    // functions, also where the function under one is gone. One pass over the lines: a
    // regular expression per kind took longer than the declarations' walk.
    static const QString marker =
        QStringLiteral("/* User Include, Variable and function Define */");
    const QStringView text(m_text);
    const auto lineCut = [this](int start, int end) {
        if (end > start) {
            m_lineCuts << CutRange(start, end);
        }
    };
    const auto isStars = [](QStringView line, bool opening) {
        const qsizetype stars = line.size() - 1;
        if (stars != 70 && stars != 138) {
            return false;
        }
        if (opening ? line.front() != QLatin1Char('/') : line.back() != QLatin1Char('/')) {
            return false;
        }
        const QStringView run = opening ? line.mid(1) : line.first(stars);
        return std::all_of(run.begin(), run.end(), [](QChar c) { return c == QLatin1Char('*'); });
    };
    const auto isDirective = [](QStringView line, QLatin1String directive, QLatin1String name) {
        if (!line.startsWith(directive)) {
            return false;
        }
        const QStringView rest = line.mid(directive.size());
        return !rest.isEmpty() &&
               (rest.front() == QLatin1Char(' ') || rest.front() == QLatin1Char('\t')) &&
               rest.trimmed().startsWith(name);
    };
    bool markerCut = false;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0) {
            break; // a generated line always ends with a line break
        }
        const QStringView line = text.mid(at, end - at);
        const qsizetype next = end + 1;
        // Every generated line starts with one of these: the others need no closer look.
        if (line.isEmpty() ||
            (line.front() != QLatin1Char('#') && line.front() != QLatin1Char('/'))) {
            at = next;
            continue;
        }
        if (isDirective(line, QLatin1String("#include"), QLatin1String("\"task.h\"")) ||
            isDirective(line, QLatin1String("#include"), QLatin1String("\"globaltype.h\"")) ||
            isDirective(line, QLatin1String("#define"), QLatin1String("xprintf"))) {
            lineCut(int(at), int(next));
        } else if (!markerCut && line == marker) {
            markerCut = true;
            lineCut(int(at), int(next));
        } else if (line.startsWith(QLatin1String("/*")) && isStars(line, true)) {
            const qsizetype titleEnd = text.indexOf(QLatin1Char('\n'), next);
            const qsizetype closeEnd =
                titleEnd < 0 ? -1 : text.indexOf(QLatin1Char('\n'), titleEnd + 1);
            if (closeEnd >= 0 && text.mid(next, titleEnd - next).startsWith(QLatin1String("**")) &&
                text.mid(titleEnd + 1, closeEnd - titleEnd - 1).size() == line.size() &&
                isStars(text.mid(titleEnd + 1, closeEnd - titleEnd - 1), false)) {
                lineCut(int(at), int(closeEnd + 1));
                at = closeEnd + 1;
                continue;
            }
        }
        at = next;
    }
}

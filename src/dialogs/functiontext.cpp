/*
 * Converts between the text of one C function in a code editor and the prototype and body fields
 * of an Interface. read checks for a body with functionBody and parses the head with
 * parsePrototype. It then refuses texts whose parameters would not be written back as typed.
 * storedBody, shown and withBanner go the other way, and an empty stored body comes back as a pair
 * of braces.
 */
#include "dialogs/functiontext.h"

#include "codegen/functionbody.h"
#include "codegen/parseprototype.h"
#include "model/interface.h"

#include <QRegularExpression>

namespace {

// A parameter name as the generator writes it back: an identifier,
// possibly with array bounds.
bool isParameterName(const QString& name)
{
    // Static, so the pattern is compiled once. For example "buf[16]" and "m[2][3]" match, while
    // "*p" and an empty name do not.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\[[^\\]]*\\])*$"));
    return pattern.match(name).hasMatch();
}

} // namespace

bool FunctionText::read(const QString& text, Interface& target)
{
    // A text without a body fails before any prototype parsing.
    const std::optional<QString> body = functionBody(text);
    if (!body)
        return false;
    Interface parsed;
    if (!parsePrototype(parsed, text))
        return false;
    // The parser's head ends at the first ")": a second parenthesis before
    // the body (a function pointer parameter) would be lost.
    const QString clean = removeComments(text);
    // Comments go first so that a parenthesis inside a comment is not counted; only the text
    // before the first brace is checked.
    const QString head = clean.left(clean.indexOf(u'{'));
    if (head.count(u'(') != 1 || head.count(u')') != 1)
        return false;
    for (qsizetype i = 0; i < parsed.parameterNames.size(); ++i) {
        // A name without a type at the same index fails as well, since value(i) gives an empty
        // string past the end of the type list.
        if (!isParameterName(parsed.parameterNames.at(i)) ||
            parsed.parameterTypes.value(i).isEmpty())
            return false;
    }
    target.funName = parsed.funName;
    target.funType = parsed.funType;
    target.parameterTypes = parsed.parameterTypes;
    target.parameterNames = parsed.parameterNames;
    // The stored code is the body alone; the head lives in the fields above.
    target.code = storedBody(*body);
    return true;
}

bool FunctionText::isAction(const QString& text)
{
    Interface function;
    // read fills a local Interface, so this check parses the whole text and changes nothing.
    return read(text, function) && function.funType == u"void" && function.parameterTypes.isEmpty();
}

QString FunctionText::storedBody(const QString& body)
{
    QString inner = body;
    // For example, "{\n  \n}" leaves only blanks and is stored empty, while "{ {} }" has two
    // opening braces and is kept as written.
    inner.remove(u'{').remove(u'}');
    // Only the braces themselves were removed when nothing else but blanks remain.
    if (body.count(u'{') == 1 && body.count(u'}') == 1 && inner.trimmed().isEmpty())
        return QString();
    return body;
}

QString FunctionText::shown(const Interface& function)
{
    QStringList parameters;
    for (qsizetype i = 0; i < function.parameterNames.size(); ++i)
        parameters << function.parameterTypes.value(i) + u' ' + function.parameterNames.at(i);
    const QString body = function.code.isEmpty() ? QStringLiteral("{\n}") : function.code;
    // Each parameter is its type, a space and its name, giving for example "int f(char c, long
    // n)", then a newline and the body.
    return function.funType + u' ' + function.funName + u'(' +
           parameters.join(QStringLiteral(", ")) + QStringLiteral(")\n") + body;
}

QString FunctionText::withBanner(const QString& banner, const QString& head, const QString& body)
{
    return QStringLiteral("/* *******************************\n** ") + banner +
           QStringLiteral("\n** ******************************/\n\n") + head + u'\n' +
           (body.isEmpty() ? QStringLiteral("{\n\n\n}") : body) + u'\n';
}

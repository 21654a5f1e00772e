/*
 * Compares, parses and prints breakpoint requests. differences() builds a flag set field by field,
 * and sameAs tests that set for zero. Conditions compare with their blanks removed, setLocation
 * fills the file and line from a "file:line" text, and text() prints the fields that belong to the
 * request's type.
 */
#include "gdb/breakpointrequest.h"

#include <QFileInfo>

BreakpointRequest::BreakpointRequest(int type) : type(type) {}

BreakpointRequest::Differences BreakpointRequest::differences(const BreakpointRequest& other) const
{
    Differences parts;
    if (fileName != other.fileName || lineNumber != other.lineNumber)
        parts |= LocationDiffers;
    if (functionName != other.functionName)
        parts |= FunctionDiffers;
    if (address != other.address)
        parts |= AddressDiffers;
    if (!conditionMatches(other.condition))
        parts |= ConditionDiffers;
    if (ignoreCount != other.ignoreCount)
        parts |= IgnoreCountDiffers;
    // spare1 to spare3 take no part in the comparison, so two requests that differ only in them
    // count as the same.
    if (spareId != other.spareId)
        parts |= SpareIdDiffers;
    if (module != other.module)
        parts |= ModuleDiffers;
    if (tracepoint != other.tracepoint)
        parts |= TracepointDiffers;
    if (enabled != other.enabled)
        parts |= EnabledDiffers;
    if (type != other.type)
        parts |= TypeDiffers;
    if (pathUsage != other.pathUsage)
        parts |= PathUsageDiffers;
    if (command != other.command)
        parts |= CommandDiffers;
    if (message != other.message)
        parts |= MessageDiffers;
    return parts;
}

bool BreakpointRequest::conditionMatches(const QByteArray& other) const
{
    // Copies are made because replace works in place and both inputs are const. "x == 1" and
    // "x==1" match; a blank inside a string literal is dropped as well.
    QByteArray own = condition;
    QByteArray theirs = other;
    return own.replace(' ', QByteArray()) == theirs.replace(' ', QByteArray());
}

bool BreakpointRequest::isCodeBreakpoint() const
{
    // Types 12 and 13 are never code. A file-and-line breakpoint is code unless its file ends in
    // .qml or .js in any case, and every other type counts as code.
    if (type == 12 || type == 13)
        return false;
    if (type == 1) {
        return !fileName.endsWith(QLatin1String(".qml"), Qt::CaseInsensitive) &&
               !fileName.endsWith(QLatin1String(".js"), Qt::CaseInsensitive);
    }
    return true;
}

void BreakpointRequest::setLocation(const QByteArray& location)
{
    if (location.isEmpty())
        return;
    const qsizetype colon = location.indexOf(':');
    const QByteArray file = colon < 0 ? QByteArray() : location.left(colon);
    lineNumber = (colon < 0 ? location : location.mid(colon + 1)).toInt();
    QString path = QString::fromUtf8(file);
    // One pair of enclosing double quotes is removed, so "\"main.c\":42" names main.c.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    const QFileInfo info(path);
    // An empty or unreadable file leaves fileName as it was, even though the line number has
    // already been replaced.
    if (!path.isEmpty() && info.isReadable())
        fileName = info.absoluteFilePath();
}

QString BreakpointRequest::text() const
{
    QString out = QStringLiteral("Type: ") + QString::number(type);
    switch (type) {
    case 1:
        out += QStringLiteral(" FileName: ") + fileName + QLatin1Char(':') +
               QString::number(lineNumber) + QStringLiteral(" PathUsage: ") +
               QString::number(pathUsage);
        break;
    case 2:
    case 12:
        out += QStringLiteral(" FunctionName: ") + functionName;
        break;
    case 3:
    case 10:
        out += QStringLiteral(" Address: ") + QString::number(address);
        break;
    case 11:
        out += QStringLiteral(" Expression: ") + expression;
        break;
    default:
        break;
    }
    out += enabled ? QStringLiteral(" [enabled]") : QStringLiteral(" [disabled]");
    if (!condition.isEmpty())
        out += QStringLiteral(" Condition: ") + QString::fromUtf8(condition);
    if (ignoreCount != 0)
        out += QStringLiteral(" IgnoreCount: ") + QString::number(ignoreCount);
    if (tracepoint)
        out += QStringLiteral(" [tracepoint]");
    if (!module.isEmpty())
        out += QStringLiteral(" Module: ") + module;
    if (!command.isEmpty())
        out += QStringLiteral(" Command: ") + command;
    if (!message.isEmpty())
        out += QStringLiteral(" Message: ") + message;
    return out;
}

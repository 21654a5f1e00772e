#include "codegen/bannertitles.h"

#include <initializer_list>

namespace {

bool isIdentifierStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
}

// Takes a C identifier from the front of `text`; false without one.
bool takeIdentifier(QStringView& text)
{
    if (text.isEmpty() || !isIdentifierStart(text.front())) {
        return false;
    }
    qsizetype length = 1;
    while (length < text.size() &&
           (isIdentifierStart(text.at(length)) ||
            (text.at(length) >= QLatin1Char('0') && text.at(length) <= QLatin1Char('9')))) {
        ++length;
    }
    text = text.mid(length);
    return true;
}

bool takeText(QStringView& text, QLatin1String part)
{
    if (!text.startsWith(part)) {
        return false;
    }
    text = text.mid(part.size());
    return true;
}

} // namespace

bool BannerTitles::isGenerated(QStringView title, qsizetype width)
{
    if (width == shortWidth) {
        for (const QLatin1String known : {eventEnumeration(), eventApi(), transitionCode(),
                                          handlerArray(), allHandlers(), init(), structure()}) {
            if (title == known) {
                return true;
            }
        }
        return false;
    }
    if (width != longWidth) {
        return false;
    }
    for (const QLatin1String known :
         {stateDefine(), eventDefine(), signalDefine(), slotDefine(), timerService()}) {
        if (title == known) {
            return true;
        }
    }
    QStringView rest = title;
    if (!takeText(rest, stateOpen()) || !takeIdentifier(rest)) {
        return false;
    }
    if (rest == entryClose() || rest == exitClose()) {
        return true;
    }
    return takeText(rest, eventOpen()) && takeIdentifier(rest) && rest == handlerClose();
}

#include "codegen/bannertitles.h"

#include <initializer_list>

namespace {

// Takes a state's or an event's name from the front of `text`: whatever stands before the
// ">" that closes it, on the title's line. The names are suffixes of generated names, not
// identifiers of their own, and a project may hold any of them; false without a ">".
bool takeName(QStringView& text)
{
    for (qsizetype length = 0; length < text.size(); ++length) {
        const QChar c = text.at(length);
        if (c == QLatin1Char('>')) {
            text = text.mid(length);
            return true;
        }
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            return false;
        }
    }
    return false;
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
    if (!takeText(rest, stateOpen()) || !takeName(rest)) {
        return false;
    }
    if (rest == entryClose() || rest == exitClose()) {
        return true;
    }
    return takeText(rest, eventOpen()) && takeName(rest) && rest == handlerClose();
}

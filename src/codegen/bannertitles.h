#pragma once

#include <QLatin1String>
#include <QStringView>

// The banners over the generated parts of a task's text: "/" and a line of stars, a title,
// the stars again and "/". The code view's read-back knows a banner by its title, so the
// generator and the reader take the titles from here.
class BannerTitles
{
public:
    // The stars of the banners in the code view's text, and of those only the build has.
    static constexpr qsizetype longWidth = 138;
    static constexpr qsizetype shortWidth = 70;

    static QLatin1String stateDefine()
    {
        return QLatin1String("** task state define (auto generate) **");
    }
    static QLatin1String eventDefine() { return QLatin1String("** task event define **"); }
    static QLatin1String signalDefine() { return QLatin1String("** task signal define **"); }
    static QLatin1String slotDefine() { return QLatin1String("** task slot define **"); }
    static QLatin1String timerService() { return QLatin1String("** task timer service **"); }
    // "** state  <name>  entry **", "...  exit **" and
    // "** state  <name>  event  <event>  handler **", in parts.
    static QLatin1String stateOpen() { return QLatin1String("** state  <"); }
    static QLatin1String entryClose() { return QLatin1String(">  entry **"); }
    static QLatin1String exitClose() { return QLatin1String(">  exit **"); }
    static QLatin1String eventOpen() { return QLatin1String(">  event  <"); }
    static QLatin1String handlerClose() { return QLatin1String(">  handler **"); }

    // The build's own banners.
    static QLatin1String eventEnumeration() { return QLatin1String("** task event define."); }
    static QLatin1String eventApi() { return QLatin1String("** task event API."); }
    static QLatin1String transitionCode()
    {
        return QLatin1String("** task state transition code.");
    }
    static QLatin1String handlerArray() { return QLatin1String("** task state handler array."); }
    static QLatin1String allHandlers() { return QLatin1String("** task all state handler."); }
    static QLatin1String init() { return QLatin1String("** task init **"); }
    static QLatin1String structure() { return QLatin1String("** task structure **"); }

    // Whether the generator writes `title` under `width` stars; the names in a state's
    // titles may be any text without ">" and line ends.
    static bool isGenerated(QStringView title, qsizetype width);
};

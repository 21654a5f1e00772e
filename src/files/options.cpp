/*
 * Keeps the options as fields and moves them through the small settings files as plain text. load
 * splits "rc" into words, pairs them into a map and hands the map to apply, which sets the
 * matching fields. save writes each value back as a single word, using kNone for an empty one.
 * applyDialog takes its values from an OptionPages. The recent-files list is stored line by line,
 * and the language file is read for its first word.
 */
#include "files/options.h"

#include "files/fileslog.h"
#include "files/folders.h"
#include "files/optionpages.h"
#include "files/serialsettings.h"

namespace {

// Holds the place of an empty value so that each key still has a word after it. Both load and
// apply turn it back into an empty text.
const QString kNone = QStringLiteral("<none>");

// Splits at any run of whitespace and never yields an empty word. The loop runs one step past the
// end, so the last word is closed without a trailing blank: " a  b" closes "a" at i=2 and "b" at
// i=5, the size.
QStringList words(const QString& text)
{
    QStringList result;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && start >= 0) {
            result.append(text.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return result;
}

// Replaces each whitespace character one for one, line breaks and tabs included, so the length
// never changes.
QString replaceWhitespace(QString text, QChar by)
{
    for (QChar& c : text) {
        if (c.isSpace()) {
            c = by;
        }
    }
    return text;
}

// The text apply reads back with toInt, where any nonzero number counts as on.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The translated default is what applyDialog compares the page's text against.
Options::Options(QObject* parent, const QString& name)
    : QObject(parent), initialDescriptor(tr("init state"))
{
    setObjectName(name);
}

void Options::applyDialog(const OptionPages& pages, const std::function<void()>& updateMenuBar)
{
    // The language file's words are split by readLanguage, which returns only the first.
    if (!writeSettingsFile(languageFilePath(), pages.getLanguage() + QLatin1Char('\n'))) {
        qCDebug(lcFiles, "language could not be saved");
    }
    tooltips = pages.tooltips();
    drawBox = pages.drawBox();
    // Only what the user typed becomes one word: the default text holds a
    // blank, and rewriting it on every OK would change the diagram without
    // an edit.
    const QString descriptor = pages.initialDescriptor();
    if (descriptor != initialDescriptor) {
        initialDescriptor = replaceWhitespace(descriptor, QLatin1Char('_'));
    }
    connectionShow = pages.connectionShow();
    printHeader = pages.printHeader();
    if (updateMenuBar) {
        updateMenuBar();
    }
}

// Copies only the value fields, arduinoPath among them; the object's name and parent stay its own.
void Options::takeValues(const Options& other)
{
    colour = other.colour;
    tooltips = other.tooltips;
    commaSeparator = other.commaSeparator;
    lineBreakSeparator = other.lineBreakSeparator;
    drawBox = other.drawBox;
    initialDescriptor = other.initialDescriptor;
    printHeader = other.printHeader;
    connectionShow = other.connectionShow;
    arduinoPath = other.arduinoPath;
    jlinkUrl = other.jlinkUrl;
    jlinkSpeed = other.jlinkSpeed;
    jlinkPort = other.jlinkPort;
    jlinkFrequency = other.jlinkFrequency;
}

bool Options::load(SerialSettings& serial)
{
    const std::optional<QString> text = readSettingsFile(optionsFilePath());
    if (!text) {
        qCDebug(lcFiles, "options not loaded");
        return false;
    }
    // Key and value alternate; line ends are just whitespace. A last pair
    // without a final line break counts like any other; a key without a
    // value is dropped.
    const QStringList list = words(*text);
    QMap<QString, QString> values;
    // Stops before a lone last key: "tooltips 1 drawbox" gives a list of size 3, so only the pair
    // at i=0 is taken. A key that repeats keeps its last value, because QMap::insert replaces.
    for (qsizetype i = 0; i + 1 < list.size(); i += 2) {
        values.insert(list.at(i), list.at(i + 1) == kNone ? QString() : list.at(i + 1));
    }
    apply(values, serial);
    return true;
}

void Options::apply(const QMap<QString, QString>& values, SerialSettings& serial)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString& key = it.key();
        const QString value = it.value() == kNone ? QString() : it.value();
        bool ok = false;
        // A value that is not a base-10 integer counts as 0, so "yes" or "0x1" turns a flag off.
        int number = value.toInt(&ok, 10);
        if (!ok) {
            number = 0;
        }
        if (key == QLatin1String("connectionshow")) {
            connectionShow = number;
        } else if (key == QLatin1String("serial")) {
            serial.portName = value;
        } else if (key == QLatin1String("rate")) {
            serial.baudRate = value;
        } else if (key == QLatin1String("jlinkurl")) {
            jlinkUrl = value;
        } else if (key == QLatin1String("jlinkspeed")) {
            jlinkSpeed = value;
        } else if (key == QLatin1String("jlinkport")) {
            jlinkPort = value;
        } else if (key == QLatin1String("jlinkfrequency")) {
            jlinkFrequency = value;
        } else if (key == QLatin1String("tooltips")) {
            tooltips = number != 0;
        } else if (key == QLatin1String("drawbox")) {
            drawBox = number != 0;
        } else if (key == QLatin1String("initial_descriptor") ||
                   key == QLatin1String("start_descriptor")) {
            initialDescriptor = value;
        } else if (key == QLatin1String("print_header")) {
            printHeader = number != 0;
        }
    }
}

bool Options::save(const SerialSettings& serial) const
{
    QString text;
    const auto line = [&text](const char* key, const QString& value) {
        text += QLatin1String(key) + QLatin1Char(' ') + value + QLatin1Char('\n');
    };
    // Writes nothing for an empty value rather than kNone, so a later load leaves that serial or
    // J-Link field as it was.
    const auto lineIfSet = [&line](const char* key, const QString& value) {
        if (!value.isEmpty()) {
            line(key, value);
        }
    };

    // The descriptor goes out as one word even when the option pages never
    // replaced its blanks (the translated default holds one); otherwise every
    // later key would be paired with the wrong value.
    QString descriptor = initialDescriptor;
    // Works on a local copy, so the member keeps its text as it is.
    toIdentifier(descriptor);

    line("tooltips", flag(tooltips));
    line("drawbox", flag(drawBox));
    line("initial_descriptor", descriptor.isEmpty() ? kNone : descriptor);
    line("print_header", flag(printHeader));
    line("connectionshow", QString::number(connectionShow));
    lineIfSet("serial", serial.portName);
    lineIfSet("rate", serial.baudRate);
    // apply does not turn "?" back into blanks, so the field keeps its "?" form after a load.
    lineIfSet("jlinkurl", replaceWhitespace(jlinkUrl, QLatin1Char('?')));
    lineIfSet("jlinkspeed", jlinkSpeed);
    lineIfSet("jlinkport", jlinkPort);
    lineIfSet("jlinkfrequency", jlinkFrequency);
    // The closing empty line is only whitespace to words.
    text += QLatin1Char('\n');

    if (!writeSettingsFile(optionsFilePath(), text)) {
        qCDebug(lcFiles, "options not saved");
        return false;
    }
    return true;
}

bool Options::loadMru(QStringList& list)
{
    // Cleared first, so a file that cannot be read leaves an empty list.
    list.clear();
    const std::optional<QString> text = readSettingsFile(mruFilePath());
    if (!text) {
        qCDebug(lcFiles, "mru files not opened");
        return false;
    }
    const QStringList lines = text->split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString path = line.trimmed();
        if (path.isEmpty()) {
            // Stops at the first empty line, not just skipping it. The final line break that
            // saveMru writes ends the list: "a\nb\n" splits into "a", "b" and "", and the loop
            // stops at "".
            break;
        }
        list.append(path);
    }
    return true;
}

bool Options::saveMru(const QStringList& list)
{
    QString text;
    for (const QString& path : list) {
        // Paths are written in the order given, so the list reads back in that order.
        text += path + QLatin1Char('\n');
    }
    if (!writeSettingsFile(mruFilePath(), text)) {
        qCDebug(lcFiles, "mru files not saved");
        return false;
    }
    return true;
}

QString Options::readLanguage()
{
    const std::optional<QString> text = readSettingsFile(languageFilePath());
    if (!text) {
        qCDebug(lcFiles, "language file could not be opened.");
        return QString();
    }
    const QStringList list = words(*text);
    return list.isEmpty() ? QStringLiteral("") : list.first();
}

#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "model/displaysettings.h"

class OptionPages;
struct SerialSettings;

// The settings of one main window, and the three small settings files in
// ~/corvane/configure: "rc" (one "key value" pair per line), "mru" (recent
// files, newest first) and "language" (the interface language of the next
// start). Every value in "rc" is a single word, so a reader that splits at
// whitespace pairs each key with its own value: "<none>" stands for an empty
// value. The options are one set for the program: the window where they
// change writes "rc", and the others take the new values over.
//
// The file operations report failure with a debug line and a false result;
// the window does not act on either.
class Options : public QObject, public DisplaySettings
{
    Q_OBJECT

public:
    explicit Options(QObject* parent = nullptr, const QString& name = QString());

    // Takes over the accepted option pages and records their language for the
    // next start. A language file that cannot be written costs only the
    // language: the page values are still taken over. updateMenuBar, when
    // given, runs last so the window's menus match the new options.
    void applyDialog(const OptionPages& pages, const std::function<void()>& updateMenuBar = {});

    // Every value of other, so two windows hold the same options.
    void takeValues(const Options& other);

    // Reads "rc" into these options and the serial texts; without a readable
    // file everything keeps its value.
    bool load(SerialSettings& serial);
    // Applies key/value pairs as read from "rc", in ascending key order, so
    // "start_descriptor" wins over "initial_descriptor"; unknown keys are ignored.
    void apply(const QMap<QString, QString>& values, SerialSettings& serial);
    // Replaces "rc"; the old file stays whole when the new one cannot be written.
    bool save(const SerialSettings& serial) const;

    // The recent-files list: read up to the first empty line, written whole.
    static bool loadMru(QStringList& list);
    static bool saveMru(const QStringList& list);

    // The first word of the language file for the start-up code: a null
    // text when the file cannot be read, an empty one when it holds no word.
    static QString readLanguage();

    bool isLineBreakSeparator() const override { return lineBreakSeparator; }
    bool isCommaSeparator() const override { return commaSeparator; }

    QColor colour;
    bool tooltips = true;
    bool commaSeparator = false;
    bool lineBreakSeparator = false;
    bool drawBox = false;
    QString initialDescriptor;
    bool printHeader = true;
    int connectionShow = 0;
    // Not kept between runs.
    QString arduinoPath;
    // The J-Link GDB server program, with "?" in place of every blank.
    QString jlinkUrl;
    QString jlinkSpeed;
    QString jlinkPort;
    QString jlinkFrequency;
};

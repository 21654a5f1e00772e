/*
 * Turns the comma-separated setting string into one value per known key plus the unknown items,
 * and back again. keys() is built once and fixes both the slot of each value and the order of
 * writing.
 */
#include "dialogs/boardsettings.h"

const QStringList& BoardSettings::keys()
{
    static const QStringList names = {QStringLiteral("board"),
                                      QStringLiteral("board_mcu"),
                                      QStringLiteral("board_f_cpu"),
                                      QStringLiteral("board_f_flash"),
                                      QStringLiteral("board_flash_mode"),
                                      QStringLiteral("build_flags"),
                                      QStringLiteral("src_build_flags"),
                                      QStringLiteral("build_unflags"),
                                      QStringLiteral("src_filter"),
                                      QStringLiteral("upload_port"),
                                      QStringLiteral("upload_protocol"),
                                      QStringLiteral("upload_speed"),
                                      QStringLiteral("upload_flags"),
                                      QStringLiteral("upload_resetmethod")};
    return names;
}

BoardSettings BoardSettings::read(const QString& text)
{
    BoardSettings settings;
    if (text.isEmpty())
        return settings;
    for (const QString& item : text.split(u',')) {
        const qsizetype equals = item.indexOf(u'=');
        if (item.isEmpty() || equals < 0)
            continue;
        // For "board=uno,build_flags=-DX=1,foo=bar,junk", board gets "uno", build_flags gets
        // "-DX=1", others gets ["foo=bar"], and "junk" was already skipped. An item "=x" has an
        // empty key and goes to others.
        const qsizetype key = keys().indexOf(item.left(equals));
        if (key < 0) {
            settings.others.append(item);
            continue;
        }
        // A value such as -DX=1 keeps its own "=".
        settings.values[key] = item.mid(equals + 1);
    }
    return settings;
}

QString BoardSettings::text() const
{
    QStringList items;
    for (qsizetype i = 0; i < keys().size(); ++i) {
        // value() reads an empty text for a slot past the end, so a short values list writes no
        // item for it. The example above comes back as "board=uno,build_flags=-DX=1,foo=bar".
        if (!values.value(i).isEmpty())
            items << keys().at(i) + u'=' + values.at(i);
    }
    items << others;
    return items.join(u',');
}

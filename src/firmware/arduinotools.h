#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class BoardHost;

// Prepares an Arduino installation for the AVR boards: the user picks the IDE's program,
// its installation becomes the AVR kit's root and the Arduino program of the run, and our
// kernel objects are added to copies of the installation's C library, one per
// architecture, under ~/corvane/avr/<arch>. The installed archives are never written.
// The objects and the fallback archiver are the program's own (the host's tool paths'
// resource folder), never files of the folder the program was started in.
class ArduinoTools
{
    Q_DECLARE_TR_FUNCTIONS(ArduinoTools)

public:
    explicit ArduinoTools(BoardHost* host);

    // The command: asks for the program through the host, then updateArchives().
    void arduinoUrl();
    // The three rows for the installation of that program; false when a row failed
    // (each failure has its debug text and a red line; the next row runs all the same).
    bool updateArchives(const QString& program);

    // Where ~/corvane/avr lies.
    QString homeFolder;

private:
    // The installation's libc.a of the architecture, else the kit compiler's.
    QString sourceArchive(const QString& root, const QString& arch) const;

    BoardHost* m_host;
};

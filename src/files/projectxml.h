#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QStringView>

// The project XML forms shared by the writer and the readers: the value
// forms, the bounds a document must keep, and the one safe way to parse a
// document text. The elements and their attributes are ProjectElements'.
class ProjectXml
{
public:
    // The payload type of copied and dragged diagram objects.
    static QString mimeType();

    // Format version written on the root element.
    static QString formatVersion();

    // Files are indented by 2, clipboard and drag payloads by 1.
    static constexpr int fileIndent = 2;
    static constexpr int payloadIndent = 1;

    // Bounds on what a document may ask for. Counts and codes drive
    // allocation and enumeration later (name lists are padded to their count,
    // state codes decide how many bits the generated code enumerates), so a
    // document that exceeds one is refused whole.
    static constexpr int maxEvents = 32;
    static constexpr int maxStates = 256;
    static constexpr int maxOutputs = 1024;
    static constexpr int maxCode = 65535;
    static constexpr double maxMagnitude = 1e9;

    // Shortest general notation with at most 16 significant digits: "." as
    // decimal point, no trailing zeros, exponent form ("1e-07") only below
    // 1e-4 and from 1e16 up, as "%g" with 16 digits would choose. A value
    // read back from the text writes the same text again.
    static QString formatReal(double value);
    // The same into buffer, as Latin-1 without a terminating NUL; returns
    // the length.
    static constexpr int realBufferSize = 32;
    static int formatReal(double value, char (&buffer)[realBufferSize]);

    // Font weights: Qt's 1..1000 scale against the 0..99 scale of the files.
    // Both map to the nearest named weight, so a saved weight reads back to a
    // weight that saves the same number again.
    static int toFileWeight(int qtWeight);
    static int fromFileWeight(int fileWeight);

    // Value conversions of the readers: an empty or malformed text gives 0.
    static int toInt(QStringView text, bool* ok = nullptr);
    static double toReal(QStringView text, bool* ok = nullptr);

    // True when a real read from a file is usable: finite and within
    // +-maxMagnitude. An empty or malformed text (read as 0) is usable.
    static bool isSaneReal(QStringView text);

    // The number of names the compact form of a name list stands for,
    // computed without building them; stops counting above limit.
    static qint64 expandedNameCount(const QString& text, qint64 limit);

    // Limits on the shape of a document text. The toolkit's parsers take
    // time that grows with the square of the nesting depth and of the number
    // of attributes of one element: a hostile file of a few hundred kilobytes
    // stalls them for minutes. The vocabulary nests 4 deep and carries at
    // most 23 attributes on an element.
    static constexpr int maxNesting = 64;
    static constexpr int maxAttributes = 64;

    // Checks the shape of a document text before any parser sees it, in one
    // pass over the bytes. False, with the reason in the debug output and,
    // when asked, in reason, when elements nest deeper than maxNesting, an
    // element carries more than maxAttributes attributes, a document type
    // brings declarations of its own (attribute defaults declared there
    // would be added to every element), or the text holds a NUL byte (it is
    // then no 8-bit text, UTF-16 for instance, and its markup cannot be
    // scanned; XML never holds that character). Anything else passes,
    // malformed text included: the parser reports that.
    static bool checkShape(const QByteArray& text, QString* reason = nullptr);

    // Parses a document text. A text that does not parse, or fails
    // checkShape, gives a null document, never the partial tree the parser
    // built up to the error; the reason goes to the debug output and, when
    // asked, to reason.
    static QDomDocument parse(const QByteArray& text, QString* reason = nullptr);
};

#pragma once

#include <QString>

// Which project folders the user lets run their make files. A make file can
// run any command, so a project folder that came from elsewhere runs make
// only once the user said so. The answer is kept per canonical folder in the
// settings file "trust", one "trusted" or "refused" line a folder, written
// whole through write-then-rename.
class TrustStore
{
public:
    enum class Answer
    {
        Unasked,
        Trusted,
        Refused
    };

    // The folder's canonical path (links resolved); empty when it does not exist.
    static QString canonicalFolder(const QString& folder);
    static Answer answer(const QString& folder);
    // False when the folder does not exist or the file could not be
    // written; the user is then asked again next time.
    static bool remember(const QString& folder, bool trusted);
};

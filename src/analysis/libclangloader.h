#pragma once

#include <QFunctionPointer>
#include <QString>

// libclang with LLVM is about 140 MB of code; the program must not pay for
// loading it at start, when no one has asked for a parse yet. The analysis is
// built against libclang's C interface, but the program does not link the
// library: every clang_* function it calls is defined in libclangloader.cpp as
// a forwarder that opens the library at the first call. This class is that
// single point of loading.
class LibClangLoader
{
public:
    // The library's function of that name; null when the library or the
    // function is missing (then the reason is in errorString(), and a warning
    // is written once).
    static QFunctionPointer resolve(const char* name);
    // Loads the library now; false when it cannot be loaded.
    static bool load();
    static bool isLoaded();
    static QString errorString();
};

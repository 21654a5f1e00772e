#pragma once

#include <QLibrary>
#include <QString>

// The one way the program reaches the parts it opens at their first use (the code view, the
// trace's links to a board): a module beside the program whose only entry returns a
// versioned table of the parts. It is opened at the first call of table(), so the program's
// start loads none of it nor the libraries under it, and kept loaded to the end: the windows
// keep the objects it made.
class PartsModule
{
public:
    // Without a path the module is looked for beside the program (known only once the
    // application object exists). The kind names the module in messages ("code view").
    PartsModule(const QString& fileName, const char* entryName, const QString& kind,
                const QString& path);

    PartsModule(const PartsModule&) = delete;
    PartsModule& operator=(const PartsModule&) = delete;

    // Why the table is null; empty before the first call and after a success.
    QString errorString() const { return m_error; }
    QString path() const;

protected:
    // The module's table, opening it at the first call: take() calls the entry and returns
    // the table when it fits this build, else null. Null when the module cannot be opened, has
    // no entry or does not fit. The answer of the first call stands.
    const void* table(const void* (*take)(QFunctionPointer entry));

private:
    void open(const void* (*take)(QFunctionPointer entry));

    QString m_fileName;
    const char* m_entryName;
    QString m_kind;
    QString m_path;
    QLibrary m_library;
    const void* m_table = nullptr;
    bool m_opened = false;
    QString m_error;
};

// A module whose table is Parts: a struct with `int version`, `currentVersion` and
// `complete()`, handed out by an entry `const Parts* entry()`.
template <class Parts> class ModuleParts : public PartsModule
{
public:
    using PartsModule::PartsModule;

    const Parts* parts() { return static_cast<const Parts*>(table(&take)); }

private:
    static const void* take(QFunctionPointer entry)
    {
        const Parts* parts = reinterpret_cast<const Parts* (*)()>(entry)();
        if (!parts || parts->version != Parts::currentVersion || !parts->complete())
            return nullptr;
        return parts;
    }
};

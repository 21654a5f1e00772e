/*
 * Sorts the words the header run printed into compiler flags and sources, and stores them as two
 * files in a folder. The constructor goes through the words once: "-I" folders are made absolute
 * against the given folder, "-D" definitions are kept as printed, and every other word counts as a
 * source, one word per line in either buffer. write hands each buffer to SourceWriter and gathers
 * the failure texts it returns.
 */
#include "firmware/headerflags.h"

#include "codegen/sourcewriter.h"

#include <QDir>
#include <QFile>
#include <QList>

HeaderFlags::HeaderFlags(const QByteArray& printed, const QString& folder)
{
    // encodeName gives the folder in file-name bytes, so it joins the printed bytes directly.
    const QByteArray base = QFile::encodeName(folder) + '/';
    const QList<QByteArray> words = printed.split(' ');
    for (const QByteArray& word : words) {
        if (word.startsWith("-I")) {
            // A bare "-I" carries no folder of its own and is skipped.
            if (word.size() == 2) {
                continue;
            }
            const QByteArray path = word.mid(2);
            // A folder make printed whole is already where it is.
            m_flags += "-I" + (path.startsWith('/') ? path : base + path) + '\n';
        } else if (word.startsWith("-D")) {
            m_flags += word + '\n';
        } else {
            m_sources += word + '\n';
        }
    }
    // The extra line feed ends each file with an empty line.
    m_flags += '\n';
    m_sources += '\n';
}

QString HeaderFlags::write(const QString& folder) const
{
    QStringList failures;
    for (const auto& [name, bytes] :
         {std::pair{".clang_complete", m_flags}, std::pair{".dummy", m_sources}}) {
        const QString failure =
            SourceWriter::writeWhole(folder + QLatin1Char('/') + QLatin1String(name), bytes);
        if (!failure.isEmpty()) {
            failures << failure;
        }
    }
    // Each failure goes on its own line; the result is empty when neither write reported one.
    return failures.join(QLatin1Char('\n'));
}

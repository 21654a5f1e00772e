#pragma once

#include <QByteArray>
#include <QString>

// What the header run of the rewritten make file printed, split into the two
// files the code analysis reads: ".clang_complete" (include folders made
// absolute against the board project's folder, definitions) and ".dummy"
// (every other word: the sources). Words are cut at single blanks, so two
// blanks give an empty word and a definition with blanks in quotes falls
// apart, as echo printed it.
class HeaderFlags
{
public:
    // folder: the board project's folder, with "/" separators.
    HeaderFlags(const QByteArray& printed, const QString& folder);

    QByteArray clangComplete() const { return m_flags; }
    QByteArray dummy() const { return m_sources; }

    // Writes both files into the folder; the failures as texts, empty when
    // both were written (or already held these bytes).
    QString write(const QString& folder) const;

private:
    QByteArray m_flags;
    QByteArray m_sources;
};

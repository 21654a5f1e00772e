/*
 * Decides whether make or PlatformIO may run on a project folder by asking the user and keeping
 * the answers in TrustStore. allowOnOpen goes by the stored answer first: Trusted and Refused
 * settle it at once, and it asks only about an unasked folder that holds a make file, keeping
 * either answer. allowForCommand and allowForPlatform treat anything short of Trusted as a reason
 * to ask again, and they keep only a Yes. All three put their question through ask, where Enter
 * and Escape both mean No.
 */
#include "shell/commands/foldertrust.h"

#include "dialogs/dialogrunner.h"
#include "files/truststore.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>

namespace {
// The %1 is filled in by ask with the folder's canonical path, or with the folder as given.
QString makeQuestion()
{
    return QObject::tr("This project folder holds a make file. Opening the project runs make on "
                       "it, and a make file can run any command. Trust the folder %1?");
}
} // namespace

bool FolderTrust::holdsMakeFile(const QString& folder)
{
    const QDir dir(folder);
    // Both a "Makefile" and at least one "*.ioc" file, hidden ones included, are needed. A folder
    // with only a Makefile gives false. The empty test comes first, so an empty string never
    // reaches the file checks.
    return !folder.isEmpty() && QFileInfo(dir.filePath(QStringLiteral("Makefile"))).isFile() &&
           !dir.entryList({QStringLiteral("*.ioc")}, QDir::Files | QDir::Hidden).isEmpty();
}

bool FolderTrust::allowOnOpen(const QString& folder, QWidget* parent)
{
    switch (TrustStore::answer(folder)) {
    case TrustStore::Answer::Trusted:
        return true;
    case TrustStore::Answer::Refused:
        return false;
    // Unasked falls through to the make file check and the question.
    case TrustStore::Answer::Unasked:
        break;
    }
    if (!holdsMakeFile(folder)) {
        // Nothing to ask about yet; a make file that turns up later is asked
        // about by the command that would run it.
        return false;
    }
    const bool trusted = ask(folder, makeQuestion(), parent);
    // A No is stored too, so a refused folder is not asked about again when it is opened.
    TrustStore::remember(folder, trusted);
    return trusted;
}

bool FolderTrust::allowForCommand(const QString& folder, QWidget* parent)
{
    // A stored Refused does not end it here: the user chose the command, so the question comes
    // again.
    if (TrustStore::answer(folder) == TrustStore::Answer::Trusted) {
        return true;
    }
    // Without a make file there is nothing to run and nothing to ask.
    if (!holdsMakeFile(folder) || !ask(folder, makeQuestion(), parent)) {
        // A No is not stored, so the folder keeps whatever stored answer it had before.
        return false;
    }
    TrustStore::remember(folder, true);
    return true;
}

bool FolderTrust::allowForPlatform(const QString& folder, QWidget* parent)
{
    if (TrustStore::answer(folder) == TrustStore::Answer::Trusted) {
        return true;
    }
    // This is asked whether or not the folder holds a make file.
    const QString question =
        QObject::tr("This project's settings are passed to PlatformIO, and PlatformIO settings can "
                    "run any command. Trust the folder %1?");
    if (!ask(folder, question, parent)) {
        return false;
    }
    TrustStore::remember(folder, true);
    return true;
}

QString FolderTrust::notTrustedText()
{
    return QObject::tr("Make file not run: folder not trusted.");
}

bool FolderTrust::ask(const QString& folder, const QString& question, QWidget* parent)
{
    // An empty canonical path falls back to the folder string as the caller passed it.
    const QString shown = TrustStore::canonicalFolder(folder);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Corvane"),
                    question.arg(shown.isEmpty() ? folder : shown),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // The buttons are relabelled through tr so the translation catalogue supplies their text.
    box.button(QMessageBox::Yes)->setText(QObject::tr("Yes"));
    box.button(QMessageBox::No)->setText(QObject::tr("No"));
    // Running make is the step that cannot be taken back: Enter and Escape
    // both say No.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // Any result other than Yes, such as closing the box, counts as No.
    return DialogRunner::exec(&box) == QMessageBox::Yes;
}

#pragma once

// Where the program keeps its files, and a few text helpers.
//
// Settings live in ~/corvane/configure, work folders in ~/corvane/build. The
// path helpers create the missing folders on demand; a folder that cannot be
// made leaves a debug line and the path is built from the folders that do
// exist, so the file operations that use it fail later with their own line.

#include <QDir>
#include <QString>

#include <optional>

// One of the program's own files or folders (the translations "po", the
// manual "help/corvane.qhc", the libraries "libs/task" and "libs/driver"):
// found beside the program, in its folder or the one above it (the build
// tree holds the program in src/), whatever the working folder is; the
// working folder's when the program's folders hold none.
QString programFile(const QString& relative);

// The translations folder "po" (programFile), or the working folder itself
// when there is none.
QDir languageFolder();

// Absolute paths of the settings files; the files themselves are not touched.
QString languageFilePath();
QString optionsFilePath();
QString mruFilePath();
// The folders the user trusts or refuses to run make files from.
QString trustFilePath();

// A settings file's text; nothing for a missing or unreadable file, or for
// one far bigger than any settings file.
std::optional<QString> readSettingsFile(const QString& path);
// Write-then-rename: a failed write leaves the previous file as it was.
bool writeSettingsFile(const QString& path, const QString& text);

// The user's build folder; it is created when missing and never emptied here.
QDir buildFolder();

// Removes the folder tree at path, files first, then the folders from the
// deepest up. Symbolic links are removed as links and never entered. A path
// whose canonical form does not lie strictly inside the build folder, or that
// is itself a symbolic link, is refused. Stops with false at the first entry
// that cannot be removed; what went before stays removed.
bool removeFolder(const QString& path);

// Copies the tree below source into target; false at the first failure. The
// copies are writable by their owner, so a tree copied from read-only files can
// be removed again. With skipHidden, hidden files and folders stay behind.
bool copyFolder(const QString& source, const QString& target, bool overwrite,
                bool skipHidden = false);

// Makes "tools/build" under the working folder.
void makeToolsBuildFolder();

// The settings folder of earlier releases, "Application Data/plom" in the home folder.
QDir oldSettingsFolder();

// Backslashes doubled, double quotes escaped: the text fit for a C string literal.
QString escapeCString(const QString& text);

// Trims the text and turns every inner whitespace character into "_".
QString toIdentifier(QString& text);
QString toUpperIdentifier(QString& text);

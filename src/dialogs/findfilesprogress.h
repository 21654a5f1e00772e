#pragma once

#include <QObject>
#include <QPointer>

class FindFiles;
class QProgressDialog;
class QWidget;

// The "Find Files" progress dialog of a file search: it counts the files as
// the search reaches them and its Cancel cuts the search, which then gives
// what it found so far. Owned by the search it serves.
class FindFilesProgress : public QObject
{
    Q_OBJECT

public:
    // Hands finder a progress report through a dialog over parent.
    static FindFilesProgress* attach(FindFiles* finder, QWidget* parent);

    // Made at the first file of a search, kept for the next one; null before
    // (an empty search makes none).
    QProgressDialog* dialog() const;

private:
    FindFilesProgress(FindFiles* finder, QWidget* parent);
    bool report(int index, int count);

    QPointer<QWidget> m_parent;
    QPointer<QProgressDialog> m_dialog;
};

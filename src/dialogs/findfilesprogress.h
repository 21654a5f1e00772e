#pragma once

#include <QElapsedTimer>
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

    // Made once a search has run for the quiet time, kept for the next one;
    // null before (a search over sooner makes none).
    QProgressDialog* dialog() const;

    // How long a search runs before its dialog is made. Qt's dialog shows
    // itself no sooner than 50 ms into a search, so a search over by then (the
    // library lists at every start) has nothing to show or cancel, and making
    // the dialog cost more than the search.
    static constexpr int DefaultQuietMs = 50;
    void setQuietTime(int ms);

private:
    FindFilesProgress(FindFiles* finder, QWidget* parent);
    bool report(int index, int count);
    void makeDialog(int count);

    QPointer<QWidget> m_parent;
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_search;
    int m_quietMs = DefaultQuietMs;
};

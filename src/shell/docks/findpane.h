#pragma once

#include "editor/findtextwidget.h"
#include "files/filesearch.h"

#include <QObject>
#include <QString>

class QListWidgetItem;
class QTimer;
class QWidget;
class SourceFilesHost;

// The "Find" dock: searches the code editor's text, and with "All Files"
// every file of the board's source list in short steps on a single-shot
// timer, so the window stays responsive; a listed match opens its file
// read-only just past the match. Each window searches on its own.
class FindPane : public QObject
{
    Q_OBJECT

public:
    // How long one shot of the file search works.
    static constexpr int stepMilliseconds = 10;

    // Builds the form on pane (the dock's content widget).
    FindPane(SourceFilesHost* host, QWidget* pane, QObject* parent = nullptr);
    ~FindPane() override;

    FindTextWidget* form() { return &m_form; }
    QTimer* findTimer() const { return m_findTimer; }
    bool searching() const { return m_search.running(); }

public slots:
    void textFindClick();
    void searchTimeout();
    void textItemClicked(QListWidgetItem* item);
    // Complete but reached by nothing: backward search and search again in
    // the editor.
    void textFindPreClick();
    void textFindNextClick();
    // Ends a running file search; the project is going away.
    void stopSearch();

private:
    void startFileSearch(const QString& text);

    SourceFilesHost* m_host;
    FindTextWidget m_form;
    QTimer* m_findTimer;
    FileSearch m_search;
    QString m_lastNextText;
};

/*
 * Runs the Find dock's two searches. One is a text search in the code editor. The other is a file
 * search over the board's source list, which FileSearch advances a few milliseconds per timer shot
 * while the matches are appended to the result list. Each result keeps the file's absolute path
 * and the match offset; a click uses them to load the file into the editor, or into the source
 * viewer during a debug run.
 */
#include "shell/docks/findpane.h"

#include "model/project.h"
#include "services/codeeditor.h"
#include "services/sourceviewer.h"
#include "shell/docks/sourcefileaccess.h"
#include "shell/docks/sourcefileshost.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

FindPane::FindPane(SourceFilesHost* host, QWidget* pane, QObject* parent)
    : QObject(parent), m_host(host), m_findTimer(new QTimer(this))
{
    m_form.setupUi(pane);
    m_findTimer->setSingleShot(true);
    connect(m_form.findTextFind, &QPushButton::clicked, this, &FindPane::textFindClick);
    connect(m_form.findTextInput, &QLineEdit::returnPressed, this, &FindPane::textFindClick);
    connect(m_findTimer, &QTimer::timeout, this, &FindPane::searchTimeout);
    connect(m_form.FindTextList, &QListWidget::itemClicked, this, &FindPane::textItemClicked);
}

FindPane::~FindPane() = default;

void FindPane::textFindClick()
{
    const QString text = m_form.findTextInput->text();
    if (text.isEmpty()) {
        // An empty field lists nothing and starts no file search.
        stopSearch();
        m_form.FindTextList->clear();
        return;
    }
    m_host->viewEditor()->findFirst(text, false, false, false, true, true);
    // The file search starts only when cbCurrentFile is checked; the editor search above runs
    // either way.
    if (m_form.cbCurrentFile->isChecked()) {
        startFileSearch(text);
    }
}

void FindPane::startFileSearch(const QString& text)
{
    // The previous search and its pending timer are stopped first, so the results of two searches
    // never mix in one list.
    stopSearch();
    if (!m_host->commandProject()) {
        return;
    }
    const SourceList list = SourceFileAccess::readList(m_host);
    // Without a source list there is nothing to search, and the result list is left as it was.
    if (list.state() == SourceList::State::Missing) {
        return;
    }
    FileSearch::Options options;
    options.setFlag(FileSearch::Option::CaseSensitive, m_form.cbCaseSensitive->isChecked());
    options.setFlag(FileSearch::Option::WholeWords, m_form.cbWholeWords->isChecked());
    m_form.FindTextList->clear();
    m_search.start(SourceFileAccess::projectFolder(m_host), list.entries(), text, options);
    m_findTimer->start(stepMilliseconds);
}

void FindPane::searchTimeout()
{
    if (!m_search.running()) {
        return;
    }
    // step works for at most stepMilliseconds (10) and reports whether files remain; the matches
    // found so far are then drained.
    const bool more = m_search.step(stepMilliseconds);
    QListWidget* list = m_form.FindTextList;
    // Repaints stay off while the batch is added, so a step that yields many matches repaints
    // once.
    list->setUpdatesEnabled(false);
    const QList<FileMatch> matches = m_search.takeMatches();
    for (const FileMatch& match : matches) {
        auto* item = new QListWidgetItem(QStringLiteral("in File ") + match.relativePath +
                                         QStringLiteral(" Found: ") + match.text);
        item->setData(Qt::UserRole, match.absolutePath);
        item->setData(Qt::UserRole + 1, match.offset);
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);
    if (more) {
        // Later shots use a zero delay, so the next step runs as soon as the event loop has
        // handled pending input.
        m_findTimer->start(0);
    } else if (m_search.capped()) {
        m_host->logLine(tr("Search stopped after %1 matches.").arg(m_search.matchCount()));
    }
}

void FindPane::textItemClicked(QListWidgetItem* item)
{
    Project* project = m_host->commandProject();
    if (!item || !project) {
        return;
    }
    const QString path = item->data(Qt::UserRole).toString();
    const qint64 offset = item->data(Qt::UserRole + 1).toLongLong();
    if (path.isEmpty() || offset < 0) {
        return;
    }
    bool ok = false;
    const QString text = SourceFileAccess::readFile(m_host, path, &ok);
    if (m_host->isDebugRunning()) {
        if (ok) {
            m_host->viewSourceViewer()->showSource(path, text);
        }
        return;
    }
    // The edits of the shown task go into it before its text is replaced.
    m_host->readBackShownTask();
    CodeEditor* editor = m_host->viewEditor();
    editor->setText(text);
    project->codeMachine = nullptr;
    // The offset is clamped to the text read now: a match at offset 500 in a file that has shrunk
    // to 300 characters puts the cursor at 300.
    editor->setAbsPosition(int(qMin<qint64>(offset, text.size())));
    editor->setReadOnly(true);
}

void FindPane::textFindPreClick()
{
    const QString text = m_form.findTextInput->text();
    if (!text.isEmpty()) {
        m_host->viewEditor()->findFirst(text, false, false, false, true, false);
    }
}

void FindPane::textFindNextClick()
{
    const QString text = m_form.findTextInput->text();
    if (text.isEmpty()) {
        m_lastNextText.clear();
        return;
    }
    // The same text again continues from the last match; new text starts over with findFirst and
    // is remembered.
    if (text == m_lastNextText) {
        m_host->viewEditor()->findNext();
        return;
    }
    m_lastNextText = text;
    m_host->viewEditor()->findFirst(text, false, false, false, true, true);
}

void FindPane::stopSearch()
{
    m_search.stop();
    m_findTimer->stop();
}

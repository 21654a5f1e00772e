#pragma once

#include <Qsci/qsciscintilla.h>

class QMenu;

// The code editors' widget: QScintilla's editor with the completion list
// built from the API words only, call tips for the call around the cursor,
// completion while a call tip shows, and the debugger's entries in the
// context menu of the source viewer.
class CodeEditWidget : public QsciScintilla
{
    Q_OBJECT

public:
    explicit CodeEditWidget(QWidget* parent = nullptr);

    // While off, the owner does not pass modificationChanged(bool) on.
    bool modificationNotice = false;
    // While on, the context menu carries "Watch", "Read Watch Point" and
    // "Access Watch Point".
    bool debuggerEntries = false;

    // The source as asked; QScintilla itself is handed the API words only.
    AutoCompletionSource autoCompletionSource() const { return m_source; }

    // QScintilla's standard context menu and, when switched on, the
    // debugger's entries; the caller owns it.
    QMenu* createContextMenu();

    // While the API words are being prepared a list or call tip would show
    // nothing or the old words: the last one asked waits for the words.
    void setWordsPending(bool pending);
    bool wordsPending() const { return m_wordsPending; }

signals:
    void watchValue(const QString& text);
    void readPoint(const QString& text);
    void accessPoint(const QString& text);
    // About to ask the lexer's API words for a completion list.
    void updateCompletion();

public slots:
    void slotWatchValue();
    void slotReadPoint();
    void slotAccessPoint();

    void setAutoCompletionSource(AutoCompletionSource source) override;
    void autoCompleteFromAll() override;
    void autoCompleteFromAPIs() override;
    void autoCompleteFromDocument() override;

    virtual void callTipEx();
    virtual void varDef();
    virtual void setAbsPosition(int position);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void completeUnderCallTip(int character);

private:
    enum class Waiting
    {
        Nothing,
        Completion,
        CallTip,
    };

    void startCompletion(bool withThreshold);
    void showCallTips(int parenthesis, int commas);
    QString selectedDebugText() const;

    AutoCompletionSource m_source;
    bool m_wordsPending = false;
    Waiting m_waiting = Waiting::Nothing;
};

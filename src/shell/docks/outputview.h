#pragma once

#include <QStringList>
#include <QTextBrowser>
#include <QTextCharFormat>

class QContextMenuEvent;

// The read-only log of builds, tools and debug sessions. Each line is a
// paragraph in the look of its kind: plain lines grey, errors red, important
// lines bold green, commands black. The look never comes from the text
// cursor, which a click into a coloured line moves.
class OutputView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit OutputView(QWidget* parent = nullptr);

public slots:
    void log(const QString& text);
    void logImportant(const QString& text);
    void logError(const QString& text);
    void logCommand(const QString& command);
    void logCommand(const QStringList& command);
    void onClear();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum Kind
    {
        Plain,
        Important,
        Error,
        Command,
        Kinds
    };

    void write(Kind kind, const QString& text);

    QTextCharFormat m_formats[Kinds];
};

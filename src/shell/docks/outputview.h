#pragma once

#include <QStringList>
#include <QTextBrowser>

class QContextMenuEvent;

// The read-only log of builds, tools and debug sessions. Each line is a
// paragraph in the colour and weight that the cursor carries when it is
// written; errors, important lines and commands change them for their own
// line only.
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
    void logIn(const QColor& colour, const QString& text);
};

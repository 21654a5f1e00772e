#pragma once

#include "services/debughost.h"
#include "services/sourceviewer.h"

#include <QMap>
#include <QString>

#include <memory>

class CodeEditWidget;
class DebugHost;
class QListWidget;
class QWidget;

// The read-only source viewer of a debug session: the file GDB stopped in with an arrow on
// the program counter's line, a red circle on each breakpoint of the shown file, and the
// tables in which the session keeps GDB's breakpoints, watchpoints and watches.
class CodeReader : public SourceViewer
{
    Q_OBJECT

public:
    static constexpr int BreakpointMarker = 22;
    static constexpr int ProgramCounterMarker = 20;

    CodeReader(QWidget* window, DebugHost* host);
    // The viewer keeps the host.
    CodeReader(QWidget* window, std::unique_ptr<DebugHost> host);

    QWidget* viewerWidget() const override;
    CodeEditWidget* viewer() const { return m_viewer; }

    QString shownFile() const { return m_shownFile; }
    QString pcFile() const { return m_pcFile; }
    int pcLine() const { return m_pcLine; }
    const QMap<QString, int>& breakpoints() const { return m_breakpoints; }
    const QMap<QString, int>& watchpoints() const { return m_watchpoints; }
    const QMap<QString, QString>& watchExpressions() const { return m_watchExpressions; }
    const QMap<QString, QString>& watchValues() const { return m_watchValues; }

    void setBreakpoint(const QString& key, int number) override;
    void removeBreakpointNumber(int number) override;
    void setWatchpoint(const QString& expression, int number) override;
    void setWatch(const QString& name, const QString& expression, const QString& value) override;
    void setWatchValue(const QString& name, const QString& value) override;
    void clearTables() override;

    // A file picked in the source tree: shown with its breakpoints, and the
    // arrow only when it is the file the board stopped in.
    void showSource(const QString& path, const QString& text) override;

    void refreshBreakpoints() override;
    void refreshWatchValues() override;

public slots:
    // Shows the file; a line above 0 also moves the arrow and the caret there.
    void showFileNunmber(const QString& path, const QString& line, const QString& name) override;
    void marginClicked(int margin, int line, Qt::KeyboardModifiers modifiers);

signals:
    void showMessage(const QString& text, int milliseconds);

private:
    static bool sameFile(const QString& a, const QString& b);

    std::unique_ptr<DebugHost> m_ownedHost;
    DebugHost* m_host;
    CodeEditWidget* m_viewer;
    QString m_pcFile;
    QString m_shownFile;
    int m_pcLine = 0;
    QMap<QString, int> m_breakpoints;
    QMap<QString, int> m_watchpoints;
    QMap<QString, QString> m_watchExpressions;
    QMap<QString, QString> m_watchValues;
};

#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

class Builder;
class QActionGroup;

// Runs one builder's build on a thread of its own and passes the builder's
// messages on, in order, to receivers on the thread that made it. The child
// processes of a build are made, read and ended on the worker alone. The
// action group is disabled while a build runs, both changes made on the
// thread that made the object.
class BackgroundBuilder : public QThread
{
    Q_OBJECT

public:
    BackgroundBuilder(QObject* parent, const QString& platform, int option);
    // Ends a running build's child by its id and waits for the worker.
    ~BackgroundBuilder() override;

    void setActionGroup(QActionGroup* actions);
    // Starts a build. Refused, with buildFinished(false), while one runs or
    // when the platform named no builder.
    void startBuild(bool upload);

    // Null when the platform named no builder.
    Builder* builder() const { return m_builder; }

signals:
    void buildFinished(bool ok);
    void logCommand(const QStringList& commandLine);
    void logImportant(const QString& line);
    void logError(const QString& line);
    void log(const QString& line);

protected:
    void run() override;

private:
    void setActionsEnabled(bool enabled);

    Builder* m_builder = nullptr;
    QPointer<QActionGroup> m_actions;
    bool m_upload = false;
};

/*
 * Owns the Builder that createBuilder makes for a platform and option, forwards its log signals,
 * and runs its build on the worker through run. startBuild stores the upload flag and disables the
 * action group before start. The finished connection enables the group again.
 */
#include "firmware/backgroundbuilder.h"

#include "firmware/builder.h"
#include "firmware/buildercmd.h"
#include "firmware/buildlog.h"
#include "firmware/createbuilder.h"

#include <QActionGroup>

BackgroundBuilder::BackgroundBuilder(QObject* parent, const QString& platform, int option)
    : QThread(parent), m_builder(createBuilder(this, platform, option))
{
    if (m_builder) {
        // AutoConnection decides at emit time: emitted on the worker, these signals are queued to
        // this object's thread, which keeps their order.
        connect(m_builder, &Builder::log, this, &BackgroundBuilder::log);
        connect(m_builder, &Builder::logCommand, this, &BackgroundBuilder::logCommand);
        connect(m_builder, &Builder::logError, this, &BackgroundBuilder::logError);
        connect(m_builder, &Builder::logImportant, this, &BackgroundBuilder::logImportant);
        // Once, here: a connection made per run would report each end again
        // for every build run before.
        if (auto* command = qobject_cast<BuilderCmd*>(m_builder)) {
            connect(command, &BuilderCmd::sgFinished, this, &BackgroundBuilder::buildFinished);
        }
    }
    // finished is raised on the worker; the receiver's thread takes the change.
    connect(this, &QThread::finished, this, [this] { setActionsEnabled(true); });
}

BackgroundBuilder::~BackgroundBuilder()
{
    // requestStop only sets the builder's stop flag; wait then blocks until run returns, since
    // destroying a running QThread is fatal.
    if (isRunning() && m_builder) {
        m_builder->requestStop();
    }
    wait();
}

void BackgroundBuilder::setActionGroup(QActionGroup* actions)
{
    m_actions = actions;
}

void BackgroundBuilder::startBuild(bool upload)
{
    if (isRunning()) {
        qCWarning(lcFirmware, "BackgroundBuilder thread already running.");
        // A refused start still reports buildFinished(false), so a caller waiting for the end is
        // told.
        emit buildFinished(false);
        return;
    }
    if (!m_builder) {
        emit buildFinished(false);
        return;
    }
    // Set before start, so run reads on the worker the value given here.
    m_upload = upload;
    setActionsEnabled(false);
    start(QThread::InheritPriority);
}

void BackgroundBuilder::run()
{
    m_builder->build(m_upload);
}

void BackgroundBuilder::setActionsEnabled(bool enabled)
{
    if (m_actions) {
        m_actions->setEnabled(enabled);
    }
}

/*
 * Implements the integrity check's view on top of the form. The check reports results, shares and
 * the protocol through the ICheckView overrides, which set pictures and texts on the form's
 * labels. The tick and cross pixmaps are drawn once, at construction. The progress dialog exists
 * only from beginProgress to endProgress, and its setters do nothing outside that span.
 * connectFinished passes the closing of this dialog on to the task's checkFinished.
 */
#include "dialogs/icheckdlgimpl.h"

#include "model/machine.h"
#include "model/projectwindow.h"

#include <QLabel>
#include <QPainter>
#include <QProgressDialog>
#include <QTextBrowser>

namespace {

QPixmap emptyPicture()
{
    QPixmap picture(20, 20);
    // Transparent, so only the drawn strokes show over the label's background.
    picture.fill(Qt::transparent);
    return picture;
}

QPixmap tickPicture()
{
    QPixmap picture = emptyPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 160, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tick goes down from (4, 10.5) to (8.5, 15), then up to (16, 4.5), inside the 20 pixel
    // square.
    const QPointF tick[] = {{4.0, 10.5}, {8.5, 15.0}, {16.0, 4.5}};
    painter.drawPolyline(tick, 3);
    return picture;
}

QPixmap crossPicture()
{
    QPixmap picture = emptyPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(210, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5, 5), QPointF(15, 15));
    painter.drawLine(QPointF(15, 5), QPointF(5, 15));
    return picture;
}

} // namespace

ICheckDlgImpl::ICheckDlgImpl(QWidget* parent, ProjectWindow* window)
    : QDialog(parent), passPixmap(tickPicture()), failPixmap(crossPicture()), m_window(window)
{
    // Builds the form on this dialog; from here on, every label pointer used below is set.
    setupUi(this);
}

ICheckDlgImpl::~ICheckDlgImpl() = default;

void ICheckDlgImpl::showResult(QLabel* label, bool passed)
{
    // QPixmap is implicitly shared, so giving the same picture to several labels copies no pixels.
    label->setPixmap(passed ? passPixmap : failPixmap);
}

void ICheckDlgImpl::setConditionsResult(bool passed)
{
    showResult(pm_unambcond, passed);
}

void ICheckDlgImpl::setInitialStateResult(bool passed)
{
    showResult(pm_startstate, passed);
}

void ICheckDlgImpl::setFinalStateResult(bool passed)
{
    showResult(pm_endstate, passed);
}

void ICheckDlgImpl::setDeadlocksResult(bool passed)
{
    showResult(pm_deadlocks, passed);
}

void ICheckDlgImpl::setStateCodesResult(bool passed)
{
    showResult(pm_statecodes, passed);
}

void ICheckDlgImpl::setCompletenessText(const QString& text)
{
    lb_completeness_val->setText(text);
}

void ICheckDlgImpl::setCompletenessEnabled(bool enabled)
{
    // The value and its caption are enabled or greyed together.
    lb_completeness_val->setEnabled(enabled);
    lb_completeness->setEnabled(enabled);
}

void ICheckDlgImpl::setStatesReachableText(const QString& text)
{
    lb_statesreachable_val->setText(text);
}

void ICheckDlgImpl::setFinalStatesReachableText(const QString& text)
{
    lb_endstatesreachable_val->setText(text);
}

void ICheckDlgImpl::setTransitionsConnectedText(const QString& text)
{
    lb_transconnected_val->setText(text);
}

void ICheckDlgImpl::setProtocol(const QString& text)
{
    // Plain: condition names and "<->" are not markup.
    tb_protocol->setPlainText(text);
}

void ICheckDlgImpl::beginProgress(const QString& label, const QString& cancelText, int minimum,
                                  int maximum)
{
    // Its Cancel button has no effect on the run, which is short and
    // synchronous.
    m_progress = std::make_unique<QProgressDialog>(label, cancelText, minimum, maximum);
    m_progress->setWindowModality(Qt::WindowModal);
    // Qt shows the dialog only when the run is expected to take longer than one second.
    m_progress->setMinimumDuration(1000);
}

void ICheckDlgImpl::setProgressValue(int value)
{
    // Calls before beginProgress or after endProgress do nothing.
    if (m_progress)
        m_progress->setValue(value);
}

void ICheckDlgImpl::setProgressLabel(const QString& label)
{
    if (m_progress)
        m_progress->setLabelText(label);
}

void ICheckDlgImpl::endProgress()
{
    // Destroying the progress dialog also hides it, and it leaves the pointer null until the next
    // run.
    m_progress.reset();
}

QProgressDialog* ICheckDlgImpl::progressDialog() const
{
    return m_progress.get();
}

void ICheckDlgImpl::setWaitCursor()
{
    // The cursor is set on the parent window; without a parent, nothing changes.
    if (QWidget* window = parentWidget())
        window->setCursor(Qt::WaitCursor);
}

void ICheckDlgImpl::setArrowCursor()
{
    if (QWidget* window = parentWidget())
        window->setCursor(Qt::ArrowCursor);
}

void ICheckDlgImpl::repaintWindow()
{
    // The project window repaints its canvas; without one, the parent widget gets an ordinary
    // update.
    if (m_window)
        m_window->repaintViewport();
    else if (QWidget* window = parentWidget())
        window->update();
}

void ICheckDlgImpl::showDialog()
{
    // show returns at once, so the dialog stays open beside the window.
    show();
}

QMetaObject::Connection ICheckDlgImpl::connectFinished(Machine* task)
{
    // A null task gets an empty connection, which connects nothing.
    if (!task)
        return QMetaObject::Connection();
    // finished is emitted on accept, reject or close, so the task hears of every closing.
    return connect(this, &QDialog::finished, task, &Machine::checkFinished);
}

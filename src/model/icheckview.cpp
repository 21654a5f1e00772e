/*
 * Supplies the do-nothing defaults of the check view, which also serve as the silent view a check
 * uses when it has no dialog.
 */
#include "model/icheckview.h"

ICheckView::~ICheckView() = default;

void ICheckView::setConditionsResult(bool) {}

void ICheckView::setInitialStateResult(bool) {}

void ICheckView::setFinalStateResult(bool) {}

void ICheckView::setDeadlocksResult(bool) {}

void ICheckView::setStateCodesResult(bool) {}

void ICheckView::setCompletenessText(const QString&) {}

void ICheckView::setCompletenessEnabled(bool) {}

void ICheckView::setStatesReachableText(const QString&) {}

void ICheckView::setFinalStatesReachableText(const QString&) {}

void ICheckView::setTransitionsConnectedText(const QString&) {}

void ICheckView::setProtocol(const QString&) {}

void ICheckView::beginProgress(const QString&, const QString&, int, int) {}

void ICheckView::setProgressValue(int) {}

void ICheckView::setProgressLabel(const QString&) {}

void ICheckView::endProgress() {}

void ICheckView::setWaitCursor() {}

void ICheckView::setArrowCursor() {}

void ICheckView::repaintWindow() {}

void ICheckView::showDialog() {}

QMetaObject::Connection ICheckView::connectFinished(Machine*)
{
    // A default-constructed connection is not connected, so a later disconnect of it does nothing.
    return QMetaObject::Connection();
}

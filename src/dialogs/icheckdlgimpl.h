#pragma once

#include "dialogs/icheckdlg.h"
#include "model/icheckview.h"

#include <QDialog>
#include <QPixmap>

#include <memory>

class ProjectWindow;
class QProgressDialog;

// The non-modal result dialog of the integrity check. Its parent is the main
// window, whose cursor it sets during a run; the window's canvas is repainted
// afterwards through the window's model interface.
class ICheckDlgImpl : public QDialog, public ICheckDlg, public ICheckView
{
    Q_OBJECT

public:
    explicit ICheckDlgImpl(QWidget* parent = nullptr, ProjectWindow* window = nullptr);
    ~ICheckDlgImpl() override;

    void setConditionsResult(bool passed) override;
    void setInitialStateResult(bool passed) override;
    void setFinalStateResult(bool passed) override;
    void setDeadlocksResult(bool passed) override;
    void setStateCodesResult(bool passed) override;

    void setCompletenessText(const QString& text) override;
    void setCompletenessEnabled(bool enabled) override;
    void setStatesReachableText(const QString& text) override;
    void setFinalStatesReachableText(const QString& text) override;
    void setTransitionsConnectedText(const QString& text) override;
    void setProtocol(const QString& text) override;

    void beginProgress(const QString& label, const QString& cancelText, int minimum,
                       int maximum) override;
    void setProgressValue(int value) override;
    void setProgressLabel(const QString& label) override;
    void endProgress() override;

    void setWaitCursor() override;
    void setArrowCursor() override;
    void repaintWindow() override;
    void showDialog() override;
    QMetaObject::Connection connectFinished(Machine* task) override;

    // A green tick and a red cross, 20 by 20 pixels.
    QPixmap passPixmap;
    QPixmap failPixmap;

    // The progress dialog of the running check; null between runs.
    QProgressDialog* progressDialog() const;

private:
    void showResult(QLabel* label, bool passed);

    std::unique_ptr<QProgressDialog> m_progress;
    ProjectWindow* m_window;
};

#pragma once

#include "files/filedialogs.h"

#include <QPointer>

#include <memory>

class QFileDialog;
class QMessageBox;
class QWidget;

// The file service's dialogs as real modal Qt dialogs over the main window.
// The project, STM32CubeMX, import and export dialogs are made once and
// reused, so each keeps the folder the user last visited; the task dialog is
// made for each use. The dialogs never ask about overwriting: the file
// service asks its own question.
class QtFileDialogs : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget* window);
    ~QtFileDialogs() override;

    QString getOpenFileName(Dialog dialog, const QString& filter) override;
    QString getSaveFileName(Dialog dialog, const QString& selected, const QString& filter) override;
    bool askStateCodes(const QString& text) override;
    QString getExistingDirectory(const QString& title, const QString& start) override;

private:
    QFileDialog* makeDialog(const QString& filter, bool contextHelp) const;
    QFileDialog* dialogFor(Dialog dialog) const;
    QString run(QFileDialog* dialog, const QString& filter, Dialog kind);

    QPointer<QWidget> m_window;
    // The window is their parent too and may delete them first.
    QPointer<QFileDialog> m_projectDialog;
    QPointer<QFileDialog> m_stm32Dialog;
    QPointer<QFileDialog> m_importDialog;
    QPointer<QFileDialog> m_exportDialog;
    std::unique_ptr<QMessageBox> m_stateCodeQuestion;
};

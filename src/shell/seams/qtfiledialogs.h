#pragma once

#include "files/filedialogs.h"

#include <QPointer>

#include <memory>

class QFileDialog;
class QMessageBox;
class QWidget;

// The file service's dialogs as real modal Qt dialogs over the main window.
// The project, STM32CubeMX, import and export dialogs are made at their first
// use (the window shows sooner without them) and then reused, so each keeps
// the folder the user last visited; the task dialog is made for each use. The dialogs never ask
// about overwriting: the file service asks its own question.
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
    QFileDialog* dialogFor(Dialog dialog);
    // The kept dialog, made at the first call; null once the window took it.
    QFileDialog* kept(QPointer<QFileDialog>& dialog, bool& made, const char* filter,
                      bool contextHelp);
    QString run(QFileDialog* dialog, const QString& filter, Dialog kind);

    QPointer<QWidget> m_window;
    // The window is their parent too and may delete them first.
    QPointer<QFileDialog> m_projectDialog;
    QPointer<QFileDialog> m_stm32Dialog;
    QPointer<QFileDialog> m_importDialog;
    QPointer<QFileDialog> m_exportDialog;
    bool m_projectMade = false;
    bool m_stm32Made = false;
    bool m_importMade = false;
    bool m_exportMade = false;
    std::unique_ptr<QMessageBox> m_stateCodeQuestion;
};

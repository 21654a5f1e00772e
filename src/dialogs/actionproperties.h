#pragma once

#include "dialogs/codeeditormaker.h"

#include <QDialog>
#include <QStringList>

class CodeEditor;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// Edits a state's entry or exit code, shown as a whole function; only one
// function returning void without parameters is accepted.
class ActionProperties : public QDialog
{
    Q_OBJECT

public:
    explicit ActionProperties(QWidget* parent, const CodeEditorMaker& maker);

    void setTitle(const QString& title);
    void setCode(const QString& code);
    QString getCode() const;
    void setCompletionWords(const QStringList& words);

    QVBoxLayout* vboxLayout = nullptr;
    CodeEditor* te_description = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

public slots:
    void validate();
};

#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// Lists the plain files of one folder whose names begin with the chosen name (a
// case-sensitive wildcard) and returns the full path of the one the user picks. Other
// folders are reached through the folder chooser of DialogRunner.
class FindFileDialog : public QDialog
{
    Q_OBJECT

public:
    FindFileDialog(QWidget* parent, const QStringList& names, const QString& folder,
                   const QString& title);

    // The full path of the chosen file; empty until one is chosen.
    QString selectedFile;

private slots:
    void browse();
    void okFile(QTreeWidgetItem* item);
    void okFile();
    void update();

private:
    QTreeWidget* fileTree;
    QComboBox* folderBox;
    QComboBox* nameBox;
    QLabel* folderLabel;
    QLabel* nameLabel;
    QDialogButtonBox* buttons;
    QToolButton* browseButton;
};

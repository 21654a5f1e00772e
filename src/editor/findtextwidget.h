#pragma once

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The find panel's form, laid out on a plain widget (the "Find" dock's
// content): the search field and its options above the list of matches.
// The form defines no behaviour; its user connects the widgets.
class FindTextWidget
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLineEdit* findTextInput = nullptr;
    QPushButton* findTextFind = nullptr;
    QCheckBox* cbCaseSensitive = nullptr;
    QCheckBox* cbWholeWords = nullptr;
    QCheckBox* cbCurrentFile = nullptr;
    QListWidget* FindTextList = nullptr;
};

#pragma once

#include <QtGlobal>

#include <initializer_list>

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QTextEdit;
class QVBoxLayout;
class QWidget;

// Small builders the hand-written forms share, so that every form names and
// shapes its widgets the same way.

QLabel* formLabel(QWidget* parent, const char* name);
// A label with a sunken panel frame, such as a colour or font sample.
QLabel* formSampleLabel(QWidget* parent, const char* name);
QLineEdit* formLineEdit(QWidget* parent, const char* name);
QPushButton* formButton(QWidget* parent, const char* name);
// A description editor: plain text only, since a description is stored as
// typed and pasted markup must not turn into formatting.
QTextEdit* formDescription(QWidget* parent, const char* name);

// What the dialogs' Qt 3 style constructors share: the object name, the
// modal flag, and no context-help button in the title bar.
void prepareDialog(QDialog* dialog, const char* name, bool modal);
// Tab runs through the widgets in the given order.
void formTabOrder(std::initializer_list<QWidget*> widgets);
// A row with the OK button (the default one) beside the Cancel button.
QHBoxLayout* formOkCancelRow(QPushButton* ok, QPushButton* cancel);
// The standard OK and Cancel buttons, named "buttonBox", accepting and
// rejecting the dialog.
QDialogButtonBox* formButtonBox(QDialog* dialog);
// A horizontal spacer of 40 x 20 that takes up free width.
QSpacerItem* formSpacer();
// The dialog's own column: margins 11, spacing 6.
QVBoxLayout* formMainLayout(QDialog* dialog);

#pragma once

#include <QObject>

class QDialog;

// Lets Esc, Enter and Return pass a dialog that serves as a page inside
// another dialog: left to the page, Esc would reject and hide the page alone
// and Enter would look for a default button the page does not have. Passed
// on, they reach the dialog around the page, which cancels or accepts as a
// whole.
class EmbeddedPageKeys : public QObject
{
    Q_OBJECT

public:
    explicit EmbeddedPageKeys(QObject* parent = nullptr);

    // Watches the page for as long as both live.
    void watch(QDialog* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

#pragma once

#include "dialogs/zarnpropertiesdlg.h"

#include <QDialog>
#include <QList>
#include <QString>

class Interface;
class QListWidgetItem;
class QPoint;

// Chooses the signal of the source task and the slot of the target task
// that a connection routes. The caller assigns the four function lists
// (not owned) before each run and reads the chosen names after OK.
class ZarnPropertiesDlgImpl : public QDialog, public ZarnPropertiesDlg
{
    Q_OBJECT

public:
    explicit ZarnPropertiesDlgImpl(QWidget* parent = nullptr, const char* name = nullptr,
                                   bool modal = false, Qt::WindowFlags flags = {});
    ~ZarnPropertiesDlgImpl() override;

    // "type name(ptype,ptype)": what the lists show.
    static QString displayText(const Interface* function);
    // "type (ptype,ptype)": what a signal and a slot must share to connect.
    static QString signature(const Interface* function);

    void reset();
    void showSignals();
    void selectSignal(const QString& text);
    void selectSlot(const QString& text);
    QString getSignalName() const;
    QString getSlotName() const;
    int getType() const;

    QList<Interface*> sourceSlots;
    QList<Interface*> sourceSignals;
    QList<Interface*> targetSlots;
    QList<Interface*> targetSignals;

public slots:
    void validate();
    void binaryClicked();
    void asciiClicked();
    void freeTextClicked();
    void anyClicked();
    void defaultClicked();
    void invertClicked();
    void sourceClick(QListWidgetItem* item);
    void sourceClick(const QString& text);
    void sourceDoubleClick(QListWidgetItem* item);
    void deleteSeedSlot();

private slots:
    void on_sourceList_customContextMenuRequested(const QPoint& point);
};

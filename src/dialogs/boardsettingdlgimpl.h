#pragma once

#include "dialogs/boardsettingdlg.h"
#include "dialogs/boardsettings.h"

#include <QDialog>
#include <QList>
#include <QPair>

#include <functional>

// Shows the project's PlatformIO setting string as fourteen fields and
// builds it again from them. The upload port list offers the device paths
// of the machine's serial ports, which is what PlatformIO takes on Linux.
class BoardSettingDlgImpl : public QDialog, public BoardSettingDlg
{
    Q_OBJECT

public:
    // The serial ports as (name, device path) pairs.
    using PortLister = std::function<QList<QPair<QString, QString>>()>;

    explicit BoardSettingDlgImpl(QWidget* parent = nullptr, const char* name = nullptr,
                                 bool modal = false, Qt::WindowFlags flags = {},
                                 const PortLister& ports = {});

    // Fields of keys the text does not hold keep what they show; items of
    // other keys come back from getSettings as they stood.
    void setSettings(const QString& text);
    QString getSettings() const;

public slots:
    void validate();

private:
    QStringList m_others;
};

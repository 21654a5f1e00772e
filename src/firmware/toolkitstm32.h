#pragma once

#include "firmware/toolkit.h"

// The GNU ARM Embedded tool chain and the STM32 serial flash loader, both in
// the program's tools folder (programs not there are taken from the search
// path). One instance for the program's run, shared through toolkitForBoard.
class ToolkitStm32 : public Toolkit
{
public:
    static ToolkitStm32& instance();

    QString binPath() const override;
    // The STM32 kit has no root folder: this does nothing.
    void setRootPath(const QString& root) override;
    QString rootPath() const override;
    QString toolPath(unsigned kind) const override;
    QStringList cFlags(int variant) const override;
    QStringList cxxFlags(int variant) const override;
    QStringList asmFlags() const override;
    QStringList linkFlags() const override;
    QStringList extraFlags() const override;
    QString flasherPath() const override;
    QStringList flasherFlags() const override;

    // The tools folder the kit looks in; the running program's by default.
    void setToolsFolder(const QString& folder) { m_toolsFolder = folder; }
    QString toolsFolder() const;

private:
    ToolkitStm32() = default;

    QString m_toolsFolder;
};

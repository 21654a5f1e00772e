#pragma once

#include "firmware/toolkit.h"

// The AVR tool chain inside an Arduino IDE installation, whose folder is the
// kit's root. One instance for the program's run, shared through
// toolkitForBoard: a root set by one caller is seen by all.
class ToolkitAvr : public Toolkit
{
public:
    static ToolkitAvr& instance();

    QString binPath() const override;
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

private:
    ToolkitAvr() = default;

    QString m_root;
};

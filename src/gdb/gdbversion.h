#pragma once

#include <QString>

// Reads GDB's version banner: `version` as major * 10000 + minor * 100 + patch, the build
// number, and whether the banner is Apple's or QNX's. A field beyond an int counts 0.
void readGdbVersion(const QString& banner, int* version, int* buildVersion, bool* appleBanner,
                    bool* qnxBanner);

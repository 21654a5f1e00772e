/*
 * Defines the lcFirmware logging category that the header declares, for the firmware traces.
 */
#include "firmware/buildlog.h"

Q_LOGGING_CATEGORY(lcFirmware, "corvane.firmware")

// A stand-in for the J-Link GDB server: qemu-system-arm serves as probe and board, so a debug
// session can be tried without either.
#include "gdbserverstandin.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    GdbServerStandIn standIn;
    if (!standIn.start(app.arguments()))
        return standIn.exitCode();
    return app.exec();
}

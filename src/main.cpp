/*
 * Hands the command line and the module's services to startup.
 */
#include "shell/programservices.h"
#include "shell/startup.h"

int main(int argc, char* argv[])
{
    return runCorvane(argc, argv, moduleServices());
}

#include "servicefactory.h"
#include "startup.h"

int main(int argc, char* argv[])
{
    // Each subsystem that is built replaces its stand-in here.
    const ServiceFactory services = ServiceFactory::standIns();
    return runCorvane(argc, argv, services);
}

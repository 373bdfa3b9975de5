// tarnello-host: the stand-in host's command line.

#include "host/commands/Commands.h"

#include <cstring>
#include <iostream>

namespace
{
// Prints the commands to standard error and returns 2, the same status the renderer uses for
// refused input, so a script sees one code for every kind of bad command line.
int usage()
{
    std::cerr << "usage: tarnello-host <command> [options]\n"
                 "commands:\n"
                 "  describe [--bundle PATH]   print what the bundle registers\n"
                 "  render [options]           render audio through the bundle\n"
                 "  editor [options]           open the plug-in's editor in a window\n";
    return 2;
}
} // namespace

// Each command gets the arguments from its own name on, so argc - 1 and argv + 1 give it its name
// as argv[0]. A missing or unknown command falls through to usage().
int main (int argc, char** argv)
{
    if (argc < 2)
        return usage();

    const char* command = argv[1];
    if (std::strcmp (command, "describe") == 0)
        return tarnello::host::runDescribe (argc - 1, argv + 1);
    if (std::strcmp (command, "render") == 0)
        return runRender (argc - 1, argv + 1);
    if (std::strcmp (command, "editor") == 0)
        return runEditor (argc - 1, argv + 1);
    return usage();
}

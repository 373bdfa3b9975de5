// tarnello-host describe [--bundle PATH]: loads the bundle, registers it with
// the stand-in host and prints what it registered.

#include "host/BundleLoader.h"
#include "host/RegistrationText.h"
#include "host/StandInHost.h"
#include "host/commands/Commands.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace tarnello::host
{
std::string defaultBundlePath()
{
    // Linux only: /proc/self/exe names this program, e.g. /work/build/bin/tarnello-host, and going
    // two levels up gives /work/build/aax/Tarnello.aaxplugin. When the link cannot be read, the
    // bare bundle name is returned and resolves against the working directory.
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink ("/proc/self/exe", ec);
    if (ec)
        return "Tarnello.aaxplugin";
    return (executable.parent_path().parent_path() / "aax" / "Tarnello.aaxplugin").string();
}

int runDescribe (int argc, char** argv)
{
    std::string bundlePath = defaultBundlePath();
    for (int i = 1; i < argc; ++i)
    {
        // A --bundle with no following value, or any other argument, falls through to the usage
        // message and exit code 2.
        if (std::strcmp (argv[i], "--bundle") == 0 && i + 1 < argc)
        {
            bundlePath = argv[++i];
        }
        else
        {
            std::cerr << "usage: tarnello-host describe [--bundle PATH]\n";
            return 2;
        }
    }

    std::string error;
    auto bundle = Bundle::load (bundlePath, error);
    if (bundle == nullptr)
    {
        std::cerr << "tarnello-host: " << error << '\n';
        return 1;
    }

    // The inner block ends the host's life before the function returns, while the bundle outlives
    // it.
    int exitCode = 0;
    {
        StandInHost host;
        const ACFRESULT started = bundle->startup (host.unknown());
        if (started != ACF_OK)
        {
            std::cerr << "tarnello-host: ACFStartup answered " << started << '\n';
            return 1;
        }

        IACFPluginDefinition* definition = nullptr;
        const ACFRESULT registered = bundle->registerPlugin (host.unknown(), &definition);
        // Only the collection record is used, so the returned definition is released at once.
        if (definition != nullptr)
            definition->Release();

        // A success answer with no collection recorded still counts as failure; the plug-in's
        // traces are printed to help explain it.
        if (registered != ACF_OK || host.lastCollection() == nullptr)
        {
            std::cerr << "tarnello-host: ACFRegisterPlugin answered " << registered << '\n';
            for (const auto& trace : host.traces())
                std::cerr << "  trace: " << trace.message << '\n';
            exitCode = 1;
        }
        else
        {
            printDescription (std::cout, *host.lastCollection());
        }

        bundle->shutdown (host.unknown());
        const ACFRESULT live = bundle->canUnloadNow (host.unknown());
        // A nonzero answer is reported as the number of objects still alive and sets exit code 1,
        // even after a successful print.
        if (live != 0)
        {
            std::cerr << "tarnello-host: " << live << " plug-in objects still alive after shut-down\n";
            exitCode = 1;
        }
    }
    return exitCode;
}
} // namespace tarnello::host

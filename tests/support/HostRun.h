// tarnello-host run as the user runs it, for the tests of its commands: by a shell
// command line, or as a process of its own to signal or wait for.
#pragma once

#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tarnello::test
{
struct Run
{
    int exitCode = -1;
    std::string output;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream stream (output);
        for (std::string line; std::getline (stream, line);)
            result.push_back (line);
        return result;
    }
};

// tarnello-host started with `arguments` (what follows the program's name) in
// `workFolder`, its output caught in files there, for a test that signals it or
// waits for it; finish() gives the exit status and both streams.
class HostProcess : public Program
{
public:
    HostProcess (const std::vector<std::string>& arguments, const std::filesystem::path& workFolder)
        : Program (withProgram (arguments), workFolder, workFolder)
    {
    }

private:
    static std::vector<std::string> withProgram (const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all { TARNELLO_HOST_PROGRAM };
        all.insert (all.end(), arguments.begin(), arguments.end());
        return all;
    }
};

// tarnello-host with the arguments as a shell would pass them, after the
// environment settings; what it printed on either stream comes back as one. A run
// still going after `seconds` is killed (exit code -2).
inline Run runHost (const std::string& arguments, const std::string& environment = {}, double seconds = 60.0)
{
    const auto result = runCommandLine (environment + " '" + TARNELLO_HOST_PROGRAM + "' " + arguments,
                                        privateHome() / "host-runs", seconds);
    return { result.status, result.out };
}

inline std::filesystem::path artifact (const std::string& name)
{
    return artifactsFolder() / name;
}

inline const std::string bundleOption = std::string ("--bundle '") + TARNELLO_PRODUCT_BUNDLE + "'";
} // namespace tarnello::test

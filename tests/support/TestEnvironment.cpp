/*
 * Gives each test process a private HOME: a new folder with a random name under the system temp
 * folder, made on first use and kept for the life of the process. enterPrivateHome points HOME and
 * XDG_CONFIG_HOME into it, and removePrivateHome deletes it with its contents.
 */
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <random>
#include <string>

namespace
{
std::filesystem::path makePrivateHome()
{
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        auto candidate = base / ("tarnello-test-" + std::to_string (rd()));
        std::error_code ec;
        if (std::filesystem::create_directory (candidate, ec))
            return candidate;
    }
    // Once 100 random names have all failed, the process aborts, so no test ever runs with the
    // real HOME.
    std::abort();
}
} // namespace

namespace tarnello::test
{
bool haveDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != '\0';
}

const std::filesystem::path& privateHome()
{
    // The static is initialised once, so every later call returns the same folder.
    static const std::filesystem::path home = makePrivateHome();
    return home;
}

void enterPrivateHome()
{
    const auto& home = privateHome();
    const auto config = home / ".config";
    std::filesystem::create_directories (config);
    setenv ("HOME", home.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
}

void removePrivateHome()
{
    std::error_code ec;
    std::filesystem::remove_all (privateHome(), ec);
}

std::filesystem::path artifactsFolder (const std::string& subfolder)
{
    auto folder = std::filesystem::path (TARNELLO_TEST_ARTIFACTS_DIR);
    if (! subfolder.empty())
        folder /= subfolder;
    std::error_code ec;
    std::filesystem::create_directories (folder, ec);
    return folder;
}
} // namespace tarnello::test

#pragma once

// The product reads and writes the user's settings and presets folder: a benchmark that
// makes one points HOME and XDG_CONFIG_HOME at a folder of its own for the while.

#include <cstdlib>
#include <filesystem>

namespace bench
{
class PrivateHome
{
public:
    PrivateHome() : folder (std::filesystem::temp_directory_path() / "tarnello-bench-home")
    {
        std::filesystem::create_directories (folder / ".config");
        setenv ("HOME", folder.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", (folder / ".config").c_str(), 1);
    }

    ~PrivateHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }

    PrivateHome (const PrivateHome&) = delete;
    PrivateHome& operator= (const PrivateHome&) = delete;

private:
    const std::filesystem::path folder;
};
} // namespace bench

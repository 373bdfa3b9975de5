#pragma once

// A small disk of its own for tests of what a full disk does to the user's files: a
// tmpfs mounted on an empty folder. Only root may mount one (CI runs as root); for
// anyone else `mounted()` is false and the test skips.

#include <juce_core/juce_core.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tarnello::test
{
class SmallDisk
{
public:
    SmallDisk (const std::filesystem::path& folderIn, std::size_t bytes) : where (folderIn)
    {
        std::error_code ec;
        std::filesystem::remove_all (where, ec);
        std::filesystem::create_directories (where, ec);
        if (ec || ::geteuid() != 0)
            return;
        const auto options = "size=" + std::to_string (bytes) + ",mode=0755";
        isMounted = ::mount ("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }

    ~SmallDisk()
    {
        if (isMounted)
            ::umount2 (where.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove_all (where, ec);
    }

    SmallDisk (const SmallDisk&) = delete;
    SmallDisk& operator= (const SmallDisk&) = delete;

    bool mounted() const { return isMounted; }
    juce::File folder() const { return juce::File (juce::String (where.string())); }

    // Takes up the free space with a file of its own until at most `leaveFree` bytes
    // (whole pages) are left.
    void fill (std::size_t leaveFree)
    {
        const auto filler = (where / ".filler").string();
        const int fd = ::open (filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const std::vector<char> page (4096, 'x');
        off_t written = 0;
        for (;;)
        {
            const auto n = ::write (fd, page.data(), page.size());
            if (n <= 0)
                break;
            written += n;
        }
        const auto keep = written - (off_t) ((leaveFree + page.size() - 1) / page.size() * page.size());
        const bool trimmed = ::ftruncate (fd, keep > 0 ? keep : 0) == 0;
        juce::ignoreUnused (trimmed);
        ::close (fd);
    }

    // Every file in the disk's folder but the filler, by name.
    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (const auto& entry : std::filesystem::directory_iterator (where))
            if (entry.path().filename() != ".filler")
                names.add (juce::String (entry.path().filename().string()));
        names.sort (false);
        return names;
    }

private:
    std::filesystem::path where;
    bool isMounted = false;
};
} // namespace tarnello::test

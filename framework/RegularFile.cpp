#include "framework/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile
{
namespace
{
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
};

bool isSmallRegularFile (const struct stat& info, std::size_t maxBytes)
{
    return S_ISREG (info.st_mode) && info.st_size >= 0 && (std::size_t) info.st_size <= maxBytes;
}
} // namespace

std::optional<juce::MemoryBlock> read (const juce::File& file, std::size_t maxBytes)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return std::nullopt;

    // Looked at before opening, so that opening never waits for a FIFO's writer;
    // non-blocking as well, for a file swapped in between the two.
    struct stat before {};
    if (::stat (path.toRawUTF8(), &before) != 0 || ! isSmallRegularFile (before, maxBytes))
        return std::nullopt;

    Descriptor d;
    d.fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (d.fd < 0)
        return std::nullopt;

    struct stat info {};
    if (::fstat (d.fd, &info) != 0 || ! isSmallRegularFile (info, maxBytes))
        return std::nullopt;

    // At most the limit, even when the file grows while it is read.
    juce::MemoryBlock bytes ((size_t) info.st_size, false);
    std::size_t got = 0;
    while (got < bytes.getSize())
    {
        const auto n = ::read (d.fd, static_cast<char*> (bytes.getData()) + got, bytes.getSize() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += (std::size_t) n;
    }

    bytes.setSize (got);
    return bytes;
}
} // namespace RegularFile

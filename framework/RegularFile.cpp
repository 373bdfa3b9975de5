/*
 * Opens a path only when stat shows a regular file within `maxBytes`, then opens it read-only and
 * non-blocking and checks the descriptor again with fstat, so the object checked last is the one
 * read. openDescriptor serves both `open`, which hands out the stream, and `read`, which copies at
 * most the size fstat saw. DescriptorStream owns the descriptor, closes it when destroyed, and
 * records read errors so that `read` can drop partial content.
 */
#include "framework/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile
{
namespace
{
bool isSmallRegularFile (const struct stat& info, std::size_t maxBytes)
{
    // A negative size is rejected before the unsigned cast; with `maxBytes` 1024 a 1024-byte file
    // passes and a 1025-byte one does not.
    return S_ISREG (info.st_mode) && info.st_size >= 0 && (std::uint64_t) info.st_size <= (std::uint64_t) maxBytes;
}

// A checked descriptor, read up to the size it had when it was opened.
class DescriptorStream final : public juce::InputStream
{
public:
    DescriptorStream (int descriptor, juce::int64 size) : fd (descriptor), length (size) {}
    ~DescriptorStream() override { ::close (fd); }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        // Clamped to [0, length]: with length 100, a request for 250 seeks to 100.
        newPosition = juce::jlimit ((juce::int64) 0, length, newPosition);
        if (::lseek (fd, (off_t) newPosition, SEEK_SET) < 0)
            return false;
        position = newPosition;
        return true;
    }

    int read (void* destination, int maxBytesToRead) override
    {
        // Never more than what remains of the recorded length, so a file grown since opening
        // yields nothing extra; at position == length this is 0 and nothing is read.
        const auto wanted = (std::size_t) juce::jlimit ((juce::int64) 0, length - position,
                                                        (juce::int64) maxBytesToRead);
        std::size_t got = 0;
        while (got < wanted)
        {
            const auto n = ::read (fd, static_cast<char*> (destination) + got, wanted - got);
            // An interrupted call is retried; any other error marks the stream failed, and 0 (the
            // file shrank) ends the loop with what was got.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failed = true;
            if (n <= 0)
                break;
            got += (std::size_t) n;
        }
        position += (juce::int64) got;
        return (int) got;
    }

    bool hasFailed() const noexcept { return failed; }

private:
    const int fd;
    const juce::int64 length;
    juce::int64 position = 0;
    bool failed = false;
};

std::unique_ptr<DescriptorStream> openDescriptor (const juce::File& file, std::size_t maxBytes)
{
    const auto& path = file.getFullPathName();
    if (path.isEmpty())
        return nullptr;

    // Looked at before opening, so that opening never waits for a FIFO's writer;
    // non-blocking as well, for a file swapped in between the two.
    struct stat before
    {
    };
    if (::stat (path.toRawUTF8(), &before) != 0 || ! isSmallRegularFile (before, maxBytes))
        return nullptr;

    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;

    struct stat info
    {
    };
    if (::fstat (fd, &info) != 0 || ! isSmallRegularFile (info, maxBytes))
    {
        ::close (fd);
        return nullptr;
    }

    // The length comes from fstat on the open descriptor, not from the earlier stat of the path.
    return std::make_unique<DescriptorStream> (fd, (juce::int64) info.st_size);
}
} // namespace

std::unique_ptr<juce::InputStream> open (const juce::File& file, std::size_t maxBytes)
{
    return openDescriptor (file, maxBytes);
}

std::optional<juce::MemoryBlock> read (const juce::File& file, std::size_t maxBytes)
{
    auto in = openDescriptor (file, maxBytes);
    if (in == nullptr)
        return std::nullopt;

    // At most the size it had, even when the file grows while it is read.
    juce::MemoryBlock bytes ((size_t) in->getTotalLength(), false);
    std::size_t got = 0;
    while (got < bytes.getSize())
    {
        // Chunks of at most 1 << 30 bytes keep the count within the int parameter.
        const auto n = in->read (static_cast<char*> (bytes.getData()) + got,
                                 (int) juce::jmin (bytes.getSize() - got, (std::size_t) 1 << 30));
        if (n <= 0)
            break;
        got += (std::size_t) n;
    }

    // A read error discards the partial bytes; a file that merely shrank ends early without
    // failing, and setSize trims the block to `got`.
    if (in->hasFailed())
        return std::nullopt;

    bytes.setSize (got);
    return bytes;
}

bool isRegular (const juce::File& file)
{
    const auto& path = file.getFullPathName();
    struct stat info
    {
    };
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace RegularFile

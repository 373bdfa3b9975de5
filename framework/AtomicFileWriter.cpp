#include "framework/AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace AtomicFileWriter
{
namespace
{
constexpr const char* temporaryMark = ".tmp-";
// A new file gets the bits JUCE gives its files, less the umask.
constexpr mode_t newFileMode = 0644;

Io systemIo;
std::atomic<Io*> ioOverride { nullptr };

Io& io()
{
    auto* chosen = ioOverride.load();
    return chosen != nullptr ? *chosen : systemIo;
}

juce::String reasonFor (int error)
{
    return juce::String (std::error_code (error, std::generic_category()).message());
}

juce::Result failure (int error)
{
    return juce::Result::fail (reasonFor (error != 0 ? error : EIO));
}

// The file that is really written, following links; refused when it is not one a
// user's file may be replaced at.
struct Destination
{
    juce::String path;
    bool exists = false;
    struct stat info
    {
    };
};

juce::Result findDestination (const juce::File& target, Destination& destination)
{
    destination.path = target.getFullPathName();
    if (destination.path.isEmpty())
        return juce::Result::fail ("The file has no name");

    struct stat info
    {
    };
    if (::lstat (destination.path.toRawUTF8(), &info) != 0)
    {
        const int error = errno;
        if (error != ENOENT)
            return failure (error);
        destination.exists = false;
        return juce::Result::ok();
    }

    const bool isLink = S_ISLNK (info.st_mode);
    if (isLink)
    {
        // Followed as the file system follows it: a ".." in a link goes up from the
        // folder the link really lies in, also when a folder link led to it.
        char* resolved = ::realpath (destination.path.toRawUTF8(), nullptr);
        if (resolved == nullptr)
        {
            const int error = errno;
            return error == ENOENT ? juce::Result::fail ("The file is a link that leads nowhere") : failure (error);
        }
        destination.path = juce::String::fromUTF8 (resolved);
        ::free (resolved);
        if (::lstat (destination.path.toRawUTF8(), &info) != 0)
            return failure (errno);
    }

    if (S_ISDIR (info.st_mode))
        return juce::Result::fail ("A folder has the file's name");
    // A FIFO or a device of our own name is only a name to replace; behind a link it
    // could be anything, such as /dev/null.
    if (isLink && ! S_ISREG (info.st_mode))
        return juce::Result::fail ("The file is a link to something that is no file");
    if (S_ISREG (info.st_mode) && ((info.st_mode & 0222) == 0 || ::access (destination.path.toRawUTF8(), W_OK) != 0))
        return juce::Result::fail ("The file is read-only");

    destination.exists = true;
    destination.info = info;
    return juce::Result::ok();
}

// The folder's entry for the renamed file reaches the disk too; the file is already in
// place, so a failure here changes nothing the caller could act on.
void syncFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const bool synced = ::fsync (fd) == 0;
    juce::ignoreUnused (synced);
    ::close (fd);
}

enum class Mode
{
    replaceTarget,
    createTarget
};

juce::Result write (const juce::File& target, const void* data, std::size_t size, Mode mode)
{
    Destination destination;
    if (auto found = findDestination (target, destination); found.failed())
        return found;
    if (mode == Mode::createTarget && destination.exists)
        return failure (EEXIST);

    const juce::File file (destination.path);
    const auto folder = file.getParentDirectory();

    juce::Random random;
    random.setSeedRandomly();
    juce::String temporaryPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temporaryPath = folder
                            .getChildFile ("." + file.getFileName() + temporaryMark
                                           + juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8))
                            .getFullPathName();
        fd = io().open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, newFileMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failure (errno);

    const auto giveUp = [&] (int error) {
        if (fd >= 0)
            ::close (fd);
        ::unlink (temporaryPath.toRawUTF8());
        return failure (error);
    };

    // The new file keeps the old one's permissions (and, for root, its owner).
    if (destination.exists && S_ISREG (destination.info.st_mode))
    {
        if (::geteuid() == 0)
        {
            const bool owned = ::fchown (fd, destination.info.st_uid, destination.info.st_gid) == 0;
            juce::ignoreUnused (owned);
        }
        if (::fchmod (fd, destination.info.st_mode & 07777) != 0)
            return giveUp (errno);
    }

    // A write may take fewer bytes than it was given (a disk that fills up does that
    // first): the rest is written again until the disk says why it takes no more.
    const auto* bytes = static_cast<const char*> (data);
    for (std::size_t done = 0; done < size;)
    {
        const auto written = io().write (fd, bytes + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return giveUp (written < 0 ? errno : ENOSPC);
        done += (std::size_t) written;
    }

    if (io().fsync (fd) != 0)
        return giveUp (errno);

    const int closed = io().close (fd);
    fd = -1;
    if (closed != 0)
        return giveUp (errno);

    if (mode == Mode::createTarget)
    {
        // A second name fails when the name is taken; a file system without them
        // gets the rename, after a last look. A failed link and a failed rename both
        // give up with the reason the system gave.
        if (io().link (temporaryPath.toRawUTF8(), destination.path.toRawUTF8()) == 0)
            ::unlink (temporaryPath.toRawUTF8());
        else if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return giveUp (errno); // NOLINT(bugprone-branch-clone)
        else if (file.exists())
            return giveUp (EEXIST);
        else if (io().rename (temporaryPath.toRawUTF8(), destination.path.toRawUTF8()) != 0)
            return giveUp (errno);
    }
    else if (io().rename (temporaryPath.toRawUTF8(), destination.path.toRawUTF8()) != 0)
    {
        return giveUp (errno);
    }

    syncFolder (folder);
    return juce::Result::ok();
}
} // namespace

int Io::open (const char* path, int flags, mode_t mode)
{
    return ::open (path, flags, mode);
}
ssize_t Io::write (int fd, const void* data, std::size_t size)
{
    return ::write (fd, data, size);
}
int Io::fsync (int fd)
{
    return ::fsync (fd);
}
int Io::close (int fd)
{
    return ::close (fd);
}
int Io::rename (const char* from, const char* to)
{
    return ::rename (from, to);
}
int Io::link (const char* from, const char* to)
{
    return ::link (from, to);
}

juce::Result replace (const juce::File& target, const void* data, std::size_t size)
{
    return write (target, data, size, Mode::replaceTarget);
}

juce::Result replace (const juce::File& target, const juce::String& utf8Text)
{
    return write (target, utf8Text.toRawUTF8(), utf8Text.getNumBytesAsUTF8(), Mode::replaceTarget);
}

juce::Result create (const juce::File& target, const juce::String& utf8Text)
{
    return write (target, utf8Text.toRawUTF8(), utf8Text.getNumBytesAsUTF8(), Mode::createTarget);
}

bool isTemporaryName (const juce::String& fileName)
{
    return fileName.startsWithChar ('.') && fileName.contains (temporaryMark);
}

ScopedIoForTesting::ScopedIoForTesting (Io& replacement) : previous (ioOverride.exchange (&replacement)) {}

ScopedIoForTesting::~ScopedIoForTesting()
{
    ioOverride.store (previous);
}
} // namespace AtomicFileWriter

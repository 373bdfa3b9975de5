#include "framework/UserFilesLock.h"

#include "framework/PluginPaths.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr const char* lockFileName = ".Tarnello.lock";
constexpr auto retryInterval = std::chrono::milliseconds (2);

std::atomic<int> timeoutMs { UserFilesLock::defaultTimeoutMs };

// Which thread of this process holds the lock, how many times over, and the file's
// descriptor that holds it for the process.
struct Holder
{
    std::mutex mutex;
    std::condition_variable released;
    std::thread::id thread;
    int depth = 0;
    int fd = -1;
    juce::String path;
};

Holder& holder()
{
    static Holder instance;
    return instance;
}

juce::String reasonFor (int error)
{
    return juce::String (std::error_code (error, std::generic_category()).message());
}

juce::Result heldElsewhere (const juce::String& path)
{
    return juce::Result::fail ("Another instance keeps the lock file " + path + " locked");
}

// Locks the file for this process: the descriptor that holds the lock, or -1 with
// the reason in `result`.
int lockFile (const juce::File& file, Clock::time_point deadline, juce::Result& result)
{
    const auto& path = file.getFullPathName();
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory())
    {
        result = juce::Result::fail ("The folder " + folder.getFullPathName() + " cannot be made");
        return -1;
    }

    for (;;)
    {
        // Never through a link, never waiting on a FIFO or a device someone put there.
        const int fd = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                               0600);
        if (fd < 0)
        {
            const int error = errno;
            result = juce::Result::fail ("The lock file " + path
                                         + (error == ELOOP    ? juce::String (" is a link")
                                            : error == EISDIR ? juce::String (" is no regular file")
                                                              : " cannot be opened: " + reasonFor (error)));
            return -1;
        }

        const auto refuse = [fd, &result] (const juce::Result& why) {
            ::close (fd);
            result = why;
            return -1;
        };

        struct stat opened
        {
        };
        if (::fstat (fd, &opened) != 0 || ! S_ISREG (opened.st_mode))
            return refuse (juce::Result::fail ("The lock file " + path + " is no regular file"));
        if (opened.st_uid != ::geteuid())
            return refuse (juce::Result::fail ("The lock file " + path + " belongs to another user"));

        while (::flock (fd, LOCK_EX | LOCK_NB) != 0)
        {
            const int error = errno;
            if (error == EINTR)
                continue;
            if (error != EWOULDBLOCK)
                return refuse (
                    juce::Result::fail ("The lock file " + path + " cannot be locked: " + reasonFor (error)));
            if (Clock::now() >= deadline)
                return refuse (heldElsewhere (path));
            std::this_thread::sleep_for (retryInterval);
        }

        // The holder before us may have let go and removed the file meanwhile; the
        // lock is ours only while the name still leads to the file we locked.
        struct stat named
        {
        };
        if (::lstat (path.toRawUTF8(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            return fd;

        ::close (fd);
        if (Clock::now() >= deadline)
        {
            result = heldElsewhere (path);
            return -1;
        }
    }
}
} // namespace

UserFilesLock::UserFilesLock() : result (juce::Result::ok())
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs.load());
    auto& h = holder();
    const auto me = std::this_thread::get_id();

    std::unique_lock<std::mutex> guard (h.mutex);
    if (h.depth > 0 && h.thread == me)
    {
        ++h.depth;
        return;
    }

    const auto file = getLockFile();
    if (! h.released.wait_until (guard, deadline, [&h] { return h.depth == 0; }))
    {
        result = heldElsewhere (file.getFullPathName());
        return;
    }

    // Ours within the process; the other threads wait here while the file is locked.
    h.thread = me;
    h.depth = 1;
    guard.unlock();

    auto why = juce::Result::ok();
    const int fd = lockFile (file, deadline, why);

    guard.lock();
    if (fd < 0)
    {
        h.thread = {};
        h.depth = 0;
        h.released.notify_all();
        result = why;
        return;
    }
    h.fd = fd;
    h.path = file.getFullPathName();
}

UserFilesLock::~UserFilesLock()
{
    if (! isHeld())
        return;

    auto& h = holder();
    const std::lock_guard<std::mutex> guard (h.mutex);
    if (--h.depth > 0)
        return;

    // Removed while still locked, so that the next one to lock finds the name free or
    // its own file behind it.
    ::unlink (h.path.toRawUTF8());
    ::close (h.fd);
    h.fd = -1;
    h.thread = {};
    h.released.notify_all();
}

juce::File UserFilesLock::getLockFile()
{
    return juce::File (PluginPaths::getPropertiesDir()).getChildFile (lockFileName);
}

UserFilesLock::ScopedTimeoutForTesting::ScopedTimeoutForTesting (int milliseconds)
    : previous (timeoutMs.exchange (milliseconds))
{
}

UserFilesLock::ScopedTimeoutForTesting::~ScopedTimeoutForTesting()
{
    timeoutMs.store (previous);
}

// An X display whose server takes every connection and never says a word: a local
// socket in the abstract namespace, where Xlib looks first for ":<number>".
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace tarnello::test
{
// Owns one listening local socket and, once it is bound, a thread that accepts on it. Every
// accepted socket stays open but is never read or written, so a client's request is never
// answered.
class SilentDisplay
{
public:
    // The search starts at 4000 plus the process id modulo 2000, so parallel test processes tend
    // to start at different numbers. For example, pid 12345 starts at 4345. The loop stops once a
    // socket is bound, or after 6099. If nothing binds, listener stays -1.
    SilentDisplay()
    {
        // A number no real server of this machine is likely to have.
        for (int n = 4000 + (int) (::getpid() % 2000); n < 6100 && listener < 0; ++n)
        {
            const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const auto path = "/tmp/.X11-unix/X" + std::to_string (n);
            // The first byte of sun_path stays zero from the value-initialisation, which makes the
            // name an abstract address rather than a file. The path is copied without a
            // terminating NUL.
            std::memcpy (address.sun_path + 1, path.data(), path.size());
            // The length covers the leading zero byte plus the path bytes. For
            // "/tmp/.X11-unix/X4000" that is offsetof plus 21.
            const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + path.size());
            // A number whose socket file exists on disk is skipped. A bind fails when the abstract
            // name is already taken. In both cases the descriptor is closed and the next number is
            // tried.
            if (fd >= 0 && ::access (path.c_str(), F_OK) != 0
                && ::bind (fd, reinterpret_cast<sockaddr*> (&address), length) == 0 && ::listen (fd, 16) == 0)
            {
                listener = fd;
                number = n;
            }
            else if (fd >= 0)
            {
                ::close (fd);
            }
        }
        // The thread is started only after a successful bind. The destructor's joinable check
        // covers the case where no thread was started.
        if (listener >= 0)
            server = std::thread ([this] { serve(); });
    }

    ~SilentDisplay()
    {
        // The stop flag is set before the join. serve rechecks it at least every 20 ms.
        stopping = true;
        if (server.joinable())
            server.join();
        // The connections are closed only after the join, because serve appends to this vector
        // without a lock.
        for (const int fd : connections)
            ::close (fd);
        if (listener >= 0)
            ::close (listener);
    }

    bool isOpen() const { return listener >= 0; }
    // When isOpen is false, number is still 0, so the name is ":0".
    std::string name() const { return ":" + std::to_string (number); }
    // The count is atomic and can be read while serve runs. The connections vector itself must not
    // be read at that time.
    int connectionsTaken() const { return taken.load(); }

private:
    void serve()
    {
        while (! stopping)
        {
            pollfd p { listener, POLLIN, 0 };
            // The 20 ms timeout makes the loop recheck the stop flag. A timeout or a poll error
            // just loops again.
            if (::poll (&p, 1, 20) > 0)
            {
                // A failed accept is ignored and the loop goes on. A successful one is counted and
                // kept open.
                const int fd = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0)
                {
                    connections.push_back (fd);
                    ++taken;
                }
            }
        }
    }

    int listener = -1;
    int number = 0;
    std::thread server;
    std::atomic<bool> stopping { false };
    std::atomic<int> taken { 0 };
    std::vector<int> connections;
};
} // namespace tarnello::test

/*
 * Starts a child process with its standard output and error sent to two files of its own in the
 * output folder, then waits for it with a deadline and hands back its status and the text of both
 * files. The constructor spawns the child and keeps its pid; finish reaps it, reads both files and
 * deletes them; the destructor calls finish when no one did. A pid of 0 marks that there is no
 * child to signal or wait for. runCommandLine wraps a shell line with its error output merged into
 * standard output.
 */
#include "tests/support/ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace tarnello::test
{
namespace
{
std::string readAndRemove (const std::filesystem::path& file)
{
    std::string text;
    {
        std::ifstream in (file, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    std::error_code ignored;
    std::filesystem::remove (file, ignored);
    return text;
}

// Output files of their own for each program, so that programs run side by side.
std::string uniqueStem()
{
    // The pid keeps apart processes that run at once, and the atomic counter keeps apart calls
    // within one process, giving stems such as "program-4711-0" and "program-4711-1".
    static std::atomic<int> counter { 0 };
    return "program-" + std::to_string (::getpid()) + "-" + std::to_string (counter.fetch_add (1));
}
} // namespace

Program::Program (const std::vector<std::string>& arguments, const std::filesystem::path& outputFolder,
                  const std::filesystem::path& workFolder)
{
    std::filesystem::create_directories (outputFolder);
    const auto stem = uniqueStem();
    outFile = outputFolder / (stem + ".out");
    errFile = outputFolder / (stem + ".err");
    if (arguments.empty())
        return;

    // posix_spawn takes an array of non-const char pointers ending in a null, so the arguments are
    // copied into strings this function can hand out mutable pointers to.
    std::vector<std::string> all (arguments);
    std::vector<char*> argv;
    argv.reserve (all.size() + 1);
    for (auto& a : all)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // Descriptors 1 and 2 are opened in the child only, truncating anything an earlier run left in
    // the files.
    posix_spawn_file_actions_addopen (&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen (&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (! workFolder.empty())
        posix_spawn_file_actions_addchdir_np (&actions, workFolder.c_str());
    // posix_spawn takes argv[0] as a path and does not search PATH; when spawning fails, pid is
    // set to 0 so signal and finish leave the child alone.
    if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy (&actions);
}

Program::~Program()
{
    if (pid != 0)
        finish();
}

void Program::signal (int signalNumber)
{
    if (pid != 0)
        ::kill (pid, signalNumber);
}

ProgramResult Program::finish (double seconds)
{
    ProgramResult result;
    if (pid != 0)
    {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
        bool hung = false;
        // WNOHANG makes waitpid return 0 while the child still runs, so this polls every
        // millisecond; for example, 2.5 seconds puts the deadline 2.5 s from now.
        while (waitpid (pid, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                hung = true;
                ::kill (pid, SIGKILL);
                // The blocking wait after SIGKILL reaps the killed child so that it is not left
                // behind as a zombie.
                waitpid (pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        // For example, exit(3) gives 3, death by signal 15 gives 143, and a child killed at the
        // deadline gives -2 whatever its status says.
        result.status = hung ? -2 : (WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status));
        // Clearing pid keeps the destructor from waiting a second time.
        pid = 0;
    }
    result.out = readAndRemove (outFile);
    result.err = readAndRemove (errFile);
    return result;
}

ProgramResult runCommandLine (const std::string& commandLine, const std::filesystem::path& outputFolder, double seconds)
{
    return Program ({ "/bin/sh", "-c", commandLine + " 2>&1" }, outputFolder).finish (seconds);
}
} // namespace tarnello::test

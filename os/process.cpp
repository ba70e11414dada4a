#include "os/process.h"

#include "os/folders.h"
#include "os/module.h"
#include "os/split_text.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace os
{
namespace
{

const char* const kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

bool IsExecutableFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// outputFd, when not -1, becomes the child's standard output.
bool Spawn(const std::vector<std::string>& arguments, pid_t& pid, int outputFd = -1)
{
    if (arguments.empty())
        return false;
    std::string program = FindProgram(arguments[0]);
    if (program.empty())
        return false;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    if (posix_spawnattr_init(&attributes) != 0)
    {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    bool ready = (outputFd < 0 || posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO) == 0) &&
                 posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0 &&
                 posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
                 posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
                 posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    bool started =
        ready && posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

// The exit status of a child of ours, -1 when it was killed or cannot be collected.
int WaitForExit(pid_t child)
{
    int status = 0;
    pid_t result;
    do
        result = waitpid(child, &status, 0);
    while (result < 0 && errno == EINTR);
    if (result != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void* WaitForChild(void* argument)
{
    pid_t pid = static_cast<pid_t>(reinterpret_cast<intptr_t>(argument));
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    return nullptr;
}

// A detached thread waits for the child, so it never stays behind as a zombie. The thread's
// code is ours, so the library must stay mapped even if the host unloads it meanwhile.
void ReapInBackground(pid_t pid)
{
    KeepModuleLoaded();
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, 64 * 1024);
    pthread_t thread;
    // Without a thread the child stays a zombie until the host ends; nothing else is lost.
    pthread_create(&thread, &attributes, WaitForChild, reinterpret_cast<void*>(static_cast<intptr_t>(pid)));
    pthread_attr_destroy(&attributes);
}

} // namespace

std::vector<std::string> SplitCommandLine(const char* commandLine)
{
    std::vector<std::string> words;
    if (commandLine == nullptr)
        return words;
    const std::string text = commandLine;
    const size_t n = text.size();
    size_t i = 0;
    for (;;)
    {
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        std::string word;
        bool quoted = false;
        while (i < n && (quoted || (text[i] != ' ' && text[i] != '\t')))
        {
            if (text[i] == '\\')
            {
                size_t count = 0;
                while (i < n && text[i] == '\\')
                {
                    ++count;
                    ++i;
                }
                if (i < n && text[i] == '"')
                {
                    word.append(count / 2, '\\');
                    if (count % 2 == 1)
                    {
                        word += '"';
                        ++i;
                    }
                }
                else
                    word.append(count, '\\');
            }
            else if (text[i] == '"')
            {
                quoted = !quoted;
                ++i;
            }
            else
                word += text[i++];
        }
        words.push_back(word);
    }
    return words;
}

std::string FindProgram(const std::string& name)
{
    if (name.empty())
        return std::string();
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string();
    const char* variable = getenv("PATH");
    for (const std::string& folder : SplitText(variable != nullptr ? variable : kDefaultSearchPath, ':'))
    {
        // Relative entries (an empty one means the current folder) would make what runs
        // depend on the host's current folder.
        if (folder.empty() || folder[0] != '/')
            continue;
        std::string candidate = JoinPath(folder, name);
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return std::string();
}

bool StartProgram(const std::vector<std::string>& arguments, pid_t* pid)
{
    pid_t child = 0;
    if (!Spawn(arguments, child))
        return false;
    ReapInBackground(child);
    if (pid != nullptr)
        *pid = child;
    return true;
}

bool OpenWithDesktop(const std::string& target, pid_t* pid)
{
    if (target.empty())
        return false;
    return StartProgram({"xdg-open", target[0] == '-' ? "./" + target : target}, pid);
}

int RunProgramAndWait(const std::vector<std::string>& arguments)
{
    pid_t child = 0;
    if (!Spawn(arguments, child))
        return -1;
    return WaitForExit(child);
}

int RunProgramAndRead(const std::vector<std::string>& arguments, size_t maxBytes, std::string& output)
{
    output.clear();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    pid_t child = 0;
    const bool started = Spawn(arguments, child, fds[1]);
    close(fds[1]);
    if (!started)
    {
        close(fds[0]);
        return -1;
    }
    bool tooMuch = false;
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(fds[0], buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (output.size() + static_cast<size_t>(got) > maxBytes)
        {
            // Closing our end ends its writes (SIGPIPE), so waiting for it ends too.
            tooMuch = true;
            break;
        }
        output.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    const int status = WaitForExit(child);
    if (tooMuch)
    {
        output.clear();
        return -1;
    }
    return status;
}

} // namespace os

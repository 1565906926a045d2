#include "offscreen/record/launch.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace quorvane::record {

namespace {

std::string nameOf(const std::string& variable) { return variable.substr(0, variable.find('=')); }

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<std::string> environmentWith(const std::vector<std::string>& set, const std::vector<std::string>& unset) {
    std::vector<std::string> setNames;
    for (const std::string& variable : set) setNames.push_back(nameOf(variable));
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string name = nameOf(*e);
        if (!contains(setNames, name) && !contains(unset, name)) result.emplace_back(*e);
    }
    result.insert(result.end(), set.begin(), set.end());
    return result;
}

pid_t startProgram(const Launch& launch, std::string& error) {
    std::vector<char*> argv, envp;
    for (const std::string& a : launch.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : launch.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    // No handler of the recorder's may run in the child: signals wait until
    // the child has put them back to their defaults.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    // Shared with the child until it execs, as everything is under vfork.
    volatile int execError = 0;
    // vfork: the child uses the recorder's memory until the exec, so none of
    // it is copied; it makes only system calls, and the recorder waits.
    const pid_t pid = vfork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        dup2(launch.errors, 2);
        if (null >= 0) dup2(null, 0);
        // The recorder's handlers go (the exec would drop them anyway), and
        // SIGPIPE, which the recorder ignores, is the program's again;
        // signals ignored when the recorder started stay ignored.
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction action {};
            if (sigaction(signal, nullptr, &action) != 0) continue;
            if (signal != SIGPIPE && (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN)) continue;
            action = {};
            action.sa_handler = SIG_DFL;
            sigaction(signal, &action, nullptr);
        }
        for (const int fd : launch.inherited) fcntl(fd, F_SETFD, 0);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        execve(launch.path.c_str(), argv.data(), envp.data());
        execError = errno;
        _exit(127);
    }
    const int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (null >= 0) close(null);
    if (pid < 0) {
        error = std::strerror(forkError);
        return -1;
    }
    if (execError != 0) {
        waitpid(pid, nullptr, 0);
        error = "cannot run " + launch.path + ": " + std::strerror(execError);
        return -1;
    }
    return pid;
}

}  // namespace quorvane::record

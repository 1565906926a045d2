/*
 * Builds the child's environment, forks and execs it, and later hunts down whatever it left
 * running. startProgram returns a pid only once the exec has gone through, because a close-on-exec
 * pipe carries the exec's errno back to the waiting parent. endTree relies on adoptOrphans having
 * been called before the program starts: orphans then become the recorder's own children, where
 * waitpid and the walk through /proc can reach them.
 */
#include "offscreen/record/launch.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace quorvane::record {

namespace {

// Without a '=', find gives npos and the whole string is the name.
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
    // With A=0 and B=2 inherited and A=1 in set, the result is B=2, A=1.
    result.insert(result.end(), set.begin(), set.end());
    return result;
}

pid_t startProgram(const Launch& launch, std::string& error) {
    // These pointers borrow the strings in launch, and both arrays are built before the fork, so
    // the child allocates nothing.
    std::vector<char*> argv, envp;
    for (const std::string& a : launch.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : launch.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int execStatus[2];  // the exec's errno, if it fails; closed by a good exec
    if (null < 0 || pipe2(execStatus, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        if (null >= 0) close(null);
        return -1;
    }
    const pid_t parent = getpid();
    // The recorder has one thread, so the child may do anything before the
    // exec; it only makes system calls all the same.
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after the prctl; a changed parent pid
        // shows that it died before.
        if (getppid() != parent) _exit(127);
        if (launch.memoryBytes > 0) {
            const rlimit memory{static_cast<rlim_t>(launch.memoryBytes), static_cast<rlim_t>(launch.memoryBytes)};
            setrlimit(RLIMIT_DATA, &memory);
        }
        // dup2 leaves close-on-exec off on the copies, so 0 and 2 survive the exec.
        dup2(launch.errors, 2);
        dup2(null, 0);
        // The recorder's handlers and its ignored SIGPIPE are not the program's.
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction action {};
            if (sigaction(signal, nullptr, &action) != 0) continue;
            if (signal != SIGPIPE && (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN)) continue;
            action = {};
            action.sa_handler = SIG_DFL;
            sigaction(signal, &action, nullptr);
        }
        // Unblocked only after the handlers are gone, or a signal held back until now could run
        // the recorder's handler in the child.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Cleared in the child alone; the recorder's descriptors keep their flag.
        for (const int fd : launch.inherited) fcntl(fd, F_SETFD, 0);
        execve(launch.path.c_str(), argv.data(), envp.data());
        const int reason = errno;
        while (write(execStatus[1], &reason, sizeof reason) < 0 && errno == EINTR) {
        }
        _exit(127);
    }
    const int forkError = errno;
    close(null);
    // While the parent held this end open, the read below would never see end of file after a good
    // exec.
    close(execStatus[1]);
    if (pid < 0) {
        close(execStatus[0]);
        error = std::strerror(forkError);
        return -1;
    }
    setpgid(pid, pid);  // also here, so the group exists whichever runs first
    int reason = 0;
    ssize_t n;
    while ((n = read(execStatus[0], &reason, sizeof reason)) < 0 && errno == EINTR) {
    }
    close(execStatus[0]);
    // A good exec closes the pipe and gives n == 0; a full int means the exec failed, and the
    // child is reaped here since the caller gets no pid.
    if (n == static_cast<ssize_t>(sizeof reason)) {
        waitpid(pid, nullptr, 0);
        error = "cannot run " + launch.path + ": " + std::strerror(reason);
        return -1;
    }
    return pid;
}

void adoptOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

namespace {

// Every process below p: its children, as /proc lists them for each of its
// threads, and theirs.
void addDescendants(pid_t p, std::vector<pid_t>& found) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(p));
    DIR* tasks = opendir(path);
    if (tasks == nullptr) return;
    std::vector<pid_t> children;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        char list[384];
        std::snprintf(list, sizeof list, "%s/%s/children", path, task->d_name);
        if (std::FILE* file = std::fopen(list, "re")) {
            long child = 0;
            while (std::fscanf(file, "%ld", &child) == 1) children.push_back(static_cast<pid_t>(child));
            std::fclose(file);
        }
    }
    closedir(tasks);
    // Recursing after closedir keeps one directory open at a time, however deep the tree.
    for (const pid_t child : children) {
        found.push_back(child);
        addDescendants(child, found);
    }
}

}  // namespace

void endTree(pid_t program, int& status) {
    // Zero would signal the recorder's own group, and -1 would become process 1.
    if (program > 0) kill(-program, SIGKILL);
    // Killed processes' children come to the recorder (adoptOrphans) and are
    // killed in the next round; with no child left, no descendant is left.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
        int wstatus = 0;
        pid_t reaped;
        // Reaps any child of the recorder; 0 means some still run, -1 with ECHILD that none
        // remain.
        while ((reaped = waitpid(-1, &wstatus, WNOHANG)) > 0)
            if (reaped == program) status = wstatus;
        if (reaped < 0 && errno == ECHILD) return;
        std::vector<pid_t> left;
        // Starting from the recorder also finds processes that left the program's group.
        addDescendants(getpid(), left);
        for (const pid_t p : left) kill(p, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace quorvane::record

/*
 * Runs the steps of a submission contained and makes sure they end. probe comes first: it settles
 * whether bubblewrap works here, and wrap reads that state to build the command line start runs.
 * start forks the step under its limits and hands back a Running; the caller watches the deadline,
 * calls stop when it passes, reaps the first process and gives its status to finish. adoptOrphans
 * has to come before the steps, since reapOrphans and endAll find leftovers by listing the
 * grader's own children.
 */
#include "offscreen/grade/sandbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace quorvane::grade {

namespace {

// What every step sees of the system, read-only: its programs, libraries and
// the few files of /etc that the loader and the compilers read. Not the
// rest of /etc, /home, /root, /work or any other folder.
constexpr const char* SystemPaths[] = {"/usr", "/etc/ld.so.cache", "/etc/ld.so.conf", "/etc/ld.so.conf.d",
                                       "/etc/alternatives"};
// Merged /usr keeps these as links into it; an older system has them as folders.
constexpr const char* UsrLinks[] = {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"};

constexpr long long FileLimitBytes = 1LL << 30;  // one file a step writes: 1 GiB at most

// lstat does not follow links, so a link whose target is missing still counts as there.
bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Gives the first executable match in PATH's order, or an empty string. An empty entry in PATH
// means the current folder, as in a shell.
std::string findOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// Runs argv to its end, its output in `output`; its exit status, or -1.
int runQuietly(const std::vector<std::string>& argv, std::string& output) {
    char log[] = "/tmp/quorvane-grade-probe-XXXXXX";
    const int fd = mkostemp(log, O_CLOEXEC);
    if (fd < 0) return -1;
    // The open descriptor keeps the file alive without its name, so nothing is left to clean up on
    // any way out. A file, unlike a pipe, also cannot fill up and block the child.
    unlink(log);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) status = -1;
    char buffer[512];
    // The child wrote through the same file offset, which now stands at the end, so the read names
    // offset 0. At most 511 bytes are kept, enough for an error message.
    const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    output.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    close(fd);
    // A death by signal, a failed fork and a failed wait all become -1; a program that could not
    // be executed shows as 127.
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The kernel lists children under the thread that created them, so the list of each thread is
// read. Without /proc the result is empty.
std::vector<pid_t> childrenOfSelf() {
    std::vector<pid_t> children;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return children;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        std::ifstream list(std::string("/proc/self/task/") + task->d_name + "/children");
        long child = 0;
        while (list >> child) children.push_back(static_cast<pid_t>(child));
    }
    closedir(tasks);
    return children;
}

}  // namespace

void Sandbox::probe(const std::vector<std::string>& extra) {
    extra_ = extra;
    bwrapPath_ = findOnPath("bwrap");
    if (bwrapPath_.empty()) {
        description_ =
            "bubblewrap (bwrap) is not installed, so submissions ran without a sandbox: each in a process group and "
            "folder of its own, under the time, memory and file-size limits, ended whole, but able to read and "
            "write what the grader's user can and to use the network (install the bubblewrap package)";
        return;
    }
    std::string why;
    for (const bool network : {false, true}) {
        // Set before the attempt, because wrap returns the bare command while bwrap_ is false and
        // the probe would then test nothing.
        bwrap_ = true;
        offline_ = !network;
        Step step;
        step.command = {"/bin/true"};
        step.folder = "/";
        std::vector<std::string> argv = wrap(step);
        if (network) argv.insert(argv.begin() + 1, "--share-net");
        std::string output;
        if (runQuietly(argv, output) == 0) {
            description_ = std::string("each submission was built and run in bubblewrap's sandbox: it saw only the "
                                       "system's programs and libraries, Quorvane and its own folders, wrote only "
                                       "its own build and working folders, as an unprivileged user, in process and "
                                       "IPC namespaces of its own that end with it") +
                           (network ? "; the kernel refused a network namespace, so it could reach the network"
                                    : ", with no network");
            return;
        }
        // Keeps what the first attempt said, unless it said nothing.
        if (why.empty()) why = output;
    }
    bwrap_ = false;
    offline_ = false;
    // bubblewrap's first sentence says why.
    const std::size_t stop = std::min(why.find(". "), why.find('\n'));
    // A search that finds nothing gives npos, the largest value, so the smaller of the two stops
    // is the one that exists; with neither, the text is cut at 200 characters.
    description_ = "bubblewrap cannot make a sandbox here (" + why.substr(0, std::min<std::size_t>(stop, 200)) +
                   "), so submissions ran without one: each in a process group and folder of its own, under the "
                   "time, memory and file-size limits, ended whole, but able to read and write what the grader's "
                   "user can and to use the network";
}

// Builds bubblewrap's command line around the step's. Bubblewrap does its mounts in the order of
// the arguments, so the order here matters: the empty /tmp comes before the step's folders, which
// may lie below it, and writable paths come after readable ones, so a writable folder inside a
// read-only one stays writable.
std::vector<std::string> Sandbox::wrap(const Step& step) const {
    if (!bwrap_) return step.command;
    std::vector<std::string> a = {bwrapPath_, "--unshare-all", "--unshare-user", "--uid", "65534", "--gid", "65534",
                                  "--die-with-parent", "--new-session", "--cap-drop", "ALL", "--clearenv"};
    for (const char* path : SystemPaths)
        if (exists(path)) a.insert(a.end(), {"--ro-bind", path, path});
    for (const char* link : UsrLinks) {
        char target[256];
        // readlink does not end its text with a zero, so the length it returns is used. It fails
        // on a real folder, which is then bound like the other system paths.
        const ssize_t n = readlink(link, target, sizeof target - 1);
        if (n > 0) a.insert(a.end(), {"--symlink", std::string(target, static_cast<std::size_t>(n)), link});
        else if (exists(link)) a.insert(a.end(), {"--ro-bind", link, link});
    }
    a.insert(a.end(), {"--proc", "/proc", "--dev", "/dev", "--tmpfs", "/tmp"});
    for (const std::string& path : extra_) a.insert(a.end(), {"--ro-bind", path, path});
    for (const std::string& path : step.readable) a.insert(a.end(), {"--ro-bind", path, path});
    for (const std::string& path : step.writable) a.insert(a.end(), {"--bind", path, path});
    for (const std::string& variable : step.environment) {
        const std::size_t equals = variable.find('=');
        // Splits at the first equals sign, so a value may hold more of them: A=b=c sets A to b=c.
        a.insert(a.end(), {"--setenv", variable.substr(0, equals), variable.substr(equals + 1)});
    }
    // The folders bubblewrap made to hold the binds stay empty: a write
    // outside the step's own folders fails (but /tmp, the step's own).
    a.insert(a.end(), {"--remount-ro", "/", "--chdir", step.folder, "--"});
    a.insert(a.end(), step.command.begin(), step.command.end());
    return a;
}

Running Sandbox::start(const Step& step) const {
    Running running;
    const std::vector<std::string> argv = wrap(step);
    std::vector<std::string> environment = step.environment;
    if (!bwrap_) {
        // Without the sandbox the step still gets a plain environment, not the grader's.
        environment.push_back("PATH=/usr/local/bin:/usr/bin:/bin");
    }
    // These pointers lead into argv and environment, which must stay unchanged until the exec. All
    // of it is built before the fork, as the child of a program with threads must not allocate
    // memory.
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int log = open(step.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    // If the log or /dev/null cannot be opened, no process is made and the caller gets a Running
    // whose pid is -1.
    const pid_t pid = log < 0 || null < 0 ? -1 : fork();
    if (pid == 0) {
        // Done here and again in the parent, so the group exists whichever runs first; stop and
        // finish signal the group by this number.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the grader died before the prctl above, its death signal would not come, so the
        // changed parent is noticed here.
        if (getppid() != parent) _exit(127);
        if (step.memoryMiB > 0) {
            // The shift turns MiB into bytes: 512 becomes 536870912. Limits pass on to the step's
            // children but hold for each process by itself, not for their sum.
            const rlimit memory{static_cast<rlim_t>(step.memoryMiB) << 20, static_cast<rlim_t>(step.memoryMiB) << 20};
            setrlimit(RLIMIT_DATA, &memory);
        }
        const rlimit file{static_cast<rlim_t>(FileLimitBytes), static_cast<rlim_t>(FileLimitBytes)};
        setrlimit(RLIMIT_FSIZE, &file);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        dup2(null, 0);
        dup2(log, 1);
        dup2(log, 2);
        // A signal mask and ignored signals survive an exec, so both are reset for the step not to
        // inherit the grader's.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        if (chdir(step.folder.c_str()) != 0) _exit(126);
        execve(args[0], args.data(), envp.data());
        // A name without a folder is looked for as the shell would.
        execvpe(args[0], args.data(), envp.data());
        // Only system calls here: the grader may have other threads.
        const char* why = std::strerror(errno);
        for (const char* part : {"cannot run ", static_cast<const char*>(args[0]), ": ", why, "\n"})
            if (write(2, part, std::strlen(part)) < 0) break;
        _exit(127);
    }
    if (log >= 0) close(log);
    if (null >= 0) close(null);
    if (pid < 0) return running;
    setpgid(pid, pid);
    running.pid = pid;
    // Lets the caller poll for the step's end. It is -1 where the kernel refuses it, which finish
    // allows for.
    running.pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    running.deadline = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<long long>(step.seconds * 1000));
    return running;
}

// Processes whose parent has died are handed to the nearest ancestor marked this way, so they
// become the grader's children instead of init's.
void adoptOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

// Sends the signal and returns at once: the first process must still be waited for, and its status
// passed to finish, which reports killed as timedOut.
void stop(Running& running) {
    if (running.pid > 0) kill(-running.pid, SIGKILL);
    running.killed = true;
}

Finished finish(Running& running, int status) {
    Finished f;
    f.timedOut = running.killed;
    f.status = status;
    if (running.pid > 0) kill(-running.pid, SIGKILL);  // a background job of its group goes with it
    if (running.pidfd >= 0) close(running.pidfd);
    // Clearing both numbers makes a second call harmless: it would neither signal a group nor
    // close a descriptor that has since been given to something else.
    running.pidfd = -1;
    running.pid = -1;
    return f;
}

// live must name the first process of each step still running; a child not in it is killed as an
// orphan.
void reapOrphans(const std::vector<pid_t>& live) {
    for (const pid_t child : childrenOfSelf())
        if (std::find(live.begin(), live.end(), child) == live.end()) kill(child, SIGKILL);
    int status = 0;
    // The list is read again because a killed process hands its own children to the grader. Each
    // child is waited for by number, so a live step's status is not taken from the caller, and one
    // not yet dead is left for the next call.
    for (const pid_t child : childrenOfSelf()) {
        if (std::find(live.begin(), live.end(), child) != live.end()) continue;
        waitpid(child, &status, WNOHANG);
    }
}

// Kills the grader's children without exception, so no step whose result still matters may be
// running.
void endAll() {
    // A killed sandbox's processes come to the grader (the subreaper) as they
    // go; each round kills and reaps what is there, until nothing is.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
        for (const pid_t child : childrenOfSelf()) kill(child, SIGKILL);
        int status = 0;
        pid_t reaped;
        while ((reaped = waitpid(-1, &status, WNOHANG)) > 0) {
        }
        // ECHILD means no child is left. A result of 0 means some are still dying, so another
        // round follows after a millisecond.
        if (reaped < 0 && errno == ECHILD) return;
        usleep(1000);
    }
}

}  // namespace quorvane::grade

// Saves seen through inotify. Folders are watched, not files: an editor that
// saves by writing a new file and renaming it over the old one (vim, many
// IDEs) leaves a watch on the old file with nothing to report.
#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "live/live.h"

namespace quorvane::live {

namespace {

constexpr std::uint32_t SaveEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;
constexpr std::size_t MostFolders = 2000;  // a project's tree beyond this is not watched further

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

void clearWatches(Watcher& watcher) {
    for (const auto& dir : watcher.dirs) inotify_rm_watch(watcher.fd, dir.first);
    watcher.dirs.clear();
}

void addFolder(Watcher& watcher, const std::string& dir) {
    for (const auto& known : watcher.dirs)
        if (known.second == dir) return;
    const int wd = inotify_add_watch(watcher.fd, dir.c_str(), SaveEvents | IN_ONLYDIR);
    if (wd >= 0) watcher.dirs.emplace_back(wd, dir);
}

// A source of a project: what a save of it should rebuild.
bool projectSource(const std::string& name) {
    if (name == "CMakeLists.txt") return true;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name[0] == '.') return false;
    const std::string ext = name.substr(dot + 1);
    for (const char* known : {"c", "cc", "cpp", "cxx", "C", "h", "hh", "hpp", "hxx", "inl", "ipp", "cmake", "txt"})
        if (ext == known) return true;
    return false;
}

void addTree(Watcher& watcher, const std::string& dir) {
    if (watcher.dirs.size() >= MostFolders) return;
    struct stat info {};
    // A build folder inside the project (its cache says so) changes with every build.
    if (stat((dir + "/CMakeCache.txt").c_str(), &info) == 0) return;
    addFolder(watcher, dir);
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;  // ., .., .git and the like
        const std::string path = dir + "/" + name;
        if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) addTree(watcher, path);
    }
    closedir(listing);
}

}  // namespace

bool openWatcher(Watcher& watcher, std::string& why) {
    watcher.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watcher.fd < 0) why = std::string("inotify: ") + std::strerror(errno);
    return watcher.fd >= 0;
}

void watchFiles(Watcher& watcher, const std::vector<std::string>& files) {
    clearWatches(watcher);
    watcher.recursive = false;
    watcher.files = files;
    for (const std::string& file : files) addFolder(watcher, folderOf(file));
}

void watchTree(Watcher& watcher, const std::string& dir) {
    clearWatches(watcher);
    watcher.recursive = true;
    watcher.files = {dir};
    addTree(watcher, dir);
}

bool saved(Watcher& watcher, int timeoutMs) {
    bool any = false;
    pollfd ready{watcher.fd, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) return false;
    alignas(inotify_event) char buffer[16 * 1024];
    while (true) {
        const ssize_t n = read(watcher.fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len == 0) continue;
            const std::string name = event->name;
            const auto dir = std::find_if(watcher.dirs.begin(), watcher.dirs.end(),
                                          [&](const auto& d) { return d.first == event->wd; });
            if (dir == watcher.dirs.end()) continue;
            const std::string path = dir->second + "/" + name;
            if (watcher.recursive) {
                if ((event->mask & IN_ISDIR) != 0 && (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0)
                    addTree(watcher, path);
                else if ((event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0 &&
                         projectSource(name))
                    any = true;
                continue;
            }
            // A file written in place, or put in place by a rename. A file
            // moved away or deleted is not a save: an editor that keeps a
            // backup moves the old file away before it writes the new one.
            if ((event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0 &&
                (std::find(watcher.files.begin(), watcher.files.end(), path) != watcher.files.end() ||
                 (watcher.anySource && projectSource(name))))
                any = true;
        }
    }
    return any;
}

}  // namespace quorvane::live

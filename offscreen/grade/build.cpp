/*
 * Takes a submission from what was given to a finished executable: it is classified and copied, a
 * Step describing its build is filled in for the caller to run, and the build folder is then
 * searched for the program. The parts share one layout, folder/src for the copy and folder/build
 * for the output, so copySubmission comes before buildStep, and builtProgram after the step has
 * ended. The Kind chosen while copying decides both the build command and how the program is
 * looked up. findLibrary depends on no submission; it supplies the flags and prefix the builds
 * use. Expected failures come back as text, empty meaning success.
 */
#include "offscreen/grade/build.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "offscreen/grade/programs.h"

namespace fs = std::filesystem;

namespace quorvane::grade {

namespace {

// 256 * 2^20 = 268435456 bytes. The messages in copySubmission spell the limit out as 256 MiB and
// have to change with it.
constexpr std::uintmax_t MaxSubmissionBytes = 256u << 20;

// The comparison is case-sensitive: a.C counts as a source, a.CPP does not.
bool isSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".cc" || ext == ".cxx" || ext == ".C";
}

std::vector<std::string> sourcesIn(const std::string& src) {
    std::vector<std::string> sources;
    std::error_code error;
    for (fs::recursive_directory_iterator it(src, error), end; !error && it != end; it.increment(error)) {
        // A CMakeFiles folder left from an earlier build holds CMake's own compiler-check sources,
        // which have a main of their own and would clash with the submission's at link time.
        if (it->is_directory() && it->path().filename() == "CMakeFiles") it.disable_recursion_pending();
        else if (it->is_regular_file() && !it->is_symlink() && isSource(it->path())) sources.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting gives the compiler the same command line on each
    // run.
    std::sort(sources.begin(), sources.end());
    return sources;
}

std::string trimmed(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    return line.substr(start);
}

}  // namespace

Library findLibrary(const std::string& given) {
    Library library;
    std::string prefix = given;
    if (prefix.empty()) {
        char self[4096];
        // readlink writes no terminating zero, so one byte is kept back for it.
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) {
            self[n] = '\0';
            // If the macro is "..", for example, /opt/q/bin/quorvane-grade gives /opt/q/bin/..,
            // which weakly_canonical below turns into /opt/q.
            prefix = fs::path(self).parent_path() / QUORVANE_PREFIX_FROM_BIN;
        }
    }
    std::error_code error;
    prefix = fs::weakly_canonical(prefix, error).string();
    library.prefix = prefix;
    const std::string libdir = prefix + "/" + QUORVANE_LIBDIR;
    if (!fs::exists(libdir + "/pkgconfig/quorvane.pc")) {
        library.error = "Quorvane's development files (libquorvane-dev, or an install) are not under " + prefix +
                        " (no " + libdir + "/pkgconfig/quorvane.pc): give --prefix where Quorvane is installed";
        return library;
    }
    const char* before = std::getenv("PKG_CONFIG_PATH");
    // This install's folder goes first, so its quorvane.pc is found before another one on an
    // inherited PKG_CONFIG_PATH.
    const std::string path = libdir + "/pkgconfig" + (before && *before ? std::string(":") + before : "");
    // pkg-config is asked once, outside any sandbox, with a fixed command.
    const std::string command = "PKG_CONFIG_PATH='" + path + "' pkg-config --cflags --libs quorvane 2>&1";
    // The path stands between single quotes in the shell command, where a quote would end the
    // quoting early. It has to be refused before popen sees the command.
    if (path.find('\'') != std::string::npos) {
        library.error = "the path " + path + " holds a quote";
        return library;
    }
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // A popen that failed becomes -1 and shares the error branch with a failing pkg-config, whose
    // own message is in output through 2>&1.
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    if (status != 0) {
        library.error = "pkg-config cannot give the flags of Quorvane (is pkg-config installed?): " + trimmed(output);
        return library;
    }
    std::istringstream words(output);
    std::string word;
    while (words >> word) library.compileFlags.push_back(word);
    if (prefix != "/usr" && prefix.rfind("/usr/", 0) != 0) {
        for (const std::string& part : {prefix + "/" + QUORVANE_INCLUDEDIR, libdir})
            if (fs::exists(part)) library.visible.push_back(part);
        // The tools its CMake package names (a project's configure checks they are there).
        for (const char* tool : {"quorvane", "quorvane-record", "quorvane-scene-test", "quorvane-grade"})
            if (fs::exists(prefix + "/bin/" + tool)) library.visible.push_back(prefix + "/bin/" + tool);
    }
    return library;
}

Source copySubmission(const std::string& given, const std::string& folder) {
    Source source;
    const fs::path src = fs::path(folder) / "src";
    std::error_code error;
    fs::create_directories(src, error);
    struct stat info {};
    // stat follows links, so a submission given as a link is judged by its target, unlike the
    // links found inside a folder.
    if (stat(given.c_str(), &info) != 0) {
        source.error = std::string("cannot be read: ") + std::strerror(errno);
        return source;
    }
    if (S_ISREG(info.st_mode)) {
        if (!isSource(given)) {
            source.error = "is neither a .cpp file nor a folder";
            return source;
        }
        // The size is tested first, so a file over the limit is not copied at all, and error,
        // still clear, selects the size message.
        if (static_cast<std::uintmax_t>(info.st_size) > MaxSubmissionBytes ||
            !fs::copy_file(given, src / fs::path(given).filename(), error)) {
            source.error = "cannot be copied: " + (error ? error.message() : std::string("it is larger than 256 MiB"));
            return source;
        }
        source.kind = Kind::File;
        return source;
    }
    if (!S_ISDIR(info.st_mode)) {
        source.error = "is neither a .cpp file nor a folder";
        return source;
    }
    // Files and folders as they are; a link stays a link (its target is not
    // read here, and in the sandbox what it points to outside is not there).
    std::uintmax_t bytes = 0;
    for (fs::recursive_directory_iterator it(given, error), end; !error && it != end; it.increment(error)) {
        const fs::path to = src / fs::relative(it->path(), given);
        std::error_code e;
        // The link test has to come first: is_directory and is_regular_file follow links and would
        // copy the target instead.
        if (it->is_symlink()) fs::copy_symlink(it->path(), to, e);
        else if (it->is_directory()) fs::create_directory(to, e);
        else if (it->is_regular_file()) {
            // The size is added before the copy, so the file that crosses the limit is not
            // written. Links and folders do not count towards it.
            bytes += it->file_size(e);
            if (bytes > MaxSubmissionBytes) {
                source.error = "cannot be copied: it is larger than 256 MiB";
                return source;
            }
            fs::copy_file(it->path(), to, e);
        }
        // A socket, pipe or device matches no branch above, leaves e clear and is skipped without
        // an error.
        if (e) {
            source.error = "cannot be copied: " + to.string() + ": " + e.message();
            return source;
        }
    }
    if (error) {
        source.error = "cannot be read: " + error.message();
        return source;
    }
    // A CMakeLists.txt at the top wins over any sources beside it; one in a subfolder does not
    // make the submission a CMake project.
    if (fs::is_regular_file(src / "CMakeLists.txt")) source.kind = Kind::CMake;
    else if (!sourcesIn(src).empty()) source.kind = Kind::Sources;
    else source.error = "holds no .cpp file and no CMakeLists.txt";
    return source;
}

Step buildStep(const Source& source, const std::string& folder, const Library& library, const std::string& target,
               double seconds, long long memoryMiB) {
    Step step;
    const std::string src = folder + "/src", build = folder + "/build";
    fs::create_directories(build);
    step.readable = {src};
    step.writable = {build};
    step.folder = build;
    step.log = folder + "/build.log";
    step.seconds = seconds;
    step.memoryMiB = memoryMiB;
    // LC_ALL=C: the compiler's messages in plain ASCII, quotes too.
    step.environment = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + build, "LC_ALL=C"};
    // The paths reach the shell as $1 to $5 and not as part of its text, so spaces in them do no
    // harm. With an empty target, ${4:+...} expands to nothing and the whole project is built.
    if (source.kind == Kind::CMake) {
        const std::string script = folder + "/programs.cmake";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the step can run.
        std::ofstream(script) << ProgramsCmake;
        step.readable.push_back(script);
        // Configure (the project's own code runs here too, in the sandbox),
        // build, and list the programs from CMake's code model.
        step.command = {"/bin/sh", "-c",
                        "mkdir -p \"$2/.cmake/api/v1/query\" && : > \"$2/.cmake/api/v1/query/codemodel-v2\" && "
                        "cmake -S \"$1\" -B \"$2\" -DCMAKE_PREFIX_PATH=\"$3\" -DCMAKE_BUILD_TYPE=RelWithDebInfo && "
                        "cmake --build \"$2\" -j 1 ${4:+--target \"$4\"} && "
                        "cmake -DBUILD=\"$2\" -P \"$5\" > \"$2/programs.txt\"",
                        "sh", src, build, library.prefix, target, script};
        return step;
    }
    step.command = {"c++", "-std=c++17", "-O2", "-o", build + "/program", "-I", src};
    for (const std::string& file : sourcesIn(src)) step.command.push_back(file);
    // The library flags follow the sources because the linker resolves libraries from left to
    // right.
    step.command.insert(step.command.end(), library.compileFlags.begin(), library.compileFlags.end());
    return step;
}

std::string builtProgram(const Source& source, const std::string& folder, const std::string& target,
                         std::string& error) {
    const std::string build = folder + "/build";
    if (source.kind != Kind::CMake) {
        if (access((build + "/program").c_str(), X_OK) == 0) return build + "/program";
        error = "does not build: the compiler made no program";
        return "";
    }
    // Each line holds a name, a tab and a path. If the file is missing the loop finds nothing,
    // which is reported below as a project without a program.
    std::ifstream list(build + "/programs.txt");
    std::string line;
    std::vector<std::pair<std::string, std::string>> programs;
    while (std::getline(list, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string name = line.substr(0, tab);
        if (target.empty() || name == target) programs.emplace_back(name, line.substr(tab + 1));
    }
    if (programs.size() != 1) {
        std::string names;
        for (const auto& p : programs) names += (names.empty() ? "" : ", ") + p.first;
        error = programs.empty() ? (target.empty() ? "does not build: its CMake project makes no program"
                                                   : "does not build: its CMake project has no program " + target)
                                 : "its CMake project makes " + std::to_string(programs.size()) + " programs (" + names +
                                       "): give --target NAME";
        return "";
    }
    // The program must be one the build made, inside its build folder.
    std::error_code e;
    // Resolving links and ".." first means that a link in the build folder leading elsewhere is
    // refused.
    const std::string path = fs::weakly_canonical(programs[0].second, e).string();
    // The closing slash matters: without it /w/build2/p would pass as lying inside /w/build.
    const std::string root = fs::weakly_canonical(build, e).string() + "/";
    if (path.compare(0, root.size(), root) != 0 || access(path.c_str(), X_OK) != 0) {
        error = "does not build: its program " + programs[0].first + " is not in its build folder";
        return "";
    }
    return path;
}

std::string firstError(const std::string& log) {
    std::istringstream lines(log);
    std::string line, previous;
    while (std::getline(lines, line)) {
        const std::string t = trimmed(line);
        // CMake puts the place on one line and the message on a later, indented one. "CMake Error
        // at CMakeLists.txt:3 (find_package):" is therefore joined with the next line that is not
        // blank.
        if (t.find("CMake Error") != std::string::npos) {
            std::string next;
            while (std::getline(lines, next) && trimmed(next).empty()) {
            }
            return (t + " " + trimmed(next)).substr(0, 400);
        }
        if (t.find("error:") != std::string::npos || t.find("undefined reference") != std::string::npos ||
            t.find("Error ") == 0 || t.find("cannot run ") == 0)
            return t.substr(0, 400);
    }
    return "";
}

}  // namespace quorvane::grade

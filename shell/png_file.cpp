#include "shell/png_file.h"

#include <png.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace quorvane::detail {

namespace {

// libpng reports a failure by a jump back here, across its own C frames only.
bool encode(std::FILE* file, int width, int height, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        errno = ENOMEM;
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file) == 0 && !std::ferror(file);
}

#ifndef _WIN32
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A file of no name in path's folder, where the file system offers one
// (nothing is left behind if the process dies while writing it); else one
// under a hidden name beside path, in named.
int openBeside(const std::string& path, std::string& named) {
    const int fd = open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    const std::size_t slash = path.rfind('/');
    const std::string base = path.substr(0, slash == std::string::npos ? 0 : slash + 1) + "." +
                             path.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    for (unsigned attempt = 0;; ++attempt) {
        named = base + std::to_string(getpid()) + "-" + std::to_string(attempt);
        const int made = open(named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (made >= 0 || errno != EEXIST) return made;
    }
}

// Gives the file of no name at fd the name path, in place of what is there:
// linked under a hidden name beside it, then renamed over it. A process
// killed between the two leaves that one name, the same for every save to
// path, and the next save takes it over.
bool name(int fd, const std::string& path, std::string& named) {
    if (!named.empty()) return std::rename(named.c_str(), path.c_str()) == 0;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const std::size_t slash = path.rfind('/');
    named = path.substr(0, slash == std::string::npos ? 0 : slash + 1) + "." +
            path.substr(slash == std::string::npos ? 0 : slash + 1) + ".saving";
    for (int attempt = 0; attempt < 3; ++attempt) {
        unlink(named.c_str());
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return std::rename(named.c_str(), path.c_str()) == 0;
        if (errno != EEXIST) break;
    }
    named.clear();
    return false;
}

#endif

}  // namespace

#ifdef _WIN32
// Windows: a hidden name beside path, moved over it in one step.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgb, std::string& why) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !(info.st_mode & S_IFREG)) {
        why = (info.st_mode & S_IFDIR) ? "it is a folder" : "it is not a regular file, and is left alone";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3);
    const std::string named = path + ".quorvane-" + std::to_string(GetCurrentProcessId());
    std::FILE* file = std::fopen(named.c_str(), "wb");
    bool ok = file != nullptr && encode(file, width, height, rows.data());
    int reason = errno;
    if (file != nullptr && std::fclose(file) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok && !MoveFileExA(named.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ok = false;
        reason = EACCES;
    }
    if (!ok) {
        std::remove(named.c_str());
        why = std::strerror(reason);
    }
    return ok;
}
#else
bool writePng(const std::string& path, int width, int height, const unsigned char* rgb, std::string& why) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode)   ? "it is a folder"
              : S_ISLNK(info.st_mode) ? "it is a symbolic link, which is left alone"
                                      : "it is not a regular file, and is left alone";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3);
    std::string named;
    const int fd = openBeside(path, named);
    std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    bool ok = file != nullptr && encode(file, width, height, rows.data());
    ok = ok && name(fileno(file), path, named);
    int reason = errno;
    if (file != nullptr) {
        if (std::fclose(file) != 0 && ok) {
            ok = false;
            reason = errno;
        }
    } else if (fd >= 0) {
        close(fd);
    }
    if (!ok) {
        if (!named.empty()) unlink(named.c_str());
        why = std::strerror(reason);
    }
    return ok;
}

#endif

bool writePng(const std::string& path, int width, int height, const unsigned char* rgb) {
    std::string why;
    return writePng(path, width, height, rgb, why);
}

}  // namespace quorvane::detail

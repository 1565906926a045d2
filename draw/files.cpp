/*
 * Turns a path into bytes in memory, refusing whatever is not a regular file within the given
 * limit, and words each refusal for a message. readFile runs the whole course: openFile checks and
 * opens, readRest fills the vector, and the file is closed whatever came of the read. A caller
 * taking the steps itself hands openFile's size on to readRest and closes the file. Failure comes
 * back as false or null with a phrase in why, which reportUnloadable can put into one line on
 * stderr.
 */
#include "draw/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvane::detail {

namespace {

// What errno says, as a message would say it.
std::string errnoText(int error) {
    switch (error) {
    case ENOENT: return "there is no such file";
    case EACCES: return "permission to read it is denied";
    case ENOTDIR: return "a part of its path is not a folder";
    case ENAMETOOLONG: return "its path is too long";
    // strerror's buffer may be overwritten by a later call; the returned std::string holds its own
    // copy.
    default: return std::strerror(error);
    }
}

bool isRegular(const char* path, std::string& why) {
#if defined(_WIN32)
    struct _stat64 status;
    const bool known = _stat64(path, &status) == 0;
    const bool regular = known && (status.st_mode & _S_IFMT) == _S_IFREG;
    const bool folder = known && (status.st_mode & _S_IFMT) == _S_IFDIR;
#else
    struct stat status;
    const bool known = stat(path, &status) == 0;
    const bool regular = known && S_ISREG(status.st_mode);
    const bool folder = known && S_ISDIR(status.st_mode);
#endif
    // errno is read only when stat itself failed, since after a success it says nothing about this
    // path. For a regular file why is left as it was.
    if (!regular) why = folder ? "it is a folder" : known ? "it is not a regular file" : errnoText(errno);
    return regular;
}

}  // namespace

// size is set only on success, why only on failure.
std::FILE* openFile(const char* path, std::size_t limit, std::size_t& size, std::string& why) {
    if (path == nullptr || *path == '\0') {
        why = "no path was given";
        return nullptr;
    }
    // Asked before opening, as opening a pipe waits for a writer; and again of
    // the file opened, so that what is read is what was checked.
    if (!isRegular(path, why)) return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        why = errnoText(errno);
        return nullptr;
    }
#if defined(_WIN32)
    struct _stat64 status;
    const bool known = _fstat64(_fileno(file), &status) == 0;
    const bool regular = known && (status.st_mode & _S_IFMT) == _S_IFREG;
    const bool folder = known && (status.st_mode & _S_IFMT) == _S_IFDIR;
#else
    struct stat status;
    const bool known = fstat(fileno(file), &status) == 0;
    const bool regular = known && S_ISREG(status.st_mode);
    const bool folder = known && S_ISDIR(status.st_mode);
#endif
    if (!regular) {
        // The text is taken before fclose, which may change errno.
        why = folder ? "it is a folder" : known ? "it is not a regular file" : errnoText(errno);
        std::fclose(file);
        return nullptr;
    }
    const auto bytes = static_cast<unsigned long long>(status.st_size);
    // Compared before the narrowing to size_t below, so a size too big for size_t is refused here.
    // Exactly limit bytes is still accepted.
    if (bytes > limit) {
        why = "it is " + sizeText(bytes) + ", larger than the " + sizeText(limit) + " it may be";
        std::fclose(file);
        return nullptr;
    }
    size = static_cast<std::size_t>(bytes);
    return file;
}

bool readRest(std::FILE* file, std::size_t size, std::vector<unsigned char>& bytes, std::string& why) {
    const std::size_t had = bytes.size();
    if (size > had) bytes.resize(size);
    // With size 100 and 8 bytes already held, this asks for 92 at offset 8, so the file must stand
    // just after those 8.
    const std::size_t got = size > had ? std::fread(bytes.data() + had, 1, size - had, file) : 0;
    const bool failed = std::ferror(file) != 0;
    // Bytes already held beyond size fail here too; an empty file with an empty vector succeeds.
    if (failed || had + got != size) {
        why = failed ? "it could not be read to its end" : "it became shorter while it was read";
        bytes.clear();
        return false;
    }
    return true;
}

bool readFile(const char* path, std::size_t limit, std::vector<unsigned char>& bytes, std::string& why) {
    bytes.clear();
    std::size_t size = 0;
    std::FILE* file = openFile(path, limit, size, why);
    if (file == nullptr) return false;
    const bool read = readRest(file, size, bytes, why);
    std::fclose(file);
    return read;
}

void reportUnloadable(const char* call, const char* path, const std::string& why, const char* consequence) {
    std::fprintf(stderr, "quorvane: %s could not load \"%s\": %s; %s\n", call, path != nullptr ? path : "(null)",
                 why.c_str(), consequence);
}

std::string sizeText(unsigned long long bytes) {
    char text[64];
    // A whole multiple prints without a decimal: 268435456 bytes gives "256 MiB", while 1610612736
    // leaves a remainder and gives "1.5 GiB".
    if (bytes >= (1ull << 30) && bytes % (1ull << 30) == 0)
        std::snprintf(text, sizeof text, "%llu GiB", bytes >> 30);
    else if (bytes >= (1ull << 30))
        std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / (1ull << 30));
    else if (bytes >= (1ull << 20) && bytes % (1ull << 20) == 0)
        std::snprintf(text, sizeof text, "%llu MiB", bytes >> 20);
    else if (bytes >= (1ull << 20))
        std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1ull << 20));
    else if (bytes >= (1ull << 10))
        std::snprintf(text, sizeof text, "%llu KiB", bytes >> 10);
    else
        std::snprintf(text, sizeof text, "%llu bytes", bytes);
    return text;
}

}  // namespace quorvane::detail

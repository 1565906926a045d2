/*
 * Gives every requested output a temporary place, fills it as frames arrive, and puts the results
 * under their real names at the end. The calls run in order: prepare, then add for frame after
 * frame, then commit. Shots are matched by frame number, while the GIF and the PNG folder take
 * each frame that add receives. The temporary names are the shared state: abandon deletes what
 * they name, and the destructor calls it unless commit reached its end.
 */
#include "offscreen/record/outputs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace quorvane::record {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name stays in the target's own folder because rename cannot cross file systems: "out/a.png"
// becomes "out/.a.png.quorvane-XXXXXX". mkstemp and mkdtemp need the six X's at the very end and
// overwrite them in place.
std::string stagingName(const std::string& path) {
    return folderOf(path) + "/." + nameOf(path) + ".quorvane-XXXXXX";
}

std::string cannot(const std::string& what, const std::string& path, int error) {
    std::string reason = std::strerror(error);
    if (error == ENOENT) reason = "its folder " + folderOf(path) + " does not exist";
    return "cannot write " + what + " " + path + ": " + reason;
}

bool isFrameName(const std::string& name) {
    // The length test comes first so that size() - 4 cannot wrap. Eleven is the six characters of
    // "frame-", one digit and ".png": "frame-1.png" passes, "frame-.png" is too short.
    if (name.size() < 11 || name.compare(0, 6, "frame-") != 0 || name.compare(name.size() - 4, 4, ".png") != 0)
        return false;
    for (std::size_t i = 6; i + 4 < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// Names in a folder, without . and ..; false if it cannot be read.
bool listFolder(const std::string& path, std::vector<std::string>& names) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return true;
}

// Not recursive: unlink leaves subfolders alone, and rmdir then fails and the folder stays.
// Folders of frames are flat, so this is enough for them. Errors are ignored.
void removeFolder(const std::string& path) {
    std::vector<std::string> names;
    if (listFolder(path, names))
        for (const std::string& name : names) unlink((path + "/" + name).c_str());
    rmdir(path.c_str());
}

bool openStaged(const std::string& what, const std::string& path, std::string& temporary, int& fd,
                std::string& error) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "cannot write " + what + " " + path + ": it is a folder";
        return false;
    }
    std::string name = stagingName(path);
    fd = mkstemp(name.data());
    if (fd < 0) {
        error = cannot(what, path, errno);
        return false;
    }
    // mkstemp makes the file accessible to its owner only, and rename keeps the mode, so the
    // finished picture would stay private without this.
    fchmod(fd, 0644);
    temporary = name;
    return true;
}

}  // namespace

Outputs::~Outputs() {
    if (!committed_) abandon();
}

bool Outputs::prepare(const Options& options, std::string& error) {
    for (const Shot& shot : options.shots) {
        Staged staged;
        staged.path = shot.path;
        staged.frame = shot.frame;
        int fd = -1;
        if (!openStaged("the shot", shot.path, staged.temporary, fd, error)) return false;
        ::close(fd);
        shots_.push_back(staged);
    }
    if (!options.gif.empty()) {
        int fd = -1;
        gif_.path = options.gif;
        // gif_.temporary is filled before the writer opens, so abandon can delete the file if that
        // step fails. wantGif_ is set last and so stands for a writer that opened.
        if (!openStaged("the GIF", options.gif, gif_.temporary, fd, error)) return false;
        if (!gifWriter_.open(fd, error)) {
            error = "cannot write the GIF " + options.gif + ": " + error;
            return false;
        }
        wantGif_ = true;
    }
    if (!options.pngDir.empty()) {
        // With a trailing slash, nameOf("frames/") would be empty and the staging folder would
        // land inside frames itself. A lone "/" is kept.
        pngDir_ = options.pngDir;
        while (pngDir_.size() > 1 && pngDir_.back() == '/') pngDir_.pop_back();
        struct stat info {};
        if (stat(pngDir_.c_str(), &info) == 0) {
            std::vector<std::string> names;
            if (!S_ISDIR(info.st_mode)) {
                error = "cannot write the frames into " + pngDir_ + ": it is a file, not a folder";
                return false;
            }
            if (!listFolder(pngDir_, names)) {
                error = cannot("the frames into", pngDir_, errno);
                return false;
            }
            // commit deletes an existing folder with the files in it, so one foreign name is
            // enough to refuse. An empty folder passes, and so does one holding only an earlier
            // recording's frames.
            for (const std::string& name : names) {
                if (!isFrameName(name)) {
                    error = "will not write the frames into " + pngDir_ + ": it holds " + name +
                            ", which no recording wrote; give a new or empty folder";
                    return false;
                }
            }
        }
        std::string name = stagingName(pngDir_);
        if (mkdtemp(name.data()) == nullptr) {
            error = cannot("the frames into", pngDir_, errno);
            return false;
        }
        pngTemporary_ = name;
    }
    return true;
}

bool Outputs::wantsPixels(std::int64_t frame) const {
    if (wantGif_ || !pngDir_.empty()) return true;
    for (const Staged& shot : shots_)
        if (shot.frame == frame) return true;
    return false;
}

std::string Outputs::pixelFrames() const {
    if (wantGif_ || !pngDir_.empty()) return "all";
    std::set<std::int64_t> frames;
    // The set sorts and drops duplicates: shots of frames 30, 5 and 30 give "5,30". With no shots
    // the list is empty.
    for (const Staged& shot : shots_) frames.insert(shot.frame);
    std::string list;
    for (const std::int64_t frame : frames) list += (list.empty() ? "" : ",") + std::to_string(frame);
    return list;
}

bool Outputs::add(std::int64_t frame, std::int64_t milliseconds, const ImageView& image, std::string& error) {
    std::string why;
    for (Staged& shot : shots_) {
        if (shot.frame != frame) continue;
        std::FILE* file = std::fopen(shot.temporary.c_str(), "wb");
        const bool ok = file != nullptr && writePng(image, file, why);
        if (file == nullptr) why = std::strerror(errno);
        // fclose stands first so that it runs even when writePng failed. Its result counts too,
        // because buffered bytes may reach the file only here.
        if ((file != nullptr && std::fclose(file) != 0) || !ok) {
            error = "cannot write the shot " + shot.path + ": " + why;
            return false;
        }
        shot.filled = true;
    }
    if (!pngDir_.empty()) {
        char name[64];
        // The padding is a minimum: frame 7 becomes frame-00007.png, and frame 123456 keeps its
        // six digits, which isFrameName also accepts.
        std::snprintf(name, sizeof name, "/frame-%05lld.png", static_cast<long long>(frame));
        const std::string path = pngTemporary_ + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool ok = file != nullptr && writePng(image, file, why);
        if (file == nullptr) why = std::strerror(errno);
        if ((file != nullptr && std::fclose(file) != 0) || !ok) {
            error = "cannot write the frames into " + pngDir_ + ": " + why;
            return false;
        }
        pngFrames_ = frame;
    }
    if (wantGif_) {
        if (gifWriter_.framesWritten() > 0 || frame > 1) {
            if (image.width != gifWriter_.width() || image.height != gifWriter_.height()) {
                error = "the window changed size to " + std::to_string(image.width) + " x " +
                        std::to_string(image.height) + " at frame " + std::to_string(frame) +
                        "; a GIF has one size (record PNGs with --png instead)";
                return false;
            }
        }
        if (!gifWriter_.add(image, milliseconds, why)) {
            error = "cannot write the GIF " + gif_.path + ": " + why;
            return false;
        }
    }
    return true;
}

bool Outputs::commit(std::int64_t nextMilliseconds, std::vector<std::string>& written, std::string& error) {
    if (wantGif_) {
        std::string why;
        if (!gifWriter_.close(nextMilliseconds, why)) {
            error = "cannot write the GIF " + gif_.path + ": " + why;
            return false;
        }
    }
    // Checked before the first rename, so a shot whose frame did not come, such as frame 500 of a
    // run that ended at 200, leaves the earlier files untouched.
    for (const Staged& shot : shots_) {
        if (!shot.filled) {
            error = "frame " + std::to_string(shot.frame) + " never came for the shot " + shot.path;
            return false;
        }
    }
    const auto place = [&](const std::string& from, const std::string& to) {
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            error = cannot("", to, errno);
            return false;
        }
        written.push_back(to);
        return true;
    };
    for (const Staged& shot : shots_)
        if (!place(shot.temporary, shot.path)) return false;
    if (wantGif_ && !place(gif_.temporary, gif_.path)) return false;
    if (!pngDir_.empty()) {
        struct stat info {};
        std::string old;
        // rename cannot replace a folder that holds files, so the existing one is first moved onto
        // a new empty folder, which rename may replace. It is deleted only once the new frames are
        // in place.
        if (stat(pngDir_.c_str(), &info) == 0) {
            old = stagingName(pngDir_ + ".old");
            if (mkdtemp(old.data()) == nullptr || std::rename(pngDir_.c_str(), old.c_str()) != 0) {
                error = cannot("the frames into", pngDir_, errno);
                return false;
            }
        }
        if (!place(pngTemporary_, pngDir_)) return false;
        if (!old.empty()) removeFolder(old);
        char last[64];
        std::snprintf(last, sizeof last, "frame-%05lld.png", static_cast<long long>(pngFrames_));
        written.back() = pngDir_ + "/frame-00001.png ... " + last;
    }
    committed_ = true;
    return true;
}

// Clears the names as well, so a second call, as from the destructor after an explicit one, finds
// nothing to delete. Files that commit has already moved no longer carry their temporary names, so
// they stay.
void Outputs::abandon() {
    for (const Staged& shot : shots_) unlink(shot.temporary.c_str());
    if (!gif_.temporary.empty()) unlink(gif_.temporary.c_str());
    if (!pngTemporary_.empty()) removeFolder(pngTemporary_);
    shots_.clear();
    gif_ = Staged{};
    pngTemporary_.clear();
}

}  // namespace quorvane::record

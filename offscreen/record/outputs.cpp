/*
 * Stages each output of a recording under a temporary name in the folder it is bound for, and
 * moves the set into place at the end. The calls go prepare, then add for the frames whose pixels
 * are wanted, then commit. staged_ carries the list of outputs through all three, and abandon, run
 * by the destructor unless commit succeeded, deletes what is left under the temporary names.
 * Destinations are checked both in prepare and in commit, as time passes between them. writeWhole
 * takes the same route for one block of bytes, without an Outputs object.
 */
#include "offscreen/record/outputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "offscreen/script.h"

namespace quorvane::record {

namespace {

// A bare name lies in "." and /a in "/". A slash at the end is not stripped: out/ gives the folder
// out and an empty name, so the frames' folder loses such slashes before it gets here.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Beside the destination, because a rename works only within one file system. out/a.gif becomes
// out/.a.gif.quorvane-XXXXXX, and the mkstemp family overwrites the six X in the caller's string.
std::string stagingName(const std::string& path) {
    return folderOf(path) + "/." + nameOf(path) + ".quorvane-XXXXXX";
}

std::string cannot(const std::string& what, const std::string& path, const std::string& reason) {
    return "cannot write " + what + " " + offscreen::shown(path, 200) + ": " + reason;
}

// The same file or folder whatever way its path is written: its folder's
// real path and its name.
std::string identity(const std::string& path) {
    // Only the folder is resolved, so the file itself need not exist and a link at the last name
    // is not followed. a.png and ./a.png both become the current folder's real path plus a.png. A
    // folder that cannot be resolved is compared as written.
    char real[PATH_MAX];
    const std::string folder = folderOf(path);
    return (realpath(folder.c_str(), real) ? std::string(real) : folder) + "/" + nameOf(path);
}

// mkstemp and mkdtemp make files and folders for the owner alone, so the usual mode has to be
// worked out: 0666 under a mask of 022 gives 0644. The mask can be read only by setting it, hence
// the two calls; it belongs to the whole process.
mode_t creationMode(mode_t wanted) {
    const mode_t mask = umask(0);
    umask(mask);
    return wanted & ~mask;
}

// The shortest name is frame-0.png, 6 + 1 + 4 = 11 characters. The count of digits is left open
// because add widens the number past five digits when it must.
bool isFrameName(const std::string& name) {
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

// Goes one level deep. A folder inside is not removed by unlink, and rmdir then refuses the outer
// one, so nested contents stay.
void removeFolder(const std::string& path) {
    std::vector<std::string> names;
    if (listFolder(path, names))
        for (const std::string& name : names) unlink((path + "/" + name).c_str());
    rmdir(path.c_str());
}

// Whether what is at path (lstat's info) may be replaced: the user's own
// regular file (or, for the frames, folder), writable.
bool ownAndWritable(const std::string& what, const std::string& path, const struct stat& info, bool folder,
                    std::string& error) {
    // The order counts: once links and the mix-ups of file and folder are dealt with, what fails
    // the fourth test is a device, FIFO or socket.
    if (S_ISLNK(info.st_mode)) {
        error = cannot(what, path, "it is a symbolic link, which is left alone (give the path it points to)");
    } else if (S_ISDIR(info.st_mode) && !folder) {
        error = cannot(what, path, "it is a folder");
    } else if (!S_ISDIR(info.st_mode) && folder) {
        error = cannot(what, path, "it is a file, not a folder");
    } else if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        error = cannot(what, path, "it is not a regular file (a device, FIFO or socket), and is left alone");
    } else if (info.st_uid != geteuid()) {
        error = cannot(what, path, "it belongs to another user, and is left alone");
    } else if ((info.st_mode & S_IWUSR) == 0) {
        // A rename needs write permission on the folder, not on the file it replaces, so without
        // this test a read-only file would be replaced.
        error = cannot(what, path, "it is read-only, and is left alone");
    } else {
        return true;
    }
    return false;
}

bool checkPath(const std::string& what, const std::string& path, bool folder, std::string& error) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) return ownAndWritable(what, path, info, folder, error);
    // Only a missing entry may go on to the folder check; another error, such as a folder that may
    // not be searched, is reported as it is.
    if (errno != ENOENT) {
        error = cannot(what, path, std::strerror(errno));
        return false;
    }
    struct stat parent {};
    const std::string dir = folderOf(path);
    // ENOENT also comes from a missing folder, so that is tested by itself. stat follows links
    // here: a folder reached through one will do.
    if (stat(dir.c_str(), &parent) != 0 || !S_ISDIR(parent.st_mode)) {
        error = cannot(what, path, "its folder " + offscreen::shown(dir, 200) + " does not exist");
        return false;
    }
    return true;
}

// Puts temporary in path's place. Where something is there, the two are
// swapped in one step, so the path holds the old file or the new one at
// every moment, and the old one stays at temporary's name until kept or
// thrown away; a file system that cannot swap keeps a hard link of the old
// one instead. backup: where the old one is now, empty if there was none.
bool putInPlace(const std::string& temporary, const std::string& path, std::string& backup) {
    backup.clear();
    // Tried first because it cannot overwrite: with something at path it fails with EEXIST. EINVAL
    // and ENOSYS mean that the flag or the call is not supported, and the other ways are then
    // tried.
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) return false;
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        backup = temporary;
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // mkstemp serves only to find a free name; its file goes again at once because link refuses a
    // name that exists.
    std::string old = stagingName(path + ".old");
    const int fd = mkstemp(old.data());
    if (fd < 0) return false;
    close(fd);
    unlink(old.c_str());
    if (link(path.c_str(), old.c_str()) != 0) old.clear();
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (!old.empty()) unlink(old.c_str());
        return false;
    }
    backup = old;
    return true;
}

// lstat, so a symbolic link is removed itself and the folder it points to is left alone.
void removeAny(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) removeFolder(path);
    else unlink(path.c_str());
}

}  // namespace

bool replaceable(const std::string& what, const std::string& path, std::string& error) {
    return checkPath(what, path, false, error);
}

bool writeWhole(const std::string& path, const std::string& bytes, std::string& error) {
    if (!replaceable("the result", path, error)) return false;
    std::string temporary = stagingName(path);
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    bool ok = fd >= 0 && fchmod(fd, creationMode(0666)) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // write may take only part of the bytes, so done moves on by what it took. An interrupted
        // call is repeated.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // Kept now because close may change errno before the message is built.
    const int why = errno;
    // An error in writing can show up only at close, so a failure there stops the file from being
    // put in place.
    if (fd >= 0 && close(fd) != 0) ok = false;
    std::string backup;
    if (ok && putInPlace(temporary, path, backup)) {
        // After a swap this is the old file, now under the temporary's name.
        if (!backup.empty()) unlink(backup.c_str());
        return true;
    }
    error = cannot("the result", path, std::strerror(ok ? errno : why));
    if (fd >= 0) unlink(temporary.c_str());
    return false;
}

// Compared by identity, so ./out.json and out.json clash although their texts differ.
bool resultUsable(const Options& options, std::string& error) {
    if (!replaceable("the result", options.result, error)) return false;
    std::vector<std::string> others;
    for (const Shot& shot : options.shots) others.push_back(shot.path);
    for (const std::string& path : {options.gif, options.pngDir, options.input})
        if (!path.empty()) others.push_back(path);
    for (const std::string& other : others) {
        // Without its slashes stripped, --png out/ would have an empty last name and would not
        // match a result at out.
        std::string path = other;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        if (identity(path) == identity(options.result)) {
            error = cannot("the result", options.result, "the path is given for an output or the input too; give each its own");
            return false;
        }
    }
    return true;
}

Outputs::~Outputs() {
    if (!committed_) abandon();
}

// A failure part of the way leaves the temporaries made so far in staged_, where abandon finds
// them.
bool Outputs::prepare(const Options& options, std::string& error) {
    // Every path first, before any temporary is made.
    struct Wanted {
        std::string what, path;
        bool folder;
    };
    std::vector<Wanted> wanted;
    for (const Shot& shot : options.shots) wanted.push_back({"the shot", shot.path, false});
    if (!options.gif.empty()) wanted.push_back({"the GIF", options.gif, false});
    if (!options.pngDir.empty()) {
        pngDir_ = options.pngDir;
        while (pngDir_.size() > 1 && pngDir_.back() == '/') pngDir_.pop_back();
        wanted.push_back({"the frames into", pngDir_, true});
    }
    std::set<std::string> seen;
    // The input goes in first, so an output at the same path shows up as a duplicate and the input
    // is not overwritten.
    if (!options.input.empty()) seen.insert(identity(options.input));
    for (const Wanted& w : wanted) {
        if (!checkPath(w.what, w.path, w.folder, error)) return false;
        if (!seen.insert(identity(w.path)).second) {
            error = cannot(w.what, w.path, "the path is given for another output or the input too; give each its own");
            return false;
        }
    }
    if (!pngDir_.empty()) {
        const std::string folder = identity(pngDir_);
        for (const Wanted& w : wanted) {
            // Adding /. makes identity resolve the file's folder in full. In /w, --png out with
            // --shot 3:out/a.png gives /w/out/. on both sides.
            if (!w.folder && identity(folderOf(w.path) + "/.") == folder + "/.") {
                error = cannot(w.what, w.path, "it is in the --png folder, which the recording replaces whole");
                return false;
            }
        }
        std::vector<std::string> names;
        if (access(pngDir_.c_str(), F_OK) == 0) {
            if (!listFolder(pngDir_, names)) {
                error = cannot("the frames into", pngDir_, std::strerror(errno));
                return false;
            }
            for (const std::string& name : names) {
                // commit deletes the old folder with what it holds, so each name in it must look
                // like one that add writes; a single notes.txt is enough to refuse.
                if (!isFrameName(name)) {
                    error = "will not write the frames into " + offscreen::shown(pngDir_, 200) + ": it holds " +
                            offscreen::shown(name) + ", which no recording wrote; give a new or empty folder";
                    return false;
                }
            }
        }
    }

    for (const Wanted& w : wanted) {
        Staged staged;
        staged.what = w.what;
        staged.path = w.path;
        staged.folder = w.folder;
        std::string name = stagingName(w.path);
        int fd = -1;
        // Both calls fill in name. For a folder fd stays -1, which later tells that there is
        // nothing to close. O_CLOEXEC keeps the descriptor out of programs started by exec.
        if (w.folder ? mkdtemp(name.data()) == nullptr : (fd = mkostemp(name.data(), O_CLOEXEC)) < 0) {
            error = cannot(w.what, w.path, std::strerror(errno));
            return false;
        }
        staged.temporary = name;
        chmod(name.c_str(), creationMode(w.folder ? 0777 : 0666));
        // Listed before the GIF writer is opened, so that abandon removes the temporary even if
        // that fails.
        staged_.push_back(staged);
        if (w.what == "the GIF") {
            std::string why;
            // The GIF's descriptor goes to gifWriter_ and is not closed here; the shots' files are
            // closed and opened again by name when their picture comes.
            if (!gifWriter_.open(fd, why)) {
                error = cannot(w.what, w.path, why);
                return false;
            }
            wantGif_ = true;
            gifPath_ = w.path;
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    // The shots were put into wanted first and in the order given, so k names the same shot on
    // both sides.
    for (std::size_t k = 0; k < options.shots.size(); ++k) staged_[k].frame = options.shots[k].frame;
    return true;
}

// Has to agree with pixelFrames: a GIF or a frames' folder takes every frame, a shot only its own.
bool Outputs::wantsPixels(std::int64_t frame) const {
    if (wantGif_ || !pngDir_.empty()) return true;
    for (const Staged& s : staged_)
        if (s.what == "the shot" && s.frame == frame) return true;
    return false;
}

std::string Outputs::pixelFrames() const {
    if (wantGif_ || !pngDir_.empty()) return "all";
    // The set sorts and drops repeats: shots of frames 50, 3 and 50 give "3,50".
    std::set<std::int64_t> frames;
    for (const Staged& s : staged_)
        if (s.what == "the shot") frames.insert(s.frame);
    std::string list;
    for (const std::int64_t frame : frames) list += (list.empty() ? "" : ",") + std::to_string(frame);
    return list;
}

namespace {

bool pngFile(const std::string& path, const ImageView& image, std::string& why) {
    // Opening by name truncates the file but keeps the mode that prepare gave it.
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    const bool ok = file != nullptr && writePng(image, file, why);
    if (file == nullptr) why = std::strerror(errno);
    // fclose stands before ok so that the file is closed even after a failed write. Its own
    // failure counts too, as buffered bytes may reach the file only then.
    return (file == nullptr || std::fclose(file) == 0) && ok;
}

}  // namespace

// One picture may go to several outputs, and two shots of the same frame are both filled. On
// failure the temporaries stay until abandon.
bool Outputs::add(std::int64_t frame, std::int64_t milliseconds, const ImageView& image, std::string& error) {
    std::string why;
    for (Staged& s : staged_) {
        if (s.what == "the shot" && s.frame == frame) {
            if (!pngFile(s.temporary, image, why)) {
                error = cannot("the shot", s.path, why);
                return false;
            }
            s.filled = true;
        } else if (s.folder) {
            char name[64];
            // Frame 7 becomes frame-00007.png, so names sort in frame order up to 99999; a larger
            // number takes more digits, and the nine of MaxFrames still fit the buffer.
            std::snprintf(name, sizeof name, "/frame-%05lld.png", static_cast<long long>(frame));
            if (!pngFile(s.temporary + name, image, why)) {
                error = cannot("the frames into", pngDir_, why);
                return false;
            }
            // Remembered for shownAs, which names the last frame.
            pngFrames_ = frame;
        }
    }
    if (wantGif_) {
        if (gifWriter_.framesWritten() > 0 || gifWriter_.width() > 0) {
            // Once the writer has a frame or a width, a picture of another size is refused and not
            // scaled.
            if (image.width != gifWriter_.width() || image.height != gifWriter_.height()) {
                error = "the window changed size to " + std::to_string(image.width) + " x " +
                        std::to_string(image.height) + " at frame " + std::to_string(frame) +
                        "; a GIF has one size (record PNGs with --png instead)";
                return false;
            }
        }
        if (!gifWriter_.add(image, milliseconds, why)) {
            error = cannot("the GIF", gifPath_, why);
            return false;
        }
    }
    return true;
}

bool Outputs::commit(std::int64_t nextMilliseconds, std::vector<std::string>& written, std::string& error) {
    for (const Staged& s : staged_) {
        if (s.what == "the GIF") {
            std::string why;
            // Finished before anything moves, so that a failure here leaves every destination
            // untouched.
            if (!gifWriter_.close(nextMilliseconds, why)) {
                error = cannot("the GIF", s.path, why);
                return false;
            }
        }
        if (s.what == "the shot" && !s.filled) {
            error = "frame " + std::to_string(s.frame) + " never came for the shot " + offscreen::shown(s.path, 200);
            return false;
        }
    }
    // Each path is looked at again (the program ran in between), then every
    // output goes into place; if one cannot, those placed before it are put
    // back as they were.
    for (const Staged& s : staged_)
        if (!checkPath(s.what, s.path, s.folder, error)) return false;
    // The pointers into staged_ stay valid because the vector is not changed before the return.
    std::vector<std::pair<const Staged*, std::string>> placed;  // and where the old one went
    for (const Staged& s : staged_) {
        std::string backup;
        if (!putInPlace(s.temporary, s.path, backup)) {
            // The message is built before the undoing below, whose calls may change errno.
            error = cannot(s.what, s.path, std::strerror(errno));
            for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
                if (p->second.empty()) {
                    removeAny(p->first->path);
                } else if (renameat2(AT_FDCWD, p->second.c_str(), AT_FDCWD, p->first->path.c_str(), RENAME_EXCHANGE) ==
                           0) {
                    // The old output is back at its path after this second swap, and the new one
                    // now sits under the backup's name.
                    removeAny(p->second);
                } else {
                    // Where the two cannot be swapped, the old file is renamed over the new one.
                    std::rename(p->second.c_str(), p->first->path.c_str());
                }
            }
            return false;
        }
        placed.emplace_back(&s, backup);
    }
    // Old outputs are deleted only once every new one is in place; up to here they are needed for
    // putting things back.
    for (const auto& [s, backup] : placed) {
        if (!backup.empty()) removeAny(backup);
        // The slash at the end is what shownAs knows the frames' folder by.
        written.push_back(s->folder ? pngDir_ + "/" : s->path);
    }
    // Set last, so that each earlier return leaves the cleaning up to the destructor.
    committed_ = true;
    return true;
}

// out/ after 120 frames reads out/frame-00001.png ... frame-00120.png; a path without a slash at
// its end comes back as it is.
std::string Outputs::shownAs(const std::string& path) const {
    if (path.empty() || path.back() != '/') return path;
    char last[64];
    std::snprintf(last, sizeof last, "frame-%05lld.png", static_cast<long long>(pngFrames_));
    return path + "frame-00001.png ... " + last;
}

void Outputs::abandon() {
    for (const Staged& s : staged_) removeAny(s.temporary);
    // With the list empty, a second call, such as the destructor's after an explicit one, does
    // nothing.
    staged_.clear();
}

}  // namespace quorvane::record

// quorvane-scene-test: the command behind quorvane_add_scene_test. Records one
// frame of a scene program headless (through quorvane-record, found beside
// this program) and compares it with a golden picture.
//
//   quorvane-scene-test --name NAME --frame K --golden FILE [--input SCRIPT]
//                       [--tolerance PIXELS] [--out DIR] PROGRAM [-- ARGS...]
//
// Passes when at most PIXELS pixels differ (a pixel differs when any channel
// does). Otherwise writes DIR/NAME-actual.png and DIR/NAME-diff.png (the
// golden picture faded, the differing pixels in red) and prints their paths.
// With QUORVANE_UPDATE_GOLDEN=1 in the environment the golden picture is
// rewritten from the frame recorded instead.
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "offscreen/record/images.h"

using quorvane::record::Image;

namespace {

constexpr const char* Usage =
    "usage: quorvane-scene-test --name NAME --frame K --golden FILE [--input SCRIPT] [--tolerance PIXELS]\n"
    "                           [--out DIR] PROGRAM [-- ARGS...]\n";

int usage(const std::string& problem) {
    std::fprintf(stderr, "quorvane-scene-test: %s\n%s", problem.c_str(), Usage);
    return 2;
}

bool readPng(const std::string& path, Image& image, std::string& why) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        why = png.message;
        return false;
    }
    // Asks libpng for three 8-bit channels whatever the file holds, so two pictures can be
    // compared byte by byte. It must be set before PNG_IMAGE_SIZE, which works out the buffer from
    // it. The row stride of 0 passed below means rows without padding.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        why = png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

bool savePng(const Image& image, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::string why;
    const bool ok = file != nullptr && quorvane::record::writePng(image, file, why);
    // fclose runs even if writePng failed, and a failure in it fails the save, since buffered
    // bytes may be written only then. When the file did not open, ok is already false.
    return (file == nullptr || std::fclose(file) == 0) && ok;
}

std::string besideMe(const char* name) {
    char self[PATH_MAX];
    // readlink adds no terminator, hence the byte held back for it. From
    // /build/bin/quorvane-scene-test the result is /build/bin/ plus name. If the link cannot be
    // read, the bare name is returned, and execv looks for that in the current folder, not along
    // PATH.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return name;
    self[n] = '\0';
    std::string dir = self;
    return dir.substr(0, dir.rfind('/')) + "/" + name;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name, frame, golden, input, out = ".";
    long tolerance = 0;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0 || arg == "--") break;
        if (i + 1 >= argc) return usage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--name") name = value;
        else if (arg == "--frame") frame = value;
        else if (arg == "--golden") golden = value;
        else if (arg == "--input") input = value;
        else if (arg == "--out") out = value;
        else if (arg == "--tolerance") {
            char* end = nullptr;
            tolerance = std::strtol(value.c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so "12px" leaves end at the p and
            // is refused. An empty value needs its own test, because end would then already be at
            // the terminator.
            if (value.empty() || *end != '\0' || tolerance < 0) return usage("--tolerance needs a number of pixels, 0 or more");
        } else {
            return usage("unknown option " + arg);
        }
    }
    if (name.empty() || frame.empty() || golden.empty() || i >= argc) return usage("--name, --frame, --golden and PROGRAM are needed");

    const std::string actualPath = out + "/" + name + "-actual.png";
    const std::string diffPath = out + "/" + name + "-diff.png";
    // A difference picture from an earlier run would otherwise stay beside a test that now passes.
    std::remove(diffPath.c_str());
    // The recorder writes frame K; its messages are the test's.
    std::vector<std::string> command = {besideMe("quorvane-record"), "--frames", frame, "--shot", frame + ":" + actualPath};
    if (!input.empty()) command.insert(command.end(), {"--input", input});
    for (; i < argc; ++i) command.push_back(argv[i]);
    std::vector<char*> args;
    // The pointers reach into the strings of command, so command must not change from here until
    // execv. The null added after them is how execv finds the end.
    for (std::string& word : command) args.push_back(word.data());
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(2, 1);  // the recorder's list of files written is no news here
        // execv comes back only on failure. _exit then ends the child without flushing stdio
        // buffers copied from the parent, and the parent sees 127 as a failed recording.
        execv(args[0], args.data());
        std::perror(args[0]);
        _exit(127);
    }
    int status = 0;
    // The order matters: waitpid with -1 would wait for any child, and WEXITSTATUS has a meaning
    // only after WIFEXITED. A recorder killed by a signal counts as failed as well.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "quorvane-scene-test: %s: recording frame %s failed\n", name.c_str(), frame.c_str());
        return 1;
    }

    Image actual, expected;
    std::string why;
    if (!readPng(actualPath, actual, why)) {
        std::fprintf(stderr, "quorvane-scene-test: %s: cannot read %s: %s\n", name.c_str(), actualPath.c_str(), why.c_str());
        return 1;
    }
    const char* update = std::getenv("QUORVANE_UPDATE_GOLDEN");
    // Comes after a successful recording and before the golden picture is read, so a first run can
    // create it. Only the exact value 1 counts.
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        if (!savePng(actual, golden)) {
            std::fprintf(stderr, "quorvane-scene-test: %s: cannot write %s\n", name.c_str(), golden.c_str());
            return 1;
        }
        std::printf("%s: golden picture %s rewritten from frame %s\n", name.c_str(), golden.c_str(), frame.c_str());
        return 0;
    }
    if (!readPng(golden, expected, why)) {
        std::fprintf(stderr,
                     "quorvane-scene-test: %s: cannot read the golden picture %s: %s\n"
                     "  frame %s is in %s; run with QUORVANE_UPDATE_GOLDEN=1 to make it the golden picture\n",
                     name.c_str(), golden.c_str(), why.c_str(), frame.c_str(), actualPath.c_str());
        return 1;
    }
    // Equal sizes mean equal buffer lengths, which the loop below relies on when it uses one index
    // for both.
    if (actual.width != expected.width || actual.height != expected.height) {
        std::fprintf(stderr, "quorvane-scene-test: %s: frame %s is %d x %d, the golden picture %d x %d\n  actual: %s\n",
                     name.c_str(), frame.c_str(), actual.width, actual.height, expected.width, expected.height,
                     actualPath.c_str());
        return 1;
    }
    Image diff = expected;
    long differing = 0;
    for (std::size_t p = 0; p < actual.rgb.size(); p += 3) {
        const bool same = std::memcmp(&actual.rgb[p], &expected.rgb[p], 3) == 0;
        if (!same) ++differing;
        // Fading maps 0 to 192 and 255 to 192 + 63 = 255, so it fits a byte and stays light. Pure
        // red has two channels at 0, which no faded pixel can have, so it stands out.
        for (int c = 0; c < 3; ++c)
            diff.rgb[p + c] = same ? static_cast<std::uint8_t>(192 + expected.rgb[p + c] / 4) : (c == 0 ? 255 : 0);
    }
    // The limit itself passes: with --tolerance 5, five differing pixels pass and six fail.
    if (differing <= tolerance) {
        std::printf("%s: frame %s matches %s (%ld pixels differ, %ld allowed)\n", name.c_str(), frame.c_str(),
                    golden.c_str(), differing, tolerance);
        return 0;
    }
    savePng(diff, diffPath);
    std::fprintf(stderr,
                 "quorvane-scene-test: %s: frame %s differs from %s in %ld pixels (%ld allowed)\n"
                 "  actual:     %s\n  difference: %s\n"
                 "  if the new picture is right, run with QUORVANE_UPDATE_GOLDEN=1 to make it the golden picture\n",
                 name.c_str(), frame.c_str(), golden.c_str(), differing, tolerance, actualPath.c_str(), diffPath.c_str());
    return 1;
}

/*
 * Turns the command line into an Options in one pass from left to right: options first, then the
 * program's name, then, behind a bare --, the arguments meant for that program. Each value is
 * checked and stored as it is met, so a mistake leaves the fields read before it filled in. The
 * check of a shot's frame against the frame count waits until the pass is over, which lets the
 * options come in any order.
 */
#include "offscreen/record/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "offscreen/script.h"

namespace quorvane::record {

namespace {

// Writes value only on success, so a default already in the caller's field outlives a bad
// argument. A leading sign is turned away here because strtoll would accept it.
bool wholeNumber(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // strtoll reports overflow through errno and does not reset it on success, so an older error
    // has to be cleared first.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    // Parsing must reach the end of the text: for 12x it stops after two characters, and the
    // number is refused.
    if (errno != 0 || end != text.c_str() + text.size() || n < low || n > high) return false;
    value = n;
    return true;
}

std::string quoted(const std::string& value) { return "'" + offscreen::shown(value) + "'"; }

}  // namespace

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    std::set<std::string> given;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        // Help ends the pass with success before PROGRAM is looked for, so a caller has to test
        // options.help before it relies on options.program.
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return true;
        }
        // With position 0, rfind can match only at the start, which makes this a prefix test. The
        // first argument that fails it ends the options.
        if (arg.rfind("--", 0) != 0 || arg == "--") break;
        std::string value;
        bool inlineValue = false;
        // The first = splits, so later ones stay in the value: --gif=a=b.gif gives --gif and
        // a=b.gif.
        const std::size_t equals = arg.find('=');
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            inlineValue = true;
        }
        const bool known = arg == "--frames" || arg == "--size" || arg == "--input" || arg == "--shot" ||
                           arg == "--png" || arg == "--gif" || arg == "--timeout" || arg == "--run-timeout" || arg == "--memory" ||
                           arg == "--result";
        if (!known) {
            error = "unknown option " + quoted(arg);
            return false;
        }
        // --shot alone may repeat. The name has lost its =value by now, so --gif=a and --gif a
        // count as the same option.
        if (arg != "--shot" && !given.insert(arg).second) {
            error = arg + " is given twice";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        // Refusing --gif= here lets an empty string in Options go on meaning that the option was
        // not given.
        if (value.empty() || value.find('\0') != std::string::npos) {
            error = arg + " needs a value";
            return false;
        }
        if (arg == "--frames") {
            if (!wholeNumber(value, 1, MaxFrames, options.frames)) {
                error = "--frames needs a whole number of frames, 1 or more (at most " + std::to_string(MaxFrames) +
                        "), not " + quoted(value);
                return false;
            }
        } else if (arg == "--size") {
            // 640x480 splits into 640 and 480; in 640x480x2 the height would be 480x2, which
            // wholeNumber refuses.
            const std::size_t x = value.find('x');
            std::int64_t w = 0, h = 0;
            if (x == std::string::npos || !wholeNumber(value.substr(0, x), 1, 16384, w) ||
                !wholeNumber(value.substr(x + 1), 1, 16384, h)) {
                error = "--size needs WIDTHxHEIGHT in pixels (1 to 16384 each), such as 640x480, not " + quoted(value);
                return false;
            }
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (arg == "--input") {
            options.input = value;
        } else if (arg == "--shot") {
            // The first colon splits, so the file's name may hold more of them: 50:a:b.png is
            // frame 50 and a:b.png.
            const std::size_t colon = value.find(':');
            Shot shot{};
            if (colon == std::string::npos || !wholeNumber(value.substr(0, colon), 1, MaxFrames, shot.frame) ||
                colon + 1 == value.size()) {
                error = "--shot needs FRAME:FILE, such as 50:frame50.png, not " + quoted(value);
                return false;
            }
            shot.path = value.substr(colon + 1);
            options.shots.push_back(shot);
        } else if (arg == "--png") {
            options.pngDir = value;
        } else if (arg == "--gif") {
            options.gif = value;
        } else if (arg == "--result") {
            options.result = value;
        } else if (arg == "--timeout" || arg == "--run-timeout") {
            char* end = nullptr;
            errno = 0;
            const double seconds = std::strtod(value.c_str(), &end);
            // The comparisons are negated so that NaN, which strtod reads from the word nan, fails
            // them too.
            if (errno != 0 || end != value.c_str() + value.size() || !(seconds >= 0.001) ||
                !(seconds <= MaxTimeoutSeconds)) {
                error = arg + " needs a number of seconds from 0.001 to 86400 (a day), not " + quoted(value);
                return false;
            }
            (arg == "--timeout" ? options.timeoutSeconds : options.runTimeoutSeconds) = seconds;
        } else if (arg == "--memory") {
            std::int64_t mib = 0;
            if (!wholeNumber(value, 1, MaxMemoryMiB, mib)) {
                error = "--memory needs a whole number of MiB from 1 to " + std::to_string(MaxMemoryMiB) + ", not " +
                        quoted(value);
                return false;
            }
            options.memoryMiB = mib;
        }
    }
    // A -- before PROGRAM lets the program's own name begin with dashes.
    if (i < argc && std::string(argv[i]) == "--") ++i;
    if (i >= argc) {
        error = "no PROGRAM to record";
        return false;
    }
    options.program = argv[i++];
    if (options.program.empty()) {
        error = "no PROGRAM to record (an empty name)";
        return false;
    }
    if (i < argc) {
        if (std::string(argv[i]) != "--") {
            error = quoted(argv[i]) + " after PROGRAM: options go before it, and its own arguments after --";
            return false;
        }
        // Taken over unread, so a --frames or a second -- from here on belongs to the program.
        for (++i; i < argc; ++i) options.args.push_back(argv[i]);
    }
    // options.frames is final only now: --shot 50:a.png --frames 20 has to fail in either order.
    for (const Shot& shot : options.shots) {
        if (shot.frame > options.frames) {
            error = "--shot " + std::to_string(shot.frame) + ":" + offscreen::shown(shot.path) + ": frame " +
                    std::to_string(shot.frame) + " is beyond --frames " + std::to_string(options.frames);
            return false;
        }
    }
    return true;
}

}  // namespace quorvane::record

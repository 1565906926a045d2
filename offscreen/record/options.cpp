/*
 * Reads the command line into Options in one pass, from left to right: options, then PROGRAM, then
 * PROGRAM's own arguments behind a "--". Each value is checked as it is read, and the first fault
 * ends the parse with false and a message in error. Limits that depend on two options wait until
 * the end, because options may come in any order.
 */
#include "offscreen/record/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace quorvane::record {

namespace {

// Accepts base 10 only and leaves value untouched on failure. "12x" fails because end stops at the
// x, a number too large for long long fails through errno, and a value below low is refused.
bool wholeNumber(const std::string& text, std::int64_t low, std::int64_t& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n < low) return false;
    value = n;
    return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        // Returns at once, so nothing after it is checked and no PROGRAM is needed.
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return true;
        }
        if (arg.rfind("--", 0) != 0 || arg == "--") break;
        std::string value;
        bool inlineValue = false;
        // Splits at the first equals sign, so a value may contain more: "--shot=3:a=b.png" gives
        // "3:a=b.png".
        const std::size_t equals = arg.find('=');
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            inlineValue = true;
        }
        // Tested before a value is taken, so a mistyped option is named as unknown and not as
        // lacking a value.
        const bool known = arg == "--frames" || arg == "--size" || arg == "--input" || arg == "--shot" ||
                           arg == "--png" || arg == "--gif" || arg == "--timeout";
        if (!known) {
            error = "unknown option " + arg;
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (arg == "--frames") {
            if (!wholeNumber(value, 1, options.frames)) {
                error = "--frames needs a whole number of frames, 1 or more, not '" + value + "'";
                return false;
            }
        } else if (arg == "--size") {
            // "640x480" splits at index 3 into 640 and 480. The upper limit is tested on 64-bit
            // numbers, before the casts to int below.
            const std::size_t x = value.find('x');
            std::int64_t w = 0, h = 0;
            if (x == std::string::npos || !wholeNumber(value.substr(0, x), 1, w) ||
                !wholeNumber(value.substr(x + 1), 1, h) || w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT in pixels (1 to 16384 each), such as 640x480, not '" + value + "'";
                return false;
            }
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (arg == "--input") {
            options.input = value;
        } else if (arg == "--shot") {
            // The first colon ends the frame number, so the path may hold colons itself. An empty
            // path is refused.
            const std::size_t colon = value.find(':');
            Shot shot{};
            if (colon == std::string::npos || !wholeNumber(value.substr(0, colon), 1, shot.frame) ||
                colon + 1 == value.size()) {
                error = "--shot needs FRAME:FILE, such as 50:frame50.png, not '" + value + "'";
                return false;
            }
            shot.path = value.substr(colon + 1);
            options.shots.push_back(shot);
        } else if (arg == "--png") {
            options.pngDir = value;
        } else if (arg == "--gif") {
            options.gif = value;
        } else if (arg == "--timeout") {
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            // Written as !(seconds > 0) so that NaN, for which every comparison is false, is
            // refused as well.
            if (value.empty() || *end != '\0' || !(seconds > 0) || !std::isfinite(seconds)) {
                error = "--timeout needs a number of seconds above 0, not '" + value + "'";
                return false;
            }
            options.timeoutSeconds = seconds;
        }
        // Catches an empty value such as "--png=". An empty string in Options stands for an option
        // not given, so it would otherwise be ignored silently.
        if (options.pngDir.empty() && arg == "--png") {
            error = "--png needs a folder";
            return false;
        }
        if (options.gif.empty() && arg == "--gif") {
            error = "--gif needs a file";
            return false;
        }
        if (options.input.empty() && arg == "--input") {
            error = "--input needs a file";
            return false;
        }
    }
    // A "--" before PROGRAM is optional and lets its name begin with dashes.
    if (i < argc && std::string(argv[i]) == "--") ++i;
    if (i >= argc) {
        error = "no PROGRAM to record";
        return false;
    }
    options.program = argv[i++];
    if (i < argc) {
        // In "--frames 10 viewer -- --fast", viewer is PROGRAM and args holds just "--fast".
        if (std::string(argv[i]) != "--") {
            error = std::string("'") + argv[i] + "' after PROGRAM: options go before it, and its own arguments after --";
            return false;
        }
        for (++i; i < argc; ++i) options.args.push_back(argv[i]);
    }
    // Left until now because --frames may follow --shot on the command line.
    for (const Shot& shot : options.shots) {
        if (shot.frame > options.frames) {
            error = "--shot " + std::to_string(shot.frame) + ":" + shot.path + ": frame " + std::to_string(shot.frame) +
                    " is beyond --frames " + std::to_string(options.frames);
            return false;
        }
    }
    return true;
}

}  // namespace quorvane::record

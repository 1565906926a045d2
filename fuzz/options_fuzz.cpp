// quorvane-record's command line on any words: it never crashes, a mistake
// is one line of printable text, bounded, and whatever it accepts is within
// the ranges the recorder documents.
// Layout: the input is the arguments after the program's name, each ended
// by a zero byte (the last one by the end of the input).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fail.h"
#include "offscreen/record/options.h"

using namespace quorvane::record;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words = {"quorvane-record"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty() && words.size() < 64) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    Options options;
    std::string error;
    if (!parseOptions(static_cast<int>(words.size()), argv.data(), options, error)) {
        if (error.empty()) fuzzFail("a mistake without a message");
        if (error.size() > 600) fuzzFail("a message longer than two lines");
        for (const char c : error)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
                fuzzFail("a message with a byte that is not printable text");
        return 0;
    }
    if (options.help) return 0;
    if (options.frames < 1 || options.frames > MaxFrames) fuzzFail("--frames out of range");
    if (!(options.timeoutSeconds >= 0.001 && options.timeoutSeconds <= MaxTimeoutSeconds))
        fuzzFail("--timeout out of range");
    if (options.memoryMiB < 0 || options.memoryMiB > MaxMemoryMiB) fuzzFail("--memory out of range");
    if (options.width < 0 || options.width > 16384 || options.height < 0 || options.height > 16384 ||
        (options.width == 0) != (options.height == 0))
        fuzzFail("--size out of range");
    for (const Shot& shot : options.shots)
        if (shot.frame < 1 || shot.frame > options.frames || shot.path.empty()) fuzzFail("a --shot out of range");
    if (options.program.empty()) fuzzFail("no program accepted");
    return 0;
}

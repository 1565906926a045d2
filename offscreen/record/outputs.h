// The files a recording writes, staged under temporary names beside where
// they go and moved into place only when every one of them is complete, so a
// failed run leaves nothing half written and every earlier file as it was.
// A path that is not a regular file of the writer's own (a device, a FIFO, a
// link, a read-only file, another user's), and one path given twice, are
// refused before anything runs: nothing that is not a recording is replaced.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "offscreen/record/gif_writer.h"
#include "offscreen/record/images.h"
#include "offscreen/record/options.h"

namespace quorvane::record {

// Whether path may be replaced by a new file: it does not exist (in a folder
// that does) or is a regular file the user owns and may write. what names it
// in the message ("the GIF"). Also for the --result file.
bool replaceable(const std::string& what, const std::string& path, std::string& error);

// Whether the --result path may be written: replaceable, and no other
// output's or the input's.
bool resultUsable(const Options& options, std::string& error);

// Writes bytes to path all at once: a temporary beside it, renamed over it.
bool writeWhole(const std::string& path, const std::string& bytes, std::string& error);

class Outputs {
public:
    ~Outputs();
    // Checks every path and opens every temporary file, before the program runs.
    bool prepare(const Options& options, std::string& error);
    // Whether any output wants the pixels of frame k.
    bool wantsPixels(std::int64_t frame) const;
    // "all", or the frames a comma apart, for the off-screen GLUT.
    std::string pixelFrames() const;
    // Frame k's picture to every output that wants it; image is not kept.
    bool add(std::int64_t frame, std::int64_t milliseconds, const ImageView& image, std::string& error);
    // Finishes the GIF and moves everything into place, all or nothing;
    // returns the paths written (the frames' folder with a / at its end).
    bool commit(std::int64_t nextMilliseconds, std::vector<std::string>& written, std::string& error);
    // A path written as the recorder lists it: the frames' folder as its
    // first and last frame.
    std::string shownAs(const std::string& path) const;
    // Removes every temporary file (also done by the destructor unless committed).
    void abandon();

    const GifWriter& gif() const { return gifWriter_; }

private:
    struct Staged {
        std::string what, path, temporary;
        std::int64_t frame = 0;
        bool filled = false;
        bool folder = false;
    };
    std::vector<Staged> staged_;  // the shots, then the GIF, then the frames' folder
    bool wantGif_ = false;
    std::string gifPath_;
    GifWriter gifWriter_;
    std::string pngDir_;
    std::int64_t pngFrames_ = 0;
    bool committed_ = false;
};

}  // namespace quorvane::record

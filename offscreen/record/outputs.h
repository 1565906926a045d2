// The files a recording writes, staged under temporary names beside where
// they go and moved into place only when the whole recording succeeded, so a
// failed run leaves nothing half written (and an earlier file as it was).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "offscreen/record/gif_writer.h"
#include "offscreen/record/images.h"
#include "offscreen/record/options.h"

namespace quorvane::record {

class Outputs {
public:
    ~Outputs();
    // Opens every temporary file; a path that cannot be written is an error
    // here, before the program runs.
    bool prepare(const Options& options, std::string& error);
    // Whether any output wants the pixels of frame k.
    bool wantsPixels(std::int64_t frame) const;
    // "all", or the frames a comma apart, for the off-screen GLUT.
    std::string pixelFrames() const;
    // Frame k's picture to every output that wants it; image is not kept.
    bool add(std::int64_t frame, std::int64_t milliseconds, const ImageView& image, std::string& error);
    // Finishes the GIF and moves everything into place; returns the paths written.
    bool commit(std::int64_t nextMilliseconds, std::vector<std::string>& written, std::string& error);
    // Removes every temporary file (also done by the destructor unless committed).
    void abandon();

    const GifWriter& gif() const { return gifWriter_; }

private:
    struct Staged {
        std::string path, temporary;
        std::int64_t frame = 0;
        bool filled = false;
    };
    std::vector<Staged> shots_;
    Staged gif_;
    bool wantGif_ = false;
    GifWriter gifWriter_;
    std::string pngDir_, pngTemporary_;
    std::int64_t pngFrames_ = 0;
    bool committed_ = false;
};

}  // namespace quorvane::record

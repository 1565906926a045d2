// Files for the content tests (pictures, models): written into a folder of
// their own under the system's temporary folder, removed with it.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "shell/reset.h"
#include "standin/standin.h"

// RGBA pixels, the top row first, as a picture file holds them.
struct Rgba {
    std::uint8_t r, g, b, a;
};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        quorvane::detail::resetViewer();
        resetStandIn();
        // The trailing XXXXXX is replaced in place, so the string must be writable and afterwards
        // holds the real name. The size passed to _mktemp_s includes the terminating null. That
        // call only picks a name, so the folder is created separately, while mkdtemp does both.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-content-XXXXXX").string();
#if defined(_WIN32)
        ASSERT_EQ(_mktemp_s(pattern.data(), pattern.size() + 1), 0);
        ASSERT_TRUE(std::filesystem::create_directory(pattern));
#else
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
#endif
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code error;
        // With an error code, a failed removal becomes a test failure instead of an exception.
        std::filesystem::remove_all(folder_, error);
        EXPECT_FALSE(error) << error.message();
    }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    std::string write(const std::string& name, const std::string& bytes) const {
        std::FILE* file = std::fopen(path(name).c_str(), "wb");
        EXPECT_NE(file, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, hence the explicit return.
        if (file == nullptr) return path(name);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path(name);
    }

    // Takes a full path, and a file that cannot be opened reads as empty.
    std::string read(const std::string& file) const {
        std::string bytes;
        if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
            std::fclose(f);
        }
        return bytes;
    }

    std::string writePng(const std::string& name, int width, int height, const std::vector<Rgba>& pixels) const {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_RGBA;
        // A row stride of 0 means tightly packed rows, so pixels must hold width * height entries.
        EXPECT_TRUE(png_image_write_to_file(&image, path(name).c_str(), 0, pixels.data(), 0, nullptr));
        return path(name);
    }

    // JPEG is lossy and drops alpha, so decoded pixels only come close to those given.
    std::string writeJpeg(const std::string& name, int width, int height, const std::vector<Rgba>& pixels,
                          bool progressive = false) const {
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        std::FILE* file = std::fopen(path(name).c_str(), "wb");
        jpeg_stdio_dest(&info, file);
        info.image_width = static_cast<JDIMENSION>(width);
        info.image_height = static_cast<JDIMENSION>(height);
        info.input_components = 4;
        info.in_color_space = JCS_EXT_RGBA;
        // The defaults depend on in_color_space and would overwrite the quality and progression,
        // so they go between.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 95, TRUE);
        if (progressive) jpeg_simple_progression(&info);
        jpeg_start_compress(&info, TRUE);
        for (int y = 0; y < height; ++y) {
            // With width 3, row 2 starts at pixel 6.
            auto* row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(&pixels[static_cast<std::size_t>(y) * width]));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(file);
        return path(name);
    }

private:
    std::string folder_;
};

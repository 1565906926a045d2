// Internal to the toolkit: reading the files a scene loads (images, models),
// which may come from anywhere: only regular files, and no more than a
// limit, so that a path to a device, a pipe or a huge file cannot hang the
// scene or take its memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace quorvane::detail {

// Reads the whole file at path into bytes. False, with why in plain words
// ("there is no such file", "it is a folder", "it is larger than 256 MiB"),
// when it cannot be read.
bool readFile(const char* path, std::size_t limit, std::vector<unsigned char>& bytes, std::string& why);
// The same in steps: the file opened (null, with why, when it cannot be),
// its size in size; then the rest of it after the bytes already read.
std::FILE* openFile(const char* path, std::size_t limit, std::size_t& size, std::string& why);
bool readRest(std::FILE* file, std::size_t size, std::vector<unsigned char>& bytes, std::string& why);

// The message of a file that could not be loaded, on stderr:
// quorvane: CALL could not load "PATH": WHY; ...
void reportUnloadable(const char* call, const char* path, const std::string& why, const char* consequence);

// "1.5 GiB", "256 MiB", "12 KiB", "37 bytes": a size for a message.
std::string sizeText(unsigned long long bytes);

}  // namespace quorvane::detail

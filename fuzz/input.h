// Reads fuzz input front to back as little-endian fields; past the end every
// field reads as zero bytes, so any input decodes to something.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t u8() { return take<std::uint8_t>(); }
    std::int16_t i16() { return take<std::int16_t>(); }
    std::int32_t i32() { return take<std::int32_t>(); }
    // Any 32 bits as a float: NaNs with any payload, infinities, subnormals.
    float f32() { return take<float>(); }

    std::size_t left() const { return size_ - pos_; }

private:
    template <typename T>
    T take() {
        unsigned char bytes[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T) && pos_ < size_; ++i) bytes[i] = data_[pos_++];
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The floats left in the input, handed out over and over when a target needs
// more values than the input holds; 0 if there are none.
class FloatPool {
public:
    explicit FloatPool(Input& in) : in_(in) {}

    float next() {
        if (count_ == 0) {
            while (in_.left() >= sizeof(float) && count_ < Capacity) values_[count_++] = in_.f32();
            if (count_ == 0) values_[count_++] = 0.0f;
        }
        const float v = values_[at_];
        at_ = at_ + 1 == count_ ? 0 : at_ + 1;
        return v;
    }

private:
    static constexpr std::size_t Capacity = 4096;
    Input& in_;
    float values_[Capacity];
    std::size_t count_ = 0;
    std::size_t at_ = 0;
};

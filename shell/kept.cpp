#include <quorvane/shell/kept.h>

#include <map>
#include <string>
#include <utility>

namespace quorvane {

namespace {

// A value of one of the kept types. Only plain values: nothing in it points
// into the scene's code, which a reload unloads.
struct Kept {
    int integer = 0;
    float single = 0;
    double real = 0;
    bool flag = false;
    Point3 point{};
    Color3 colour{};
};

enum class Type { Int, Float, Double, Bool, Point3, Color3 };

// Apart from the viewer's root (state.h): a scene's global may ask for a
// value while the program's globals are still being made, before the root
// is. Made on the first call; entries are never erased, so references stay good.
std::map<std::pair<std::string, Type>, Kept>& values() {
    static std::map<std::pair<std::string, Type>, Kept> all;
    return all;
}

// The entry, and whether it was just made.
std::pair<Kept*, bool> entry(const char* name, Type type) {
    auto made = values().try_emplace(std::make_pair(std::string(name != nullptr ? name : ""), type));
    return {&made.first->second, made.second};
}

}  // namespace

int& kept(const char* name, int initial) {
    auto [value, made] = entry(name, Type::Int);
    if (made) value->integer = initial;
    return value->integer;
}

float& kept(const char* name, float initial) {
    auto [value, made] = entry(name, Type::Float);
    if (made) value->single = initial;
    return value->single;
}

double& kept(const char* name, double initial) {
    auto [value, made] = entry(name, Type::Double);
    if (made) value->real = initial;
    return value->real;
}

bool& kept(const char* name, bool initial) {
    auto [value, made] = entry(name, Type::Bool);
    if (made) value->flag = initial;
    return value->flag;
}

Point3& kept(const char* name, Point3 initial) {
    auto [value, made] = entry(name, Type::Point3);
    if (made) value->point = initial;
    return value->point;
}

Color3& kept(const char* name, Color3 initial) {
    auto [value, made] = entry(name, Type::Color3);
    if (made) value->colour = initial;
    return value->colour;
}

}  // namespace quorvane

#include "shell/scene_guard.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "shell/scene_checks.h"

namespace quorvane::detail {

namespace {

// The C++ name of a type ("std::runtime_error", "int"), or its mangled name
// if it cannot be read back.
std::string typeName(const std::type_info* type) {
    if (type == nullptr) return "an unknown type";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? readable.get() : type->name();
}

[[noreturn]] void endWith(long frame, const std::string& what) {
    std::fprintf(stderr, "quorvane: frame %ld: your scene threw %s\n", frame, what.c_str());
    std::exit(EXIT_FAILURE);
}

}  // namespace

void drawGuardedScene(void (*drawScene)(), long frame) {
    std::string thrown;
    try {
        runScene(drawScene);
        return;
    } catch (const std::exception& e) {
        thrown = typeName(&typeid(e)) + ": " + e.what();
    } catch (...) {
        thrown = "a value of type " + typeName(abi::__cxa_current_exception_type()) +
                 ", which is not a std::exception and carries no message";
    }
    // Ended outside the handler, so the thrown object is released first.
    endWith(frame, thrown);
}

}  // namespace quorvane::detail

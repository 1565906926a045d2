#include "shell/scene_guard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "shell/scene_checks.h"

// The Itanium C++ ABI's demangler and current exception type (GCC, Clang);
// Microsoft's type names are readable as they are.
#if defined(__GNUC__) && __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define QUORVANE_HAS_CXXABI 1
#endif

namespace quorvane::detail {

namespace {

// The C++ name of a type ("std::runtime_error", "int"), or its mangled name
// if it cannot be read back.
std::string typeName(const std::type_info* type) {
    if (type == nullptr) return "an unknown type";
#if defined(QUORVANE_HAS_CXXABI)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? readable.get() : type->name();
#else
    const std::string name = type->name();  // "class std::runtime_error"
    for (const char* kind : {"class ", "struct ", "union ", "enum "})
        if (name.compare(0, std::strlen(kind), kind) == 0) return name.substr(std::strlen(kind));
    return name;
#endif
}

// The type of the exception being handled, where the ABI tells it.
const std::type_info* currentExceptionType() {
#if defined(QUORVANE_HAS_CXXABI)
    return abi::__cxa_current_exception_type();
#else
    return nullptr;
#endif
}

[[noreturn]] void endWith(long frame, const std::string& what) {
    std::fprintf(stderr, "quorvane: frame %ld: your scene threw %s\n", frame, what.c_str());
    std::exit(EXIT_FAILURE);
}

}  // namespace

std::string describeCurrentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        return typeName(&typeid(e)) + ": " + e.what();
    } catch (...) {
        const std::type_info* type = currentExceptionType();
        return (type != nullptr ? "a value of type " + typeName(type) : std::string("a value")) +
               ", which is not a std::exception and carries no message";
    }
}

void drawGuardedScene(void (*drawScene)(), long frame) {
    std::string thrown;
    try {
        runScene(drawScene);
        return;
    } catch (...) {
        thrown = describeCurrentException();
    }
    // Ended outside the handler, so the thrown object is released first.
    endWith(frame, thrown);
}

}  // namespace quorvane::detail

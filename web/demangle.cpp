// A small __cxa_demangle for the page: the viewer names the type of what a
// scene threw, and the C++ library's full demangler would more than double
// the page's size. This one reads the names a scene throws in practice
// (built-in types, std:: and namespaced classes, pointers, const); for any
// other it fails as the real one does on a name it cannot read, and the
// viewer prints the mangled name.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool readType(const char*& p, std::string& out);

bool readSourceName(const char*& p, std::string& out) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    std::size_t length = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) length = length * 10 + static_cast<std::size_t>(*p++ - '0');
    if (std::strlen(p) < length) return false;
    out.append(p, length);
    p += length;
    return true;
}

const char* builtin(char code) {
    switch (code) {
    case 'v': return "void";
    case 'b': return "bool";
    case 'c': return "char";
    case 'a': return "signed char";
    case 'h': return "unsigned char";
    case 's': return "short";
    case 't': return "unsigned short";
    case 'i': return "int";
    case 'j': return "unsigned int";
    case 'l': return "long";
    case 'm': return "unsigned long";
    case 'x': return "long long";
    case 'y': return "unsigned long long";
    case 'f': return "float";
    case 'd': return "double";
    case 'e': return "long double";
    default: return nullptr;
    }
}

bool readType(const char*& p, std::string& out) {
    if (const char* name = builtin(*p)) {
        ++p;
        out += name;
        return true;
    }
    if (*p == 'P' || *p == 'K') {
        const char kind = *p++;
        if (!readType(p, out)) return false;
        out += kind == 'P' ? "*" : " const";
        return true;
    }
    if (p[0] == 'S' && p[1] == 't') {
        p += 2;
        out += "std::";
        return readSourceName(p, out);
    }
    if (*p == 'N') {
        ++p;
        bool first = true;
        while (*p != 'E') {
            if (!first) out += "::";
            if (p[0] == 'S' && p[1] == 't' && first) {
                p += 2;
                out += "std::";
            }
            if (!readSourceName(p, out)) return false;
            first = false;
        }
        ++p;
        return true;
    }
    return readSourceName(p, out);
}

}  // namespace

extern "C" char* __wrap___cxa_demangle(const char* mangled, char* buffer, std::size_t* length, int* status) {
    std::string out;
    const char* p = mangled;
    if (mangled == nullptr || !readType(p, out) || *p != '\0') {
        if (status != nullptr) *status = -2;  // not a name it can read
        return nullptr;
    }
    char* result = static_cast<char*>(std::realloc(buffer, out.size() + 1));
    if (result == nullptr) {
        if (status != nullptr) *status = -1;
        return nullptr;
    }
    std::memcpy(result, out.c_str(), out.size() + 1);
    if (length != nullptr) *length = out.size() + 1;
    if (status != nullptr) *status = 0;
    return result;
}

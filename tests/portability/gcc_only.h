// A fixture for msvc_view.py --self-test: GCC-only constructs outside any
// #if, which the check must find. Never included by the library.
#pragma once
#include <cxxabi.h>

typedef float Lanes4 __attribute__((vector_size(16)));
inline bool likely(bool b) { return __builtin_expect(b, 1); }
inline int twice(int x) { return ({ int y = x; y + y; }); }

// Deliberate faults for the valgrind control tests: they show that the
// memcheck flags the call-level tests run under fail a run on a definite leak
// and on a read past the end of a heap block.
#include <cstdio>
#include <cstring>

namespace {
int* volatile kept;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "leak") == 0) {
        kept = new int[4];
        kept = nullptr;
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "overrun") == 0) {
        int* list = new int[4]();
        volatile int end = 4;  // hidden from the compiler, which would refuse the read
        const int past = list[end];
        delete[] list;
        std::printf("%d\n", past);
        return 0;
    }
    std::fprintf(stderr, "usage: memcheck_control leak|overrun\n");
    return 2;
}

/*
 * Caches in a function-local static, set by a lambda on the first call, so later changes to
 * RASTREL_ISA have no effect.
 */
#include "cpu.h"

#include <cstdlib>
#include <cstring>

namespace rastrel {

bool UseAvx2() {
    static const bool use = [] {
        const char* isa = std::getenv("RASTREL_ISA");
        if (isa != nullptr && std::strcmp(isa, "baseline") == 0) return false;
#if defined(__x86_64__) || defined(__i386__)
        // Fills in the processor feature data that __builtin_cpu_supports reads.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
#else
        return false;
#endif
    }();
    return use;
}

} // namespace rastrel

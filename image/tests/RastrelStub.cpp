// A kernel library that lacks every export but one.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t AdjustRGB(const void*, int32_t, int32_t,
                                                                    int32_t) {
    return 999;
}

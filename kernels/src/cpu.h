// Which vector width the kernels run with. Not exported.
#pragma once

namespace rastrel {

// True when the 32-byte (AVX2) forms of the kernels run: the processor has them and the
// environment variable RASTREL_ISA is not "baseline" (which keeps the SSE2 and scalar forms
// that every x86-64 machine runs, so that tests can run both). Decided once per process.
bool UseAvx2();

} // namespace rastrel

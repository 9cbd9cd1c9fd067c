// Shading routines for processors with AVX-512 (foundation and byte/word instructions), 16
// pixels a register; built with -mavx512bw and used only when the processor and the system
// report it (see ActiveKernels). The other routines of this set are the AVX2 ones.
// GCC 12 takes the unspecified register that its unmasked AVX-512 shifts start from for an
// uninitialised variable.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "platform/gfx/SoftRaster.h"

#define SPAN_AVX2 0
#define SPAN_AVX512 1
#include "platform/gfx/SoftSpans.inc"

namespace plat::raster {

const SpanKernels& KernelsAvx512()
{
    static const SpanKernels kernels = MakeKernels("avx512");
    return kernels;
}

} // namespace plat::raster

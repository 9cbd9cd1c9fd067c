// Span kernels for processors with AVX2; built with -mavx2 and used only when the processor
// reports AVX2 (see ActiveKernels).
#include <immintrin.h>

#include "platform/gfx/SoftRaster.h"

#define SPAN_AVX2 1
#define SPAN_AVX512 0
#include "platform/gfx/SoftSpans.inc"

namespace plat::raster {

const SpanKernels& KernelsAvx2()
{
    static const SpanKernels kernels = MakeKernels("avx2");
    return kernels;
}

} // namespace plat::raster

// Span kernels for the SSE2 baseline every x86-64 processor has.
#include <immintrin.h>

#include "platform/gfx/SoftRaster.h"

#define SPAN_AVX2 0
#define SPAN_AVX512 0
#include "platform/gfx/SoftSpans.inc"

namespace plat::raster {

const SpanKernels& KernelsSse2()
{
    static const SpanKernels kernels = MakeKernels("sse2");
    return kernels;
}

} // namespace plat::raster

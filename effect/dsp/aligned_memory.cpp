#include "effect/dsp/aligned_memory.h"

#include "effect/dsp/cpu_features.h"

#include <cstdlib>
#include <cstring>

namespace DSP
{

namespace
{

// The detection runs while the library loads. It sits beside the allocator because every
// plug-in that holds a sample buffer links this file, also from a static archive.
[[maybe_unused]] const bool cpuFeaturesDetected = (DetectCpuFeatures(), true);

} // namespace

void* AlignedAlloc(size_t size, size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    // posix_memalign wants at least pointer alignment; a stricter start is still aligned as asked.
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size > 0 ? size : 1) != 0)
        return nullptr;
    return p;
}

void AlignedFree(void* p)
{
    free(p);
}

float* AlignedFloatAlloc(int32_t n)
{
    if (n <= 0)
        return nullptr;
    const size_t bytes = static_cast<size_t>(n) * sizeof(float);
    float* p = static_cast<float*>(AlignedAlloc(bytes, 16));
    if (p != nullptr)
        memset(p, 0, bytes);
    return p;
}

void AlignedFloatFree(float* p)
{
    AlignedFree(p);
}

void ReplaceAlignedFloats(float** field, int32_t n)
{
    float* old = *field;
    *field = AlignedFloatAlloc(n);
    AlignedFloatFree(old);
}

} // namespace DSP

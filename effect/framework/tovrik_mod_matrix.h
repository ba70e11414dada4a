#pragma once
// The base for products that carry a modulation matrix. The effect has none; the operations
// are placeholders that keep their defaults.

#include <cstdint>

namespace Tovrik
{

class CTovrik_ModMatrix
{
public:
    virtual ~CTovrik_ModMatrix() = default;
    virtual void reserved1(int32_t) {}
    virtual void reserved2(int32_t) {}
    virtual int32_t reserved3() { return 0; }
    virtual void reserved4(int32_t) {}
    virtual float reserved5(int32_t) { return 1.0f; }
    virtual void reserved6(int32_t) {}

protected:
    void* link = nullptr;
};

} // namespace Tovrik

#pragma once
// The root of the library's effects: a sample processor with a parameter interface.

#include "effect/dsp/dsp_base_object.h"

#include <cstdint>

namespace DSP
{

namespace FX
{

// A processor with a parameter interface; the base answers nothing and ignores every value.
class CFXBase : public CDspBaseObject
{
public:
    virtual void setParameter(int32_t index, float value);
    virtual int32_t getParameterInfo(int32_t index);
};

} // namespace FX

} // namespace DSP

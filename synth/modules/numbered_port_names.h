#pragma once
// Names of numbered ports ("Vol1" ... "Vol16", "Out1" ... "Out32"), which a module hands out
// without copying: a family keeps one table for the process, made on first use while a graph
// is built and only read afterwards.

#include <cstdint>
#include <cstdio>

namespace OSVEL
{

struct NumberedPorts
{
    int32_t first; // port index of number 1
    int32_t count; // numbers 1 ... count
    const char* stem;
};

template <int32_t Ports> struct NumberedPortNames
{
    template <int32_t Groups> explicit NumberedPortNames(const NumberedPorts (&groups)[Groups])
    {
        for (const NumberedPorts& group : groups)
            for (int32_t i = 0; i < group.count; ++i)
                std::snprintf(names[group.first + i], sizeof names[0], "%s%d", group.stem,
                              static_cast<int>(i + 1));
    }
    char names[Ports][12] = {};
};

} // namespace OSVEL

#pragma once
// A small ordered list of input ports (the idle and the running inputs of the multi-input
// adders), with a fixed room made at construction.

#include <cstdint>
#include <memory>

namespace OSVEL
{

struct CModPort;

class PortList
{
public:
    explicit PortList(int32_t room) : capacity(room), items(new CModPort*[static_cast<size_t>(room) + 1]()) {}

    // Removes the port where it is, moving the later entries down by one.
    void Remove(const CModPort* port)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            if (items[i] != port)
                continue;
            for (int32_t k = i + 1; k < count; ++k)
                items[k - 1] = items[k];
            items[--count] = nullptr;
            return;
        }
    }
    // Moves the port to the end of the list.
    void MoveToEnd(CModPort* port)
    {
        Remove(port);
        if (count <= capacity)
            items[count++] = port;
    }

    int32_t count = 0;
    int32_t capacity = 0;
    std::unique_ptr<CModPort*[]> items;
};

} // namespace OSVEL

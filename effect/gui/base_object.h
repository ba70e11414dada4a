#pragma once
// The reference-counted root of the GUI library's shared objects (views, bitmaps, draw contexts,
// fonts, timers, menu schemes, drag containers). An object starts with one reference, owned by
// whoever made it; whoever stores a pointer to it remembers it and forgets it when done, and
// forget is the only way out: the last forget destroys the object. Copies start with their own
// single reference.
//
// Threads: GUI thread only; the count is not atomic.

#include <cstdint>

namespace Tessim
{

class CBaseObject
{
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    // Drops one reference; the object destroys itself when none is left.
    virtual void forget();
    virtual void remember();
    // Answers a message from another object; messages are constant texts compared by address.
    // The root answers 0 to every message.
    virtual int32_t notify(CBaseObject* sender, const char* message);
    // How many holders the object has; a container asks it before it releases a creator's
    // reference that may already be gone.
    int32_t getNbReference() const { return referenceCount; }

private:
    int32_t referenceCount = 1;
};

} // namespace Tessim

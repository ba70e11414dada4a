#pragma once
// The root of the kit's shared objects (views, bitmaps, fonts): one reference after
// construction, owned by the creator; whoever stores a pointer remembers it and forgets it when
// done, and the last forget deletes the object.

#include <cstdint>

namespace VSTGUI
{

class CReferenceCounter
{
public:
    CReferenceCounter() = default;
    virtual ~CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    void remember() { ++references_; }
    void forget()
    {
        if (--references_ <= 0)
            delete this;
    }
    int32_t getNbReference() const { return references_; }

private:
    int32_t references_ = 1;
};

} // namespace VSTGUI

#pragma once
// What the close button of the effect's attached windows closes. The windows belong to the
// editor, a layer above this library, and implement it: close() folds the window into its tab
// (marked closed and dirty) and leaves its selector parameter as it is.
//
// Threads: GUI thread only.

namespace Tessim
{

class CCloseableWindow
{
public:
    virtual void close() = 0;

protected:
    ~CCloseableWindow() = default;
};

} // namespace Tessim

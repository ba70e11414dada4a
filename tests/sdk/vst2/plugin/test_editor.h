#pragma once
// The test plug-in's editor: a 200 x 120 X11 window inside the host's parent window, on the
// editor's own display connection. It draws nothing; it counts its idle calls.

#include "sdk/vst2/aeff_editor.h"

struct _XDisplay;

namespace vst2test
{

class TestEditor : public AEffEditor
{
public:
    explicit TestEditor(AudioEffect* effect);
    ~TestEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    bool onKeyDown(VstKeyCode& keyCode) override;

    int idleCount() const { return idleCount_; }
    int lastKey() const { return lastKey_; }

private:
    ERect rect_;
    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    int idleCount_ = 0;
    int lastKey_ = 0;
};

} // namespace vst2test

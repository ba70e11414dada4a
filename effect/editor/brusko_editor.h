#pragma once
// The effect's editor: the VST 2.4 editor object that the product creates in its constructor
// (through CreateBruskoEditor, which the plug-in binaries hand to it) and owns for its whole
// life, and that the host adapters open, size, idle and close. The product also calls it after
// every processed block (UpdateFromAudioBlock) and from its reset (the two display clears).
//
// Until the GUI library builds its frame the editor has no window contents: open answers
// false, and every operation that needs the frame or its windows does nothing.
//
// Threads: open, close, idle, the wheel and the display clears run in the host's GUI thread;
// UpdateFromAudioBlock runs in the audio thread and does nothing while the editor is closed.

#include "effect/product/brusko_editor_services.h"

#include <cstdint>

class CBrusko;

class CBruskoEditor : public BruskoEditorServices
{
public:
    static constexpr int16_t kWidth = 534;
    static constexpr int16_t kHeight = 488;

    explicit CBruskoEditor(CBrusko* product);
    ~CBruskoEditor() override;
    CBruskoEditor(const CBruskoEditor&) = delete;
    CBruskoEditor& operator=(const CBruskoEditor&) = delete;

    // Points rect at the editor's own rectangle (top 0, left 0, bottom 488, right 534).
    bool getRect(ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    bool onWheel(float distance) override;

    void UpdateFromAudioBlock() override;
    void EditorClearEnvelopeDisplay() override;
    void EditorClearLevelDisplay() override;

    CBrusko* getProduct() const { return product_; }

private:
    CBrusko* product_;
    ERect rect_;
};

// The factory the plug-in binaries give the product: the real editor of that product.
BruskoEditorServices* CreateBruskoEditor(CBrusko* product);

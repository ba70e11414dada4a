#pragma once
// What the product knows of its editor: the VST 2.4 editor object the adapters open, size, idle
// and close, and the three calls the product itself makes. The real editor (effect/editor) is
// made by the factory the plug-in binaries hand to the product; tests hand none, or one of their
// own, so the audio side builds and runs without the GUI libraries.
//
// Threads: UpdateFromAudioBlock runs in the audio thread at the end of every processed block and
// must neither block nor allocate; the display clears run in the thread that resets the product.

#include "sdk/vst2/aeff_editor.h"

class CBrusko;

class BruskoEditorServices : public AEffEditor
{
public:
    // Hands the last block's meters, samples and follower values to the open windows.
    virtual void UpdateFromAudioBlock() = 0;
    virtual void EditorClearEnvelopeDisplay() = 0;
    virtual void EditorClearLevelDisplay() = 0;
};

// Makes the editor of a product; the product owns what it returns (null: no editor).
using BruskoEditorFactory = BruskoEditorServices* (*)(CBrusko* product);

#pragma once
// What the product knows of its editor: the three calls the product itself makes, and the VST 2.4
// editor object the adapters open, size, idle and close (the same object, which the product
// publishes as TovrikOS::editor). The real editor (effect/editor) is made by the factory the
// plug-in binaries hand to the product; tests hand none, or one of their own, so the audio side
// builds and runs without the GUI libraries.
//
// An interface rather than a second AEffEditor base: the real editor is an AEffEditor through
// its GUI library's editor base, and one object must not carry two of them.
//
// Threads: UpdateFromAudioBlock runs in the audio thread at the end of every processed block and
// must neither block nor allocate; the display clears run in the thread that resets the product
// (any thread), so they may only leave word for the editor's idle.

class AEffEditor;
class CBrusko;

class BruskoEditorServices
{
public:
    virtual ~BruskoEditorServices() = default;

    // The editor object the host adapters drive; it lives as long as this interface.
    virtual AEffEditor* getVstEditor() = 0;
    // Hands the last block's meters, samples and follower values to the editor.
    virtual void UpdateFromAudioBlock() = 0;
    virtual void EditorClearEnvelopeDisplay() = 0;
    virtual void EditorClearLevelDisplay() = 0;
};

// Makes the editor of a product; the product owns what it returns (null: no editor).
using BruskoEditorFactory = BruskoEditorServices* (*)(CBrusko* product);

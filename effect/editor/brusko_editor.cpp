#include "effect/editor/brusko_editor.h"

BruskoEditorServices* CreateBruskoEditor(CBrusko* product)
{
    return new CBruskoEditor(product);
}

CBruskoEditor::CBruskoEditor(CBrusko* product) : product_(product)
{
    rect_.top = 0;
    rect_.left = 0;
    rect_.bottom = kHeight;
    rect_.right = kWidth;
}

CBruskoEditor::~CBruskoEditor() = default;

bool CBruskoEditor::getRect(ERect** rect)
{
    if (rect == nullptr)
        return false;
    *rect = &rect_;
    return true;
}

bool CBruskoEditor::open(void*)
{
    // No frame can be built into the host's window yet, so the editor stays closed.
    systemWindow = nullptr;
    return false;
}

void CBruskoEditor::close()
{
    systemWindow = nullptr;
}

// Without a frame there are no displays to refresh and no frame work to let run.
void CBruskoEditor::idle() {}

// Without a frame nothing takes the wheel.
bool CBruskoEditor::onWheel(float)
{
    return false;
}

// The level, envelope and limiter windows exist only while a frame is open.
void CBruskoEditor::UpdateFromAudioBlock() {}

void CBruskoEditor::EditorClearEnvelopeDisplay() {}

void CBruskoEditor::EditorClearLevelDisplay() {}

#include "synth/editor/gui_editor.h"

#include "synth/plugin/vst_effect.h"

CGuiEditor::CGuiEditor(AudioEffect* effect) : AEffEditor(effect)
{
    if (effect != nullptr)
        effect->setEditor(this);
}

CGuiEditor::~CGuiEditor() = default;

AEffEditor* CGuiEditor::Create(OSVEL::CVSTEffect& effect)
{
    return new CGuiEditor(&effect);
}

bool CGuiEditor::open(void* parentWindow)
{
    (void)parentWindow;
    return false;
}

void CGuiEditor::close()
{
    openFlag = 0;
    AEffEditor::close();
}

void CGuiEditor::setParameter(VstInt32 index, float value)
{
    (void)index;
    (void)value;
}

void CGuiEditor::NotifyEditor(int32_t code, const void* first, const void* second)
{
    (void)code;
    (void)first;
    (void)second;
}

// The exported entry of "Marvane1.so": VSTPluginMain (and main) create the plug-in object with
// the synthesizer's editor and its engine, CModEngine behind the plug-in's engine interface.

#include "sdk/vst2/plugin_entry.h"
#include "synth/binary/mod_engine_adapter.h"
#include "synth/editor/gui_editor.h"
#include "synth/plugin/vst_effect.h"

namespace
{

AEffect* MarvaneMain(audioMasterCallback audioMaster)
{
    OSVEL::SynthParts parts;
    parts.createEngine = &OSVEL::CreateModEngine;
    parts.createEditor = &VSTGUI::CGuiEditor::Create;
    return OSVEL::CVSTEffect::CreateInstance(audioMaster, parts);
}

} // namespace

VST2_PLUGIN_ENTRY(MarvaneMain)

#include "synth/editor/gui_editor.h"

#include "os/bounded_copy.h"
#include "os/clock.h"
#include "os/process.h"
#include "os/x11/pump.h"
#include "sdk/vstgui/bitmap.h"
#include "sdk/vstgui/file_selector.h"
#include "sdk/vstgui/frame.h"
#include "sdk/vstgui/text_edit.h"
#include "synth/editor/buttons.h"
#include "synth/editor/filter_views.h"
#include "synth/editor/key_octave_view.h"
#include "synth/editor/label.h"
#include "synth/editor/master_tab_view.h"
#include "synth/editor/mixer_bend_porta_views.h"
#include "synth/editor/mod_view.h"
#include "synth/editor/option_menu_fix.h"
#include "synth/editor/osc_part_views.h"
#include "synth/editor/panel_views.h"
#include "synth/editor/parameter_lists.h"
#include "synth/editor/top_bar_view.h"
#include "synth/editor/value_ids.h"
#include "synth/plugin/vst_effect.h"
#include "synth/resources/synth_pictures.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <strings.h>
#include <utility>

namespace VSTGUI
{

namespace
{

constexpr int32_t kBackgroundPicture = 10001;
constexpr int32_t kNoteCount = 128;
constexpr int32_t kProgramCount = 512;
constexpr int32_t kProgramsPerBank = 128;
constexpr int32_t kFirstCommandTag = 1000;
constexpr int32_t kLastCommandTag = 1038;
constexpr int32_t kLearnSwitchTag = 1000;
constexpr int32_t kLeftMeterTag = 1001;
constexpr int32_t kRightMeterTag = 1002;
constexpr int32_t kLearnResetTag = 1008;
constexpr int32_t kStepPageTag = 1006;
constexpr int32_t kIdResetLearn = 27;
constexpr int32_t kProgramNameChars = 32;
// The preset menu's program commands (entries 5 to 11) are the plug-in's identifiers 28 to 34.
constexpr int32_t kFirstProgramCommandEntry = 5;
constexpr int32_t kLastProgramCommandEntry = 11;
constexpr int32_t kIdFirstProgramCommand = 28;
constexpr int32_t kAboutEntry = 13;
constexpr int32_t kAboutPage = 8;
constexpr int32_t kEffectPages = 8;
// The plug-in's displays the idle reads: voice counts and output levels.
constexpr int32_t kIdActiveVoices = 12;
constexpr int32_t kIdMaximumVoices = 13;
constexpr int32_t kIdLevelLeft = 15;
constexpr int32_t kIdLevelRight = 16;

// The preset menu's file dialogs, entries 0 to 3.
constexpr CGuiEditor::PresetDialog kPresetDialogs[] = {
    {false, "Preset File", "fxp", "FXP", "Open Marvane1 Preset", false, 35},
    {true, "Preset File", "fxp", "FXP", "Save Marvane1 Preset", false, 38},
    {false, "Bank File", "fxb", "FXB", "Open Marvane1 Bank", true, 36},
    {true, "Bank File", "fxb", "FXB", "Save Marvane1 Bank", true, 39},
};
// The chosen path's buffer, the file request's.
constexpr int32_t kPathBufferSize = 1024;
constexpr const char* kPathTooLong = "File name too long";

// Appends "." and extension to the terminated path in its buffer of size bytes, unless the text
// from its last point on already is that ending in any letter case. False, and the path left as
// it was, when the longer path would not fit.
bool AppendExtension(char* path, size_t size, const char* extension)
{
    const size_t length = std::strlen(path);
    const char* point = std::strrchr(path, '.');
    if (point != nullptr && strcasecmp(point + 1, extension) == 0)
        return true;
    const size_t added = 1 + std::strlen(extension);
    if (length + added + 1 > size)
        return false;
    path[length] = '.';
    std::memcpy(path + length + 1, extension, added); // with its terminator
    return true;
}

bool LookUpPicture(int32_t id, const uint8_t** data, size_t* size)
{
    const OSVEL::PictureResource picture = OSVEL::FindPictureResource(id);
    *data = picture.data;
    *size = picture.size;
    return picture.data != nullptr;
}

template <typename T> T Read(const void* from)
{
    T value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

// The slot of a tag in the editor's table, -1 for a tag that means nothing to it.
int32_t TagSlot(int32_t tag)
{
    if (tag >= 0 && tag < CGuiEditor::kParameterCount)
        return tag;
    if (tag >= kFirstCommandTag && tag <= kLastCommandTag)
        return CGuiEditor::kParameterCount + tag - kFirstCommandTag;
    return -1;
}

bool IsProgram(int32_t program)
{
    return program >= 0 && program < kProgramCount;
}

} // namespace

CGuiEditor::CGuiEditor(AudioEffect* effect) : AEffGUIEditor(effect)
{
    SetBitmapResourceLookup(&LookUpPicture);
    background = new CBitmap(kBackgroundPicture);
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<VstInt16>(background->getHeight());
    rect.right = static_cast<VstInt16>(background->getWidth());
    if (effect != nullptr)
        effect->setEditor(this);
}

CGuiEditor::~CGuiEditor()
{
    // The plug-in object is being destroyed: it is not told.
    CloseWindow(false);
    background->forget();
}

AEffEditor* CGuiEditor::Create(OSVEL::CVSTEffect& effect)
{
    return new CGuiEditor(&effect);
}

OSVEL::CVSTEffect* CGuiEditor::Plugin() const
{
    return static_cast<OSVEL::CVSTEffect*>(effect);
}

bool CGuiEditor::setKnobMode(VstInt32 /*mode*/)
{
    return true;
}

void CGuiEditor::beginEdit(VstInt32 index)
{
    if (index >= 0 && index < kParameterCount)
        AEffGUIEditor::beginEdit(index);
}

void CGuiEditor::endEdit(VstInt32 index)
{
    if (index >= 0 && index < kParameterCount)
        AEffGUIEditor::endEdit(index);
}

bool CGuiEditor::open(void* parent)
{
    if (frame != nullptr)
        CloseWindow(true);
    guiThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    OSVEL::CVSTEffect* plugin = Plugin();

    // 1. The frame in the host's window, on the background.
    auto* newFrame = new CFrame(CRect(0, 0, rect.right - rect.left, rect.bottom - rect.top), parent, this);
    if (plugin == nullptr || !newFrame->isOpen())
    {
        delete newFrame;
        return false;
    }
    AEffGUIEditor::open(parent);
    newFrame->setBackground(background);
    // 2. The views.
    BuildViews(newFrame);
    frame = newFrame;
    CollectTaggedControls();
    // 3. Linear knobs; the editor takes reports from now on, none left from an earlier window.
    knobMode = kLinearMode;
    inbox.clear();
    shownActiveVoices = shownMaximumVoices = -1;
    shownLevels[0] = shownLevels[1] = -1.0f;
    std::memset(shownKeys, 0, sizeof shownKeys);
    isEditorOpen.store(true, std::memory_order_release);
    openFlag = 1;
    // 4. Registered: the plug-in shows us the held keys, voice counts and levels at our first idle.
    plugin->SetValueById(static_cast<OSVEL::CEditorServices*>(this), kIdRegisterEditor);
    // 5. The parameter the status lines show.
    int32_t lastTouched = 0;
    if (plugin->GetValueById(&lastTouched, kIdLastTouched))
        lastTouchedParameter = lastTouched;
    // 6. The panels of the part chosen.
    currentPart = -1;
    SelectPartViews(plugin->getParameter(kPartSelectParameter));
    // 7. The page of the central display, and 8. the arpeggiator's step grid, as the plug-in
    // keeps them across windows.
    int32_t page = 0;
    if (plugin->GetValueById(&page, kIdPage))
        masterTabView->setPage(page);
    float stepPage = 0.0f;
    if (plugin->GetValueById(&stepPage, kIdStepPage))
        ShowStepPage(stepPage);
    // 9. The learn switch.
    float learn = 0.0f;
    if (plugin->GetValueById(&learn, kIdLearnSwitch))
        SetTaggedValue(kLearnSwitchTag, learn);
    // 10. Every control, from the current program's values.
    for (int32_t index = 0; index < kParameterCount; ++index)
        setParameter(index, plugin->getParameter(index));
    // 11. The bank of the current program, its list and its entry.
    int32_t program = 0;
    if (plugin->GetValueById(&program, kIdProgram) && IsProgram(program))
    {
        const int32_t bank = program / kProgramsPerBank;
        masterTabView->setBank(bank);
        FillProgramList(bank);
        if (masterTabView->programMenu != nullptr)
            masterTabView->programMenu->setValue(static_cast<float>(program % kProgramsPerBank));
    }
    // 12. Everything drawn at the first idle.
    frame->setDirty();
    return true;
}

void CGuiEditor::BuildViews(CFrame* target)
{
    CControlListener* listener = this;
    topBarView = new CTopBarView(CRect(30, 0, 877, 32), target, listener);
    target->addView(topBarView);
    portaView = new CPortaView(CRect(798, 503, 877, 586), target, listener);
    target->addView(portaView);
    pitchBendView = new CPitchBendView(CRect(30, 503, 130, 586), target, listener);
    target->addView(pitchBendView);
    filtCtlView = new CFiltCtlView(CRect(30, 257, 245, 349), target, listener);
    target->addView(filtCtlView);
    mixerView = new CMixerView(CRect(655, 135, 877, 269), target, listener);
    target->addView(mixerView);
    // The part panels are the editor's; SelectPartViews shows one part's.
    partAOscView = new CPartAOscView(CRect(30, 31, 877, 139), target, listener);
    partBOscView = new CPartBOscView(CRect(30, 31, 877, 139), target, listener);
    partAFiltView = new CPartAFiltView(CRect(30, 136, 245, 254), target, listener);
    partBFiltView = new CPartBFiltView(CRect(30, 136, 245, 254), target, listener);
    masterTabView = new CMasterTabView(CRect(274, 153, 629, 335), target, listener);
    target->addView(masterTabView);
    modView = new CModView(CRect(30, 353, 877, 505), target, listener);
    target->addView(modView);
    for (int32_t k = 0; k < kKeyOctaveCount; ++k)
    {
        keyOctaveViews[k] = new CKeyOctaveView(CRect(131 + 131 * k, 507, 262 + 131 * k, 586), target, this);
        keyOctaveViews[k]->octave = kFirstKeyOctave + k;
        target->addView(keyOctaveViews[k]);
    }
}

void CGuiEditor::CollectTaggedControls()
{
    for (auto& controls : tagged)
        controls.clear();
    // A tag names a parameter or command only on controls that report to the editor; the views
    // that listen to their own controls (the keys, the central display's tabs) number them their
    // own way.
    const auto collect = [this](CView* view)
    {
        auto* control = dynamic_cast<CControl*>(view);
        if (control == nullptr || control->getListener() != this)
            return;
        const int32_t slot = TagSlot(control->getTag());
        if (slot >= 0)
            tagged[slot].push_back(control);
    };
    // Every view the editor built, shown or put aside, with the pages of the central display
    // and the arpeggiator's two step grids.
    std::vector<CViewContainer*> roots = {topBarView,    portaView,     pitchBendView, filtCtlView,
                                          mixerView,     partAOscView,  partBOscView,  partAFiltView,
                                          partBFiltView, masterTabView, modView};
    for (CPanelView* page : masterTabView->pages)
        if (!masterTabView->isChild(page))
            roots.push_back(page);
    for (CViewContainer* grid : {static_cast<CViewContainer*>(masterTabView->arpView->stepView1),
                                 static_cast<CViewContainer*>(masterTabView->arpView->stepView2)})
        if (!masterTabView->arpView->isChild(grid))
            roots.push_back(grid);
    for (CViewContainer* root : roots)
        root->forEachView(collect);
}

void CGuiEditor::close()
{
    CloseWindow(true);
}

void CGuiEditor::CloseWindow(bool tellPlugin)
{
    if (frame == nullptr)
        return;
    // A key held down now would never see its release; with the plug-in going, nothing may
    // reach it any more.
    for (CKeyOctaveView* octave : keyOctaveViews)
    {
        if (tellPlugin)
            octave->releaseKeys();
        else
            octave->editor = nullptr;
    }
    if (tellPlugin && Plugin() != nullptr)
        Plugin()->SetValueById(static_cast<OSVEL::CEditorServices*>(this), kIdUnregisterEditor);
    isEditorOpen.store(false, std::memory_order_release);
    openFlag = 0;
    for (auto& controls : tagged)
        controls.clear();
    // The editor's references to the part panels: the one put aside goes now, the one shown
    // with the frame.
    for (CViewContainer* panel :
         std::initializer_list<CViewContainer*>{partAOscView, partBOscView, partAFiltView, partBFiltView})
        panel->forget();
    AEffGUIEditor::close();
    partAOscView = nullptr;
    partBOscView = nullptr;
    partAFiltView = nullptr;
    partBFiltView = nullptr;
    topBarView = nullptr;
    portaView = nullptr;
    filtCtlView = nullptr;
    mixerView = nullptr;
    masterTabView = nullptr;
    modView = nullptr;
    pitchBendView = nullptr;
    for (CKeyOctaveView*& octave : keyOctaveViews)
        octave = nullptr;
    currentPart = -1;
}

void CGuiEditor::idle()
{
    if (inIdleStuff)
        return;
    inIdleStuff = true;
    lastTicks = os::TickCount();
    os::x11::Pump();
    if (frame != nullptr && IsOpen())
    {
        Plugin()->ApplyEditorUpdates(this);
        PollPluginDisplays();
        ApplyInbox();
        frame->idle();
    }
    inIdleStuff = false;
}

void CGuiEditor::setParameter(VstInt32 index, float value)
{
    if (!IsOpen() || index < 0 || index >= kParameterCount || !std::isfinite(value))
        return;
    inbox.parameters.post(index, value);
    if (OnGuiThread())
        ApplyInbox();
}

// What each notification reads (the plug-in passes pointers to its values):
//   1 a int32 parameter index 0 .. 242, b float value (finite)      -> the parameter's controls
//   2 a int32 active voices, b int32 maximum                         -> the top bar's counts
//   3, 4 a float level (finite)                                      -> the meters (tags 1001, 1002)
//   5 a int32 note 0 .. 127, b byte non-zero for pressed             -> that note's key
//   6 a int32 program 0 .. 511                                       -> its bank and menu entry
//   7 a int32 program 0 .. 511, b its name                           -> its menu entry's text
//   8 a int32 program 0 .. 511                                       -> the list refilled, entry
//   9 a the message                                                  -> the status lines
//   10, 11 a float (finite); 11 may pass nothing                     -> learn switch, reset button
//   12 a int32 page                                                  -> the central display's page
//   13 a float step page (finite)                                    -> the arpeggiator's grid
//   14 nothing happens: the reporting thread may be the audio thread, which never sleeps.
// A null or out-of-range argument, and every other code, changes nothing.
void CGuiEditor::HandleNotification(int32_t code, const void* a, const void* b)
{
    if (!IsOpen())
        return;
    const auto finite = [](const void* p) { return p != nullptr && std::isfinite(Read<float>(p)); };
    const auto program = [](const void* p) { return p != nullptr && IsProgram(Read<int32_t>(p)); };
    switch (code)
    {
    case 1:
        if (a != nullptr && b != nullptr)
            setParameter(Read<int32_t>(a), Read<float>(b));
        return;
    case 2:
        if (a == nullptr || b == nullptr)
            return;
        inbox.scalars.post(EditorInbox::kActiveVoices, static_cast<float>(Read<int32_t>(a)));
        inbox.scalars.post(EditorInbox::kMaximumVoices, static_cast<float>(Read<int32_t>(b)));
        break;
    case 3:
    case 4:
        if (!finite(a))
            return;
        inbox.scalars.post(code == 3 ? EditorInbox::kLevelLeft : EditorInbox::kLevelRight, Read<float>(a));
        break;
    case 5:
    {
        if (a == nullptr || b == nullptr)
            return;
        const int32_t note = Read<int32_t>(a);
        if (note < 0 || note >= kNoteCount)
            return;
        inbox.keys.post(note, Read<uint8_t>(b) != 0 ? 1 : 0);
        break;
    }
    case 6:
    case 8:
        if (!program(a))
            return;
        inbox.scalars.post(code == 6 ? EditorInbox::kSelectProgram : EditorInbox::kReloadBank,
                           static_cast<float>(Read<int32_t>(a)));
        break;
    case 7:
        if (!program(a) || b == nullptr)
            return;
        inbox.renames.post(Read<int32_t>(a), static_cast<const char*>(b));
        break;
    case 9:
        if (a == nullptr)
            return;
        inbox.messages.post(0, static_cast<const char*>(a));
        break;
    case 10:
    case 11:
    case 13:
        if (!finite(a))
            return;
        inbox.scalars.post(code == 10   ? EditorInbox::kLearnSwitch
                           : code == 11 ? EditorInbox::kLearnReset
                                        : EditorInbox::kStepPage,
                           Read<float>(a));
        break;
    case 12:
        if (a == nullptr)
            return;
        inbox.scalars.post(EditorInbox::kPage, static_cast<float>(Read<int32_t>(a)));
        break;
    default:
        return;
    }
    if (OnGuiThread())
        ApplyInbox();
}

void CGuiEditor::ApplyInbox()
{
    if (frame == nullptr || !IsOpen())
        return;
    // The program list first (a refill, then the entry shown), then what depends on it.
    bool changed[EditorInbox::kScalarCount] = {};
    float values[EditorInbox::kScalarCount] = {};
    inbox.scalars.take(
        [&](int32_t which, float value)
        {
            changed[which] = true;
            values[which] = value;
        });
    if (changed[EditorInbox::kReloadBank])
        ReloadBank(static_cast<int32_t>(values[EditorInbox::kReloadBank]));
    if (changed[EditorInbox::kSelectProgram])
        ShowProgram(static_cast<int32_t>(values[EditorInbox::kSelectProgram]));
    if (inbox.renames.take([this](int32_t number, const char* name) { RenameProgramEntry(number, name); }) &&
        masterTabView->currentBank >= 0)
        FillProgramList(masterTabView->currentBank); // a rename was dropped: every name afresh
    inbox.messages.take([this](int32_t, const char* text) { ShowStatusMessage(text); });
    for (int32_t which : {EditorInbox::kPage, EditorInbox::kStepPage, EditorInbox::kLearnSwitch,
                          EditorInbox::kLearnReset, EditorInbox::kLevelLeft, EditorInbox::kLevelRight})
        if (changed[which])
            ShowScalar(which, values[which]);
    if (changed[EditorInbox::kActiveVoices] || changed[EditorInbox::kMaximumVoices])
    {
        if (changed[EditorInbox::kActiveVoices])
            shownActiveVoices = static_cast<int32_t>(values[EditorInbox::kActiveVoices]);
        if (changed[EditorInbox::kMaximumVoices])
            shownMaximumVoices = static_cast<int32_t>(values[EditorInbox::kMaximumVoices]);
        VoiceCountDisplay(topBarView, shownActiveVoices, shownMaximumVoices);
    }
    inbox.parameters.take([this](int32_t index, float value) { ShowParameter(index, value); });
    inbox.keys.take([this](int32_t note, uint8_t pressed) { ShowKey(note, pressed != 0); });
}

void CGuiEditor::PollPluginDisplays()
{
    OSVEL::CVSTEffect* plugin = Plugin();
    int32_t active = 0;
    int32_t maximum = 0;
    if (plugin->GetValueById(&active, kIdActiveVoices) && plugin->GetValueById(&maximum, kIdMaximumVoices) &&
        (active != shownActiveVoices || maximum != shownMaximumVoices))
    {
        shownActiveVoices = active;
        shownMaximumVoices = maximum;
        VoiceCountDisplay(topBarView, active, maximum);
    }
    for (int32_t meter = 0; meter < 2; ++meter)
    {
        float level = 0.0f;
        if (plugin->GetValueById(&level, meter == 0 ? kIdLevelLeft : kIdLevelRight) && std::isfinite(level) &&
            level != shownLevels[meter])
        {
            shownLevels[meter] = level;
            SetTaggedValue(meter == 0 ? kLeftMeterTag : kRightMeterTag, level);
        }
    }
    const int32_t first = kFirstKeyOctave * 12;
    for (int32_t note = first; note < first + kKeyOctaveCount * 12; ++note)
    {
        const bool down = plugin->HeldKeys().IsDown(note);
        if (down != shownKeys[note])
        {
            shownKeys[note] = down;
            ShowKey(note, down);
        }
    }
}

void CGuiEditor::ShowScalar(int32_t which, float value)
{
    switch (which)
    {
    case EditorInbox::kPage:
        masterTabView->setPage(static_cast<int32_t>(value));
        break;
    case EditorInbox::kStepPage:
        ShowStepPage(value);
        break;
    case EditorInbox::kLearnSwitch:
        SetTaggedValue(kLearnSwitchTag, value);
        break;
    case EditorInbox::kLearnReset:
        SetTaggedValue(kLearnResetTag, value);
        break;
    case EditorInbox::kLevelLeft:
    case EditorInbox::kLevelRight:
        shownLevels[which == EditorInbox::kLevelLeft ? 0 : 1] = value;
        SetTaggedValue(which == EditorInbox::kLevelLeft ? kLeftMeterTag : kRightMeterTag, value);
        break;
    default:
        break;
    }
}

void CGuiEditor::ShowParameter(int32_t index, float value)
{
    if (index == lastTouchedParameter)
        ShowParameterStatus(index);
    SetTaggedValue(index, ParameterToListEntry(index, value));
    if (index == kPartSelectParameter)
        SelectPartViews(value);
}

void CGuiEditor::ShowParameterStatus(int32_t index)
{
    CLabel** lines = masterTabView->statusLines;
    if (lines[0] == nullptr)
        return;
    OSVEL::CVSTEffect* plugin = Plugin();
    const int32_t ids[] = {kIdParameterName, kIdParameterDisplay, kIdParameterLabel};
    const int32_t lineOf[] = {0, 2, 3};
    for (int32_t i = 0; i < 3; ++i)
    {
        ParameterTextRequest request{};
        request.index = index;
        if (plugin->GetValueById(&request, ids[i]) && lines[lineOf[i]] != nullptr)
            lines[lineOf[i]]->setText(request.text);
    }
    if (lines[1] != nullptr)
        lines[1]->setText("=");
}

void CGuiEditor::SetTaggedValue(int32_t tag, float value)
{
    const int32_t slot = TagSlot(tag);
    if (slot < 0)
        return;
    for (CControl* control : tagged[slot])
        control->setValue(value);
}

float CGuiEditor::TaggedValue(int32_t tag) const
{
    const int32_t slot = TagSlot(tag);
    return slot >= 0 && !tagged[slot].empty() ? tagged[slot].front()->getValue() : 0.0f;
}

void CGuiEditor::ShowKey(int32_t note, bool pressed)
{
    const int32_t view = note / 12 - kFirstKeyOctave;
    if (view < 0 || view >= kKeyOctaveCount || keyOctaveViews[view] == nullptr)
        return;
    CNoteButton* key = keyOctaveViews[view]->keys[note % 12];
    key->setValue(pressed ? 1.0f : 0.0f);
    key->setDirty();
}

void CGuiEditor::SelectPartViews(float value)
{
    // Below 0.5 part A, from 0.5 on part B.
    const int32_t part = value >= 0.5f ? 1 : 0;
    if (part == currentPart || frame == nullptr)
        return;
    currentPart = part;
    CViewContainer* hide[] = {partBOscView, partBFiltView};
    CViewContainer* show[] = {partAOscView, partAFiltView};
    if (part == 1)
    {
        std::swap(hide[0], show[0]);
        std::swap(hide[1], show[1]);
    }
    // The editor keeps its own reference to every panel; the frame holds one while it shows it.
    for (CViewContainer* panel : hide)
        frame->removeView(panel, true);
    for (CViewContainer* panel : show)
    {
        panel->remember();
        frame->addView(panel);
    }
    frame->setDirty();
}

void CGuiEditor::ShowStepPage(float value)
{
    masterTabView->arpView->setStepPage(value);
}

void CGuiEditor::ShowProgram(int32_t program)
{
    const int32_t bank = program / kProgramsPerBank;
    if (bank != masterTabView->currentBank)
    {
        FillProgramList(bank);
        masterTabView->setBank(bank);
    }
    if (masterTabView->programMenu != nullptr)
        masterTabView->programMenu->setValue(static_cast<float>(program % kProgramsPerBank));
    frame->setDirty();
}

void CGuiEditor::ReloadBank(int32_t program)
{
    const int32_t shown =
        masterTabView->currentBank >= 0 ? masterTabView->currentBank : program / kProgramsPerBank;
    FillProgramList(shown);
    if (masterTabView->programMenu != nullptr)
        masterTabView->programMenu->setValue(static_cast<float>(program % kProgramsPerBank));
}

void CGuiEditor::RenameProgramEntry(int32_t program, const char* name)
{
    COptionMenuFix* menu = masterTabView->programMenu;
    // A program of a bank not shown has no entry in the list.
    if (menu == nullptr || program / kProgramsPerBank != masterTabView->currentBank)
        return;
    char entry[48];
    std::snprintf(entry, sizeof entry, "%.3d: %s", static_cast<int>(program + 1), name);
    menu->setEntry(program % kProgramsPerBank, entry);
    menu->setValue(static_cast<float>(program % kProgramsPerBank));
}

void CGuiEditor::FillProgramList(int32_t bank)
{
    COptionMenuFix* menu = masterTabView != nullptr ? masterTabView->programMenu : nullptr;
    if (menu == nullptr)
        return;
    menu->removeAllEntry();
    for (int32_t slot = 0; slot < kProgramsPerBank; ++slot)
    {
        ProgramNameRequest request{};
        request.program = bank * kProgramsPerBank + slot;
        Plugin()->GetValueById(&request, kIdProgramName);
        char entry[48];
        std::snprintf(entry, sizeof entry, "%.3d: %s", static_cast<int>(request.program + 1), request.name);
        menu->addEntry(entry);
    }
}

void CGuiEditor::ShowStatusMessage(const char* text)
{
    CLabel** lines = masterTabView->statusLines;
    for (int32_t i = 0; i < 4; ++i)
        if (lines[i] != nullptr)
            lines[i]->setText(i == 0 ? text : "");
}

void CGuiEditor::valueChanged(CControl* control)
{
    OSVEL::CVSTEffect* plugin = Plugin();
    if (control == nullptr || plugin == nullptr)
        return;
    float value = control->getValue();
    const int32_t tag = control->getTag();
    if (tag == kLearnSwitchTag)
    {
        plugin->SetValueById(&value, kIdLearnSwitch);
        return;
    }
    if (tag > kLearnSwitchTag)
    {
        HandleCommand(tag, value, control);
        return;
    }
    if (tag < 0 || tag >= kParameterCount)
        return;
    // The plug-in shows the change back through setParameter at the next idle, which moves
    // every control of the parameter and the status lines.
    lastTouchedParameter = tag;
    plugin->setParameterAutomated(tag, ListEntryToParameter(tag, value));
}

// Where a command takes its value as a number, n is the nearest whole number; copy, paste,
// previous, next and the link act only when pressed (a momentary button's release does
// nothing).
void CGuiEditor::HandleCommand(int32_t tag, float value, CControl* control)
{
    OSVEL::CVSTEffect* plugin = Plugin();
    const bool pressed = value > 0.5f;
    int32_t n = static_cast<int32_t>(value + 0.5f);
    const auto isPaste = [](int32_t command)
    {
        return command == 1013 || command == 1014 || (command >= 1019 && command <= 1022) ||
               (command >= 1027 && command <= 1030);
    };
    switch (tag)
    {
    case 1005: // the page chosen; the plug-in answers with notification 12
        plugin->SetValueById(&n, kIdPage);
        return;
    case 1006: // the step page; the plug-in answers with notification 13
        plugin->SetValueById(&value, kIdStepPage);
        return;
    case 1007: // a bank chosen: the program of the same slot in it
        if (n < 0 || n * kProgramsPerBank >= kProgramCount)
            return;
        FillProgramList(n);
        SelectProgram(CurrentProgram() % kProgramsPerBank + kProgramsPerBank * n);
        return;
    case 1008:
        plugin->SetValueById(&value, kIdResetLearn);
        return;
    case 1009:
    case 1010:
    {
        // The effect page shown; the buttons are not there on the about page.
        const int32_t page = masterTabView != nullptr ? masterTabView->currentPage : -1;
        if (pressed && page >= 0 && page < kEffectPages)
            HandleCommandTag(page, tag == 1010);
        return;
    }
    case 1031:
    case 1032:
        if (pressed)
            HandleCommandTag(TaggedValue(kStepPageTag) >= 0.5f ? 9 : 8, tag == 1032);
        return;
    case 1033:
    case 1034:
        // The plug-in wraps the number at either end of its programs.
        if (pressed)
            SelectProgram(CurrentProgram() + (tag == 1033 ? -1 : 1));
        return;
    case 1035:
    {
        const int32_t bank = masterTabView != nullptr && masterTabView->currentBank >= 0
                                 ? masterTabView->currentBank
                                 : CurrentProgram() / kProgramsPerBank;
        SelectProgram(kProgramsPerBank * bank + n);
        return;
    }
    case 1036:
        RenameProgram(control);
        return;
    case 1037:
        RunPresetMenuEntry(n);
        return;
    case 1038:
        // One argument, no shell, not waited for.
        if (pressed)
            os::OpenWithDesktop(kHomePage);
        return;
    default:
        if (tag >= 1011 && tag <= 1030 && pressed)
            HandleCommandTag(tag, isPaste(tag));
        return;
    }
}

void CGuiEditor::HandleCommandTag(int32_t section, bool paste)
{
    OSVEL::CVSTEffect* plugin = Plugin();
    if (plugin == nullptr)
        return;
    // A paste goes out as automation; the controls follow when the plug-in shows it back.
    if (paste)
        clipboard.paste(section, [plugin](int32_t index, float value)
                        { plugin->setParameterAutomated(index, value); });
    else
        clipboard.copy(section, [plugin](int32_t index) { return plugin->getParameter(index); });
    if (frame != nullptr)
        frame->setDirty();
}

int32_t CGuiEditor::CurrentProgram() const
{
    int32_t program = 0;
    Plugin()->GetValueById(&program, kIdProgram);
    return program;
}

void CGuiEditor::SelectProgram(int32_t program)
{
    // The plug-in answers with notification 6, which moves the menu.
    Plugin()->SetValueById(&program, kIdProgram);
}

void CGuiEditor::RenameProgram(CControl* nameEdit)
{
    auto* edit = dynamic_cast<CTextEdit*>(nameEdit);
    // Only an edit ended with Enter renames; Escape keeps the name.
    if (edit == nullptr || !edit->bWasReturnPressed)
        return;
    char name[kProgramNameChars + 1];
    os::CopyBounded(name, sizeof name, edit->getText());
    Plugin()->SetValueById(name, kIdRenameProgram);
}

void CGuiEditor::RunPresetMenuEntry(int32_t entry)
{
    OSVEL::CVSTEffect* plugin = Plugin();
    if (entry >= kFirstProgramCommandEntry && entry <= kLastProgramCommandEntry)
    {
        plugin->SetValueById(nullptr, kIdFirstProgramCommand + entry - kFirstProgramCommandEntry);
    }
    else if (entry == kAboutEntry)
    {
        int32_t page = kAboutPage;
        plugin->SetValueById(&page, kIdPage);
    }
    else if (entry >= 0 && entry < static_cast<int32_t>(sizeof kPresetDialogs / sizeof kPresetDialogs[0]))
    {
        RunPresetDialog(kPresetDialogs[entry]);
    }
}

void CGuiEditor::RunPresetDialog(const PresetDialog& dialog)
{
    OSVEL::CVSTEffect* plugin = Plugin();
    VstFileType type{};
    os::CopyBounded(type.name, sizeof type.name, dialog.description);
    os::CopyBounded(type.dosType, sizeof type.dosType, dialog.typeCode);
    os::CopyBounded(type.unixType, sizeof type.unixType, dialog.extension);
    VstFileSelect request{};
    request.command = dialog.save ? kVstFileSave : kVstFileLoad;
    request.type = kVstFileType;
    request.nbFileTypes = 1;
    request.fileTypes = &type;
    os::CopyBounded(request.title, sizeof request.title, dialog.title);
    // Owned here, so they go on every way out, a cancel included.
    std::unique_ptr<FolderRequest> folder;
    if (dialog.bankFolder)
    {
        folder = std::make_unique<FolderRequest>();
        if (plugin->GetValueById(folder.get(), kIdBankFolder))
            request.initialPath = folder->folder;
    }
    std::unique_ptr<char[]> path(new char[kPathBufferSize]());
    request.returnPath = path.get();
    request.sizeReturnPath = kPathBufferSize;
    auto selector = std::make_unique<CFileSelector>(plugin);
    if (selector->run(&request) == 0)
        return;
    path[kPathBufferSize - 1] = 0;
    if (dialog.save && !AppendExtension(path.get(), kPathBufferSize, dialog.extension))
    {
        ShowStatusMessage(kPathTooLong);
        return;
    }
    plugin->SetValueById(path.get(), dialog.valueId);
}

} // namespace VSTGUI

#include "synth/editor/key_octave_view.h"

#include "sdk/vstgui/bitmap.h"
#include "synth/editor/buttons.h"
#include "synth/editor/gui_editor.h"
#include "synth/editor/value_ids.h"
#include "synth/plugin/vst_effect.h"

namespace VSTGUI
{

namespace
{

struct KeyPlace
{
    int32_t semitone;
    CRect rect;
    int32_t picture;
};

// In the order they are attached: the white keys, then the black keys over them.
constexpr KeyPlace kKeyPlaces[CKeyOctaveView::kKeys] = {
    {0, CRect(0, 0, 19, 79), 10042},     {5, CRect(56, 0, 75, 79), 10042},
    {2, CRect(19, 0, 37, 79), 10043},    {7, CRect(75, 0, 94, 79), 10044},
    {9, CRect(94, 0, 113, 79), 10045},   {4, CRect(37, 0, 56, 79), 10046},
    {11, CRect(112, 0, 131, 79), 10046}, {1, CRect(10, 0, 22, 51), 10041},
    {3, CRect(33, 0, 45, 51), 10041},    {6, CRect(66, 0, 78, 51), 10041},
    {8, CRect(87, 0, 99, 51), 10041},    {10, CRect(107, 0, 119, 51), 10041},
};

} // namespace

CKeyOctaveView::CKeyOctaveView(const CRect& rect, CFrame* frame, CGuiEditor* editor)
    : CViewContainer(rect, frame), editor(editor)
{
    setTransparency(true);
    // One picture of each kind for the view, shared by its keys.
    CBitmap* pictures[kKeys] = {};
    int32_t pictureIds[kKeys] = {};
    int32_t pictureCount = 0;
    for (const KeyPlace& place : kKeyPlaces)
    {
        CBitmap* picture = nullptr;
        for (int32_t i = 0; i < pictureCount; ++i)
            if (pictureIds[i] == place.picture)
                picture = pictures[i];
        if (picture == nullptr)
        {
            picture = new CBitmap(place.picture);
            pictures[pictureCount] = picture;
            pictureIds[pictureCount++] = place.picture;
        }
        auto* key = new CNoteButton(place.rect, this, place.semitone, picture);
        keys[place.semitone] = key;
        addView(key);
    }
    for (int32_t i = 0; i < pictureCount; ++i)
        pictures[i]->forget();
}

void CKeyOctaveView::valueChanged(CControl* key)
{
    const int32_t semitone = key->getTag();
    if (semitone >= 0 && semitone < kKeys)
        sendNote(semitone, key->getValue());
}

void CKeyOctaveView::releaseKeys()
{
    for (int32_t semitone = 0; semitone < kKeys; ++semitone)
    {
        if (sounding_[semitone])
            sendNote(semitone, 0.0f);
        keys[semitone]->setValue(0.0f);
    }
}

void CKeyOctaveView::sendNote(int32_t semitone, float value)
{
    OSVEL::CVSTEffect* plugin = editor != nullptr ? editor->Plugin() : nullptr;
    if (plugin == nullptr)
        return;
    const int32_t note = semitone + 12 * octave;
    // Status, note and velocity packed as status + note * 256 + velocity * 65536; a press's
    // velocity runs from 1 at the key's top to 127 at its bottom.
    const int32_t message = value != 0.0f
                                ? 0x90 + note * 256 + static_cast<int32_t>(value * 127.0f + 0.5f) * 65536
                                : 0x80 + note * 256;
    int32_t event[2] = {0, message}; // sample offset, message
    plugin->SetValueById(event, kIdEditorMidi);
    sounding_[semitone] = value != 0.0f;
}

} // namespace VSTGUI

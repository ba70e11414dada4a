#include "synth/editor/fx_arp_view.h"

#include "synth/editor/buttons.h"

namespace VSTGUI
{

namespace
{

constexpr CRect kStepGridRect(58, 74, 228, 112);
constexpr int32_t kStepPageCommand = 1006;
constexpr int32_t kCopyStepsCommand = 1031;
constexpr int32_t kPasteStepsCommand = 1032;
// Velocity 100 of the 128 the read-out shows.
constexpr float kDefaultVelocity = 0.78125f;

const char* const kModes[] = {"Up",       "Down",   "Up/Down", "Up/Down2", "Down/Up",
                              "Down/Up2", "Random", "Ordered", "Step",     "Chord"};
const char* const kVelocities[] = {"Key", "Hold", "Step", "Step+Key", "Step+Hold"};

} // namespace

CFXStepView::CFXStepView(const CRect& rect, CFrame* frame, CControlListener* listener, int32_t holdTagBase,
                         int32_t transposeTagBase, int32_t velocityTagBase)
    : CPanelView(rect, frame, listener)
{
    using namespace settings;
    PanelBuilder build(*this, listener);
    // All holds, then all transposes, then all velocities: the order they are drawn in.
    for (int32_t i = 0; i < kSteps; ++i)
        build.add({switchHold[i], CRect(2 + 21 * i, 2, 22 + 21 * i, 13), 10053, holdTagBase + i, kToggle});
    for (int32_t i = 0; i < kSteps; ++i)
        build.add({knobTranspose[i], CRect(3 + 21 * i, 14, 22 + 21 * i, 26), 10054, transposeTagBase + i,
                   DoubleClickDefault(0.5f)});
    for (int32_t i = 0; i < kSteps; ++i)
        build.add({knobVelocity[i], CRect(3 + 21 * i, 26, 22 + 21 * i, 38), 10055, velocityTagBase + i,
                   DoubleClickDefault(kDefaultVelocity)});
}

CFXArpView::CFXArpView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    using namespace settings;
    {
        PanelBuilder build(*this, listener);
        build.background(10032, true);
        const ControlRow rows[] = {
            {knobTime, CRect(136, 6, 177, 47), 10040, 11, kPlain},                            // Arp Time
            {knobGate, CRect(186, 6, 227, 47), 10040, 8, kCentreDefault},                     // Arp Gate
            {knobOctave, CRect(44, 47, 76, 71), 10050, 10, Selector(70.0f)},                  // Arp Octave
            {knobWrap, CRect(102, 47, 134, 71), 10051, 13, Selector(210.0f)},                 // Arp Wrap
            {menuMode, CRect(46, 4, 126, 18), 0, 9, Text(kEffectMenuLook) + Entries(kModes)}, // Arp Mode
            {menuVelocity, CRect(46, 27, 126, 41), 0, 12,
             Text(kEffectMenuLook) + Entries(kVelocities)}, // Arp Velo
            // The left half chooses steps 1 to 8, the right half 9 to 16.
            {switchPage, CRect(168, 63, 194, 76), 10052, kStepPageCommand, kSplit},
            {buttonCopy, CRect(205, 63, 218, 76), 10056, kCopyStepsCommand, kPushButton},
            {buttonPaste, CRect(217, 63, 230, 76), 10057, kPasteStepsCommand, kPushButton},
        };
        build.add(rows);
    }
    // Made with the page's own reference; attached only by setStepPage.
    stepView1 = new CFXStepView(kStepGridRect, frame, listener, 149, 165, 181);
    try
    {
        stepView2 = new CFXStepView(kStepGridRect, frame, listener, 157, 173, 189);
    }
    catch (...)
    {
        stepView1->forget();
        throw;
    }
}

CFXArpView::~CFXArpView()
{
    // The container's reference to the grid shown, then the page's own to both.
    removeView(stepView1, true);
    removeView(stepView2, true);
    stepView1->forget();
    stepView2->forget();
}

void CFXArpView::setStepPage(float value)
{
    if (shownPage == 1)
        removeView(stepView1, true);
    else if (shownPage == 2)
        removeView(stepView2, true);
    const bool second = value >= 0.5f;
    CFXStepView* shown = second ? stepView2 : stepView1;
    shown->remember(); // the container's reference
    addView(shown);
    shownPage = second ? 2 : 1;
    // The copy and paste commands take the half from the switch, so it shows the grid attached.
    switchPage->setValue(second ? 1.0f : 0.0f);
    setDirty(true);
    invalid();
}

} // namespace VSTGUI

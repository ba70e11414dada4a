#pragma once
// A row or column of choices, each an LED with an optional label, of which one is selected: a
// click on a choice selects it and sets the framework parameter to its position (through the
// parameter's skew), and the parameter's changes select the matching choice. The selected LED
// fades in and the others fade out over the following draws, 100 units per 60 ms.
//
// With n entries, entry i stands for the value i / (n - 1); a group of one entry has value 0.
// A gesture goes to the frame with the parameter's identifier, from a click on an entry to its
// release; a click on no entry changes nothing and makes no gesture.
//
// Threads: GUI thread only; parameter changes from other threads arrive through the control's
// hand-over. Lifetime: both bitmaps are remembered while the group lives; the parameter is not
// owned and outlives it.

#include "effect/gui/color.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/control.h"
#include "effect/gui/parameter_gesture.h"

#include <cstdint>
#include <vector>

namespace Tessim
{

class CBitmap;

class Tessim_RadioGroupControlInfo : public Tessim_ObjectConstructorInfoBase
{
public:
    void construct() override;

    CBitmap* onBitmap = nullptr;
    CBitmap* offBitmap = nullptr;
    // Read by nothing.
    double pointPair[2] = {0.0, 0.0};
    int32_t entryCount = 0;
    // The owner adds the entries; otherwise entryCount unlabelled ones are made.
    bool ownerEntries = false;
    // 1 vertical, anything else horizontal.
    int32_t layout = 1;
    int32_t reserved = 0;
    // The distance from one entry to the next across and down.
    double horizontalStep = 0.0;
    double verticalStep = 0.0;
    bool drawOffBitmap = true;
};

class Tessim_RadioGroup : public CControl
{
public:
    static constexpr int32_t kTextLength = 27;
    static constexpr int32_t kVertical = 1;

    struct Entry
    {
        int32_t value = 0;
        char label[kTextLength + 1] = {};
        CRect labelRect;
        CRect ledRect;
        // The LED and the label together: a click here selects the entry.
        CRect hitRect;
        // The on LED's alpha, 0 to 255.
        float fade = 0.0f;
    };

    explicit Tessim_RadioGroup(const Tessim_RadioGroupControlInfo& record);
    // The same settings, entries, state and parameter; the copy does not listen to the parameter.
    Tessim_RadioGroup(const Tessim_RadioGroup& other);
    ~Tessim_RadioGroup() override;

    void draw(CDrawContext* context) override;
    // Handled wherever it lands.
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    int32_t onMouseUp(CPoint& where, const int32_t& buttons) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;
    // Selects the entry of the value, floor((n - 1) v + 0.02), within the entries; marks dirty.
    void setValue(float v) override;
    // With the parameter's identifier; the control listener is not told.
    void beginEdit() override;
    void endEdit() override;
    // A gesture under way ends before the group leaves the tree.
    bool removed(CView* parent) override;

    // False, out untouched, for an index outside the entries.
    virtual bool getEntry(int32_t index, Entry* out) const;
    virtual bool isOutOfRange(int32_t index) const;
    // Appended, its label cut to 27 characters; the entries are laid out again.
    virtual void addEntry(int32_t value, const char* label);
    virtual void removeAllEntries();
    // At most 27 characters.
    virtual void setName(const char* name);

    int32_t getEntryCount() const { return static_cast<int32_t>(entries.size()); }
    int32_t getSelectedIndex() const { return selected; }

protected:
    void parameterChanged(Tovrik::CParameter* changed) override;

private:
    // Places each entry's LED, label and hit rectangle from the size's top-left, one step apart.
    void layoutEntries();

    char name[kTextLength + 1] = {};
    std::vector<Entry> entries;
    int32_t layout;
    CRect ledRect;
    CBitmap* onBitmap;
    CBitmap* offBitmap;
    CColor labelColor{0, 0, 0, 255};
    int32_t entryHeight = 14;
    int32_t entryWidth = 0;
    int32_t selected = 0;
    int32_t labelInset = 0;
    bool ownerEntries;
    uint32_t lastTick = 0;
    double horizontalStep;
    double verticalStep;
    bool drawOffBitmap;
    // A press selected an entry: its release ends the gesture.
    ParameterGesture gesture;
};

} // namespace Tessim

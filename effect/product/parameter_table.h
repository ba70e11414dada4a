#pragma once
// The effect's 41 parameters: one static descriptor per row, the row number being the
// parameter's index everywhere in the product (its change handler, its state chunk, and,
// through the automatable rows, the host's parameter indices).

#include "effect/framework/parameter_change_listener.h"
#include "effect/framework/property_manager.h"

namespace Tovrik
{

enum BruskoParameterRow : int32_t
{
    kRowInputGain = 0,
    kRowLowPassFreq,
    kRowLowPassQ,
    kRowLowPassQWidth,
    kRowLowPassSlope,
    kRowHighPassFreq,
    kRowHighPassQ,
    kRowHighPassQWidth,
    kRowHighPassSlope,
    kRowOutputGain,
    kRowLinkFilters,
    kRowFilterMode,
    kRowLpAttack,
    kRowLpRelease,
    kRowLpStrength,
    kRowHpAttack,
    kRowHpRelease,
    kRowHpStrength,
    kRowMeasurePoint,
    kRowEnvBoost,
    kRowLfoRate,
    kRowLfoShape,
    kRowLfoSync,
    kRowLpStrengthLfo,
    kRowHpStrengthLfo,
    kRowLfoBpm,
    kRowLfoShift,
    kRowDistLevel,
    kRowDistPrePost,
    kRowRateReduceLevel,
    kRowRateLpLink,
    kRowRateLinkAmount,
    kRowRatePrePost,
    kRowRateFlip,
    kRowLimitRelease,
    kRowLimiterBypass,
    kRowLimiterOutGain,
    kRowRingModFreq,
    kRowRingModStrength,
    kRowRingModLinkFreq,
    kRowRingModLinkAmount,
    kBruskoParameterCount
};

extern const ParamDescriptor kBruskoParameterTable[kBruskoParameterCount];

// Names the manager after the effect (the parameter chunk's tag), stores its chunk without
// compression, creates one parameter per row, gives the rows their own value texts and makes
// product a listener of every parameter (it hears each current value at once).
void RegisterBruskoParameters(CPropertyManager* manager, ParameterChangeListener* product);

} // namespace Tovrik

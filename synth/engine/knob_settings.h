#pragma once
// How each of the 246 knobs turns its parameter's normalised value into what the graph reads,
// written by the graph builder once the knobs are made. A knob without a row in the table
// keeps the settings of its initialisation: a smoothed signal of the value itself (0 ... 1).
//
// Threads: used while the graph is built only.

#include "synth/modules/mod_container.h"
#include "synth/modules/mod_knob.h"

namespace OSVEL
{

// Writes the table into the knobs of the container (one per parameter and three more). A row
// for a knob the container does not hold is a fault of the builder: WiringError.
void ConfigureKnobs(CProcessHandler<CModKnob>* knobs);

} // namespace OSVEL

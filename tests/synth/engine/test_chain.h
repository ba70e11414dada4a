#pragma once
// Wiring for engine tests, until the graph has its own chain to the output.

#include "synth/engine/mod_engine.h"

namespace synthtest
{

// A little of the chain that later wiring makes, enough to hear the order of the steps:
// knob 0 -> "Pitch" 0 -> "AddPoly2Mono" 0 -> "Output" left and the meter; knob 2 through
// feedback delay 0 into "AddLFO1Volume" 0 -> "Output" right.
inline void WireTestChain(OSVEL::CModEngine& engine)
{
    OSVEL::ConnectByName(engine.m_pKnob->GetModule(0), "Output", engine.m_pPitch->GetModule(0), "Input1");
    OSVEL::ConnectByName(engine.m_pPitch->GetModule(0), "Output", engine.m_pAddPoly2Mono->GetModule(0),
                         "Input0");
    OSVEL::ConnectByName(engine.m_pAddPoly2Mono->GetModule(0), "Output", engine.m_pOutput, "InputL");
    OSVEL::ConnectByName(engine.m_pAddPoly2Mono->GetModule(0), "Output", engine.m_pVUMeter, "InputL");
    OSVEL::ConnectByName(engine.m_pAddPoly2Mono->GetModule(0), "Output", engine.m_pVUMeter, "InputR");
    OSVEL::CModFdbkDelay* delay = engine.m_pFdbkDelay->GetModule(0);
    OSVEL::ConnectByName(engine.m_pKnob->GetModule(2), "Output", delay, "Input2");
    delay->PassInputBuffers();
    OSVEL::ConnectToNewInput(engine.m_pAddLFO1Volume->GetModule(0), delay, "Output2");
    OSVEL::ConnectByName(engine.m_pAddLFO1Volume->GetModule(0), "Output", engine.m_pOutput, "InputR");
}

} // namespace synthtest

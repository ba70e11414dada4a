#pragma once
// The identifiers the editor reads and changes through the plug-in's GetValueById and
// SetValueById, and the buffers it passes with them: each is as large as the plug-in writes at
// most, so neither side runs past the other's end.

#include <cstdint>

namespace VSTGUI
{

enum ValueId : int32_t
{
    kIdProgram = 0,        // get, set: 32-bit program number
    kIdProgramName = 1,    // get: ProgramNameRequest
    kIdRenameProgram = 2,  // set: text
    kIdLastTouched = 7,    // get: 32-bit parameter index
    kIdBankFolder = 8,     // get: FolderRequest
    kIdPage = 14,          // get, set: 32-bit page
    kIdLearnSwitch = 17,   // get, set: float
    kIdStepPage = 18,      // get, set: float
    kIdParameterName = 19, // get: ParameterTextRequest
    kIdParameterDisplay = 20,
    kIdParameterLabel = 21,
    kIdRegisterEditor = 24, // set: the editor
    kIdUnregisterEditor = 25,
    kIdEditorMidi = 26, // set: two 32-bit words, sample offset and packed message
};

// Identifier 1: the program number in, its name (up to 32 characters and the terminator) out.
struct ProgramNameRequest
{
    int32_t program;
    char name[33];
};

// Identifier 8: a folder of up to 512 characters and the terminator.
struct FolderRequest
{
    char folder[513];
};

// Identifiers 19 to 21: the parameter index in, the text out.
struct ParameterTextRequest
{
    int32_t index;
    char text[256];
};

} // namespace VSTGUI

#pragma once
// The VST 2.4 binary interface between a host and a plug-in library, as hosts use it on
// Linux x86_64: the effect record, the opcodes in both directions, and the records passed
// through them. Every record is checked below for its size and field offsets, so a layout
// mistake fails the build instead of a host.
//
// Names follow the published interface, so code written against it reads the same here.

#include "os/byte_order.h"

#include <cstddef>
#include <cstdint>

typedef int16_t VstInt16;
typedef int32_t VstInt32;
typedef int64_t VstInt64;
typedef intptr_t VstIntPtr;

struct AEffect;

// Host -> plug-in and plug-in -> host entry points (C calling convention).
extern "C"
{
    typedef VstIntPtr (*audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                             VstIntPtr value, void* ptr, float opt);
    typedef VstIntPtr (*AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                               VstIntPtr value, void* ptr, float opt);
    typedef void (*AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                       VstInt32 sampleFrames);
    typedef void (*AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                             VstInt32 sampleFrames);
    typedef void (*AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float parameter);
    typedef float (*AEffectGetParameterProc)(AEffect* effect, VstInt32 index);
    // The exported "VSTPluginMain" (and its alias "main").
    typedef AEffect* (*VstPluginMainProc)(audioMasterCallback audioMaster);
}

// Four-character codes: the first character in the most significant byte.
constexpr VstInt32 VstFourCC(char a, char b, char c, char d)
{
    return static_cast<VstInt32>(os::FourCharCode(a, b, c, d));
}

constexpr VstInt32 kEffectMagic = VstFourCC('V', 's', 't', 'P');
constexpr VstInt32 kVstVersion = 2400;

// The effect record the host holds. The plug-in owns it; it lives as long as the plug-in object.
struct AEffect
{
    VstInt32 magic; // kEffectMagic
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // deprecated accumulating entry
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;   // VstAEffectFlags
    VstIntPtr resvd1; // the host's; the plug-in leaves it 0
    VstIntPtr resvd2;
    VstInt32 initialDelay;  // latency in samples
    VstInt32 realQualities; // unused
    VstInt32 offQualities;  // unused
    float ioRatio;          // unused
    void* object;           // the plug-in's own object (AudioEffect*)
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

enum VstAEffectFlags : VstInt32
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Host -> plug-in, through AEffect::dispatcher. Numbers that are missing here are deprecated
// or unused by our plug-ins; the dispatcher answers them with 0.
enum AEffectOpcodes : VstInt32
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,     // value: program
    effGetProgram = 3,     // result: program
    effSetProgramName = 4, // ptr: text
    effGetProgramName = 5, // ptr: text buffer
    effGetParamLabel = 6,  // index, ptr: text buffer
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10, // opt: rate
    effSetBlockSize = 11,  // value: frames
    effMainsChanged = 12,  // value: 0 suspend, 1 resume
    effEditGetRect = 13,   // ptr: ERect**
    effEditOpen = 14,      // ptr: the parent window (an X11 Window id on Linux)
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23, // index: 1 program, 0 bank; ptr: void**; result: size
    effSetChunk = 24, // index as above; value: size; ptr: data

    effProcessEvents = 25,         // ptr: VstEvents*
    effCanBeAutomated = 26,        // index
    effString2Parameter = 27,      // index, ptr: text
    effGetProgramNameIndexed = 29, // index: program, value: category, ptr: text buffer
    effGetInputProperties = 33,    // index, ptr: VstPinProperties*
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44, // value: on
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50, // index, value, ptr, opt: the plug-in's own meaning
    effCanDo = 51,          // ptr: text; result 1 yes, -1 no, 0 do not know
    effGetTailSize = 52,
    effGetParameterProperties = 56, // index, ptr: VstParameterProperties*
    effGetVstVersion = 58,
    effEditKeyDown = 59, // index: character, value: virtual key, opt: modifiers
    effEditKeyUp = 60,
    effSetEditKnobMode = 61, // value: mode
    effGetMidiProgramName = 62,
    effGetCurrentMidiProgram = 63,
    effGetMidiProgramCategory = 64,
    effHasMidiProgramsChanged = 65,
    effGetMidiKeyName = 66,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetPanLaw = 74,
    effBeginLoadBank = 75,
    effBeginLoadProgram = 76,
    effSetProcessPrecision = 77, // value: VstProcessPrecision
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79,
};

// Plug-in -> host, through the audioMasterCallback.
enum AudioMasterOpcodes : VstInt32
{
    audioMasterAutomate = 0, // index, opt: normalized value
    audioMasterVersion = 1,  // result: host's VST version (2400)
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,      // deprecated; value: filter
    audioMasterGetTime = 7,       // value: VstTimeInfoFlags filter; result: VstTimeInfo* or 0
    audioMasterProcessEvents = 8, // ptr: VstEvents*
    audioMasterIOChanged = 13,    // numInputs, numOutputs or initialDelay changed
    audioMasterSizeWindow = 15,   // index: width, value: height
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterGetVendorString = 32, // ptr: text buffer of kVstMaxVendorStrLen
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37, // ptr: text
    audioMasterGetLanguage = 38,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43, // index
    audioMasterEndEdit = 44,   // index
    audioMasterOpenFileSelector = 45,
    audioMasterCloseFileSelector = 46,
};

// Buffer lengths the interface promises (without the terminating zero).
enum VstStringConstants : VstInt32
{
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32,
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
};

enum VstPlugCategory : VstInt32
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
    kPlugCategMastering = 4,
    kPlugCategSpacializer = 5,
    kPlugCategRoomFx = 6,
    kPlugSurroundFx = 7,
    kPlugCategRestoration = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell = 10,
    kPlugCategGenerator = 11,
};

enum VstProcessPrecision : VstInt32
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1,
};

// Events (MIDI) handed to effProcessEvents. The host allocates numEvents pointers in place of
// the two declared ones.
struct VstEvent
{
    VstInt32 type;
    VstInt32 byteSize; // of the event record minus the type and byteSize fields
    VstInt32 deltaFrames;
    VstInt32 flags;
    char data[16];
};

enum VstEventTypes : VstInt32
{
    kVstMidiType = 1,
    kVstSysExType = 6,
};

struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];
};

struct VstMidiEvent
{
    VstInt32 type; // kVstMidiType
    VstInt32 byteSize;
    VstInt32 deltaFrames; // frames into the current block
    VstInt32 flags;       // VstMidiEventFlags
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4]; // status, data 1, data 2, 0
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

enum VstMidiEventFlags : VstInt32
{
    kVstMidiEventIsRealtime = 1 << 0,
};

// Transport and tempo, answered by the host to audioMasterGetTime.
struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos; // quarter notes
    double tempo;  // beats per minute
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    VstInt32 flags; // VstTimeInfoFlags
};

enum VstTimeInfoFlags : VstInt32
{
    kVstTransportChanged = 1 << 0,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

struct VstParameterProperties
{
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kVstMaxLabelLen];
    VstInt32 flags; // VstParameterFlags
    VstInt32 minInteger;
    VstInt32 maxInteger;
    VstInt32 stepInteger;
    VstInt32 largeStepInteger;
    char shortLabel[kVstMaxShortLabelLen];
    VstInt16 displayIndex;
    VstInt16 category;
    VstInt16 numParametersInCategory;
    VstInt16 reserved;
    char categoryLabel[kVstMaxCategLabelLen];
    char future[16];
};

enum VstParameterFlags : VstInt32
{
    kVstParameterIsSwitch = 1 << 0,
    kVstParameterUsesIntegerMinMax = 1 << 1,
    kVstParameterUsesFloatStep = 1 << 2,
    kVstParameterUsesIntStep = 1 << 3,
    kVstParameterSupportsDisplayIndex = 1 << 4,
    kVstParameterSupportsDisplayCategory = 1 << 5,
    kVstParameterCanRamp = 1 << 6,
};

struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags; // VstPinPropertiesFlags
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

enum VstPinPropertiesFlags : VstInt32
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

// Editor rectangle, in pixels.
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

// Key events of effEditKeyDown / effEditKeyUp, rebuilt by the dispatcher from its arguments.
struct VstKeyCode
{
    VstInt32 character;
    unsigned char virt;     // VstVirtualKey, 0 for a plain character
    unsigned char modifier; // VstModifierKey bits
};

enum VstVirtualKey : unsigned char
{
    VKEY_BACK = 1,
    VKEY_TAB = 2,
    VKEY_RETURN = 4,
    VKEY_ESCAPE = 6,
    VKEY_END = 9,
    VKEY_HOME = 10,
    VKEY_LEFT = 11,
    VKEY_UP = 12,
    VKEY_RIGHT = 13,
    VKEY_DOWN = 14,
    VKEY_ENTER = 19, // the keypad's Enter
    VKEY_DELETE = 22,
};

enum VstModifierKey : unsigned char
{
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2, // the Mac's Control key
    MODIFIER_CONTROL = 1 << 3, // the PC's Ctrl key
};

// A file dialog's request, as plug-ins hand it to their file selectors: what to do, the kinds of
// file offered, the title and start folder, and the buffer that receives the chosen path.
struct VstFileType
{
    char name[128];
    char macType[8];
    char dosType[8];
    char unixType[8]; // the extension, without its point
    char mimeType1[128];
    char mimeType2[128];
};

enum VstFileSelectCommand : VstInt32
{
    kVstFileLoad = 0,
    kVstFileSave = 1,
    kVstMultipleFilesLoad = 2,
    kVstDirectorySelect = 3,
};

enum VstFileSelectType : VstInt32
{
    kVstFileType = 0,
};

struct VstFileSelect
{
    VstInt32 command; // VstFileSelectCommand
    VstInt32 type;    // VstFileSelectType
    VstInt32 macCreator;
    VstInt32 nbFileTypes;
    VstFileType* fileTypes;
    char title[1024];
    char* initialPath;
    char* returnPath; // the caller's buffer of sizeReturnPath bytes
    VstInt32 sizeReturnPath;
    char** returnMultiplePaths;
    VstInt32 nbReturnPath;
    VstIntPtr reserved;
    char future[116];
};

// The layout hosts rely on (Linux x86_64, natural alignment).
static_assert(sizeof(void*) == 8, "the VST 2.4 layer is built for x86_64 only");
static_assert(sizeof(AEffect) == 192, "AEffect size");
static_assert(offsetof(AEffect, magic) == 0 && offsetof(AEffect, dispatcher) == 8 &&
                  offsetof(AEffect, process) == 16 && offsetof(AEffect, setParameter) == 24 &&
                  offsetof(AEffect, getParameter) == 32 && offsetof(AEffect, numPrograms) == 40 &&
                  offsetof(AEffect, numParams) == 44 && offsetof(AEffect, numInputs) == 48 &&
                  offsetof(AEffect, numOutputs) == 52 && offsetof(AEffect, flags) == 56 &&
                  offsetof(AEffect, resvd1) == 64 && offsetof(AEffect, resvd2) == 72 &&
                  offsetof(AEffect, initialDelay) == 80 && offsetof(AEffect, realQualities) == 84 &&
                  offsetof(AEffect, offQualities) == 88 && offsetof(AEffect, ioRatio) == 92 &&
                  offsetof(AEffect, object) == 96 && offsetof(AEffect, user) == 104 &&
                  offsetof(AEffect, uniqueID) == 112 && offsetof(AEffect, version) == 116 &&
                  offsetof(AEffect, processReplacing) == 120 &&
                  offsetof(AEffect, processDoubleReplacing) == 128 && offsetof(AEffect, future) == 136,
              "AEffect offsets");

static_assert(sizeof(VstEvent) == 32 && offsetof(VstEvent, type) == 0 && offsetof(VstEvent, byteSize) == 4 &&
                  offsetof(VstEvent, deltaFrames) == 8 && offsetof(VstEvent, flags) == 12 &&
                  offsetof(VstEvent, data) == 16,
              "VstEvent layout");
static_assert(sizeof(VstEvents) == 32 && offsetof(VstEvents, numEvents) == 0 &&
                  offsetof(VstEvents, reserved) == 8 && offsetof(VstEvents, events) == 16,
              "VstEvents layout");
static_assert(sizeof(VstMidiEvent) == 32 && offsetof(VstMidiEvent, type) == 0 &&
                  offsetof(VstMidiEvent, byteSize) == 4 && offsetof(VstMidiEvent, deltaFrames) == 8 &&
                  offsetof(VstMidiEvent, flags) == 12 && offsetof(VstMidiEvent, noteLength) == 16 &&
                  offsetof(VstMidiEvent, noteOffset) == 20 && offsetof(VstMidiEvent, midiData) == 24 &&
                  offsetof(VstMidiEvent, detune) == 28 && offsetof(VstMidiEvent, noteOffVelocity) == 29 &&
                  offsetof(VstMidiEvent, reserved1) == 30 && offsetof(VstMidiEvent, reserved2) == 31,
              "VstMidiEvent layout");

static_assert(sizeof(VstTimeInfo) == 88 && offsetof(VstTimeInfo, samplePos) == 0 &&
                  offsetof(VstTimeInfo, sampleRate) == 8 && offsetof(VstTimeInfo, nanoSeconds) == 16 &&
                  offsetof(VstTimeInfo, ppqPos) == 24 && offsetof(VstTimeInfo, tempo) == 32 &&
                  offsetof(VstTimeInfo, barStartPos) == 40 && offsetof(VstTimeInfo, cycleStartPos) == 48 &&
                  offsetof(VstTimeInfo, cycleEndPos) == 56 && offsetof(VstTimeInfo, timeSigNumerator) == 64 &&
                  offsetof(VstTimeInfo, timeSigDenominator) == 68 &&
                  offsetof(VstTimeInfo, smpteOffset) == 72 && offsetof(VstTimeInfo, smpteFrameRate) == 76 &&
                  offsetof(VstTimeInfo, samplesToNextClock) == 80 && offsetof(VstTimeInfo, flags) == 84,
              "VstTimeInfo layout");

static_assert(sizeof(VstParameterProperties) == 152 && offsetof(VstParameterProperties, stepFloat) == 0 &&
                  offsetof(VstParameterProperties, smallStepFloat) == 4 &&
                  offsetof(VstParameterProperties, largeStepFloat) == 8 &&
                  offsetof(VstParameterProperties, label) == 12 &&
                  offsetof(VstParameterProperties, flags) == 76 &&
                  offsetof(VstParameterProperties, minInteger) == 80 &&
                  offsetof(VstParameterProperties, maxInteger) == 84 &&
                  offsetof(VstParameterProperties, stepInteger) == 88 &&
                  offsetof(VstParameterProperties, largeStepInteger) == 92 &&
                  offsetof(VstParameterProperties, shortLabel) == 96 &&
                  offsetof(VstParameterProperties, displayIndex) == 104 &&
                  offsetof(VstParameterProperties, category) == 106 &&
                  offsetof(VstParameterProperties, numParametersInCategory) == 108 &&
                  offsetof(VstParameterProperties, reserved) == 110 &&
                  offsetof(VstParameterProperties, categoryLabel) == 112 &&
                  offsetof(VstParameterProperties, future) == 136,
              "VstParameterProperties layout");

static_assert(sizeof(VstPinProperties) == 128 && offsetof(VstPinProperties, label) == 0 &&
                  offsetof(VstPinProperties, flags) == 64 &&
                  offsetof(VstPinProperties, arrangementType) == 68 &&
                  offsetof(VstPinProperties, shortLabel) == 72 && offsetof(VstPinProperties, future) == 80,
              "VstPinProperties layout");

static_assert(sizeof(ERect) == 8 && offsetof(ERect, top) == 0 && offsetof(ERect, left) == 2 &&
                  offsetof(ERect, bottom) == 4 && offsetof(ERect, right) == 6,
              "ERect layout");
static_assert(sizeof(VstKeyCode) == 8 && offsetof(VstKeyCode, character) == 0 &&
                  offsetof(VstKeyCode, virt) == 4 && offsetof(VstKeyCode, modifier) == 5,
              "VstKeyCode layout");
static_assert(sizeof(VstFileType) == 408 && offsetof(VstFileType, macType) == 128 &&
                  offsetof(VstFileType, dosType) == 136 && offsetof(VstFileType, unixType) == 144 &&
                  offsetof(VstFileType, mimeType1) == 152 && offsetof(VstFileType, mimeType2) == 280,
              "VstFileType layout");
static_assert(sizeof(VstFileSelect) == 1216 && offsetof(VstFileSelect, fileTypes) == 16 &&
                  offsetof(VstFileSelect, title) == 24 && offsetof(VstFileSelect, initialPath) == 1048 &&
                  offsetof(VstFileSelect, returnPath) == 1056 &&
                  offsetof(VstFileSelect, sizeReturnPath) == 1064 &&
                  offsetof(VstFileSelect, returnMultiplePaths) == 1072 &&
                  offsetof(VstFileSelect, nbReturnPath) == 1080 &&
                  offsetof(VstFileSelect, reserved) == 1088 && offsetof(VstFileSelect, future) == 1096,
              "VstFileSelect layout");

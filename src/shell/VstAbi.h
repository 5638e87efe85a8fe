/*
 * Declares the plain-C records, function-pointer types, opcodes and flags that both sides of the
 * plug-in boundary agree on. Nothing here has behaviour, so any change to a value, a field order
 * or a size breaks binary compatibility, which the static asserts at the end partly guard.
 */
#pragma once
// The VST 2.4 binary interface between a host and a plug-in: the records,
// callback signatures, opcodes and flags with their published numbers.
// Shared by the plug-in shell and our own test host.
#include <cstdint>

// Declared ahead because the callback types below take an AEffect pointer before the record is
// defined.
struct AEffect;

// Host -> plug-in and plug-in -> host calls. On Linux x86_64 both use the
// platform's ordinary C calling convention.
using HostCallback = std::intptr_t (*)(AEffect* effect, std::int32_t opcode, std::int32_t index,
                                       std::intptr_t value, void* ptr, float opt);
using DispatcherProc = std::intptr_t (*)(AEffect* effect, std::int32_t opcode, std::int32_t index,
                                         std::intptr_t value, void* ptr, float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs,
                             std::int32_t sampleFrames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                   std::int32_t sampleFrames);
using SetParameterProc = void (*)(AEffect* effect, std::int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, std::int32_t index);

// The entry function every plug-in exports.
using PluginEntryProc = AEffect* (*)(HostCallback host);

// The value expected in AEffect::magic.
inline constexpr std::int32_t kEffectMagic = 0x56737450; // 'VstP'
// The default answer of AudioEffectX::getVstVersion.
inline constexpr std::int32_t kVstVersion = 2400;

// The effect record the host talks to. Field order and sizes are the ABI.
struct AEffect {
    std::int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process; // accumulating process, no longer used
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    std::int32_t numPrograms;
    std::int32_t numParams;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    // A bitwise OR of EffectFlags, set through setFlag in the shell.
    std::int32_t flags;
    std::intptr_t resvd1;
    std::intptr_t resvd2;
    // Latency reported to the host, in samples.
    std::int32_t initialDelay;
    std::int32_t realQualities; // unused
    std::int32_t offQualities;  // unused
    float ioRatio;              // unused
    void* object;               // the plug-in's own object
    void* user;                 // free for the host
    std::int32_t uniqueID;
    std::int32_t version;
    // The entry used for audio, announced by effFlagsCanReplacing.
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    // Padding to the fixed size: on a 64-bit build the fields above end at byte 136, with 4
    // padding bytes after magic and after flags, so 56 more reach 192.
    char future[56];
};

// AEffect::flags
enum EffectFlags : std::int32_t {
    effFlagsHasEditor = 1 << 0,
    // Bit 4, value 16; each flag is a single bit, so they combine with OR.
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Dispatcher opcodes (host -> plug-in).
enum EffectOpcodes : std::int32_t {
    // These are the numbers the host sends; entries keep them even when unused here.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effGetVu = 9, // unused
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditDraw = 16,  // unused
    effEditMouse = 17, // unused
    effEditKey = 18,   // unused
    effEditIdle = 19,
    effEditTop = 20,   // unused
    effEditSleep = 21, // unused
    effIdentify = 22,  // unused
    effGetChunk = 23,
    effSetChunk = 24,
    // ptr is a VstEvents list; AudioEffectX answers 0 for a null one.
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetNumProgramCategories = 28, // unused
    effGetProgramNameIndexed = 29,
    effCopyProgram = 30,   // unused
    effConnectInput = 31,  // unused
    effConnectOutput = 32, // unused
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effGetCurrentPosition = 36,   // unused
    effGetDestinationBuffer = 37, // unused
    effOfflineNotify = 38,
    effOfflinePrepare = 39,
    effOfflineRun = 40,
    effProcessVarIo = 41,
    effSetSpeakerArrangement = 42,
    effSetBlockSizeAndSampleRate = 43, // unused
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetErrorText = 46, // unused
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,            // unused
    effGetIcon = 54,         // unused
    effSetViewPosition = 55, // unused
    effGetParameterProperties = 56,
    effKeysRequired = 57, // unused
    effGetVstVersion = 58,
    // Both key opcodes reach the editor only when one is registered.
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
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
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79,
};

// Host callback opcodes (plug-in -> host).
enum HostOpcodes : std::int32_t {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4, // unused
    // 5 has no entry here, so values cannot be derived by counting.
    audioMasterWantMidi = 6,
    // The record's address comes back as the callback's integer result.
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSetTime = 9,                      // unused
    audioMasterTempoAt = 10,                     // unused
    audioMasterGetNumAutomatableParameters = 11, // unused
    audioMasterGetParameterQuantization = 12,    // unused
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14, // unused
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetPreviousPlug = 20,         // unused
    audioMasterGetNextPlug = 21,             // unused
    audioMasterWillReplaceOrAccumulate = 22, // unused
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterOfflineStart = 25,
    audioMasterOfflineRead = 26,
    audioMasterOfflineWrite = 27,
    audioMasterOfflineGetCurrentPass = 28,
    audioMasterOfflineGetCurrentMetaPass = 29,
    audioMasterSetOutputSampleRate = 30,         // unused
    audioMasterGetOutputSpeakerArrangement = 31, // unused
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterSetIcon = 36, // unused
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterOpenWindow = 39,  // unused
    audioMasterCloseWindow = 40, // unused
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    // index is the parameter; begin and end bracket one gesture.
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
    audioMasterOpenFileSelector = 45,
    audioMasterCloseFileSelector = 46,
};

// String buffer sizes the interface promises, terminating zero included.
inline constexpr int kVstMaxProgNameLen = 24;
// Sizes include the terminating zero: a parameter text holds at most 7 characters.
inline constexpr int kVstMaxParamStrLen = 8;
inline constexpr int kVstMaxVendorStrLen = 64;
inline constexpr int kVstMaxProductStrLen = 64;
inline constexpr int kVstMaxEffectNameLen = 32;
inline constexpr int kVstMaxLabelLen = 64;
inline constexpr int kVstMaxShortLabelLen = 8;

// Plug-in categories (effGetPlugCategory).
enum PlugCategory : std::int32_t {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    // Reported by getPlugCategory when the synth flag is set.
    kPlugCategSynth = 2,
};

// Process precision (effSetProcessPrecision).
enum ProcessPrecision : std::int32_t {
    kVstProcessPrecision32 = 0,
    // Asks for processDoubleReplacing; the default setProcessPrecision refuses, so the dispatcher
    // answers 0.
    kVstProcessPrecision64 = 1,
};

// Editor rectangle (effEditGetRect).
struct ERect {
    // Edges, not origin and size, in 16-bit fields: a 640 by 480 window at the origin is {0, 0,
    // 480, 640}.
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

// Events handed to effProcessEvents.
enum EventTypes : std::int32_t {
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// The common head of every event: four 4-byte fields plus 16 data bytes make 32, so a specific
// event of that size can be read through it once type is checked.
struct VstEvent {
    std::int32_t type;
    std::int32_t byteSize;
    std::int32_t deltaFrames;
    std::int32_t flags;
    char data[16];
};

struct VstEvents {
    std::int32_t numEvents;
    std::intptr_t reserved;
    // Declared with two slots but indexed up to numEvents - 1; the host allocates the real length,
    // so sizeof undercounts.
    VstEvent* events[2]; // really numEvents entries
};

enum MidiEventFlags : std::int32_t {
    kVstMidiEventIsRealtime = 1 << 0,
};

// The same 32 bytes as VstEvent: six int32 fields, four MIDI bytes and four chars.
struct VstMidiEvent {
    std::int32_t type; // kVstMidiType
    std::int32_t byteSize;
    std::int32_t deltaFrames;
    std::int32_t flags;
    std::int32_t noteLength;
    std::int32_t noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// Time information answered to audioMasterGetTime.
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    // Position in quarter notes, valid only with kVstPpqPosValid.
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    // Read only with kVstTimeSigValid and both values positive; the bar length in quarters is
    // numerator * 4 / denominator, so 6/8 gives 3.
    std::int32_t timeSigNumerator;
    std::int32_t timeSigDenominator;
    std::int32_t smpteOffset;
    std::int32_t smpteFrameRate;
    std::int32_t samplesToNextClock;
    std::int32_t flags;
};

enum TimeInfoFlags : std::int32_t {
    kVstTransportChanged = 1 << 0,
    // Playing alone is not enough for isHostPlaying: it needs this and kVstPpqPosValid, together 2
    // | 512 = 514.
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

// Input and output pin descriptions.
struct VstPinProperties {
    // 64 + 4 + 4 + 8 + 48 bytes make the 128 checked below.
    char label[kVstMaxLabelLen];
    std::int32_t flags;
    std::int32_t arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

enum PinPropertiesFlags : std::int32_t {
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

// The layout is fixed by the interface; catch any accidental change.
static_assert(sizeof(void*) != 8 || sizeof(AEffect) == 192);
// Four int32 fields and 16 data bytes: 16 + 16 = 32.
static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstMidiEvent) == 32);
// Eight doubles and six int32 fields: 64 + 24 = 88, with no padding.
static_assert(sizeof(VstTimeInfo) == 88);
static_assert(sizeof(VstPinProperties) == 128);
// Four int16 fields, 8 bytes.
static_assert(sizeof(ERect) == 8);

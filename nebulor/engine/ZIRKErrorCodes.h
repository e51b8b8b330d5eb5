#pragma once

// The instrument's error state codes. The numbers index the editor's messages (the processor's
// getErrorMessage) and tests and users know them, so each keeps its value; add new ones at the end.
namespace ZIRKError
{
enum Code : int
{
    none = 0,
    unknown = 1,
    msegDataInvalid = 2,
    stepSeqDataInvalid = 3,
    arpDataInvalid = 4,
    presetWriteFailed = 5,
    patchXmlInvalid = 6,
    patchVersionUnknown = 7,
    patchBankDataInvalid = 8,
    patchWavetableDataInvalid = 9,
    patchChunkInvalid = 10,
    patchLoadFailed = 11,
    settingsWriteFailed = 12,
    settingsReadFailed = 13,
    defaultMidiMappingFailed = 14,
    symlinkFailed = 15,
    patchLoadLockFailed = 16,
    wavetableEngineFailed = 17,
    audioPrepareFailed = 18,
    parameterTreeInvalid = 19,
    fxBusDataInvalid = 20,
    blockSizeExceeded = 21,
    polyphonyChangeFailed = 22,
    numCodes
};
} // namespace ZIRKError

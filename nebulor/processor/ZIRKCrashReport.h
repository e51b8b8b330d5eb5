#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The crash report written into the installation folder when the host process crashes, and
// the version line the editor shows.
class ZIRKCrashReport
{
public:
    static constexpr const char* versionNumber = "3.5.0";

    // Installs writeCrashReport as the process's crash handler (JUCE's signal handlers on
    // Linux). The machine part of the report and the report path are prepared here, so the
    // handler itself only has to write bytes.
    static void install();

    // Fills the prepared report text and path; install() calls it.
    static void prepare();

    // Lines 1 to 16 of the report: title, rule, machine information, rule (CR LF line ends).
    static juce::String buildMachineSection();

    // "v3.5.0 VST3 Linux x86_64 v" for a VST3 module built for 64-bit Linux.
    static juce::String makeVersionString (juce::AudioProcessor::WrapperType wrapperType);
    static juce::String wrapperTypeName (int wrapperType);

    // The platform the module was built for, in place of "Win64".
    static juce::String platformName();
};

// The crash handler: replaces the previous report with one about this crash. Uses only
// async-signal-safe calls, since it runs inside a signal handler.
void writeCrashReport (void* exceptionInfo);

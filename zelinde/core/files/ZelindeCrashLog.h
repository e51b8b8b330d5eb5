#pragma once

#include <juce_core/juce_core.h>

// Appends a crash record to "crash_log.txt" below the application-data folder. The path is
// prepared when the handler is installed, so that the handler itself only makes system calls.
class ZelindeCrashLog
{
public:
    // Installs the handler (again) through the framework's crash handler.
    static void install();

    // The handler; the argument is the signal on this platform.
    static void crash_handler (void* signal_or_record);

    static juce::File log_file();
};

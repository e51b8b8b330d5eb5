/*
 * Produces a text report about a crash of the host process, in two stages. Before any crash,
 * prepare() renders the machine section and the report path into static buffers, and install()
 * then registers the handler. When a crash comes, writeCrashReport() copies the prepared section
 * and a fresh stack trace into the file through raw file descriptors. The stages meet in the two
 * buffers, the section length and the path flag. The version line is composed separately and does
 * not touch that state.
 */
#include "nebulor/processor/ZIRKCrashReport.h"

#include <atomic>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <algorithm>
#include <sys/syscall.h>
#include <unistd.h>

#include "nebulor/processor/ZIRKFolders.h"

namespace
{
constexpr const char* crlf = "\r\n";

// Everything the handler writes besides the stack is prepared before any crash: building
// text or asking the system inside a signal handler can deadlock when the crash happened in
// the allocator.
constexpr size_t maxSectionBytes = 16384;
constexpr size_t maxPathBytes = 4096;

// Static storage, so the handler needs no heap to reach the text and the path. The two atomics
// below tell it how much of the section is filled and whether the path may be used.
char preparedSection[maxSectionBytes];
char preparedPath[maxPathBytes];
std::atomic<size_t> preparedSectionLength { 0 };
std::atomic<bool> preparedPathValid { false };

juce::String rule()
{
    return juce::String::repeatedString ("-", 54);
}

juce::String yesNo (bool value)
{
    return value ? "YES" : "No";
}

void writeAll (int fd, const char* data, size_t length) noexcept
{
    // write() may accept fewer bytes than asked: of 100 bytes with 60 written, the next round
    // sends the 40 from data + 60. On an error or a zero result the rest is dropped, and the
    // caller is not told.
    while (length > 0)
    {
        const auto written = ::write (fd, data, length);
        if (written <= 0)
            return;
        data += written;
        length -= (size_t) written;
    }
}

void writeText (int fd, const char* text) noexcept
{
    writeAll (fd, text, std::strlen (text));
}

// backtrace_symbols_fd ends its lines with LF; the report's lines end with CR LF, as the rest.
void writeStack (int fd) noexcept
{
    // A stack deeper than 128 frames loses its outermost callers.
    void* frames[128];
    const int numFrames = ::backtrace (frames, 128);

   #ifdef SYS_memfd_create
    // The symbol lines go to an anonymous memory file first, because backtrace_symbols_fd can
    // write only to a descriptor and leaves no chance to change its line ends on the way.
    const int scratch = (int) ::syscall (SYS_memfd_create, "zirkstack", 0u);
   #else
    const int scratch = -1;
   #endif

    // Without the memory file the trace goes straight into the report and its lines keep their LF
    // ends.
    if (scratch < 0)
    {
        ::backtrace_symbols_fd (frames, numFrames, fd);
        return;
    }

    ::backtrace_symbols_fd (frames, numFrames, scratch);
    ::lseek (scratch, 0, SEEK_SET);

    char buffer[1024];
    for (;;)
    {
        const auto numRead = ::read (scratch, buffer, sizeof (buffer));
        if (numRead <= 0)
            break;

        size_t start = 0;
        for (size_t i = 0; i < (size_t) numRead; ++i)
        {
            // With 10 bytes read and a LF at index 4, bytes 0 to 3 are written, then CR LF, and
            // start becomes 5.
            if (buffer[i] == '\n')
            {
                writeAll (fd, buffer + start, i - start);
                writeText (fd, crlf);
                start = i + 1;
            }
        }
        // The tail after the last LF goes out without a line end. When a line spans two reads, the
        // next buffer continues it, so no break appears in its middle.
        writeAll (fd, buffer + start, (size_t) numRead - start);
    }
    ::close (scratch);
}
} // namespace

juce::String ZIRKCrashReport::buildMachineSection()
{
    using juce::SystemStats;
    juce::String text;
    auto line = [&text] (const juce::String& content) { text << content << crlf; };

    line ("ZIRKNebulor2 Crash File");
    line (rule());
    line ("ComputerName: " + SystemStats::getComputerName());
    line ("JuceVersion: " + SystemStats::getJUCEVersion());
    line ("OperatingSystemType: " + juce::String ((int) SystemStats::getOperatingSystemType()));
    line ("OperatingSystemName: " + SystemStats::getOperatingSystemName());
    line ("OperatingSystem64Bit: " + yesNo (SystemStats::isOperatingSystem64Bit()));
    line ("CpuModel: " + SystemStats::getCpuModel());
    line ("CpuSpeedInMegaherz: " + juce::String (SystemStats::getCpuSpeedInMegahertz()));
    line ("NumCpus: " + juce::String (SystemStats::getNumCpus()));
    line ("NumPhysicalCpus: " + juce::String (SystemStats::getNumPhysicalCpus()));
    line ("SSE2: " + yesNo (SystemStats::hasSSE2()));
    line ("SSE3: " + yesNo (SystemStats::hasSSE3()));
    line ("AVX: " + yesNo (SystemStats::hasAVX()));
    line ("AVX2: " + yesNo (SystemStats::hasAVX2()));
    line (rule());
    return text;
}

void ZIRKCrashReport::prepare()
{
    // The first backtrace() may load the unwinder, which allocates: do it now, not in a crash.
    void* warmUp[4];
    ::backtrace (warmUp, 4);

    const auto section = buildMachineSection().toStdString();
    const auto path = juce::File (getInstallationFolder()).getChildFile (ZIRKFolders::crashReportFileName)
                          .getFullPathName().toStdString();

    // The length is 0 while the bytes change and is set only after the copy, so a handler that
    // loads it in between writes no section instead of a half-copied one. A section over 16384
    // bytes is cut at that size.
    preparedSectionLength.store (0);
    const auto sectionLength = std::min (section.size(), maxSectionBytes);
    std::memcpy (preparedSection, section.data(), sectionLength);
    preparedSectionLength.store (sectionLength);

    preparedPathValid.store (false);
    // The comparison is strict to leave room for the terminating zero: a path of 4095 bytes fills
    // the buffer exactly. An empty or longer path leaves the flag false, and then no report is
    // written.
    const bool pathFits = ! path.empty() && path.size() < maxPathBytes;
    if (pathFits)
    {
        std::memcpy (preparedPath, path.c_str(), path.size() + 1);
        preparedPathValid.store (true);
    }
}

void ZIRKCrashReport::install()
{
    // The buffers are filled before the handler is registered, so a crash cannot reach the handler
    // through this registration while they are still empty.
    prepare();
    juce::SystemStats::setApplicationCrashHandler (writeCrashReport);
}

juce::String ZIRKCrashReport::wrapperTypeName (int wrapperType)
{
    switch (wrapperType)
    {
        // An undefined wrapper type is shown as CLAP. Only values outside this list give
        // "undefined".
        case juce::AudioProcessor::wrapperType_Undefined:   return "CLAP";
        case juce::AudioProcessor::wrapperType_VST:         return "VST";
        case juce::AudioProcessor::wrapperType_VST3:        return "VST3";
        case juce::AudioProcessor::wrapperType_AudioUnit:   return "AU";
        case juce::AudioProcessor::wrapperType_AudioUnitv3: return "AUv3";
        case juce::AudioProcessor::wrapperType_AAX:         return "AAX";
        case juce::AudioProcessor::wrapperType_Standalone:  return "Standalone";
        case juce::AudioProcessor::wrapperType_Unity:       return "Unity";
        case juce::AudioProcessor::wrapperType_LV2:         return "LV2";
        default: break;
    }
    return "undefined";
}

juce::String ZIRKCrashReport::platformName()
{
   #if JUCE_WINDOWS
    juce::String system ("Win");
   #elif JUCE_MAC
    juce::String system ("macOS");
   #elif JUCE_LINUX
    juce::String system ("Linux");
   #else
    juce::String system ("Unknown");
   #endif

   #if defined (__x86_64__) || defined (_M_X64)
    // "Win" is just a marker here that the full Windows name replaces, while other systems keep
    // their name and get the processor appended, as in "Linux x86_64".
    return system == "Win" ? juce::String ("Win64") : system + " x86_64";
   #elif defined (__aarch64__) || defined (_M_ARM64)
    return system == "Win" ? juce::String ("WinArm64") : system + " aarch64";
   #elif defined (__i386__) || defined (_M_IX86)
    return system == "Win" ? juce::String ("Win32") : system + " x86";
   #else
    return system;
   #endif
}

juce::String ZIRKCrashReport::makeVersionString (juce::AudioProcessor::WrapperType wrapperType)
{
    return "v" + juce::String (versionNumber) + " " + wrapperTypeName ((int) wrapperType) + " "
         + platformName() + " v";
}

void writeCrashReport (void*)
{
    // Without a prepared path there is nowhere to write, so the crash leaves no report.
    if (! preparedPathValid.load())
        return;

    // Every crash replaces the previous report.
    ::unlink (preparedPath);
    // O_TRUNC still empties the old report if the unlink did not remove it.
    const int fd = ::open (preparedPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;

    // A literal, because rule() would build a juce::String and allocate inside the handler.
    const char* ruleLine = "------------------------------------------------------";

    writeAll (fd, preparedSection, preparedSectionLength.load());
    writeStack (fd);
    writeText (fd, ruleLine);
    writeText (fd, crlf);
    writeText (fd, crlf);
    writeText (fd, ruleLine);
    writeText (fd, crlf);
    ::fsync (fd);
    ::close (fd);
}

/*
 * Prepares a log path while the program is healthy and appends a record to that file when it
 * crashes. install() fills the static path buffer before registering the handler, which depends on
 * it. The record is the millisecond counter followed by the stack frames, passed through a pipe to
 * get their line breaks rewritten.
 */
#include "zelinde/core/files/ZelindeCrashLog.h"

#include "zelinde/core/files/ZelindeFiles.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace
{
// Empty until install() has run, which the handler takes as nothing to do. The copy leaves the
// last byte zero, so a path that is too long is cut but still terminated.
char log_path[4096] = {};

void write_all (int fd, const char* data, size_t size) noexcept
{
    while (size > 0)
    {
        // write() may accept only part of the data; the loop goes on with the rest and gives up on
        // an error.
        const ssize_t n = ::write (fd, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= (size_t) n;
    }
}

// The log is read on Windows-minded tools: every line break is written as CR LF.
void write_crlf (int fd, const char* text, size_t size) noexcept
{
    // `start` is the first byte not yet written. Text after the last break goes out as it is, so a
    // line split between two chunks joins up again.
    size_t start = 0;
    for (size_t i = 0; i < size; ++i)
        if (text[i] == '\n')
        {
            write_all (fd, text + start, i - start);
            write_all (fd, "\r\n", 2);
            start = i + 1;
        }
    write_all (fd, text + start, size - start);
}
} // namespace

juce::File ZelindeCrashLog::log_file()
{
    return get_app_data_folder().getChildFile ("Tarvolt").getChildFile ("Zelinde").getChildFile ("crash_log.txt");
}

void ZelindeCrashLog::install()
{
    const auto file = log_file();
    file.getParentDirectory().createDirectory();
    const auto path = file.getFullPathName();
    std::strncpy (log_path, path.toRawUTF8(), sizeof (log_path) - 1);
    juce::SystemStats::setApplicationCrashHandler (&ZelindeCrashLog::crash_handler);
}

void ZelindeCrashLog::crash_handler (void*)
{
    if (log_path[0] == 0)
        return;
    const int fd = ::open (log_path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;

    char header[32];
    unsigned int ms = juce::Time::getMillisecondCounter();
    char digits[16];
    int n = 0;
    // Digits come out lowest first, 1203 as 3, 0, 2, 1, and are reversed below. The body runs at
    // least once, so 0 still gives "0".
    do
    {
        digits[n++] = (char) ('0' + ms % 10);
        ms /= 10;
    } while (ms > 0 && n < 16);
    size_t h = 0;
    for (const char* p = "\r\n\r\n\r\n"; *p != 0; ++p)
        header[h++] = *p;
    while (n > 0)
        header[h++] = digits[--n];
    write_all (fd, header, h);
    write_all (fd, "\r\n", 2);

    // Frames go through a pipe so that their line breaks can be rewritten on the way.
    void* frames[64];
    const int count = ::backtrace (frames, 64);
    int pipe_fds[2];
    // The frames are all written before anything is read, so the write end is non-blocking: a full
    // pipe then loses text instead of hanging the handler.
    if (count > 0 && ::pipe (pipe_fds) == 0)
    {
        ::fcntl (pipe_fds[1], F_SETFL, O_NONBLOCK);
        ::backtrace_symbols_fd (frames, count, pipe_fds[1]);
        ::close (pipe_fds[1]);
        char chunk[1024];
        ssize_t got;
        // With the write end closed, read() returns 0 once the pipe is empty, which ends the loop.
        while ((got = ::read (pipe_fds[0], chunk, sizeof (chunk))) > 0)
            write_crlf (fd, chunk, (size_t) got);
        ::close (pipe_fds[0]);
    }
    ::close (fd);
}

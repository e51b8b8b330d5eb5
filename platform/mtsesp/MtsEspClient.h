#pragma once

namespace platform
{
// A client of an outside MTS-ESP tuning master. The master's shared library (libMTS) is
// loaded at run time when it is installed; without it every answer is "no master" and
// "no retuning", so callers need no special case.
class MtsEspClient
{
public:
    // Registers with the library, when there is one. Loading the library touches the file
    // system: make the first client off the audio thread.
    MtsEspClient();
    ~MtsEspClient();

    bool has_master() const;
    // Retuning of a MIDI note in semitones against 12-tone equal temperament, A4 = 440 Hz.
    double retuning_in_semitones (int note, int channel) const;
    bool should_filter_note (int note, int channel) const;

    // Whether the library was found on this machine.
    static bool library_available();

    MtsEspClient (const MtsEspClient&) = delete;
    MtsEspClient& operator= (const MtsEspClient&) = delete;

private:
    bool registered = false;
};
} // namespace platform

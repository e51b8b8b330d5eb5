/*
 * Keeps the client of a tuning master, asks it now and then whether a master is present, and turns
 * notes into frequencies with its retuning. Without a client the retuning is 0 and note 69 gives
 * 440 Hz.
 */
#include "zelinde/core/dsp/TuningMaster.h"

#include <cmath>

void TuningMaster::create_client()
{
    if (client == nullptr)
    {
        client = std::make_unique<platform::MtsEspClient>();
        poll_counter = -1;
    }
}

void TuningMaster::poll_tuning_master()
{
    create_client();

    // As unsigned, the -1 of a new client is a huge number, so the first call polls at once. After
    // a poll the counter stands at 1, and the next 99 calls only count.
    if ((unsigned int) poll_counter <= 99u)
    {
        ++poll_counter;
        return;
    }

    poll_counter = 0;
    const bool master = client->has_master();
    ++poll_counter;
    if (master)
        tuning_source = source_master;
    else if (tuning_source == source_master)
        tuning_source = 0;
}

void TuningMaster::release_tuning_client()
{
    client.reset();
}

// Fractional notes blend the two retuned neighbours: if note 60 is raised by 0.5 and 61 by
// nothing, 60.5 becomes 60.75.
float TuningMaster::note_to_frequency (float x) const
{
    const int n = (int) std::floor (x);
    const float f = x - (float) n;
    auto retuning = [this] (int note) { return client != nullptr ? (float) client->retuning_in_semitones (note, 0) : 0.0f; };
    const float lo = (float) n + retuning (n);
    const float hi = (float) (n + 1) + retuning (n + 1);
    const float m = hi * f + (1.0f - f) * lo;
    return (float) (440.0 * (double) std::pow (2.0f, (m - 69.0f) * 0.083333336f));
}

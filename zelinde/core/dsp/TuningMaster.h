#pragma once

#include "platform/mtsesp/MtsEspClient.h"

#include <memory>

// Connection to an outside tuning master, polled once per audio block.
class TuningMaster
{
public:
    static constexpr int source_master = 2;

    // Makes the client; call it off the audio thread (the processor does so when preparing)
    // so that the first poll does not load a library inside a block.
    void create_client();

    void poll_tuning_master();
    void release_tuning_client();
    float note_to_frequency (float note) const;

    int tuning_source = 0;
    std::unique_ptr<platform::MtsEspClient> client;
    int poll_counter = 0;
};

#pragma once

// Marks every thread that has rendered a block of any instance, for code that runs before it
// knows which instance it serves. The tag stays for the thread's lifetime.
namespace ZIRKAudioThreadTag
{
    bool isSet() noexcept;
    // The audio thread, at the start of each block.
    void setOnThisThread() noexcept;
}

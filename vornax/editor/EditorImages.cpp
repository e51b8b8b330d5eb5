#include "vornax/editor/EditorImages.h"

#include "EditorResources.h"

#include <array>
#include <thread>

namespace
{
struct Source
{
    const void* data;
    int size;
    juce::Image* target;
};

// The key under which juce::ImageCache::getFromMemory files an image of that data.
juce::int64 cacheKeyOf (const Source& s) noexcept
{
    return (juce::int64) (juce::pointer_sized_int) s.data;
}

void decode (const Source& s)
{
    *s.target = juce::ImageFileFormat::loadFrom (s.data, (size_t) s.size);
}
} // namespace

EditorImages::EditorImages()
{
    using namespace EditorResources;
    // Largest first: the first two go to worker threads, the rest decode here meanwhile.
    const std::array<Source, 8> sources { {
        { vornaxgui_png, vornaxgui_pngSize, &overlay },
        { vornaxguibackground_png, vornaxguibackground_pngSize, &background },
        { knob_large_silver_png, knob_large_silver_pngSize, &knob },
        { vornaxmodknob_png, vornaxmodknob_pngSize, &modKnob },
        { sequencer_step_selector_png, sequencer_step_selector_pngSize, &stepSelector },
        { switch_png, switch_pngSize, &switchImage },
        { sequencerbutton1_png, sequencerbutton1_pngSize, &button1 },
        { sequencerbutton2_png, sequencerbutton2_pngSize, &button2 },
    } };

    std::array<std::thread, 2> workers;
    size_t started = 0;
    for (; started < workers.size(); ++started)
    {
        try
        {
            workers[started] = std::thread (decode, sources[started]);
        }
        catch (const std::system_error&)
        {
            break; // no thread to be had: the rest decode here
        }
    }
    for (size_t i = started; i < sources.size(); ++i)
        decode (sources[i]);
    for (size_t i = 0; i < started; ++i)
        workers[i].join();

    for (const auto& s : sources)
        if (s.target->isValid())
            juce::ImageCache::addImageToCache (*s.target, cacheKeyOf (s));
}

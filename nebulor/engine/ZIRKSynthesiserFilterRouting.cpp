#include "nebulor/engine/ZIRKSynthesiser.h"

#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKSingleNote.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"

namespace
{
inline float rawValue (const std::atomic<float>* p, float fallback = 0.0f) noexcept
{
    return p != nullptr ? p->load() : fallback;
}

inline int code (const std::atomic<float>* p) noexcept
{
    return (int) std::lround (rawValue (p));
}

constexpr float silenceLevel = 1.0e-5f;
// A self-oscillating filter would ring for ever: after this much tail the voice fades out.
constexpr double longestFilterTail = 2.0, tailFade = 0.02; // seconds
constexpr int firstDryWetDestination = 84;
} // namespace

void ZIRKSynthesiser::routeFilter (ZIRKBlockBuffers& buffers, int n, int startSample, int numSamples)
{
    auto& s = *settings;
    const int slot = n - 1;

    if (rawValue (params.filterOnOff[(size_t) slot]) != 1.0f)
    {
        for (auto* voice : voices)
            if (voice != nullptr && isInPlay (voice))
                static_cast<CZIRKSingleNote*> (voice)->filterSilent[(size_t) slot] = 1;
        return;
    }

    const int f1r1 = code (params.filterRouting1[0]), f1r2 = code (params.filterRouting2[0]);
    const int f2r1 = code (params.filterRouting1[1]), f2r2 = code (params.filterRouting2[1]);
    const bool chain = (n == 1 && (f1r1 == 2 || f1r1 == 3 || f1r2 == 2 || f1r2 == 3))
                    || (n == 2 && (f2r1 == 3 || f2r2 == 3));

    // Sources A..D, noise, sampler: routed to this filter by either routing (counted once), and on.
    std::array<bool, ZIRKBlockBuffers::numVoiceSources> routedHere {}, sourceOn {};
    for (int k = 0; k < 4; ++k)
    {
        routedHere[(size_t) k] = code (params.oscRouting1[(size_t) k]) == n || code (params.oscRouting2[(size_t) k]) == n;
        sourceOn[(size_t) k] = rawValue (params.oscOnOff[(size_t) k]) == 1.0f;
    }
    routedHere[4] = code (params.noiseRouting1) == n || code (params.noiseRouting2) == n;
    sourceOn[4] = rawValue (params.noiseOnOff) == 1.0f;
    routedHere[5] = code (params.samplerRouting1) == n || code (params.samplerRouting2) == n;
    sourceOn[5] = rawValue (params.samplerOnOff) == 1.0f;

    // Earlier filter outputs: each routing that names this filter adds the output once more.
    const int filter1Feeds = n >= 2 ? (f1r1 == n ? 1 : 0) + (f1r2 == n ? 1 : 0) : 0;
    const int filter2Feeds = n == 3 ? (f2r1 == 3 ? 1 : 0) + (f2r2 == 3 ? 1 : 0) : 0;
    const bool filter1On = rawValue (params.filterOnOff[0]) == 1.0f;
    const bool filter2On = rawValue (params.filterOnOff[1]) == 1.0f;

    const int dryWetDestination = firstDryWetDestination + 7 * slot;
    auto mixOf = [&] (int v, int sample)
    {
        const ZIRKModulationContext c { v, sample };
        return s.getParameterValueWithMatrixModulation (params.filterDryWet[(size_t) slot], dryWetDestination, &c) * 0.01f;
    };

    // A modulated mix moves on the engine's control grid, as the filter's controls do: it is read
    // at each cell's first sample and held to the cell's end, also across calls. One that cannot
    // move is one piece.
    const bool mixMoves = s.isModMatrixDestinationRouted (dryWetDestination);
    const int end = startSample + numSamples;
    std::array<float, maxVoices> firstPieceMix {};
    auto forEachMixPiece = [&] (CZIRKSingleNote& note, int v, bool inputPass, auto&& fn)
    {
        if (! mixMoves)
        {
            fn (startSample, numSamples, mixOf (v, startSample));
            return;
        }
        auto* filter = note.getFilter (slot);
        for (int at = startSample; at < end;)
        {
            const auto position = buffers.blockStartPosition + at;
            const auto cell = position / ZIRKBlockBuffers::controlCell;
            const int into = (int) (position - cell * ZIRKBlockBuffers::controlCell);
            const int length = juce::jmin (end - at, ZIRKBlockBuffers::controlCell - into);
            float mix = 0.0f;
            if (into == 0 || filter == nullptr)
                mix = mixOf (v, at);
            else if (! inputPass)
                mix = firstPieceMix[(size_t) v];
            else if (filter->mixCell == cell)
                mix = filter->cellMix;
            else
                mix = mixOf (v, at);
            if (inputPass && at == startSample)
                firstPieceMix[(size_t) v] = mix;
            if (filter != nullptr)
            {
                filter->cellMix = mix;
                filter->mixCell = cell;
            }
            fn (at, length, mix);
            at += length;
        }
    };

    // A voice whose filter is at rest (silent over its last whole control cell) and that sounds
    // nothing now is left out: its filter would give silence. The filter block leaves out the
    // same voices chunk by chunk, so where the calls are cut does not move the moment; one that
    // ran earlier in the cell this call starts in runs on to the cell's end, as in one call.
    auto takesPart = [&buffers] (CZIRKSingleNote& note, int filterSlot, int from, int length)
    {
        auto* filter = note.getFilter (filterSlot);
        const auto at = buffers.blockStartPosition + from;
        return filter != nullptr
            && (note.isSoundingInBlock (buffers, from, length) || ! filter->isResting()
                || (at % ZIRKBlockBuffers::controlCell != 0 && filter->ranInCell (at / ZIRKBlockBuffers::controlCell)));
    };

    auto addInto = [&] (juce::AudioBuffer<float>& target, juce::AudioBuffer<float>& source, int from, int length, float gain)
    {
        for (int ch = 0; ch < 2; ++ch)
            target.addFrom (ch, from, source, ch, from, length, gain);
    };

    // Input pass.
    uint32_t processed = 0;
    int lastProcessed = -1;
    for (auto* voice : voices)
    {
        if (voice == nullptr || ! isInPlay (voice))
            continue;
        auto& note = *static_cast<CZIRKSingleNote*> (voice);
        const int v = voice->getVoiceNumber();
        auto& input = buffers.getVoiceFilterBuffer (slot, v);
        for (int ch = 0; ch < 2; ++ch)
            input.clear (ch, startSample, numSamples);

        if (! takesPart (note, slot, startSample, numSamples))
            continue;

        processed |= 1u << v;
        lastProcessed = v;
        forEachMixPiece (note, v, true, [&] (int from, int length, float mix)
        {
            for (int k = 0; k < ZIRKBlockBuffers::numVoiceSources; ++k)
                if (sourceOn[(size_t) k] && routedHere[(size_t) k])
                    addInto (input, buffers.getVoiceSourceBuffer (k, v), from, length, mix);
            if (filter1On)
                for (int r = 0; r < filter1Feeds; ++r)
                    addInto (input, buffers.getVoiceFilterBuffer (0, v), from, length, mix);
            if (filter2On)
                for (int r = 0; r < filter2Feeds; ++r)
                    addInto (input, buffers.getVoiceFilterBuffer (1, v), from, length, mix);
        });
    }

    auto& output = buffers.getSourceBuffer (ZIRKBlockBuffers::filter1 + slot);

    if (processed != 0 || poly->filterBlock.holdsTail (slot))
    {
        filterWorkBuffer.setSize (2, numSamples, false, false, true);
        filterWorkBuffer.clear();
        s.setCurrentModulationContext ({ juce::jmax (0, lastProcessed), startSample });

        CZIRKFilterBlock::Environment env;
        env.sampleRate = (double) s.sampleRate.load();
        env.a4 = (double) s.a4Frequency;
        env.voiceCount = getPolyphonyCount();
        env.blockPosition = buffers.blockStartPosition;
        const auto raw = CZIRKFilterBlock::readSlotValues (*s.paramState, slot);

        filterAccess.buffers = &buffers;
        filterAccess.processedMask = processed;
        float* work[2] = { filterWorkBuffer.getWritePointer (0), filterWorkBuffer.getWritePointer (1) };
        poly->filterBlock.processFilter (&filterAccess, raw, env, slot, work, startSample, numSamples, false, nullptr, false);
        filterAccess.buffers = nullptr;
        fadeLongFilterTails (buffers, slot, processed, work, startSample, numSamples);

        for (int ch = 0; ch < 2; ++ch)
            output.addFrom (ch, startSample, filterWorkBuffer, ch, 0, numSamples, 1.0f);
    }

    // Dry pass and silence test.
    uint32_t audible = 0;
    for (auto* voice : voices)
    {
        if (voice == nullptr || ! isInPlay (voice))
            continue;
        auto& note = *static_cast<CZIRKSingleNote*> (voice);
        const int v = voice->getVoiceNumber();
        if (! takesPart (note, slot, startSample, numSamples))
            continue;

        auto& input = buffers.getVoiceFilterBuffer (slot, v);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (input.getReadPointer (ch, startSample), numSamples);
            if (std::abs (range.getStart()) > silenceLevel || std::abs (range.getEnd()) > silenceLevel)
                audible |= 1u << v;
        }

        forEachMixPiece (note, v, false, [&] (int from, int length, float mix)
        {
            if (mix == 1.0f)
                return;

            // The dry part ignores the on/off switches: a switched-off source's buffer still counts.
            const float dry = 1.0f - mix;
            auto addDry = [&] (juce::AudioBuffer<float>& source)
            {
                addInto (output, source, from, length, dry);
                if (chain)
                    addInto (input, source, from, length, dry);
            };
            for (int k = 0; k < ZIRKBlockBuffers::numVoiceSources; ++k)
                if (routedHere[(size_t) k])
                    addDry (buffers.getVoiceSourceBuffer (k, v));
            for (int r = 0; r < filter1Feeds; ++r)
                addDry (buffers.getVoiceFilterBuffer (0, v));
            for (int r = 0; r < filter2Feeds; ++r)
                addDry (buffers.getVoiceFilterBuffer (1, v));
        });
    }

    for (auto* voice : voices)
        if (voice != nullptr && isInPlay (voice))
            static_cast<CZIRKSingleNote*> (voice)->filterSilent[(size_t) slot] =
                (audible & (1u << voice->getVoiceNumber())) != 0 ? 0 : 1;
}

void ZIRKSynthesiser::fadeLongFilterTails (ZIRKBlockBuffers& buffers, int slot, uint32_t processed, float* const* work,
                                           int startSample, int numSamples)
{
    const double rate = (double) juce::jmax (1, settings->sampleRate.load());
    const int limit = (int) (rate * longestFilterTail);
    const int fade = juce::jmax (1, (int) (rate * tailFade));
    for (auto* voice : voices)
    {
        if (voice == nullptr || ! isInPlay (voice) || (processed & (1u << voice->getVoiceNumber())) == 0)
            continue;
        auto& note = *static_cast<CZIRKSingleNote*> (voice);
        // The tail count already includes this sub-block.
        const int first = note.filterTailSamples - numSamples;
        if (note.filterTailSamples <= limit)
            continue;

        // Take the faded part out of the sum of all voices, and out of what a later filter receives.
        auto& filtered = buffers.getVoiceFilterBuffer (slot, voice->getVoiceNumber());
        for (int ch = 0; ch < 2; ++ch)
        {
            float* own = filtered.getWritePointer (ch, startSample);
            for (int i = 0; i < numSamples; ++i)
            {
                const float gain = juce::jlimit (0.0f, 1.0f, 1.0f - (float) (first + i + 1 - limit) / (float) fade);
                work[ch][i] -= (1.0f - gain) * own[i];
                own[i] *= gain;
            }
        }
        // Faded out: the filter starts from rest, so it cannot ring again.
        if (first + 1 - limit >= fade)
            if (auto* filter = note.getFilter (slot))
            {
                filter->initFilter();
                filter->startResting();
                if ((processed & ~(1u << voice->getVoiceNumber())) == 0)
                    poly->filterBlock.dropTail (slot);
            }
    }
}

//==============================================================================
int ZIRKSynthesiser::FilterVoiceAccess::getNumVoices() const noexcept
{
    return synth.voices.size();
}

bool ZIRKSynthesiser::FilterVoiceAccess::takesPart (int voice, int, int, int) noexcept
{
    return voice >= 0 && voice < maxVoices && (processedMask & (1u << voice)) != 0;
}

CZIRKVcf* ZIRKSynthesiser::FilterVoiceAccess::getFilter (int voice, int slot) noexcept
{
    auto* note = synth.noteAt (voice);
    return note != nullptr && note->getVoiceNumber() == voice ? note->getFilter (slot) : nullptr;
}

float* ZIRKSynthesiser::FilterVoiceAccess::getInput (int voice, int slot, int channel) noexcept
{
    return buffers != nullptr ? buffers->getVoiceFilterBuffer (slot, voice).getWritePointer (channel) : nullptr;
}

void ZIRKSynthesiser::FilterVoiceAccess::markInputNotClear (int voice, int slot) noexcept
{
    if (buffers != nullptr)
        buffers->getVoiceFilterBuffer (slot, voice).setNotClear();
}

float ZIRKSynthesiser::FilterVoiceAccess::getEnvelope (int voice, int mseg, int sample) noexcept
{
    if (voice < 0 || voice >= CZIRKSettings::maxVoices || mseg < 0 || mseg >= CZIRKSettings::numMSEGs)
        return 0.0f;
    // An envelope that did not render at this sample (it had ended when the call began) is 0,
    // as it renders once ended; its buffer still holds what an earlier block left there.
    if (buffers == nullptr || ! buffers->isMSEGActive (mseg, voice, sample))
        return 0.0f;
    const auto& b = synth.settings->voiceMSEGBuffers[(size_t) voice][(size_t) mseg];
    return sample >= 0 && sample < b.getNumSamples() && b.getNumChannels() > 0 ? b.getSample (0, sample) : 0.0f;
}

float ZIRKSynthesiser::FilterVoiceAccess::getModulatedValue (int destination, float raw, int voice, int sample) noexcept
{
    auto& s = *synth.settings;
    if (! s.isModMatrixDestinationRouted (destination))
        return raw;
    // The matrix reads a live value; this one holds the raw value the filter block passes.
    const std::atomic<float> value { raw };
    const ZIRKModulationContext c { voice, sample };
    return s.getParameterValueWithMatrixModulation (&value, destination, &c);
}

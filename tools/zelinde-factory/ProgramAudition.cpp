/*
 * Renders programs offline and measures what comes out. Every render goes through play(), which
 * loads the program into a new processor, feeds it a note list block by block and returns the
 * audio with its peak, RMS and a flag for non-finite samples. The held note, the phrase and the
 * walk differ only in the notes and length they pass. audition() condenses a held take and a
 * phrase take into a signature that signature_distance() compares, while keyboard_peak() keeps
 * just the highest peak.
 */
#include "ProgramAudition.h"

#include "tools/plughost/TransportPlayHead.h"
#include "zelinde/core/ZelindeAudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace
{
constexpr juce::uint8 full_velocity = 127;

struct NoteEvent
{
    // Start and length count samples from the beginning of the render; note is a MIDI number.
    int start, length, note;
};

// Renders a list of notes on a fresh processor, as a host that plays from bar 1.
ProgramAudition::Take play (const juce::XmlElement& program, const std::vector<NoteEvent>& notes, int total)
{
    ZelindeAudioProcessor processor;
    plughost::TransportPlayHead head (ProgramAudition::rate);
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (ProgramAudition::rate, ProgramAudition::block);
    processor.prepareToPlay (ProgramAudition::rate, ProgramAudition::block);
    juce::MemoryBlock state;
    // The program goes in the way a host restores its state, so the element is first wrapped in
    // JUCE's binary form.
    juce::AudioProcessor::copyXmlToBinary (program, state);
    processor.setStateInformation (state.getData(), (int) state.getSize());

    ProgramAudition::Take take;
    take.audio.setSize (2, total);
    take.audio.clear();
    juce::AudioBuffer<float> buffer (2, ProgramAudition::block);
    juce::MidiBuffer midi;
    for (int pos = 0; pos < total; pos += ProgramAudition::block)
    {
        // The last block is cut to what remains: 97020 samples make 378 full blocks and one of
        // 252.
        const int n = juce::jmin (ProgramAudition::block, total - pos);
        midi.clear();
        for (const auto& e : notes)
        {
            // A block covers pos up to but not including pos + n, so each start or end falls into
            // one block only. Offsets count from the block's first sample: an end at 66406 lands
            // at offset 102 of the block at 66304.
            if (e.start >= pos && e.start < pos + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, e.note, full_velocity), e.start - pos);
            const int end = e.start + e.length;
            if (end >= pos && end < pos + n)
                midi.addEvent (juce::MidiMessage::noteOff (1, e.note), end - pos);
        }
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        processor.processBlock (buffer, midi);
        // Advanced only after the block is processed, so that the position during processBlock is
        // that of the block's first sample.
        head.samplePosition += n;
        for (int c = 0; c < 2; ++c)
            take.audio.copyFrom (c, pos, buffer, c, 0, n);
    }
    processor.releaseResources();

    double sum = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < total; ++i)
        {
            const float x = take.audio.getSample (c, i);
            if (! std::isfinite (x))
            {
                // One NaN or infinity would spoil the whole sum, so such samples are flagged and
                // left out. Peak and RMS then describe the finite samples only and must be read
                // together with the flag.
                take.finite = false;
                continue;
            }
            take.peak = juce::jmax (take.peak, std::abs (x));
            sum += (double) x * x;
        }
    take.rms = (float) std::sqrt (sum / (2.0 * total));
    return take;
}

// Takes a power, hence the factor 10. The added 1e-10 puts silence at -100 dB instead of minus
// infinity.
float to_db (double power) { return (float) (10.0 * std::log10 (power + 1e-10)); }

// Loudness of a take in equal frames, in dB.
void frame_levels (const juce::AudioBuffer<float>& audio, float* out, int frames)
{
    // The division drops the remainder: 97020 samples in 16 frames give 6063 each, and the last 12
    // are not measured.
    const int length = audio.getNumSamples() / frames;
    for (int f = 0; f < frames; ++f)
    {
        double sum = 0.0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
            {
                const float x = audio.getSample (c, f * length + i);
                sum += std::isfinite (x) ? (double) x * x : 0.0;
            }
        out[f] = to_db (sum / (2.0 * length));
    }
}
} // namespace

ProgramAudition::Take ProgramAudition::play_held (const juce::XmlElement& program, int note)
{
    // Held for 1.5 s, then 0.7 s of release and echoes.
    return play (program, { { block, (int) (1.5 * rate), note } }, (int) (2.2 * rate));
}

ProgramAudition::Take ProgramAudition::play_phrase (const juce::XmlElement& program, int note)
{
    // Sixteen detached sixteenth notes at 120 bpm over two octaves, then 0.7 s of tail.
    static const int offsets[] = { 0, 12, 7, 3, 0, 5, 10, 12, 0, 7, 3, 15, 12, 5, 24, 0 };
    // 5512.5 is truncated to 5512 samples; a note lasts 4409 of them, which leaves a gap of 1103
    // before the next.
    const int step = (int) (rate / 8.0);
    std::vector<NoteEvent> notes;
    for (int i = 0; i < 16; ++i)
        notes.push_back ({ block + i * step, step * 4 / 5, note + offsets[i] });
    return play (program, notes, block + 16 * step + (int) (0.7 * rate));
}

ProgramAudition::Take ProgramAudition::play_held_walk (const juce::XmlElement& program)
{
    const int held = (int) (1.5 * rate), step = held + (int) (0.2 * rate);
    std::vector<NoteEvent> notes;
    int start = block;
    for (int note : held_walk_notes)
    {
        notes.push_back ({ start, held, note });
        start += step;
    }
    // start already lies 0.2 s past the last note's end, so the tail lasts 0.9 s in all.
    return play (program, notes, start + (int) (0.7 * rate));
}

float ProgramAudition::keyboard_peak (const juce::XmlElement& program)
{
    const auto walk = play_held_walk (program);
    // A take with non-finite samples counts as a huge peak, because its measured one covers only
    // the finite samples and could look harmless.
    float peak = walk.finite ? walk.peak : 1.0e9f;
    for (int root : keyboard_roots)
    {
        const auto take = play_phrase (program, root);
        peak = juce::jmax (peak, take.finite ? take.peak : 1.0e9f);
    }
    return peak;
}

ProgramAudition::Result ProgramAudition::audition (const juce::XmlElement& program, int note, bool measure_noisiness)
{
    Result result;
    result.held = play_held (program, note);
    result.phrase = play_phrase (program, note);

    // The oscillators' noise is seeded anew in every instance while everything else in the
    // instrument is deterministic: what differs between two renders of the held note is the
    // noise in it.
    if (measure_noisiness)
    {
        const auto again = play_held (program, note);
        double difference = 0.0, energy = 0.0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < again.audio.getNumSamples(); ++i)
            {
                const double a = result.held.audio.getSample (c, i), b = again.audio.getSample (c, i);
                if (std::isfinite (a) && std::isfinite (b))
                {
                    difference += (a - b) * (a - b);
                    energy += a * a + b * b;
                }
            }
        // Identical renders give 0. Uncorrelated ones of equal power give about 1, since the cross
        // term averages out and the squared difference sums to a * a + b * b. A nearly silent note
        // reports 0 rather than a ratio of tiny numbers.
        result.noisiness = energy > 1e-9 ? (float) (difference / energy) : 0.0f;
    }

    // Band levels of the held note, in windows of 8192 samples from its start to its release.
    constexpr int order = 13, size = 1 << order, bands = 24;
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window (size, juce::dsp::WindowingFunction<float>::hann, false);
    // The transform works in place and needs room for twice the FFT size.
    std::vector<float> data (2 * size);
    std::vector<double> band_power (bands, 0.0);
    // Bins are about 5.4 Hz wide, so the range runs from bin 7 up to, but not including, 2229.
    // Bins 7 and 8 fall into band 0, and bin 9 opens band 1.
    const int first_bin = (int) (40.0 * size / rate), last_bin = (int) (12000.0 * size / rate);
    // Windows overlap by half. The first starts 2048 samples after the note-on, past the very
    // onset, and all 14 end before the note-off at 66406.
    for (int start = block + size / 4; start + size < (int) (1.5 * rate) + block; start += size / 2)
    {
        std::fill (data.begin(), data.end(), 0.0f);
        for (int i = 0; i < size; ++i)
        {
            const float x = result.held.audio.getSample (0, start + i) + result.held.audio.getSample (1, start + i);
            data[(size_t) i] = std::isfinite (x) ? x : 0.0f;
        }
        window.multiplyWithWindowingTable (data.data(), (size_t) size);
        fft.performFrequencyOnlyForwardTransform (data.data());
        for (int b = first_bin; b < last_bin; ++b)
        {
            // Bands spaced evenly in pitch from 40 Hz to 12 kHz.
            const int band = juce::jlimit (0, bands - 1,
                                           (int) (bands * std::log ((double) b / first_bin)
                                                  / std::log ((double) last_bin / first_bin)));
            band_power[(size_t) band] += (double) data[(size_t) b] * data[(size_t) b];
        }
    }

    // The tiny start value keeps the division below defined for a silent take.
    double total_power = 1e-20;
    for (auto p : band_power)
        total_power += p;
    // Each band is stored as its share of the total, so this part describes the spectrum's shape
    // and not its level: half the power reads about -3 dB.
    for (int b = 0; b < bands; ++b)
        result.signature[(size_t) b] = to_db (band_power[(size_t) b] / total_power);
    // The signature's layout is 24 bands, 16 held frames and 16 phrase frames, which must add up
    // to signature_size (56).
    frame_levels (result.held.audio, result.signature.data() + bands, 16);
    frame_levels (result.phrase.audio, result.signature.data() + bands + 16, 16);
    return result;
}

float ProgramAudition::signature_distance (const Result& a, const Result& b)
{
    float largest = 0.0f;
    // Levels below -90 dB are raised to -90 first, so -100 against -92 counts as no difference.
    for (size_t i = 0; i < a.signature.size(); ++i)
        largest = juce::jmax (largest, std::abs (juce::jmax (a.signature[i], -90.0f) - juce::jmax (b.signature[i], -90.0f)));
    return largest;
}

bool ProgramAudition::write_wav (const juce::AudioBuffer<float>& audio, const juce::File& file)
{
    // createOutputStream() appends to an existing file, so the old one has to go first.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) audio.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer owns the stream once it has been created; without the release, both pointers
    // would delete it. On the failure path above, the stream is still ours.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

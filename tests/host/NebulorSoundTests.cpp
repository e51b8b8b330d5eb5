// Nebulor2 as heard through a VST3 host: the Init patch's pitch and band limit, sample-exact
// note onsets at every rate and block size, polyphony changes under held notes and the idle
// rule next to a ringing reverb.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "PlugHost.h"

namespace
{
// The mask clears the sign bit of the hash, so the result is the decimal text of a value in
// 0..2147483647. A hash of -1, for example, gives "2147483647".
juce::String vstIdFor (const juce::String& id)
{
    return juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
}

struct Hosted
{
    // A constructor cannot use gtest's ASSERT macros, which return, so a failed load is only
    // recorded here and leaves plugin null. Each test therefore asserts on plugin before using it.
    Hosted (double rate, int block)
    {
        juce::String error;
        plugin = host.load (juce::File (NEBULOR_BUNDLE), rate, block, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin != nullptr)
            plugin->prepareToPlay (rate, block);
    }

    ~Hosted()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    // The host lists parameters under their numeric VST3 ids, so the id is hashed first and the
    // match is mapped back through its index. Needs a loaded plugin; an unknown id gives null.
    juce::AudioProcessorParameter* parameter (const juce::String& id)
    {
        const auto vstId = vstIdFor (id);
        for (auto& p : plughost::listParameters (*plugin))
            if (p.id == vstId)
                return plugin->getParameters()[p.index];
        return nullptr;
    }

    // Takes the host's 0..1 value, not plain units. A failed ASSERT returns from this function
    // only, so the calling test runs on with the parameter unchanged.
    void set (const juce::String& id, float normalised)
    {
        auto* p = parameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (normalised);
    }

    // Declared before plugin, so it is destroyed after it: the instance never outlives the host
    // that loaded it.
    plughost::Host host;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

// An offSeconds not later than onSeconds means no note-off at all, so passing 0.0, 0.0 holds the
// notes to the end of the render and into the next one on the same instance.
juce::MidiMessageSequence notesAt (std::initializer_list<int> notes, double onSeconds, double offSeconds)
{
    juce::MidiMessageSequence seq;
    for (int n : notes)
    {
        seq.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100).withTimeStamp (onSeconds));
        if (offSeconds > onSeconds)
            seq.addEvent (juce::MidiMessage::noteOff (1, n).withTimeStamp (offSeconds));
    }
    seq.sort();
    return seq;
}

// One figure over all channels together. The caller keeps start + length inside the buffer; jmax
// only prevents a division by zero for an empty range.
double rms (const juce::AudioBuffer<float>& audio, int start, int length)
{
    double sum = 0.0;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = start; i < start + length; ++i)
            sum += (double) audio.getSample (ch, i) * audio.getSample (ch, i);
    return std::sqrt (sum / juce::jmax (1, length * audio.getNumChannels()));
}

// Compares with exact zero, so even the faintest sample counts. Samples form the outer loop, which
// gives the earliest index over all channels, or -1 for a silent buffer.
int firstSounding (const juce::AudioBuffer<float>& audio)
{
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            if (audio.getSample (ch, i) != 0.0f)
                return i;
    return -1;
}

// Magnitude spectrum of `size` samples of channel 0 from `start`, Hann windowed.
std::vector<double> spectrum (const juce::AudioBuffer<float>& audio, int start, int size)
{
    std::vector<std::complex<double>> x ((size_t) size);
    for (int i = 0; i < size; ++i)
    {
        // The window fades both ends to zero. 440 Hz lies at bin 300.4 of a 32768-point transform
        // at 48 kHz, and without the fade its leakage would fill the gaps between harmonics that
        // the aliasing check reads.
        const double w = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (size - 1));
        x[(size_t) i] = audio.getSample (0, start + i) * w;
    }
    // Plain radix-2 FFT; size is a power of two.
    for (int i = 1, j = 0; i < size; ++i)
    {
        // Steps j through the bit-reversed order by adding one from the top bit down. For size 8,
        // i = 1, 2, 3 give j = 4, 2, 6. Swapping only when i < j exchanges each pair once instead
        // of undoing it.
        int bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[(size_t) i], x[(size_t) j]);
    }
    for (int len = 2; len <= size; len <<= 1)
    {
        const auto w = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi / len);
        for (int i = 0; i < size; i += len)
        {
            std::complex<double> t (1.0);
            for (int k = 0; k < len / 2; ++k, t *= w)
            {
                // Both inputs are copied before either is overwritten, because the butterfly works
                // in place.
                const auto a = x[(size_t) (i + k)], b = x[(size_t) (i + k + len / 2)] * t;
                x[(size_t) (i + k)] = a + b;
                x[(size_t) (i + k + len / 2)] = a - b;
            }
        }
    }
    // The input is real, so the upper half mirrors the lower and is dropped. Bin i stands for i *
    // rate / size Hz.
    std::vector<double> mag ((size_t) size / 2);
    for (size_t i = 0; i < mag.size(); ++i)
        mag[i] = std::abs (x[i]);
    return mag;
}
} // namespace

TEST (NebulorSound, InitPatchPlaysABandLimitedSawAt440)
{
    constexpr double rate = 48000.0;
    Hosted hosted (rate, 512);
    ASSERT_NE (hosted.plugin, nullptr);
    const auto audio = plughost::render (*hosted.plugin, notesAt ({ 69 }, 0.0, 0.0), rate, 512, 1.5);
    ASSERT_EQ (plughost::countNonFinite (audio), 0);

    constexpr int size = 32768;
    // Starts 0.25 s in, past the note's attack, and ends at sample 44768 of the 72000 rendered.
    const auto mag = spectrum (audio, 12000, size);
    const double binHz = rate / size;
    // Starting at bin 1 skips DC and keeps mag[peak - 1] in range.
    size_t peak = 1;
    for (size_t i = 1; i < mag.size(); ++i)
        if (mag[i] > mag[peak])
            peak = i;
    // Parabolic interpolation around the peak bin.
    const double a = mag[peak - 1], b = mag[peak], c = mag[peak + 1];
    // Bins are 1.46 Hz apart, so the nearest bin alone can be 0.73 Hz off, more than the 0.5 Hz
    // allowed. With a = 0.6, b = 1, c = 0.8 the vertex lies 0.17 bin above the peak.
    const double hz = (peak + 0.5 * (a - c) / (a - 2.0 * b + c)) * binHz;
    EXPECT_NEAR (hz, 440.0, 0.5);

    // A saw: harmonic k near 1/k of the fundamental; nothing between the harmonics (no aliasing).
    auto harmonic = [&] (int k)
    {
        // The centre is rounded (k = 5 gives 1501.9, so 1502), and three bins either side cover
        // the Hann main lobe, which reaches two bins from the true frequency.
        const auto centre = (size_t) std::lround (440.0 * k / binHz);
        double m = 0.0;
        for (size_t i = centre - 3; i <= centre + 3; ++i)
            m = std::max (m, mag[i]);
        return m;
    };
    const double fundamental = harmonic (1);
    for (int k : { 2, 3, 5 })
        EXPECT_NEAR (harmonic (k) / fundamental, 1.0 / k, 0.25 / k) << "harmonic " << k;

    double worstBetween = 0.0;
    for (int k = 1; 440.0 * (k + 1) < 20000.0; ++k)
    {
        // Halfway points run from 660 Hz (k = 1) to 19580 Hz (k = 44). The limit of -60 dB is a
        // ratio of 0.001 to the fundamental.
        const auto mid = (size_t) std::lround (440.0 * (k + 0.5) / binHz);
        worstBetween = std::max (worstBetween, mag[mid]);
    }
    EXPECT_LT (worstBetween / fundamental, std::pow (10.0, -60.0 / 20.0));
}

TEST (NebulorSound, NoteOnsetsAreSampleExactAtEveryRateAndBlockSize)
{
    // In samples, not seconds, so one reference serves all rates. It falls inside a block for
    // every size but 1: 38 * 32 + 21, 37 * 33 + 16, 2 * 512 + 213.
    constexpr int onset = 1237;
    int reference = -1;
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (int block : { 1, 31, 32, 33, 512, 4096, 32768 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (block));
            Hosted hosted (rate, block);
            ASSERT_NE (hosted.plugin, nullptr);
            // Timestamps a quarter sample into the onset sample.
            const auto audio = plughost::render (*hosted.plugin, notesAt ({ 60 }, (onset + 0.25) / rate, 0.0), rate,
                                                 block, block > 8192 ? (double) block / rate : 0.1);
            const int first = firstSounding (audio);
            // Also stops on the -1 of a silent render, before that could become the reference.
            ASSERT_GE (first, onset);
            if (reference < 0)
                reference = first;
            EXPECT_EQ (first, reference);
        }
    // One sample of slack, since firstSounding passes over a first voice sample that is exactly
    // zero.
    EXPECT_LE (reference, onset + 1);
}

TEST (NebulorSound, PolyphonyChangeWhileNotesPlay)
{
    constexpr double rate = 48000.0;
    // All three renders share this instance, so the eight notes, which get no note-off, are still
    // held when the mode changes.
    Hosted hosted (rate, 256);
    ASSERT_NE (hosted.plugin, nullptr);
    auto& plugin = *hosted.plugin;
    auto* polyMode = hosted.parameter ("m_uPolyMode");
    ASSERT_NE (polyMode, nullptr);

    auto chord = plughost::render (plugin, notesAt ({ 48, 52, 55, 59, 62, 65, 69, 72 }, 0.0, 0.0), rate, 256, 0.3);
    EXPECT_GT (rms (chord, chord.getNumSamples() - 4800, 4800), 0.0);

    // The voices are rebuilt for the new count (the held notes end); the next notes play.
    polyMode->setValueNotifyingHost (1.0f / 3.0f); // Poly4
    auto fewer = plughost::render (plugin, notesAt ({ 60 }, 0.1, 0.0), rate, 256, 0.3);
    EXPECT_EQ (plughost::countNonFinite (fewer), 0);
    EXPECT_GT (rms (fewer, fewer.getNumSamples() - 4800, 4800), 0.0);

    polyMode->setValueNotifyingHost (1.0f); // Poly32
    auto more = plughost::render (plugin, notesAt ({ 36, 40, 43 }, 0.01, 0.0), rate, 256, 0.3);
    EXPECT_EQ (plughost::countNonFinite (more), 0);
    EXPECT_GT (rms (more, more.getNumSamples() - 4800, 4800), 0.0);
}

TEST (NebulorSound, IdleRuleLeavesARingingReverbTail)
{
    constexpr double rate = 48000.0;
    double tail[2] {};
    for (int withReverb = 0; withReverb < 2; ++withReverb)
    {
        // A fresh instance for each pass keeps settings and sound of one pass out of the other.
        // Pass 0, without reverb, is the control.
        Hosted hosted (rate, 512);
        ASSERT_NE (hosted.plugin, nullptr);
        if (withReverb == 1)
        {
            hosted.set ("m_bReverbOnOff", 1.0f);
            hosted.set ("m_fReverbSize", 1.0f);
            hosted.set ("m_fReverbFeedback", 0.97f);
            hosted.set ("m_fReverbDamping", 0.0f);
        }
        const auto audio = plughost::render (*hosted.plugin, notesAt ({ 57 }, 0.0, 0.1), rate, 512, 3.5);
        ASSERT_EQ (plughost::countNonFinite (audio), 0);
        // 2.2 .. 2.7 s after the note ended: past the 2000 ms idle rule of a silent voice.
        tail[withReverb] = rms (audio, (int) (2.3 * rate), (int) (0.5 * rate));
    }
    // The rms is exactly zero only if the whole window is, so this shows that the dry voice has
    // stopped and that the level in the second pass comes from the reverb.
    EXPECT_EQ (tail[0], 0.0);
    EXPECT_GT (tail[1], 1.0e-6);
}

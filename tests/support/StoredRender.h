#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace testsupport
{
// A render held against its stored reference: the largest difference, relative to the stored
// peak (which must exceed minimumPeak), stays below -90 dB. With write set the render becomes the
// reference instead (for changes of sound made on purpose).
inline void expectMatchesStoredRender (const juce::File& file, const std::vector<float>& rendered, float minimumPeak,
                                       bool write)
{
    if (write)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithData (rendered.data(), rendered.size() * sizeof (float)));
        return;
    }
    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data)) << file.getFullPathName();
    ASSERT_EQ (data.getSize(), rendered.size() * sizeof (float));
    const auto* reference = static_cast<const float*> (data.getData());

    float peak = 0.0f, error = 0.0f;
    for (size_t i = 0; i < rendered.size(); ++i)
    {
        peak = std::max (peak, std::abs (reference[i]));
        error = std::max (error, std::abs (rendered[i] - reference[i]));
    }
    ASSERT_GT (peak, minimumPeak);
    EXPECT_LT (juce::Decibels::gainToDecibels (error / peak, -300.0f), -90.0f) << "peak " << peak << " error " << error;
}
} // namespace testsupport

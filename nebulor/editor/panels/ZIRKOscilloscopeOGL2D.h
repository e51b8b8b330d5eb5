#pragma once

#include "platform/ViewRest.h"
#include <array>
#include <atomic>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_opengl/juce_opengl.h>

class ZIRKAudioProcessor;
class CZIRKRingBuffer;

// The master voicing panel's output oscilloscope: the last quarter second of the output as one line
// of 512 points, drawn by JUCE's OpenGL context on its render thread. The audio thread only writes
// the engine's scope ring buffer; each frame reads its newest samples without a lock.
// Frames are asked for at the display rate while the picture would change: a context left to
// repaint continuously renders without pause where no vertical sync holds it back (software GL),
// and an idle editor would spend whole cores on an unchanged line.
class ZIRKOscilloscopeOGL2D : public juce::Component,
                              private juce::OpenGLRenderer,
                              private juce::Timer
{
public:
    static constexpr int numPoints = 512;
    static constexpr int sampleBufferSize = 110250;

    explicit ZIRKOscilloscopeOGL2D (ZIRKAudioProcessor& processor);
    ~ZIRKOscilloscopeOGL2D() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    bool isContextAttached() const noexcept { return attached; }
    juce::Colour getLineColour() const noexcept { return juce::Colour (lineColour.load()); }
    juce::Colour getBackgroundColour() const noexcept { return juce::Colour (backgroundColour.load()); }
    int getFramesRendered() const noexcept { return framesRendered.load(); }

    // One frame's points from the ring buffer the engine uses at this moment: the newest quarter
    // second (never more than the buffer holds) reduced to numPoints by linear interpolation.
    // Returns the number of samples read. Any thread; the ring may be swapped by a prepare meanwhile.
    static int computePoints (const CZIRKRingBuffer* ring, int sampleRate, juce::AudioBuffer<float>& work,
                              float* points);

private:
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;
    void readThemeColours();
    void timerCallback() override;
    void forceFrames (int count);

    ZIRKAudioProcessor& processor;
    platform::ViewRest::LateRegistration rest;
    // Written on the message thread, read by the render thread once per frame.
    std::atomic<juce::uint32> lineColour { 0xff66e61a };
    std::atomic<juce::uint32> backgroundColour { 0xff1a1a1f };
    juce::OpenGLContext context;
    std::unique_ptr<juce::OpenGLShaderProgram> shader;
    std::unique_ptr<juce::OpenGLShaderProgram::Uniform> colourUniform;
    std::unique_ptr<juce::OpenGLShaderProgram::Attribute> positionAttribute;
    GLuint vertexBuffer = 0, indexBuffer = 0;
    std::array<float, 2 * numPoints> vertices {};
    std::array<GLuint, 2 * (numPoints - 1)> indices {};
    std::array<float, numPoints> points {};
    juce::AudioBuffer<float> samples { 1, sampleBufferSize };
    bool attached = false;
    // Message thread: the points of the last frame asked for, and frames still to ask for
    // whatever the samples (after attaching, a resize or a theme change).
    std::array<float, numPoints> requestedPoints {};
    juce::AudioBuffer<float> checkSamples { 1, sampleBufferSize };
    int forcedUntilFrame = 0;
    const CZIRKRingBuffer* lastRing = nullptr;
    int lastWritePosition = -1, unchangedTicks = 0;
    std::atomic<int> framesRendered { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKOscilloscopeOGL2D)
};

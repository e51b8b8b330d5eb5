#pragma once

#include <array>
#include <atomic>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_opengl/juce_opengl.h>

class ZIRKAudioProcessor;
class CZIRKRingBuffer;

// The master voicing panel's output oscilloscope: the last quarter second of the output as one line
// of 512 points, drawn by JUCE's OpenGL context on its render thread. The audio thread only writes
// the engine's scope ring buffer; each frame reads its newest samples without a lock.
class ZIRKOscilloscopeOGL2D : public juce::Component,
                              private juce::OpenGLRenderer
{
public:
    static constexpr int numPoints = 512;
    static constexpr int sampleBufferSize = 110250;

    explicit ZIRKOscilloscopeOGL2D (ZIRKAudioProcessor& processor);
    ~ZIRKOscilloscopeOGL2D() override;

    void paint (juce::Graphics&) override;
    void resized() override {}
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

    ZIRKAudioProcessor& processor;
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
    std::atomic<int> framesRendered { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKOscilloscopeOGL2D)
};

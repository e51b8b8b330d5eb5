/*
 * Draws the engine's recent output as a line through OpenGL, asking for a frame only when the
 * picture would differ. The first visible paint attaches the context and starts the timer. From
 * then on the timer reduces the ring buffer to points on the message thread and triggers a repaint
 * if they changed, and renderOpenGL computes its own points on the render thread. Both use
 * computePoints but with separate work buffers, while colours and the frame count cross between
 * the threads as atomics.
 */
#include "nebulor/editor/panels/ZIRKOscilloscopeOGL2D.h"

#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/engine/CZIRKRingBuffer.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

using namespace juce::gl;

namespace
{
const char* const vertexShader = "attribute  vec4 position;\n\nvoid main()\n{\n    gl_Position = position;\n}\n";
const char* const fragmentShader =
    "uniform vec4 osciColour;\n\n#define THICKNESS 0.02\nvoid main()\n{\n    gl_FragColor = osciColour;\n}\n";
} // namespace

ZIRKOscilloscopeOGL2D::ZIRKOscilloscopeOGL2D (ZIRKAudioProcessor& p) : processor (p)
{
    rest.set (&processor.getViewRest(), *this);
    samples.clear();
    readThemeColours();
}

ZIRKOscilloscopeOGL2D::~ZIRKOscilloscopeOGL2D()
{
    // The timer stops first so that it cannot ask a detached context for a frame. Detaching
    // happens here, while the members used by openGLContextClosing still exist.
    stopTimer();
    context.setContinuousRepainting (false);
    // Waits for the render thread to finish its frame and close the context.
    context.detach();
}

void ZIRKOscilloscopeOGL2D::readThemeColours()
{
    auto* lf = ZIRKLookAndFeel::find (*this);
    if (lf == nullptr)
        lf = processor.getCurrentZIRKLookAndFeel();
    lineColour.store (lf->findZIRKColour (ZIRKColours::waveformLineColourId).getARGB());
    backgroundColour.store (lf->findZIRKColour (ZIRKColours::displayBackgroundColourId).getARGB());
}

void ZIRKOscilloscopeOGL2D::lookAndFeelChanged()
{
    readThemeColours();
    forceFrames (2);
}

void ZIRKOscilloscopeOGL2D::resized()
{
    forceFrames (2);
}

void ZIRKOscilloscopeOGL2D::forceFrames (int count)
{
    // The target is an absolute frame number: with 40 frames drawn, a count of 2 forces frames
    // until 42. Taking the maximum keeps a short request from cutting a longer one.
    forcedUntilFrame = juce::jmax (forcedUntilFrame, framesRendered.load() + count);
}

void ZIRKOscilloscopeOGL2D::timerCallback()
{
    auto& engine = processor.getEngine();
    const auto* ring = engine.getOscilloscopeBuffer();
    const int writePosition = ring != nullptr ? ring->getWritePosition() : -1;
    const bool forced = framesRendered.load() < forcedUntilFrame;
    // The cheap test comes first: the same ring at the same write position means nothing new was
    // written. The slowdown below tests for exactly 30, so the timer is restarted once and not on
    // each idle tick.
    if (! forced && ring == lastRing && writePosition == lastWritePosition)
    {
        // Nothing played for half a second: look ten times a second until something is.
        if (++unchangedTicks == 30)
            startTimerHz (10);
        return;
    }
    lastRing = ring;
    lastWritePosition = writePosition;
    // A count of 30 or more means the timer was slowed, so this test must come before the reset.
    if (unchangedTicks >= 30)
        startTimerHz (60);
    unchangedTicks = 0;

    std::array<float, numPoints> now {};
    if (computePoints (engine.getOscilloscopeBuffer(), engine.getSampleRate(), checkSamples, now.data()) == 0)
        now.fill (0.0f);
    // During silence the write position still moves but the points stay equal, so no frame is
    // spent on the same flat line.
    if (now == requestedPoints && ! forced)
        return;
    requestedPoints = now;
    context.triggerRepaint();
}

void ZIRKOscilloscopeOGL2D::paint (juce::Graphics& g)
{
    if (attached)
        return;

    g.fillAll (juce::Colour (0xff0b0b0b));
    // The context is attached on the first paint while shown, and stays attached.
    if (isVisible())
    {
        // JUCE expects the renderer to be set before the context is attached.
        context.setRenderer (this);
        context.attachTo (*this);
        attached = true;
        forceFrames (3);
        startTimerHz (60);
    }
}

int ZIRKOscilloscopeOGL2D::computePoints (const CZIRKRingBuffer* ring, int sampleRate, juce::AudioBuffer<float>& work,
                                          float* out)
{
    if (ring == nullptr || ring->getNumChannels() < 1)
        return 0;

    // The buffer the engine swapped in may be smaller than a quarter second (before the first
    // prepare it holds 640 samples): never read more than it holds.
    const int size = juce::jmin (ring->getSize(), ring->getBuffer().getNumSamples());
    const int count = juce::jmin ((int) ((double) sampleRate * 0.25), size, work.getNumSamples());
    // Also catches an empty ring, which would otherwise make the modulo below divide by zero.
    if (count < 2)
        return 0;

    const int w = ring->getWritePosition() % size;
    // The window ends just before the write position and may wrap. With size 20000, count 11025
    // and w 5000, start is -6025 and becomes 13975; 6025 samples are copied from there and the
    // other 5000 from the beginning.
    int start = w - count;
    if (start < 0)
        start += size;

    const float* source = ring->getBuffer().getReadPointer (0);
    float* dest = work.getWritePointer (0);
    const int first = juce::jmin (count, size - start);
    std::copy (source + start, source + start + first, dest);
    if (first < count)
        std::copy (source, source + (count - first), dest + first);

    // At 11025 samples the step is about 21.53, so point 1 blends samples 21 and 22 with f near
    // 0.53. With fewer samples than points the last ones reach the final sample, which then stands
    // in for its missing neighbour.
    const double step = (double) count / (double) numPoints;
    for (int j = 0; j < numPoints; ++j)
    {
        const double position = (double) j * step;
        const int k = (int) position;
        const auto f = (float) (position - (double) k);
        const float next = k + 1 < count ? dest[k + 1] : dest[k];
        out[j] = (1.0f - f) * dest[k] + f * next;
    }
    return count;
}

void ZIRKOscilloscopeOGL2D::newOpenGLContextCreated()
{
    auto program = std::make_unique<juce::OpenGLShaderProgram> (context);
    if (program->addVertexShader (juce::OpenGLHelpers::translateVertexShaderToV3 (vertexShader))
        && program->addFragmentShader (juce::OpenGLHelpers::translateFragmentShaderToV3 (fragmentShader))
        && program->link())
    {
        // The uniform belongs to the old program, so it goes before that program is replaced.
        colourUniform.reset();
        shader = std::move (program);
        shader->use();
        if (glGetUniformLocation (shader->getProgramID(), "osciColour") >= 0)
            colourUniform = std::make_unique<juce::OpenGLShaderProgram::Uniform> (*shader, "osciColour");
    }

    if (shader != nullptr)
        positionAttribute = std::make_unique<juce::OpenGLShaderProgram::Attribute> (*shader, "position");

    glGenBuffers (1, &vertexBuffer);
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glGenBuffers (1, &indexBuffer);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);

    // The x values run from -1 at point 0 to +1 at point 511 and stay fixed; a frame rewrites only
    // the y slots.
    for (int i = 0; i < numPoints; ++i)
        vertices[(size_t) (2 * i)] = (float) i / (float) (numPoints - 1) * 2.0f - 1.0f;
    // Index pairs (0,1), (1,2) and so on join the points into 511 segments.
    for (int i = 0; i < numPoints - 1; ++i)
    {
        indices[(size_t) (2 * i)] = (GLuint) i;
        indices[(size_t) (2 * i + 1)] = (GLuint) (i + 1);
    }
}

void ZIRKOscilloscopeOGL2D::renderOpenGL()
{
    const auto scale = (float) context.getRenderingScale();
    glViewport (0, 0, juce::roundToInt (scale * (float) getWidth()), juce::roundToInt (scale * (float) getHeight()));
    juce::OpenGLHelpers::clear (juce::Colour (backgroundColour.load()));

    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable (GL_LINE_SMOOTH);
    glHint (GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth (2.0f);

    if (shader == nullptr)
        return;
    shader->use();
    if (colourUniform != nullptr)
    {
        // The line is drawn at half the theme colour's opacity.
        const juce::Colour c (lineColour.load());
        colourUniform->set ((float) c.getRed() / 256.0f, (float) c.getGreen() / 256.0f, (float) c.getBlue() / 256.0f,
                            (float) c.getAlpha() / 512.0f);
    }

    auto& engine = processor.getEngine();
    if (computePoints (engine.getOscilloscopeBuffer(), engine.getSampleRate(), samples, points.data()) == 0)
        points.fill (0.0f);
    for (int j = 0; j < numPoints; ++j)
        vertices[(size_t) (2 * j + 1)] = points[(size_t) j];

    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) sizeof (vertices), vertices.data(), GL_STREAM_DRAW);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData (GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr) sizeof (indices), indices.data(), GL_STREAM_DRAW);

    // A missing attribute has the id -1, which shows only after the cast to a signed type.
    if (positionAttribute != nullptr && (GLint) positionAttribute->attributeID >= 0)
    {
        const auto id = (GLuint) positionAttribute->attributeID;
        glVertexAttribPointer (id, 2, GL_FLOAT, GL_FALSE, 2 * sizeof (float), nullptr);
        glEnableVertexAttribArray (id);
        glDrawElements (GL_LINES, (GLsizei) indices.size(), GL_UNSIGNED_INT, nullptr);
        glDisableVertexAttribArray (id);
    }
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisable (GL_LINE_SMOOTH);
    // The timer measures forced frames against this count, so it rises only after drawing.
    framesRendered.fetch_add (1);
}

void ZIRKOscilloscopeOGL2D::openGLContextClosing()
{
    if (vertexBuffer != 0)
        glDeleteBuffers (1, &vertexBuffer);
    if (indexBuffer != 0)
        glDeleteBuffers (1, &indexBuffer);
    // Zeroed ids keep a second closing from deleting the buffers again.
    vertexBuffer = indexBuffer = 0;
    positionAttribute.reset();
    colourUniform.reset();
    shader.reset();
}

#pragma once

#include <atomic>
#include <cstdint>

class CZIRKSettings;
class ZIRKMSEGData;
struct ZIRKMSEGControlPoint;

// Plays one multi-segment envelope or step sequence over the points of a ZIRKMSEGData it does
// not own. The audio thread is the only writer; the editor reads the atomic fields and the
// display records in the data.
class CZIRKMSEGEnvelope
{
public:
    // stepSeqNumber 0..2 for a step sequencer (tempo sync in getNextSample), -1 for an MSEG.
    CZIRKMSEGEnvelope (CZIRKSettings& settings, ZIRKMSEGData* data, ZIRKMSEGData* displayData, int msegIndex,
                       int voice, int stepSeqNumber = -1);
    virtual ~CZIRKMSEGEnvelope() = default;

    bool reset();
    void retrigger (int64_t startTime, bool keepPosition);
    void noteOff (double velocity);
    bool startFastRelease() noexcept;
    bool isActive() const noexcept { return active.load(); }
    bool isFastReleasing() const noexcept { return fastRelease.load(); }
    bool noteOffDuringFastRelease() const noexcept { return active.load() && noteOffInFastRelease.load(); }
    void resetToZero();
    void copyStateFrom (const CZIRKMSEGEnvelope& other);
    void renderSamples (float* buffer, int offset, int count, bool ignoreSustain);
    float getNextSample (int sampleInBlock);
    void restartNow();

    std::atomic<int> sampleCounter { -1 };
    std::atomic<int> segmentSample { -1 };
    std::atomic<int> segment { 0 };
    std::atomic<bool> rising { false };
    std::atomic<bool> released { false };
    std::atomic<double> value { 0.0 };
    std::atomic<double> position { -1.0 };
    std::atomic<bool> active { false };
    std::atomic<bool> fastRelease { false };
    std::atomic<bool> noteOffInFastRelease { false };
    std::atomic<bool> releaseStarted { false };
    std::atomic<double> releaseLevel { 0.0 };
    std::atomic<double> noteOffVelocity { 0.0 };
    std::atomic<double> releaseStartLevel { 0.0 };
    int voice = 0;
    int msegIndex = 0;
    float renderedSamples = 0.0f;
    std::atomic<int64_t> startTime { 0 };
    int cachedSegment = -1;
    int segmentCount = 0;

    ZIRKMSEGData* getData() const noexcept { return data; }

private:
    enum class SegmentEnd { played, held, stopped, restarted };

    const ZIRKMSEGControlPoint* point (int index) const noexcept;
    void fetchPoints();
    void writeDisplay (int length);
    void levels (double& start, double& end, bool applyLift) noexcept;
    double stepPosition (double a, double b, double start, double end, bool& bad);
    SegmentEnd endOfSegment (bool ignoreSustain, int length);
    void enterSegment (int newSegment);
    bool syncedToHost (double& samplesPerStep, double& beatsPerStep, double& secondsPerStep) const noexcept;

    CZIRKSettings& settings;
    ZIRKMSEGData* data;
    ZIRKMSEGData* displayData;
    int stepSeqNumber;
    // Points are looked up by index: the audio-side data can be replaced between blocks, so a
    // pointer into its list would not survive a hand-over.
    int startIndex = 0, endIndex = 1;
    int syncLength = 0;
};

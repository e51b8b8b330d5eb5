#pragma once

#include "nebulor/engine/ZIRKPatternName.h"
#include "ZIRKMSEGControlPoint.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>
#include <vector>

// The shape of one multi-segment envelope, or of one step sequence (points generated from bar
// heights). Exists as an editor-side and an audio-side copy; the audio thread takes a changed
// editor copy over with tryCopyDataFrom at a block end.
class ZIRKMSEGData
{
public:
    static constexpr int maxVoices = 32;
    static constexpr int maxRetimedPoints = 990;
    // Room kept for the points, so the audio thread's hand-over and step rebuilds (a step
    // sequencer's glide or gate automated) stay within it.
    static constexpr int reservedPoints = 512;
    // Room for the bar heights of the longest step sequence, so the take-over never grows the list.
    static constexpr int reservedSteps = 64;

    // Tempo and time divisions of the engine settings, for tempo-synced section lengths.
    class TempoSource
    {
    public:
        virtual ~TempoSource() = default;
        virtual double getTimeBeatsFactor (int timeDivision) const = 0;
        virtual double getHostBpm() const = 0;
    };

    ZIRKMSEGData();
    ZIRKMSEGData (const ZIRKMSEGData& other);
    ZIRKMSEGData& operator= (const ZIRKMSEGData&) = delete;

    void copyDataFrom (const ZIRKMSEGData& src);
    // The audio thread's form: false (and nothing copied) while either copy's lists are being
    // changed on another thread.
    bool tryCopyDataFrom (const ZIRKMSEGData& src);
    // The audio thread's take-over of a changed editor copy: like tryCopyDataFrom, and clears the
    // source's changed flag under its lock before copying, so an edit made meanwhile stays marked.
    bool tryTakeOverFrom (ZIRKMSEGData& src);
    // Guards the point and bar lists; the editor holds it while it reads the audio-side lists.
    juce::CriticalSection& getDataLock() const noexcept { return dataLock; }

    void initToADSR (int envIndex);
    void initToAHDSR (int envIndex);
    void initToADR (int envIndex);
    void initToRamp (int envIndex);
    void initToSine (int envIndex);
    void initToStairs (int envIndex);

    // Points
    void addControlPoint (const ZIRKMSEGControlPoint& point);
    void insertControlPoint (int index, const ZIRKMSEGControlPoint& point);
    void insertControlPointKeepTimes (int index, const ZIRKMSEGControlPoint& point);
    void removeControlPoint (int index);
    void clearControlPoints();
    void moveControlPoint (int index, double x, double y);
    void setCurvy (int index, double curvy);
    void setCurveStyle (int index, int style);
    void toggleDecayPoint (int index);
    void toggleSustainPoint (int index);
    void toggleLoopStart (int index);
    void toggleMPELift (int index);
    void clearSustainAndLoopFlags();
    const ZIRKMSEGControlPoint* getSegmentStartPoint (int seg) const;
    const ZIRKMSEGControlPoint* getSegmentEndPoint (int seg) const;
    int getNumSegments() const noexcept { return (int) controlPoints.size() - 1; }
    int getNumControlPoints() const noexcept { return (int) controlPoints.size(); }
    const std::vector<ZIRKMSEGControlPoint>& getControlPoints() const noexcept { return controlPoints; }
    int getDecayPoint() const;
    int getSustainPoint() const;
    void findLoopAndSustainPoints();
    bool hasAttackSegment() const;
    bool hasReleaseSegment() const;
    bool isLoopActive() const noexcept { return m_bLoopActive; }
    int getLoopStart() const noexcept { return m_iLoopStart.load(); }
    int getSustainIndex() const noexcept { return m_iSustainPoint.load(); }

    // Times (ms)
    void setAttackTime (double ms);
    void setDecayTime (double ms);
    void setReleaseTime (double ms);
    void applyAttackTime (double ms);
    void applyDecayTime (double ms);
    void applyReleaseTime (double ms);
    void setAttackSteps (double steps, const TempoSource& tempo);
    void setDecaySteps (double steps, const TempoSource& tempo);
    void setReleaseSteps (double steps, const TempoSource& tempo);
    float convertTimeToSteps (double ms, const TempoSource& tempo) const;
    void setSustainLevel (double level);
    void setSustainLevelExternal (double level);
    void setSynch (bool synch);
    void setTimeBeats (int timeBeats);
    void setEnvMode (int mode);
    int getEnvMode() const noexcept { return env_mode; }
    double calcTotalTime();
    void calcTimesFromPoints();
    void calcPointsFromTimes();
    double getAttackTime() const noexcept { return m_fAttackTime.load(); }
    double getDecayTime() const noexcept { return m_fDecayTime.load(); }
    double getReleaseTime() const noexcept { return m_fReleaseTime.load(); }
    double getAttackTimeExternalSet() const noexcept { return m_fAttackTimeExternalSet.load(); }
    double getDecayTimeExternalSet() const noexcept { return m_fDecayTimeExternalSet.load(); }
    double getReleaseTimeExternalSet() const noexcept { return m_fReleaseTimeExternalSet.load(); }
    double getSustainLevelExternalSet() const noexcept { return m_fSustainLevelExternalSet.load(); }
    float getAttackSteps() const noexcept { return (float) m_fAttackSteps.load(); }
    float getDecaySteps() const noexcept { return (float) m_fDecaySteps.load(); }
    float getReleaseSteps() const noexcept { return (float) m_fReleaseSteps.load(); }
    double getSustainLevel() const noexcept { return m_fSustainLevel.load(); }
    bool getSynch() const noexcept { return m_bSynch; }
    int getTimeBeats() const noexcept { return m_uTimeBeats.load(); }
    bool getInvert() const noexcept { return invert; }
    juce::String getPatternName() const { return patternName.toString(); }
    void setPatternName (const juce::String& n) { patternName = n; }
    int getEnvIndex() const noexcept { return m_iEnvIndex; }
    // Which step sequencer (0..2) a step sequence belongs to; its pane sets it.
    void setStepSeqNumber (int number) noexcept { m_iStepSeqNumber = number; }
    int getStepSeqNumber() const noexcept { return m_iStepSeqNumber; }

    // Runtime and editor support
    void calcSegmentCoefficients (int sampleRate, int currentSegment);
    void setVoiceDisplayState (int segment, int position, int length, int voice, bool active);
    int getVoiceSegment (int voice) const { return voiceSegment[(size_t) voice].load(); }
    int getVoicePosition (int voice) const { return voicePosition[(size_t) voice].load(); }
    int getVoiceSegmentLength (int voice) const { return voiceSegmentLength[(size_t) voice].load(); }
    bool getVoiceActive (int voice) const { return voiceActive[(size_t) voice].load(); }
    bool isChanged() const noexcept { return m_bChanged; }
    void setChanged() noexcept { m_bChanged = true; }
    void clearChanged() noexcept { m_bChanged = false; }
    bool takeDisplayChanged() noexcept { return m_bDisplayChanged.exchange (false); }
    bool takeVoicePositionsChanged() noexcept { return m_bVoicePositionsChanged.exchange (false); }
    bool getParametersChanged() const noexcept { return m_bParametersChanged; }
    void clearParametersChanged() noexcept { m_bParametersChanged = false; }

    // Step sequence
    void buildStepSeqPoints (float glide, float gate);
    void setStepSeqSteps (int count, float glide, float gate);
    void setBarHeight (int step, float height);
    float getBarHeight (int step) const { return barHeights[(size_t) step]; }
    int getNumSteps() const noexcept { return numSteps; }
    float getStepSeqGlide() const noexcept { return m_fStepSeqGlide; }
    float getStepSeqGate() const noexcept { return m_fStepSeqGate; }
    float getStepSeqSpeed() const noexcept { return m_fStepSeqSpeed; }
    const std::vector<float>& getBarHeights() const noexcept { return barHeights; }
    void setStepSeqGlide (float glide);
    void setStepSeqGate (float gate);
    void setStepSeqInvert (bool shouldInvert);
    void setStepSeqSpeed (double msPerStep);
    void initStepSeqDefault();
    void initStepSeqStairs();
    void initStepSeqSidechain();

    // The msegData / stepSeqData patch elements
    void writeToValueTree (juce::ValueTree& element, bool isMSEG) const;
    void readFromValueTree (const juce::ValueTree& element, bool isMSEG, const TempoSource& tempo);

private:
    struct ShapePoint
    {
        double x, y, curvy;
        bool decay = false, sustain = false, loopStart = false;
    };
    void initShape (int envIndex, const juce::String& shapeName, std::initializer_list<ShapePoint> points);
    void zeroVoiceState();
    void markShapeChanged() noexcept;
    double beatMilliseconds (const TempoSource& tempo) const;
    void initStepPattern (const juce::String& name, int steps, const std::vector<float>& heights, float glide,
                          float gate, bool inverted);
    void copyFieldsFrom (const ZIRKMSEGData& src);

    mutable juce::CriticalSection dataLock;

    ZIRKPatternName patternName { "unnamed" };
    int env_mode = 0;
    std::vector<ZIRKMSEGControlPoint> controlPoints;
    bool invert = false;
    bool m_bLoopActive = false;
    std::atomic<int> m_iLoopStart { -1 };
    std::atomic<int> m_iSustainPoint { -1 };
    int m_iEnvIndex = 0;
    int m_iStepSeqNumber = 0;
    std::atomic<double> m_fAttackSteps { 1.0 }, m_fDecaySteps { 1.0 }, m_fReleaseSteps { 1.0 };
    std::atomic<bool> m_bChanged { true };
    std::atomic<bool> m_bDisplayChanged { true };
    std::atomic<bool> m_bVoicePositionsChanged { true };
    bool m_bSynch = false;
    std::atomic<int> m_uTimeBeats { 1 };
    int m_iCoeffSampleRate = 0;
    std::atomic<double> m_fAttackTime { 1.0 }, m_fDecayTime { 1.0 }, m_fReleaseTime { 1.0 };
    std::atomic<double> m_fSustainLevel { 1.0 };
    std::atomic<double> m_fAttackTimeExternalSet { 1.0 }, m_fDecayTimeExternalSet { 1.0 }, m_fReleaseTimeExternalSet { 1.0 };
    std::atomic<double> m_fSustainLevelExternalSet { 1.0 };
    float m_fStepSeqGlide = 0.0f;
    float m_fStepSeqGate = 0.0f;
    std::vector<float> barHeights;
    int numSteps = 0;
    float m_fStepSeqSpeed = 0.0f;
    std::atomic<bool> m_bParametersChanged { true };
    std::array<std::atomic<int>, maxVoices> voiceSegment {}, voicePosition {}, voiceSegmentLength {};
    std::array<std::atomic<bool>, maxVoices> voiceActive {};
};

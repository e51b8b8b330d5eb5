#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZIRKPresetComponent;

// The rating cell of the preset table: five stars; a click or drag sets the rating by sixths
// of the cell (left of the first star clears it).
class ZIRKPresetStars : public juce::Component
{
public:
    ZIRKPresetStars (ZIRKPresetComponent* owner, const juce::String& path, int stars);

    void setPath (const juce::String& newPath) { path = newPath; }
    const juce::String& getPath() const noexcept { return path; }
    void setShownStars (int n) { stars = n; }
    int getStars() const noexcept { return stars; }
    // Shows and stores the rating.
    void setStars (int n);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    static juce::Path makeStar (juce::Point<float> centre, float outerRadius, float innerRadius);

    int zoneAt (int x) const;

private:
    ZIRKPresetComponent* owner;
    juce::String path;
    int stars = 0;
    int lastZone = -1;
};

// The title bar above each of the browser's trees.
class ZIRKPresetTreeHeader : public juce::Component
{
public:
    ZIRKPresetTreeHeader (ZIRKPresetComponent* browser, const juce::String& title);

    void paint (juce::Graphics& g) override;
    void resized() override;
    juce::Label& getLabel() noexcept { return *label; }

private:
    juce::String title;
    std::unique_ptr<juce::Label> label;
    ZIRKPresetComponent* browser;
};

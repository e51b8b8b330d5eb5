/*
 * Resets a preset element to its defaults and builds its display ID, which stays empty after a
 * reset until calcInternalID runs.
 */
#include "nebulor/presets/ZIRKPresetElement.h"

ZIRKPresetElement::ZIRKPresetElement()
{
    init();
}

void ZIRKPresetElement::init()
{
    listIndex = 0;
    userNumber = 0;
    path = {};
    isInit = false;
    mpePreset = false;
    mpeBendRange = defaultMpeBendRange;
    internalID = {};
    name = {};
    date = {};
    category = {};
    tags = {};
    author = {};
    folder = {};
    fileName = {};
    version = {};
    comments = {};
    stars = 0;
    customModulator1 = "Custom1";
    customModulator2 = "Custom2";
    customModulator3 = "Custom3";
    customModulator4 = "Custom4";
    invalid = false;
}

void ZIRKPresetElement::calcInternalID()
{
    if (isInit)
        internalID = "INIT";
    else
        internalID = "USR" + juce::String (userNumber + 1).paddedLeft ('0', 3);
}

#pragma once

// How one of the 62 filter types decomposes: up to three stages (family/subtype; family 0 =
// absent), the drive shaper kind, the oversampling factor, an output gain and whether the
// control values are smoothed.
struct FilterTypeSetup
{
    int family1 = 7, subtype1 = 0;
    int family2 = 0, subtype2 = 0;
    int family3 = 0, subtype3 = 0;
    int shaperKind = 3;
    int oversampling = 1;
    float outputGain = 1.0f;
    bool smoothing = true;

    int numStages() const noexcept { return family2 == 0 ? 1 : (family3 == 0 ? 2 : 3); }
    bool usesLanes() const noexcept { return family1 < 4 || family1 > 6; }
};

#pragma once

// One control point of an MSEG shape or a generated step sequence. The curve fields describe
// the segment that ends at this point; the three computed fields are never stored.
struct ZIRKMSEGControlPoint
{
    bool isDecay = false;
    bool isSustain = false;
    bool isLoopStart = false;
    bool isMPELift = false;
    double xVal = 0.0;
    double yVal = 0.0;
    float curvy = 0.5f;
    int curveStyle = 1;
    double segmentCoeff = 0.0;
    double segmentBase = 0.0;
    int segmentSamples = 0;
};

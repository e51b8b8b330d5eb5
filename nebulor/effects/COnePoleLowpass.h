#pragma once

// y = (1 - g) x + g z, z = y; tiny results flush to 0.
class COnePoleLowpass
{
public:
    void setCoefficient (float g) { coefficient = g; }
    float getCoefficient() const noexcept { return coefficient; }
    void reset() { z = 0.0f; }
    void processSample (const float* in, float* out);

private:
    float coefficient = 0.0f;
    float z = 0.0f;
};

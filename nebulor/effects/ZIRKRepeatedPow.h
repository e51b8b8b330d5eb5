#pragma once

#include <cmath>
#include <limits>

// std::pow (base, exponent) for an exponent that mostly stays the same from one sample to the
// next (a smoothed parameter at rest): worked out again only when the exponent changes.
template <typename T>
class ZIRKRepeatedPow
{
public:
    explicit ZIRKRepeatedPow (T b) noexcept : base (b) {}

    T operator() (T exponent) noexcept
    {
        if (! (exponent == lastExponent))
        {
            lastExponent = exponent;
            value = std::pow (base, exponent);
        }
        return value;
    }

private:
    T base;
    T lastExponent = std::numeric_limits<T>::quiet_NaN();
    T value = T (1);
};

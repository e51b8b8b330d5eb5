/*
 * Holds four reverb settings as smoothed floats that the base group owns.
 */
#pragma once

#include "zelinde/core/params/ParameterGroup.h"

class ReverbData : public ParameterGroup
{
public:
    explicit ReverbData (SmoothManager* manager);

    Parameter* room;
    Parameter* dry_wet;
    Parameter* width;
    Parameter* pan;
};

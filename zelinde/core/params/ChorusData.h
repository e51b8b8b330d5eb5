/*
 * Gives named access to the two parameters the constructor creates.
 */
#pragma once

#include "zelinde/core/params/ParameterGroup.h"

class ChorusData : public ParameterGroup
{
public:
    explicit ChorusData (SmoothManager* manager);

    Parameter* modulation;
    Parameter* pan;
};

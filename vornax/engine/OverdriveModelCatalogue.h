#pragma once

#include "vornax/engine/ModelDocument.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

// The built-in overdrive models in menu order, and the reading of a model document.
class OverdriveModelCatalogue
{
public:
    static constexpr int numBuiltInModels = 37;

    // Name of the embedded document and name shown in the model menu, per menu index.
    static const char* const modelResourceNames[numBuiltInModels];
    static const char* const modelDisplayNames[numBuiltInModels];

    static juce::StringArray getDisplayNames();

    // Parses the whole stream as one JSON document; throws nlohmann's parse error.
    static nlohmann::json readJsonFile (juce::InputStream& stream);

    // The embedded document of a built-in model; throws when the index or resource is missing.
    static nlohmann::json readBuiltInModel (int index);

    // The checked weights of a built-in model (index clamped): all 37 documents are parsed on
    // the first call, then shared read-only by every amp in the process.
    static const ModelDocument& builtInDocument (int index);
};

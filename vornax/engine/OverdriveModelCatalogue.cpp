/*
 * Turns a menu index into a model document: the index picks an embedded resource name, the
 * resource's bytes are parsed as JSON, and ModelLoader::readModel converts the result.
 * readBuiltInModel() parses afresh on each call, while builtInDocument() keeps one converted table
 * for the whole process. Both name arrays share the index, so an entry's position is its identity.
 */
#include "vornax/engine/OverdriveModelCatalogue.h"

#include "vornax/engine/ModelLoader.h"

#include <ModelResources.h>
#include <memory>
#include <stdexcept>

const char* const OverdriveModelCatalogue::modelResourceNames[numBuiltInModels] = {
    "Ember_Drive_Knob_json",
    "Basalt_Overdrive_Gain6_json",
    "Basalt_Overdrive_Gain9_json",
    "Cinder_Fuzz_Treble3_json",
    "Cinder_Fuzz_Treble7_json",
    "Quartz_Clean_Boost_json",
    "Quartz_Boost_Drive_Knob_json",
    "Slate_Stack_Bass2_json",
    "Slate_Stack_Bass8_json",
    "Slate_Stack_Drive_Knob_json",
    "Marble_Tube_Gain4_json",
    "Marble_Tube_Gain8_json",
    "Marble_Tube_Drive_Knob_json",
    "Onyx_Diode_Clipper_json",
    "Onyx_Diode_Drive_Knob_json",
    "Flint_Halfwave_Gain5_json",
    "Flint_Halfwave_Gain9_json",
    "Flint_Halfwave_Drive_Knob_json",
    "Jade_Fold_Depth3_json",
    "Jade_Fold_Depth7_json",
    "Jade_Fold_Drive_Knob_json",
    "Obsidian_Metal_Gain10_json",
    "Obsidian_Metal_Drive_Knob_json",
    "Copper_Crunch_Gain5_json",
    "Copper_Crunch_Gain8_json",
    "Copper_Crunch_Drive_Knob_json",
    "Granite_Bass_Amp_Gain3_json",
    "Granite_Bass_Amp_Gain7_json",
    "Granite_Bass_Amp_Drive_Knob_json",
    "Amber_Lead_Gain7_json",
    "Amber_Lead_Drive_Knob_json",
    "Cobalt_Midhump_Tone5_json",
    "Cobalt_Midhump_Drive_Knob_json",
    "Ivory_Vintage_Gain4_json",
    "Ivory_Vintage_Gain8_json",
    "Topaz_Sat_Drive_Knob_json",
    "Topaz_Sat_Bright_json",
};

// Must stay in step with modelResourceNames, since nothing but the position links the two: index
// 18 loads Jade_Fold_Depth3_json and shows as Jade Folder Soft.
const char* const OverdriveModelCatalogue::modelDisplayNames[numBuiltInModels] = {
    "Ember Drive",
    "Basalt Overdrive Gain6",
    "Basalt Overdrive Gain9",
    "Cinder Fuzz Treble3",
    "Cinder Fuzz Treble7",
    "Quartz Clean",
    "Quartz Boost Drive Knob",
    "Slate Stack Bass2",
    "Slate Stack Bass8",
    "Slate Stack Drive Knob",
    "Marble Tube Gain4",
    "Marble Tube Gain8",
    "Marble Tube (Drive)",
    "Onyx Diode Clipper",
    "Onyx Diode Drive Knob",
    "Flint Halfwave Gain5",
    "Flint Halfwave Gain9",
    "Flint Halfwave Drive Knob",
    "Jade Folder Soft",
    "Jade Folder Hard",
    "Jade Fold Drive Knob",
    "Obsidian Metal Gain10",
    "Obsidian Metal (Drive)",
    "Copper Crunch Gain5",
    "Copper Crunch Gain8",
    "Copper Crunch Drive Knob",
    "Granite Bass Amp Gain3",
    "Granite Bass Amp Gain7",
    "Granite Bass Amp (Drive)",
    "Amber Lead Gain7",
    "Amber Lead Drive Knob",
    "Cobalt Midhump Tone5",
    "Cobalt Midhump Drive Knob",
    "Ivory Vintage Gain4",
    "Ivory Vintage Cranked",
    "Topaz Sat Drive Knob",
    "Topaz Saturator Bright",
};

juce::StringArray OverdriveModelCatalogue::getDisplayNames()
{
    return juce::StringArray (modelDisplayNames, numBuiltInModels);
}

nlohmann::json OverdriveModelCatalogue::readJsonFile (juce::InputStream& stream)
{
    const auto text = stream.readEntireStreamAsString().toStdString();
    return nlohmann::json::parse (text);
}

nlohmann::json OverdriveModelCatalogue::readBuiltInModel (int index)
{
    if (! juce::isPositiveAndBelow (index, numBuiltInModels))
        throw std::out_of_range ("no built-in model " + std::to_string (index));

    int size = 0;
    const auto* data = ModelResources::getNamedResource (modelResourceNames[index], size);
    // A name without a resource gives null data and so an empty stream, on which the parser throws
    // rather than returning an empty document. The stream refers to the embedded bytes without
    // copying them, which is enough because it is read out before this method returns.
    juce::MemoryInputStream stream (data, data != nullptr ? (size_t) size : 0, false);
    return readJsonFile (stream);
}

const ModelDocument& OverdriveModelCatalogue::builtInDocument (int index)
{
    using Table = std::array<ModelDocument, numBuiltInModels>;
    // Built on first use, once per process (thread-safe static initialisation), and never
    // changed afterwards, so any thread may read it.
    static const std::unique_ptr<const Table> table = []
    {
        // The table is filled on the heap, so it never sits on the caller's stack as a whole. If
        // one document throws, the static stays uninitialised, the exception reaches the caller
        // and the next call builds the table again.
        auto t = std::make_unique<Table>();
        for (int i = 0; i < numBuiltInModels; ++i)
            (*t)[(size_t) i] = ModelLoader::readModel (readBuiltInModel (i));
        return std::unique_ptr<const Table> (std::move (t));
    }();
    // Unlike in readBuiltInModel(), a stray index is clamped here: -1 gives the first model and 37
    // the last.
    return (*table)[(size_t) juce::jlimit (0, numBuiltInModels - 1, index)];
}

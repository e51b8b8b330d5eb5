// The patch XML as the host stores it, restored and stored again; versions, migrations and
// damaged chunks.
#include "PatchTestSupport.h"

#include "platform/Random15.h"

#include <thread>

using namespace patchtest;

namespace
{
// Header attributes in the order they must be written, compared by index. The fresh-instance test
// counts to 12, so both change together.
const char* const headerOrder[] = { "PatchVersion", "PatchName", "PatchCategory", "PatchTag", "PatchMPEPreset",
                                    "PatchMPEBendRange", "PatchAuthor", "PatchComments", "CustomModulator1Text",
                                    "CustomModulator2Text", "CustomModulator3Text", "CustomModulator4Text" };

// Bank B with 256 positions of distinct cycles, handed over as the editor does.
void fillBankWith256Positions (ZIRKAudioProcessor& p)
{
    auto& bank = p.getEngine().getPoly().getOscillatorBank (1);
    // Built completely before replaceWavetable hands it to the bank, so the bank never holds a
    // half-filled table.
    auto table = std::make_shared<CZIRKWaveTable> (p.getEngine().getSettings());
    table->addPositions (CZIRKWaveTable::maxPositions);
    // A fixed seed gives the same noise in each run, so a failing comparison can be repeated.
    platform::Random15 random (7);
    for (int pos = 0; pos < CZIRKWaveTable::maxPositions; ++pos)
    {
        auto& cycle = table->getNaiveTable (pos);
        for (auto& sample : cycle)
            sample = (float) random.next() / 16384.0f - 1.0f;
        // Called after the samples of the position are written, as they were changed directly
        // through the reference.
        table->markPositionChanged (pos, false, 0);
    }
    table->setWaveTableName ("Noise 256");
    bank.replaceWavetable (table);
}

// Goes through the stored binary form and parses it again. The caller gets a separate document
// that can be damaged without touching the processor.
std::unique_ptr<juce::XmlElement> chunkOf (ZIRKAudioProcessor& p)
{
    return xmlOf (stateOf (p));
}

// Returns the first PARAM with this id, still owned by root, or null if there is none. The id is
// compared as it stands in the document, so an element whose id was changed is no longer found
// under its former one.
juce::XmlElement* paramElement (juce::XmlElement& root, const juce::String& id)
{
    for (auto* child : root.getChildWithTagNameIterator ("PARAM"))
        if (child->getStringAttribute ("id") == id)
            return child;
    return nullptr;
}
// Declared ahead because the test that runs it comes before its body. The unnamed namespace
// further down is the same one, so both name the same function.
void restoreFreshAndEditedChunks();
} // namespace

TEST (NebulorPatchXml, FreshInstanceWritesHeaderEveryParameterAndSixteenChunkElements)
{
    auto p = makeProcessor();
    juce::MemoryBlock block = stateOf (*p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // The frame takes nine bytes: four for the mark, four for the length and one closing zero. The
    // size is checked before any of them is read.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String ((const char*) bytes, 4), "VC2!");
    // The length counts the XML text alone. A text of 100 bytes gives a block of 109.
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ ((size_t) length + 9, block.getSize());
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ZIRKnebulor2");
    ASSERT_EQ (xml->getNumAttributes(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (xml->getAttributeName (i), headerOrder[i]);
    EXPECT_EQ (xml->getStringAttribute ("PatchVersion"), "ZIRKNebulorParamsV2.20000");
    EXPECT_EQ (xml->getStringAttribute ("PatchName"), "Init Patch");
    // Reading a missing attribute also yields an empty string, so its presence is checked
    // separately. The switched-off flag must be written, not left out.
    EXPECT_TRUE (xml->hasAttribute ("PatchMPEPreset"));
    EXPECT_EQ (xml->getStringAttribute ("PatchMPEPreset"), "");

    const auto& parameters = p->getParameters();
    int index = 0;
    // The parameters must come first and without a gap, because the walk stops at the first other
    // element. Together with the count after the loop this proves that each parameter is written
    // once, in the processor's order.
    for (auto* child : xml->getChildIterator())
    {
        if (! child->hasTagName ("PARAM"))
            break;
        ASSERT_LT (index, parameters.size());
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_EQ (child->getNumAttributes(), 2);
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_EQ (child->getAttributeName (1), "text");
        EXPECT_EQ (child->getStringAttribute ("id"), ranged->paramID);
        ++index;
    }
    EXPECT_EQ (index, parameters.size());

    auto* chunk = xml->getChildByName ("chunkData");
    ASSERT_NE (chunk, nullptr);
    const char* const names[] = { "oscBank0", "oscBank1", "oscBank2", "oscBank3", "msegData0", "msegData1",
                                  "msegData2", "msegData3", "msegData4", "stepSeqData0", "stepSeqData1",
                                  "stepSeqData2", "arpData0", "fxBusData1", "fxBusData2", "fxBusData3" };
    // Four oscillator banks, five envelopes, three step sequencers, one arpeggio and three effect
    // buses make 16. A loaded sampler sound adds one more, as
    // SamplerSoundTravelsBetweenTheBanksAndTheEnvelopes shows.
    ASSERT_EQ (chunk->getNumChildElements(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (chunk->getChildElement (i)->getTagName(), names[i]);
    EXPECT_EQ (chunk->getChildElement (0)->getStringAttribute ("waveTableName"), "Basic Saw");
}

TEST (NebulorPatchXml, NumbersUseSixSignificantDigits)
{
    // Trailing zeros are dropped, and the exponent form begins below 0.0001 and from a million
    // upwards. So 0.000123 stays plain, 0.00001 becomes 1e-05, and 1234567 is rounded to
    // 1.23457e+06.
    const std::pair<double, const char*> cases[] = {
        { 0.5, "0.5" }, { -60.0, "-60" }, { 440.0, "440" }, { 0.000123, "0.000123" }, { 0.00001, "1e-05" },
        { 1234567.0, "1.23457e+06" }, { 123456.0, "123456" }, { 0.0, "0" },
    };
    for (auto& [value, text] : cases)
        EXPECT_EQ (ZIRKAudioProcessor::formatPatchNumber (value), text) << value;
}

TEST (NebulorStateChunk, FreshAndEditedChunksRestoreIntoAFreshInstanceUnchanged)
{
    // Hosts restore state on their message thread, which never renders; this test thread may
    // have rendered blocks in earlier tests and so count as an audio thread.
    std::thread messageThread ([] { restoreFreshAndEditedChunks(); });
    // Joined before the test ends, so the checks made on the other thread still count for this
    // test. A failed ASSERT there only leaves the helper function.
    messageThread.join();
}

namespace
{
// Returns void because GoogleTest's ASSERT macros need that. Both halves store a state, restore it
// into a new processor and store it again, and the two blocks must match byte for byte.
void restoreFreshAndEditedChunks()
{
    auto source = makeProcessor();
    const auto fresh = stateOf (*source);
    {
        // A new processor for each half, so nothing from the fresh state can help the edited one
        // to pass.
        auto target = makeProcessor();
        target->setStateInformation (fresh.getData(), (int) fresh.getSize());
        EXPECT_EQ (stateOf (*target), fresh);
        EXPECT_EQ (target->getErrorCode(), 0);
    }

    // Edited: parameters of every kind, a full 256-position bank, step pattern, arpeggio,
    // effect order and header.
    setParam (*source, "m_fMasterVolumedB", 0.25f);
    setParam (*source, "m_fPortamento", 0.7f);
    setParam (*source, "m_bMSEGSynch_MSEG2", 1.0f);
    setParam (*source, "m_uMSEGTimeBeats_MSEG2", 0.6f);
    fillBankWith256Positions (*source);
    auto& settings = source->getEngine().getSettings();
    settings.arpData.loadBuiltInPattern (5);
    settings.stepSeq[1].initStepSeqStairs();
    source->getEngine().getFXBus (1).swapPositionsInSequence (0, 3);
    source->getPresetData().getCurrentPreset().name = "Edited";
    source->getPresetData().getCurrentPreset().mpePreset = true;

    const auto edited = stateOf (*source);
    // Makes sure the edits reach the stored state. Without a difference the second round trip
    // would only repeat the first.
    ASSERT_NE (edited, fresh);

    auto target = makeProcessor();
    target->setStateInformation (edited.getData(), (int) edited.getSize());
    EXPECT_EQ (target->getErrorCode(), 0);
    EXPECT_EQ (stateOf (*target), edited);

    // Numbers are stored as text with six significant digits, so a value may come back slightly
    // off even though its text is identical.
    for (auto* id : { "m_fMasterVolumedB", "m_fPortamento", "m_bMSEGSynch_MSEG2", "m_uMSEGTimeBeats_MSEG2" })
        EXPECT_NEAR (paramValue (*target, id), paramValue (*source, id), 1.0e-5f) << id;

    auto sourceTable = source->getEngine().getPoly().getOscillatorBank (1).getWavetable();
    auto targetTable = target->getEngine().getPoly().getOscillatorBank (1).getWavetable();
    ASSERT_EQ (targetTable->getNumPositions(), 256);
    EXPECT_EQ (targetTable->getWaveTableName(), "Noise 256");
    // The first, a middle and the last position are compared without tolerance, so the samples
    // must survive storing without rounding.
    for (int pos : { 0, 128, 255 })
        EXPECT_EQ (targetTable->getNaiveTable (pos), sourceTable->getNaiveTable (pos)) << pos;

    // Positions 0 and 3 were swapped in the source, so a sequence left at its default would differ
    // here.
    EXPECT_EQ (target->getEngine().getFXBus (1).getFXSequence(), source->getEngine().getFXBus (1).getFXSequence());
    EXPECT_EQ (target->getPresetData().getCurrentPreset().name, "Edited");
    EXPECT_TRUE (target->getPresetData().getCurrentPreset().mpePreset);
}
} // namespace

TEST (NebulorStateChunk, EachAcceptedVersionLoadsAndOthersChangeNothing)
{
    auto p = makeProcessor();
    auto xml = chunkOf (*p);
    paramElement (*xml, "m_fPortamento")->setAttribute ("text", "0.25");

    struct Case { const char* version; bool loads; bool legacySkew; };
    // The two older versions load and switch the legacy skew on, while 2.20000 loads with it off.
    // An unknown or empty version is refused, and the flag stays off as in a new instance.
    const Case cases[] = {
        { "ZIRKNebulorParamsV2.00000", true, true },  { "ZIRKNebulorParamsV2.10000", true, true },
        { "ZIRKNebulorParamsV2.20000", true, false }, { "ZIRKNebulorParamsV3.00000", false, false },
        { "", false, false },
    };

    for (auto& c : cases)
    {
        // A new target for each case, since the name, the volume or the skew flag left by one case
        // would blur the next.
        auto target = makeProcessor();
        setParam (*target, "m_fMasterVolumedB", 0.1f);
        xml->setAttribute ("PatchVersion", c.version);
        xml->setAttribute ("PatchName", juce::String ("Version ") + c.version);
        const auto block = binaryOf (*xml);
        target->setStateInformation (block.getData(), (int) block.getSize());

        // Refusing a version is not an error: the code stays 0 for the cases that do not load as
        // well.
        EXPECT_EQ (target->getErrorCode(), 0) << c.version;
        EXPECT_EQ (target->getEngine().getSettings().legacyModMatrixSkew.load(), c.legacySkew) << c.version;
        const auto name = target->getPresetData().getCurrentPreset().name;
        EXPECT_EQ (name, c.loads ? juce::String ("Version ") + c.version : juce::String ("Init Patch")) << c.version;
        // A refused chunk leaves the edit; a loaded one brings the stored default back.
        EXPECT_EQ (paramValue (*target, "m_fMasterVolumedB") == 0.1f, ! c.loads) << c.version;
    }
}

TEST (NebulorStateChunk, OldIdsAreMigratedAndUnknownIdsDroppedFromLaterVersions)
{
    auto p = makeProcessor();
    auto xml = chunkOf (*p);

    // The document is written with today's id, then renamed to the old one to imitate an earlier
    // patch. The lookup has to come first, as the element is not found under this id afterwards.
    auto* mbcomp = paramElement (*xml, "m_bMBCompOffOn");
    ASSERT_NE (mbcomp, nullptr);
    mbcomp->setAttribute ("id", "m_bMultibandCompressorOffOn");
    mbcomp->setAttribute ("text", "On");

    // An unknown id, then a known one right behind it that must still be converted.
    auto* unknown = new juce::XmlElement ("PARAM");
    unknown->setAttribute ("id", "m_fNoSuchParameter");
    unknown->setAttribute ("text", "3");
    // Index 0 puts the unknown entry ahead of all parameters. The document takes ownership of the
    // element, so it is not deleted here.
    xml->insertChildElement (unknown, 0);
    paramElement (*xml, "m_fMasterVolumedB")->setAttribute ("text", "-12");

    // The old id must be understood in both versions, so the migration may not depend on the
    // version number alone.
    for (auto* version : { "ZIRKNebulorParamsV2.10000", "ZIRKNebulorParamsV2.20000" })
    {
        xml->setAttribute ("PatchVersion", version);
        auto target = makeProcessor();
        const auto block = binaryOf (*xml);
        target->setStateInformation (block.getData(), (int) block.getSize());

        auto* parameter = target->getParameterTree().getParameter ("m_bMBCompOffOn");
        ASSERT_NE (parameter, nullptr);
        // Compares with the parameter's own text for 1.0, so the test does not rely on how the on
        // state is spelled.
        EXPECT_EQ (parameter->getCurrentValueAsText(), parameter->getText (1.0f, 100)) << version;
        // The stored text is in the parameter's own units, so the normalised value is converted
        // back before it is compared with -12.
        EXPECT_NEAR (target->getParameterTree().getParameter ("m_fMasterVolumedB")->convertFrom0to1 (
                         paramValue (*target, "m_fMasterVolumedB")), -12.0f, 1.0e-3f) << version;
        EXPECT_FALSE (target->getParameterTree().state.getChildWithProperty ("id", "m_fNoSuchParameter").isValid());
    }
}

TEST (NebulorStateChunk, DamagedChunksReportTheirCodeAndKeepTheInstrument)
{
    auto p = makeProcessor();
    const auto good = chunkOf (*p);

    // Each case works on its own deep copy, so the three kinds of damage do not add up.
    auto withoutBank = std::make_unique<juce::XmlElement> (*good);
    withoutBank->getChildByName ("chunkData")->removeChildElement (
        withoutBank->getChildByName ("chunkData")->getChildByName ("oscBank2"), true);

    auto badTable = std::make_unique<juce::XmlElement> (*good);
    // One more than a table can hold would do; 300 lies clearly above the limit of 256 positions.
    badTable->getChildByName ("chunkData")->getChildByName ("oscBank0")->setAttribute ("numPositions", 300);

    auto noChunk = std::make_unique<juce::XmlElement> (*good);
    noChunk->removeChildElement (noChunk->getChildByName ("chunkData"), true);
    // The header itself is intact and carries a new name. The unchanged state below shows that it
    // is not applied when the rest is missing.
    noChunk->setAttribute ("PatchName", "Headless");

    struct Case { const char* what; juce::XmlElement* xml; int code; };
    const Case cases[] = { { "missing bank", withoutBank.get(), 8 }, { "bad wavetable", badTable.get(), 9 },
                           { "no chunk", noChunk.get(), 10 } };

    for (auto& c : cases)
    {
        auto target = makeProcessor();
        // Moves one parameter off its default, so a target that was reset instead of left alone
        // would be noticed.
        setParam (*target, "m_fPortamento", 0.4f);
        const auto before = stateOf (*target);
        const auto block = binaryOf (*c.xml);
        target->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (target->getErrorCode(), c.code) << c.what;
        EXPECT_EQ (stateOf (*target), before) << c.what;
        // A load that fails must also withdraw any request to suspend the engine, or the
        // instrument would stay silent.
        EXPECT_FALSE (target->getEngine().isSuspendRequested()) << c.what;
    }
}

TEST (NebulorStateChunk, HeaderFieldsReadAsStored)
{
    auto p = makeProcessor();
    auto xml = chunkOf (*p);
    xml->removeAttribute ("PatchMPEBendRange");
    xml->removeAttribute ("PatchMPEPreset");
    xml->setAttribute ("PatchCategory", "BA");
    xml->setAttribute ("CustomModulator3Text", "Knee");

    auto target = makeProcessor();
    // Set beforehand, so the false below has to come from the load. A missing flag means off, not
    // "keep the current value".
    target->getPresetData().getCurrentPreset().mpePreset = true;
    const auto block = binaryOf (*xml);
    target->setStateInformation (block.getData(), (int) block.getSize());

    const auto& current = target->getPresetData().getCurrentPreset();
    EXPECT_EQ (current.mpeBendRange, 0);
    EXPECT_FALSE (current.mpePreset);
    EXPECT_EQ (current.category, "BA");
    EXPECT_EQ (current.customModulator3, "Knee");
    // The name is still the one of the init patch, but a patch restored from a chunk does not
    // count as one.
    EXPECT_FALSE (current.isInit);
}

TEST (NebulorStateChunk, TruncatedOversizedAndGarbageDataChangeNothing)
{
    auto p = makeProcessor();
    setParam (*p, "m_fPortamento", 0.4f);
    // The one processor takes all the damaged blocks in turn and must store exactly this state
    // after each of them.
    const auto good = stateOf (*p);

    std::vector<juce::MemoryBlock> bad;
    // The length field still announces the full text, of which only half is present.
    bad.emplace_back (good.getData(), good.getSize() / 2);                  // truncated
    bad.emplace_back (good.getData(), (size_t) 8);                          // header only
    auto oversized = good;
    juce::ByteOrder::littleEndianInt (oversized.begin() + 4);
    *reinterpret_cast<juce::uint32*> (static_cast<char*> (oversized.getData()) + 4) = 0x7fffffffu;
    // The length now claims 2147483647 bytes, and the middle third of the block is gone, so
    // neither the size nor the text can be relied on.
    oversized.removeSection (oversized.getSize() / 3, oversized.getSize() / 3);
    bad.push_back (oversized);                                              // length beyond data
    // The frame is correct: the length 0x10 matches the 16 characters, and sizeof includes the
    // closing zero. Only the XML is broken, so this case gets past the frame and has to be stopped
    // by the parser.
    const char garbage[] = "VC2!\x10\x00\x00\x00<<<<>>>>&&&&\"\"\"\"";
    bad.emplace_back (garbage, sizeof (garbage));
    juce::MemoryBlock noise (4096);
    platform::Random15 random (3);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) (random.next() & 0xff);
    bad.push_back (noise);

    for (size_t i = 0; i < bad.size(); ++i)
    {
        p->setStateInformation (bad[i].getData(), (int) bad[i].getSize());
        // The error code is printed but not tested, so this test sets no rule about which code
        // belongs to which damage.
        EXPECT_EQ (stateOf (*p), good) << "case " << i << " code " << p->getErrorCode();
    }
}

TEST (NebulorStateChunk, MutatedChunksNeverCrashOrHang)
{
    auto p = makeProcessor();
    auto xml = chunkOf (*p);
    const auto original = binaryOf (*xml);
    // With a fixed seed the iteration number in a failure message is enough to find the same
    // mutation again.
    platform::Random15 random (12345);

    for (int iteration = 0; iteration < 120; ++iteration)
    {
        juce::MemoryBlock mutated (original);
        auto* bytes = static_cast<juce::uint8*> (mutated.getData());
        // One to eight edits: the remainder runs from 0 to 7.
        const int edits = 1 + random.next() % 8;
        for (int e = 0; e < edits; ++e)
        {
            // Two draws are joined, as a single one of 15 bits reaches only 32767 and would miss
            // the rear of a larger chunk. Adding 8 spares the mark and the length, so the damage
            // lands in the text behind them.
            const size_t at = 8 + (size_t) ((random.next() << 15 | random.next()) % (int) (mutated.getSize() - 8));
            switch (random.next() % 4)
            {
                case 0: bytes[at] = (juce::uint8) (random.next() & 0xff); break;
                // Characters that matter to XML and to numbers hit tags, quotes and values more
                // often than random bytes do. The string holds 18 of them, which is the divisor.
                case 1: bytes[at] = (juce::uint8) "<>\"=/ 0123456789e-"[random.next() % 18]; break;
                case 2: bytes[at] = '0' + (juce::uint8) (random.next() % 10); break;
                // Cuts the block at the chosen place but leaves at least 9 bytes, so the size
                // minus 8 stays above zero for the next edit. The pointer is fetched again because
                // resizing may move the memory.
                default: mutated.setSize (juce::jmax ((size_t) 9, at)); bytes = static_cast<juce::uint8*> (mutated.getData()); break;
            }
        }
        p->setStateInformation (mutated.getData(), (int) mutated.getSize());
        // A mutated chunk may still load or may be refused, and both are accepted. The engine must
        // not be left waiting in suspension in either case.
        ASSERT_FALSE (p->getEngine().isSuspendRequested()) << "iteration " << iteration;
    }

    // Still a working instrument afterwards.
    p->setStateInformation (original.getData(), (int) original.getSize());
    EXPECT_EQ (p->getErrorCode(), 0);
    // The good chunk has to replace whatever the mutated ones left behind, so the bytes match the
    // starting state again.
    EXPECT_EQ (stateOf (*p), original);
}

TEST (NebulorStateChunk, SamplerSoundTravelsBetweenTheBanksAndTheEnvelopes)
{
    auto p = makeProcessor();
    juce::AudioBuffer<float> audio (1, 500);
    for (int i = 0; i < 500; ++i)
        audio.setSample (0, i, std::sin ((float) i * 0.05f));
    juce::BigInteger notes;
    // Sets the bits 0 to 127, which assigns the sound to all MIDI notes.
    notes.setRange (0, 128, true);
    p->getEngine().getPoly().getSynthSound()->setSamplerSound (new ZIRKSamplerSound ("Hum", audio, 500, 44100, notes, 57));

    auto xml = chunkOf (*p);
    auto* chunk = xml->getChildByName ("chunkData");
    ASSERT_EQ (chunk->getNumChildElements(), 17);
    // The sample element sits at index 4, right after the four oscillator banks, and moves the
    // envelopes back by one.
    EXPECT_EQ (chunk->getChildElement (4)->getTagName(), "sampleData");
    EXPECT_EQ (chunk->getChildElement (5)->getTagName(), "msegData0");

    auto target = makeProcessor();
    const auto block = binaryOf (*xml);
    target->setStateInformation (block.getData(), (int) block.getSize());
    auto sound = target->getEngine().getPoly().getSamplerSound();
    ASSERT_NE (sound, nullptr);
    EXPECT_EQ (sound->getName(), "Hum");
    EXPECT_EQ (sound->getMidiRootNote(), 57);
    // The restored sound must also be reported as changed, not just be present in the synthesiser.
    EXPECT_NE (target->getEngine().getPoly().getSynthSound()->getChangedSamplerSound(), nullptr);

    // A reset has to drop the sound, otherwise it would go on being stored with the init patch.
    target->initializeToDefaults();
    EXPECT_EQ (target->getEngine().getPoly().getSamplerSound(), nullptr);
}

TEST (NebulorPatchReset, InitPatchHasDefaultsASawInBankAAndSilenceElsewhere)
{
    auto p = makeProcessor();
    // A moved parameter, an error code and the legacy flag are set first, so the reset has
    // something to undo in each of these places.
    setParam (*p, "m_fPortamento", 0.8f);
    p->setErrorState (9);
    p->getEngine().getSettings().legacyModMatrixSkew = true;
    p->initializeToDefaults();

    EXPECT_EQ (p->getErrorCode(), 0);
    EXPECT_FALSE (p->isErrorSet());
    EXPECT_FALSE (p->getEngine().getSettings().legacyModMatrixSkew.load());
    for (auto* parameter : p->getParameters())
        ASSERT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1.0e-5f) << parameter->getName (64);

    auto saw = p->getEngine().getPoly().getOscillatorBank (0).getWavetable();
    ASSERT_EQ (saw->getNumPositions(), 1);
    EXPECT_EQ (saw->getWaveTableName(), "Basic Saw");
    const auto& cycle = saw->getNaiveTable (0);
    EXPECT_EQ (cycle[0], 0.0f);
    // The cycle starts at zero and rises from sample 10 to 100, as the first part of a saw does.
    EXPECT_GT (cycle[100], cycle[10]);
    CZIRKWaveTablePosition* record = nullptr;
    ASSERT_TRUE (saw->getPosition (0, record));
    // The saw counts as real content in bank A. The silent positions of the other banks are marked
    // initial, which the loop below checks.
    EXPECT_FALSE (record->isInitial);

    for (int bank = 1; bank < 4; ++bank)
    {
        auto table = p->getEngine().getPoly().getOscillatorBank (bank).getWavetable();
        ASSERT_EQ (table->getNumPositions(), 1) << bank;
        for (float sample : table->getNaiveTable (0))
            ASSERT_EQ (sample, 0.0f) << bank;
        ASSERT_TRUE (table->getPosition (0, record));
        EXPECT_TRUE (record->isInitial) << bank;
    }
}

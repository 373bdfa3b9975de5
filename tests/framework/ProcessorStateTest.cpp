// The processor's state: the host chunk, the state XML, host bindings from
// "attachments", the stored default state and state calls from other threads.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "framework/PlainXml.h"
#include "framework/PluginPaths.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProcessor.h"

using tarnello::test::chunkText;
using tarnello::test::setStateFromText;
using tarnello::test::stateChunk;
using tarnello::test::TestProcessor;

namespace
{
// Expected text of the default rack's chunk: one fake module in slot 0 with its parameters at
// their defaults and bound to host parameters 0, 1 and 2. It is compared byte for byte, so any
// change to attribute order, spacing, the leading declaration or the number of decimals written
// per parameter breaks TheDefaultRackWritesThisChunk.
const char* const defaultRackXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
    "<state oversampling=\"0\" oversamplingType=\"IIR\" preset=\"\" presetGroup=\"\">"
    "<slots><fake index=\"0\" Gain=\"1.00\" Low_Cut=\"0\" Time=\"240.0\" attachments=\"Gain:0,Low Cut:1,Time:2\"/></slots>"
    "</state>";

juce::uint32 readLittleEndian (const juce::MemoryBlock& block, size_t offset)
{
    // The caller must make sure offset plus four bytes lies inside the block, which is why the
    // test asserts the chunk is longer than 9 bytes before reading words at offsets 0 and 4.
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

juce::String moduleElement (const juce::String& attributes)
{
    // The attributes are pasted in as raw text, so any quotes inside them must already be escaped.
    // This lets a test vary only the module element while the root and slots stay fixed.
    return "<state><slots><fake index=\"0\" " + attributes + "/></slots></state>";
}

// The stored default as the editor writes it: a "State" element in JUCE's envelope, in base 64.
juce::String encodeDefault (const juce::MemoryBlock& envelope)
{
    // JUCE's encoding puts the byte count and a dot in front of the base 64 text. The
    // corrupt-default cases below tamper with exactly that prefix.
    return envelope.toBase64Encoding();
}

juce::MemoryBlock envelopeOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    // copyXmlToBinary produces the same envelope that getStateInformation hands to a host, so a
    // chunk built here goes through setStateInformation's full path.
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// A state whose slots hold elements nested far deeper than any state of ours: a
// parser that recurses per level runs out of stack on it.
juce::String deeplyNested (int levels = 200000)
{
    juce::MemoryOutputStream text;
    text << "<state><slots>";
    // Elements are only opened and never closed. Each level adds 16 bytes, so the default of
    // 200000 levels gives about 3.2 MB, and 50000 levels give about 800 KB.
    for (int i = 0; i < levels; ++i)
        text << "<fake index=\"0\">";
    return text.toString();
}

// An envelope around bytes that need not be XML.
juce::MemoryBlock rawEnvelope (const void* text, size_t size, juce::uint32 lengthField, bool terminate)
{
    juce::MemoryOutputStream out;
    // The envelope is written field by field, so its header can disagree with its body.
    // MemoryOutputStream::writeInt writes little-endian, the same order readLittleEndian reads.
    out.writeInt ((int) 0x21324356);
    // The length field is taken as given and not from size. This lets cases claim zero, 0xffffffff
    // (minus one when read as signed) or far more bytes than follow.
    out.writeInt ((int) lengthField);
    out.write (text, size);
    // Without the terminator the text is not zero-ended, so a reader that trusts the length field
    // or scans for a zero would run past the body.
    if (terminate)
        out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace

//==============================================================================
TEST (ProcessorState, TheDefaultRackWritesThisChunk)
{
    TestProcessor processor;
    // With no stored default this builds the default modules and binds them, producing the rack
    // that defaultRackXml describes.
    processor.loadDefaultState();

    const auto chunk = stateChunk (processor);

    // JUCE's envelope: magic, length of the text, the text, a terminating zero.
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (readLittleEndian (chunk, 0), 0x21324356u);
    // The length field counts only the text: the 8 header bytes plus the trailing zero make up the
    // 9 that is subtracted.
    EXPECT_EQ (readLittleEndian (chunk, 4), (juce::uint32) chunk.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (chunk.getData())[chunk.getSize() - 1], 0);

    EXPECT_EQ (chunkText (chunk), defaultRackXml);
    // For a default text of 300 bytes, for example, the chunk would be 309 bytes: 8 of header, 300
    // of text and 1 terminator.
    EXPECT_EQ (chunk.getSize(), std::strlen (defaultRackXml) + 9);
}

TEST (ProcessorState, AnEmptyRackWritesSlotsWithoutChildrenAndAnUnboundModuleEmptyAttachments)
{
    TestProcessor processor;
    // The ampersand and double quotes check that preset names are escaped as attribute values when
    // written.
    processor.presetsManager->currentPreset.name = "Dark & \"Wide\"";
    processor.presetsManager->currentPreset.groupName = "Mine";

    EXPECT_EQ (
        chunkText (stateChunk (processor)),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
        "<state oversampling=\"0\" oversamplingType=\"IIR\" preset=\"Dark &amp; &quot;Wide&quot;\" presetGroup=\"Mine\">"
        "<slots/></state>");

    // The module is added with false as the last argument, and the saved element below shows an
    // empty attachments attribute. With true, as in AStaleBindingNeverKeepsAReplacedModuleAlive,
    // Gain ends up bound to host parameter 0.
    processor.addModule (FakeModule::typeName, 0, false);
    // Time is written with one decimal ("1500.0") and Gain with two ("1.00"), so each parameter
    // writes its own number of decimals.
    processor.fake()->time->setValue (1500.0);

    juce::XmlElement root ("Preset");
    root.createNewChildElement ("other");
    // The root already holds a child and is named Preset rather than state. This shows that
    // saveStateToXml appends "slots" to whatever root it is given instead of replacing its
    // children.
    processor.saveStateToXml (&root);

    // "slots" goes last, whatever the root holds already.
    ASSERT_EQ (root.getNumChildElements(), 2);
    EXPECT_EQ (root.getChildElement (1)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<slots><fake index=\"0\" Gain=\"1.00\" Low_Cut=\"0\" Time=\"1500.0\" attachments=\"\"/></slots>");
}

TEST (ProcessorState, RoundTripGivesTheSameBytes)
{
    TestProcessor first;
    first.loadDefaultState();
    auto* module = first.fake();
    ASSERT_NE (module, nullptr);
    module->gain->setValue (0.37);
    module->lowCut->setValue (1.0);
    module->time->setValue (1234.0);
    first.presetsManager->currentPreset.name = "Warm";
    first.presetsManager->currentPreset.groupName = "Mine";

    const auto chunk = stateChunk (first);

    TestProcessor second;
    // Clearing the flag first proves that a successful setStateInformation sets it again.
    second.rebuildEditors = false;
    second.setStateInformation (chunk.getData(), (int) chunk.getSize());

    // Equal bytes mean writing is deterministic: values, bindings and preset names come back to
    // the same text. This also includes the attachments order, which follows the module's
    // parameter order.
    EXPECT_EQ (stateChunk (second), chunk);
    EXPECT_TRUE (second.rebuildEditors.load());

    auto* restored = second.fake();
    ASSERT_NE (restored, nullptr);
    EXPECT_DOUBLE_EQ (restored->gain->getValue(), 0.37);
    EXPECT_EQ (restored->lowCut->getValue(), 1.0);
    EXPECT_DOUBLE_EQ (restored->time->getValue(), 1234.0);
    // Restored bindings mark the module as attached. In contrast, a state with an empty
    // attachments attribute leaves paramsAttached false.
    EXPECT_TRUE (restored->paramsAttached.load());
    EXPECT_EQ (second.boundName (0), "Gain");
    EXPECT_EQ (second.boundName (1), "Low Cut");
    EXPECT_EQ (second.boundName (2), "Time");
    EXPECT_EQ (second.presetsManager->currentPreset.name, "Warm");
    EXPECT_EQ (second.presetsManager->currentPreset.groupName, "Mine");
}

TEST (ProcessorState, HostStateSetsThePresetNamesAndForgetsTheIndices)
{
    TestProcessor processor;
    auto& current = processor.presetsManager->currentPreset;

    current.name = "Old";
    current.groupName = "Old Group";
    // Non-negative indices set beforehand show that loading a host state resets them whatever they
    // were.
    current.index = 4;
    current.groupIndex = 2;
    setStateFromText (processor, "<state preset=\"Bright\" presetGroup=\"Factory\"><slots/></state>");
    EXPECT_EQ (current.name, "Bright");
    EXPECT_EQ (current.groupName, "Factory");
    // A state carries only the preset's names, so both indices drop to -1 even when the names are
    // present.
    EXPECT_EQ (current.index, -1);
    EXPECT_EQ (current.groupIndex, -1);

    current.index = 1;
    current.groupIndex = 1;
    setStateFromText (processor, "<state><slots/></state>");
    // When the preset attributes are absent, the names become empty rather than keeping their old
    // values.
    EXPECT_EQ (current.name, juce::String());
    EXPECT_EQ (current.groupName, juce::String());
    EXPECT_EQ (current.index, -1);
    EXPECT_EQ (current.groupIndex, -1);
}

TEST (ProcessorState, SavedValuesAndMissingOnesRestore)
{
    TestProcessor processor;

    setStateFromText (processor, moduleElement ("Gain=\"0.25\" Low_Cut=\"1\" Time=\"240.0\" attachments=\"\""));
    ASSERT_NE (processor.fake(), nullptr);
    EXPECT_DOUBLE_EQ (processor.fake()->gain->getValue(), 0.25);
    EXPECT_EQ (processor.fake()->lowCut->getValue(), 1.0);
    // Time is checked through its text at the parameter's own decimals, which is the form it is
    // saved in.
    EXPECT_EQ (juce::String (processor.fake()->time->getValue(), processor.fake()->time->getDecimals()), "240.0");

    // Attributes that are missing fall back to the defaults; unknown ones are ignored.
    setStateFromText (processor, moduleElement ("Low_Cut=\"1\" Colour=\"red\""));
    ASSERT_NE (processor.fake(), nullptr);
    EXPECT_DOUBLE_EQ (processor.fake()->gain->getValue(), 1.0);
    EXPECT_EQ (processor.fake()->lowCut->getValue(), 1.0);
    EXPECT_DOUBLE_EQ (processor.fake()->time->getValue(), 240.0);
    // This state has no attachments attribute, so nothing is bound and the module is not marked as
    // attached.
    EXPECT_FALSE (processor.fake()->paramsAttached.load());
}

//==============================================================================
namespace
{
// One parse case: the attachments text, or null to leave the attribute out, and the bindings
// expected afterwards as (host index, parameter name) pairs.
struct AttachmentCase
{
    const char* attachments; // null: no attribute at all
    // The expected bindings. When this list is empty, no host parameter may end up bound.
    std::vector<std::pair<int, const char*>> bound;
};
} // namespace

TEST (ProcessorState, AttachmentsBindOneToOneAndSkipWhatTheyCannotBind)
{
    // These cases show the rules. Names are case-sensitive. A missing index reads 0, and digits
    // stop at the first non-digit ("2x" gives 2). Only indices 0 to 23 bind. Empty items are
    // skipped. Quotes keep a comma or colon inside a name. The later of two items wins for both
    // host and module parameter: for "Gain:0,Time:1,Gain:1", Gain first takes 0, Time takes 1,
    // then Gain moves from 0 to 1 and unbinds Time, leaving only Gain on 1.
    const AttachmentCase cases[] = {
        { nullptr, {} },
        { "", {} },
        { "Gain:3", { { 3, "Gain" } } },
        { "Gain", { { 0, "Gain" } } },
        { "Gain:", { { 0, "Gain" } } },
        { "Gain:23", { { 23, "Gain" } } },
        { "Gain:24", {} },
        { "Gain:99", {} },
        { "Gain:-1", {} },
        { "Gain:-2147483648", {} },
        { "Gain:99999999999999999999", {} },
        { "Nope:1", {} },
        { "gain:1", {} },
        { "Low Cut:5,Time:6", { { 5, "Low Cut" }, { 6, "Time" } } },
        { "Gain:2x", { { 2, "Gain" } } },
        { ",,Gain:1,", { { 1, "Gain" } } },
        // quoted parts
        { "\"Low Cut\":4", { { 4, "Low Cut" } } },
        { "Gain:\"7\"", { { 7, "Gain" } } },
        { "\"Gain,Time\":1", {} },
        { "\"Gain:1\"", {} },
        // duplicates: the later item wins, and nothing is bound twice
        { "Gain:0,Time:0", { { 0, "Time" } } },
        { "Gain:0,Gain:1", { { 1, "Gain" } } },
        { "Gain:0,Gain:0", { { 0, "Gain" } } },
        { "Gain:0,Time:0,Gain:0", { { 0, "Gain" } } },
        { "Gain:0,Time:1,Gain:1", { { 1, "Gain" } } },
    };

    for (const auto& c : cases)
    {
        // The trace labels each failure with its attachments text, or "(none)" when the attribute
        // is absent.
        SCOPED_TRACE (c.attachments == nullptr ? "(none)" : c.attachments);

        TestProcessor processor;
        tarnello::test::HostListener host;
        processor.addListener (&host);

        juce::XmlElement state ("state");
        // The state is built as an XmlElement rather than as text, so JUCE escapes the quotes in
        // the quoted-part cases.
        auto* element = state.createNewChildElement ("slots")->createNewChildElement ("fake");
        element->setAttribute ("index", 0);
        if (c.attachments != nullptr)
            element->setAttribute ("attachments", c.attachments);
        const auto chunk = envelopeOf (state);
        // Each case gets a fresh processor, so bindings from one case cannot leak into the next.
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

        auto* module = processor.fake();
        ASSERT_NE (module, nullptr);

        // The host exposes 24 parameters, indices 0 to 23, which is why "Gain:23" binds and
        // "Gain:24" does not.
        for (int i = 0; i < 24; ++i)
        {
            // An index that no expected pair names must come back with an empty bound name.
            juce::String expected;
            for (const auto& [index, name] : c.bound)
                if (index == i)
                    expected = name;
            EXPECT_EQ (processor.boundName (i), expected) << "host parameter " << i;
        }

        // Every module parameter points back at the host parameter bound to it, and only there.
        for (auto* param : module->params)
        {
            // Binding must go both ways: a module parameter left out of the expected list must
            // report no host parameter at all, not a stale one.
            HostParameter* expected = nullptr;
            for (const auto& [index, name] : c.bound)
                if (param->name == name)
                    expected = processor.getHostParameter (index);
            EXPECT_EQ (param->getHostParameter(), expected) << param->name;
        }

        // The module counts as attached exactly when at least one binding survived parsing.
        EXPECT_EQ (module->paramsAttached.load(), ! c.bound.empty());
        // The host hears that parameter info changed on every load, even an empty one. Value
        // change notices come only for indices that were actually bound.
        EXPECT_GE (host.parameterInfoChanges.load(), 1);
        if (c.bound.empty())
        {
            EXPECT_EQ (host.parameterChanges.load(), 0);
        }
        for (const auto& [index, name] : c.bound)
            EXPECT_GE (host.changesPerIndex[index].load(), 1) << name;

        // Saving writes back exactly what is bound, in parameter order.
        juce::StringArray items;
        // The expected text is built by walking the module's parameters in their own order. For
        // "Low Cut:5,Time:6" this gives "Low Cut:5,Time:6", and for "Gain:0,Time:0" only "Time:0".
        for (auto* param : module->params)
            for (const auto& [index, name] : c.bound)
                if (param->name == name)
                    items.add (param->name + ":" + juce::String (index));
        const auto saved = juce::parseXML (chunkText (stateChunk (processor)));
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getChildByName ("slots")->getChildByName ("fake")->getStringAttribute ("attachments"),
                   items.joinIntoString (","));

        // The listener is declared after the processor and so is destroyed before it. Removing it
        // here keeps the processor from holding a pointer to a destroyed listener.
        processor.removeListener (&host);
    }
}

TEST (ProcessorState, ADoubledHostParameterDrivesOnlyTheLaterParameter)
{
    TestProcessor processor;
    // Both items name host parameter 0, so by the later-wins rule only Time stays bound to it.
    setStateFromText (processor, moduleElement ("attachments=\"Gain:0,Time:0\""));
    auto* module = processor.fake();
    ASSERT_NE (module, nullptr);

    const auto gainBefore = module->gain->getValue();
    // A normalised 1.0 on host parameter 0 puts Time at 4000, while Gain must not move because its
    // binding was taken away.
    processor.getHostParameter (0)->setValue (1.0f);
    EXPECT_DOUBLE_EQ (module->time->getValue(), 4000.0);
    EXPECT_DOUBLE_EQ (module->gain->getValue(), gainBefore);
}

TEST (ProcessorState, AStaleBindingNeverKeepsAReplacedModuleAlive)
{
    TestProcessor processor;
    // Several bindings are made, including a doubled host index and a doubled module parameter, to
    // give the old module as many links as possible.
    setStateFromText (processor, moduleElement ("attachments=\"Gain:0,Gain:1,Time:5,Low Cut:5\""));
    std::weak_ptr<ModuleProcessor> old = processor.getModule (0);
    ASSERT_FALSE (old.expired());

    setStateFromText (processor, moduleElement ("attachments=\"\""));
    // Loading a state with empty attachments must unbind every one of the 24 host parameters,
    // including those that pointed into the replaced module.
    for (int i = 0; i < 24; ++i)
        EXPECT_FALSE (processor.getHostParameter (i)->isBound()) << i;

    // The release pool's callback is run directly to drain it now. Once drained, nothing may still
    // own the old module, so no host binding holds a strong reference to it.
    processor.moduleFactory->releasePool.timerCallback();
    EXPECT_TRUE (old.expired());

    // Automatic binding finds the whole pool free again.
    processor.removeModule (0);
    // Added again with automatic binding (the true argument), Gain takes host parameter 0, which
    // shows that the stale bindings freed every entry.
    processor.addModule (FakeModule::typeName, -1, true);
    EXPECT_EQ (processor.boundName (0), "Gain");
}

//==============================================================================
TEST (ProcessorState, TheRackLoadsFromSlotsUnderAnyRootAndSpelling)
{
    struct LoadCase
    {
        const char* xml;
        bool loads;
    };

    // The slots element is matched in any letter case under any root name. An index attribute that
    // is missing or has trailing letters reads 0. Indices other than 0, unknown element names and
    // states without a slots element load no module.
    const LoadCase cases[] = {
        { "<state><slots><fake index=\"0\" Gain=\"0.5\" attachments=\"Gain:1\"/></slots></state>", true },
        { "<State><slots><fake index=\"0\" Gain=\"0.5\" attachments=\"Gain:1\"/></slots></State>", true },
        { "<Preset name=\"p\" group=\"g\"><slots><fake index=\"0\" Gain=\"0.5\" attachments=\"Gain:1\"/></slots></Preset>",
          true },
        { "<state><Slots><fake index=\"0\" Gain=\"0.5\" attachments=\"Gain:1\"/></Slots></state>", true },
        { "<state><SLOTS><fake index=\"0\" Gain=\"0.5\" attachments=\"Gain:1\"/></SLOTS></state>", true },
        { "<state><other/><slots><fake Gain=\"0.5\" attachments=\"Gain:1\"/></slots></state>",
          true }, // no index reads 0
        { "<state><slots><fake index=\"0abc\" Gain=\"0.5\" attachments=\"Gain:1\"/></slots></state>", true },
        { "<state/>", false },
        { "<state><slot><fake index=\"0\"/></slot></state>", false },
        { "<state><slots/></state>", false },
        { "<state><slots><unknown index=\"0\" attachments=\"Gain:1\"/></slots></state>", false },
        { "<state><slots><fake index=\"1\" attachments=\"Gain:1\"/></slots></state>", false },
        { "<state><slots><fake index=\"-1\" attachments=\"Gain:1\"/></slots></state>", false },
        { "<state><slots><fake index=\"-2147483648\" attachments=\"Gain:1\"/></slots></state>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        TestProcessor processor;
        processor.loadDefaultState();
        // A weak reference to the default module lets the test see it released, without the test
        // itself keeping it alive.
        std::weak_ptr<ModuleProcessor> previous = processor.getModule (0);

        setStateFromText (processor, c.xml);

        // The previous module is gone in every case, and its bindings with it.
        EXPECT_NE (processor.getModule (0), previous.lock());
        processor.moduleFactory->releasePool.timerCallback();
        EXPECT_TRUE (previous.expired());

        if (c.loads)
        {
            ASSERT_NE (processor.fake(), nullptr);
            EXPECT_DOUBLE_EQ (processor.fake()->gain->getValue(), 0.5);
            EXPECT_EQ (processor.boundName (1), "Gain");
        }
        else
        {
            EXPECT_EQ (processor.getModule (0), nullptr);
        }

        for (int i = 0; i < 24; ++i)
        {
            // Host parameter 1 is the only one allowed to stay bound, and only when the case
            // loaded its module.
            if (! (c.loads && i == 1))
            {
                EXPECT_FALSE (processor.getHostParameter (i)->isBound()) << i;
            }
        }
    }
}

TEST (ProcessorState, ASecondModuleElementFindsTheRackFull)
{
    TestProcessor processor;
    // Both elements claim slot 0. The first one fills it, so the second's Gain of 1.5 and its
    // binding to host parameter 2 must have no effect.
    setStateFromText (processor, "<state><slots>"
                                 "<fake index=\"0\" Gain=\"0.5\" attachments=\"Gain:1\"/>"
                                 "<fake index=\"0\" Gain=\"1.5\" attachments=\"Gain:2\"/>"
                                 "</slots></state>");
    ASSERT_NE (processor.fake(), nullptr);
    EXPECT_DOUBLE_EQ (processor.fake()->gain->getValue(), 0.5);
    EXPECT_EQ (processor.boundName (1), "Gain");
    EXPECT_FALSE (processor.getHostParameter (2)->isBound());
    // A fresh processor starts with an empty rack, so this single pool entry is not a module
    // replaced from an earlier load.
    EXPECT_EQ (processor.moduleFactory->releasePool.size(), 1u);
}

TEST (ProcessorState, ChunksThatAreNotAStateChangeNothing)
{
    const char notXml[] = "this is not xml";
    // The text ends on a lead byte 0xf0 with none of the continuation bytes it announces, so the
    // UTF-8 is cut inside a character.
    const char badUtf8[] = { '<', 's', 't', 'a', 't', 'e', (char) 0xf0 };
    const char stateText[] = "<state><slots/></state>";
    juce::MemoryBlock randomBytes (300);
    // A fixed seed makes the random bytes the same on every run, so a failure can be reproduced.
    juce::Random random (42);
    random.fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());
    const auto deep = deeplyNested();

    struct ChunkCase
    {
        const char* what;
        juce::MemoryBlock block;
    };

    std::vector<ChunkCase> cases;
    cases.push_back ({ "four bytes", juce::MemoryBlock ("abcd", 4) });
    cases.push_back ({ "random bytes", randomBytes });
    cases.push_back ({ "wrong magic", [&] {
                          auto b = rawEnvelope (stateText, sizeof (stateText) - 1, sizeof (stateText) - 1, true);
                          // Flipping the lowest bit of the first byte spoils the magic number and
                          // leaves everything else valid.
                          static_cast<char*> (b.getData())[0] ^= 1;
                          return b;
                      }() });
    cases.push_back ({ "zero length", rawEnvelope (stateText, sizeof (stateText) - 1, 0, true) });
    // Read as a signed 32-bit count, 0xffffffff is minus one.
    cases.push_back ({ "negative length", rawEnvelope (stateText, sizeof (stateText) - 1, 0xffffffffu, true) });
    cases.push_back ({ "not xml", rawEnvelope (notXml, sizeof (notXml) - 1, sizeof (notXml) - 1, true) });
    // This claims 0x7fffffff bytes while only 15 follow, with no terminator to stop a scan.
    cases.push_back ({ "not xml, length too long", rawEnvelope (notXml, sizeof (notXml) - 1, 0x7fffffffu, false) });
    cases.push_back ({ "cut inside a character", rawEnvelope (badUtf8, sizeof (badUtf8), sizeof (badUtf8), false) });
    // Only the 8 header bytes are present, with a length of zero.
    cases.push_back ({ "envelope only", rawEnvelope (nullptr, 0, 0, false) });
    cases.push_back ({ "nested far too deep", rawEnvelope (deep.toRawUTF8(), deep.getNumBytesAsUTF8(),
                                                           (juce::uint32) deep.getNumBytesAsUTF8(), true) });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestProcessor processor;
        processor.loadDefaultState();
        const auto module = processor.getModule (0);
        const auto before = stateChunk (processor);
        // Cleared so that the check below proves a refused chunk never asks for the editors to be
        // rebuilt.
        processor.rebuildEditors = false;

        processor.setStateInformation (c.block.getData(), (int) c.block.getSize());

        EXPECT_EQ (processor.getModule (0), module);
        // An unchanged chunk covers values, bindings and preset names together, not just the
        // module's identity.
        EXPECT_EQ (stateChunk (processor), before);
        EXPECT_FALSE (processor.rebuildEditors.load());
    }

    TestProcessor processor;
    processor.loadDefaultState();
    const auto module = processor.getModule (0);
    // A null pointer, a negative size and a zero size must all return without touching the rack.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (stateText, -5);
    processor.setStateInformation (stateText, 0);
    EXPECT_EQ (processor.getModule (0), module);
}

namespace
{
// A chunk of a state the rack would load ("Gain" 0.5, bound to host parameter 3), with
// `moreAttributes` on its module element and `moreElements` after it.
juce::MemoryBlock boundedStateChunk (const std::string& moreAttributes, const std::string& moreElements)
{
    // The text is well-formed and would load with Gain 0.5 on host parameter 3. Only the padding
    // passed in decides whether it crosses a bound.
    const auto text = "<state><slots><fake index=\"0\" Gain=\"0.5\" attachments=\"Gain:3\"" + moreAttributes + "/>"
                      + moreElements + "</slots></state>";
    return rawEnvelope (text.data(), text.size(), (juce::uint32) text.size(), true);
}

// ` <stem>0="" <stem>1="" ...`: on one element, or `perElement` to an element.
std::string attributeList (const std::string& stem, int count)
{
    std::string s;
    // Each attribute costs the stem's length plus the digits plus 4 bytes. For example, ("a", 3)
    // gives ` a0="" a1="" a2=""`, which is 18 bytes.
    for (int i = 0; i < count; ++i)
        s += " " + stem + std::to_string (i) + "=\"\"";
    return s;
}

std::string elementsWithAttributes (const std::string& stem, int count, int perElement)
{
    std::string s;
    // The names stay distinct across elements. For ("name", 10, 4) this gives three more elements
    // holding 4, 4 and 2 attributes, name0 to name9.
    for (int i = 0; i < count; i += perElement)
    {
        s += "<more";
        for (int k = i; k < std::min (count, i + perElement); ++k)
            s += " " + stem + std::to_string (k) + "=\"\"";
        s += "/>";
    }
    return s;
}

std::string sameAttributesOnElements (int perElement, int elements)
{
    std::string s;
    // Every element repeats the same names a0 onwards, so attributes grow without new names: 200
    // per element on 5000 elements is a million attributes over 200 names.
    const auto one = "<more" + attributeList ("a", perElement) + "/>";
    for (int i = 0; i < elements; ++i)
        s += one;
    return s;
}

std::string emptyElements (int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "<more/>";
    return s;
}
} // namespace

TEST (ProcessorState, ChunksPastTheBoundsOfAStateChangeNothing)
{
    // Each would load in time linear in its size, or quadratic in its names as JUCE's
    // name pool has it: twelve megabytes of a million names took over a minute and a half.
    struct Case
    {
        const char* what;
        juce::MemoryBlock chunk;
    };
    // Each case passes one bound and stays within the others. A module with 300 attributes exceeds
    // the 200 allowed, 2000 names exceed a thousand, 10000 elements exceed three thousand, and a 2
    // MiB comment exceeds one megabyte.
    const Case cases[] = {
        { "twelve megabytes of a million attribute names",
          boundedStateChunk (attributeList ("attribute", 1000000), {}) },
        { "a million attributes of two hundred names", boundedStateChunk ({}, sameAttributesOnElements (200, 5000)) },
        { "three hundred attributes on the module", boundedStateChunk (attributeList ("a", 300), {}) },
        { "two thousand names", boundedStateChunk ({}, elementsWithAttributes ("name", 2000, 4)) },
        { "ten thousand elements", boundedStateChunk ({}, emptyElements (10000)) },
        { "a comment of two megabytes", boundedStateChunk ({}, "<!--" + std::string (2u << 20, '-') + " -->") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestProcessor processor;
        processor.loadDefaultState();
        const auto before = stateChunk (processor);

        processor.setStateInformation (c.chunk.getData(), (int) c.chunk.getSize());

        ASSERT_NE (processor.fake(), nullptr);
        // A refused chunk leaves the default rack as it was: Gain at 1.0 and bound to host
        // parameter 0, with host parameter 3 still free.
        EXPECT_DOUBLE_EQ (processor.fake()->gain->getValue(), 1.0);
        EXPECT_EQ (processor.boundName (0), "Gain");
        EXPECT_FALSE (processor.getHostParameter (3)->isBound());
        EXPECT_EQ (stateChunk (processor), before);
    }
}

TEST (ProcessorState, AStateUpToTheBoundsLoads)
{
    // Two hundred attributes on the module, a thousand names, three thousand elements
    // and the rest of a megabyte in a comment.
    auto more = elementsWithAttributes ("name", 800, 4) + emptyElements (2700);
    // The 200 bytes held back cover the envelope, the fixed state text and the comment's
    // delimiters, so the chunk stays below 2^20 bytes yet above the million asserted. The module
    // then has 193 attributes, and there are about 2900 elements counting the 200 that carry the
    // 800 names.
    const auto padding = (1u << 20) - 200 - more.size() - attributeList ("a", 190).size();
    more += "<!--" + std::string (padding, '-') + " -->";
    const auto chunk = boundedStateChunk (attributeList ("a", 190), more);
    ASSERT_GT (chunk.getSize(), 1000000u);

    TestProcessor processor;
    processor.loadDefaultState();
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

    ASSERT_NE (processor.fake(), nullptr);
    EXPECT_DOUBLE_EQ (processor.fake()->gain->getValue(), 0.5);
    EXPECT_EQ (processor.boundName (3), "Gain");
}

TEST (ProcessorState, EveryStateItTakesOrMakesItGivesBackInAFormItTakesAgain)
{
    // The names in a state only say which preset was loaded, and they come from a group
    // file or from a host's state, of any length.
    const auto folder = juce::File (juce::String ((tarnello::test::privateHome() / "state-presets").string()));
    // A two-byte UTF-8 letter repeated 180,000 times makes a 360,000-byte name, far longer than
    // any state text the rack itself writes.
    const auto accented = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 180000);
    const juce::String module = "<slots><fake index=\"0\" Gain=\"0.37\" attachments=\"Gain:3\"/></slots>";

    struct Case
    {
        const char* what;
        std::function<void (TestProcessor&)> reach;
    };
    const Case cases[] = {
        { "a preset picked from the menu, named with 180,000 accented letters (360 KB in its group file)",
          [&] (TestProcessor& processor)
          {
              // The folder is cleared and rewritten so that the single group file here is the only
              // preset source parsed.
              folder.deleteRecursively();
              ASSERT_TRUE (folder.createDirectory());
              ASSERT_TRUE (folder.getChildFile ("long.presets")
                               .replaceWithText ("<Group name=\"G\"><Preset name=\"" + accented + "\" group=\"G\">" + module
                                                 + "</Preset></Group>"));
              auto& store = *processor.presetsManager;
              store.presetsFolder = folder.getFullPathName();
              // Clearing the parsed flag makes parsePresets read the folder again rather than keep
              // an earlier list.
              store.parsed = false;
              store.parsePresets();
              ASSERT_EQ (store.presets.size(), 1);
              store.loadStateFromPreset (0);
          } },
        { "a host's state just inside the bounds, its preset's name taking up the rest",
          [&] (TestProcessor& processor)
          {
              const auto head = juce::String ("<state preset=\"");
              const auto tail = juce::String ("\" presetGroup=\"G\">") + module + "</state>";
              // The name fills the rest of the budget. Since the head "<state preset=\"" is 15
              // characters, the name is maxStateChunkBytes minus 75 minus the tail's length.
              const auto nameLength = (int) PlainXml::maxStateChunkBytes - 60 - head.length() - tail.length();
              const auto text = head + juce::String::repeatedString ("n", nameLength) + tail;
              const auto* utf8 = text.toRawUTF8();
              const auto chunk = rawEnvelope (utf8, std::strlen (utf8), (juce::uint32) std::strlen (utf8), true);
              processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestProcessor first;
        c.reach (first);
        ASSERT_NE (first.fake(), nullptr);
        ASSERT_DOUBLE_EQ (first.fake()->gain->getValue(), 0.37);

        const auto given = stateChunk (first);
        // The chunk the processor writes must itself pass PlainXml's checks, so a long preset name
        // can never make an unreadable state.
        EXPECT_NE (PlainXml::fromBinary (given.getData(), given.getSize()), nullptr) << given.getSize() << " bytes";

        TestProcessor second;
        second.loadDefaultState();
        second.setStateInformation (given.getData(), (int) given.getSize());
        ASSERT_NE (second.fake(), nullptr);
        EXPECT_DOUBLE_EQ (second.fake()->gain->getValue(), 0.37);
        EXPECT_EQ (second.boundName (3), "Gain");
        // The default state in the second instance bound Gain to host parameter 0. Loading the
        // given chunk must replace that binding with the one on host parameter 3.
        EXPECT_FALSE (second.getHostParameter (0)->isBound());
        EXPECT_TRUE (stateChunk (second) == given) << "given back again otherwise";
    }
    // The preset folder is removed at the end so later tests do not parse this group file.
    folder.deleteRecursively();
}

TEST (ProcessorState, AnInstructionFollowedByTextInsideAnElementIsNoState)
{
    // JUCE's XML reader never returns from character data after an instruction
    // inside an element; such a chunk must be refused before it reaches it.
    for (const char* text : { "<state><slots><?x y?>,</slots></state>", "<state>a<?x?>,</state>",
                              "<state><slots><?x?><!-- c -->,</slots></state>" })
    {
        // The chunk has no terminator and its length field matches the text, so only the
        // instruction followed by text can be the reason for refusing it.
        const auto chunk = rawEnvelope (text, std::strlen (text), std::strlen (text), false);
        TestProcessor processor;
        processor.loadDefaultState();
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_NE (processor.fake(), nullptr) << text; // the rack is left as it was
    }
}

TEST (ProcessorState, StatesWrittenByHandInPlainXmlStillLoad)
{
    // What a person editing a state may leave in it: a declaration, comments, line
    // breaks and single quotes, entities and a CDATA section.
    const char text[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                        "<!-- kept by hand -->\r\n"
                        "<state preset=\"A &amp; B &#233;&#x20AC;\" presetGroup='Mine'>\r\n"
                        "  <slots><![CDATA[ignored]]><?note ignored?>\r\n"
                        "    <fake index=\"0\" Gain=\"1.5\"\r\n"
                        "          attachments=\"Gain:3\"/>\r\n"
                        "  </slots>\r\n"
                        "</state>\r\n";

    // The hand-written text goes through the same envelope a host would store, so only its content
    // differs from a written chunk.
    const auto chunk = rawEnvelope (text, sizeof (text) - 1, sizeof (text) - 1, true);
    TestProcessor processor;
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

    ASSERT_NE (processor.fake(), nullptr);
    EXPECT_DOUBLE_EQ (processor.fake()->gain->getValue(), 1.5);
    EXPECT_EQ (processor.boundName (3), "Gain");
    // "&amp;" becomes an ampersand and the two numeric character references become their UTF-8
    // bytes in the preset name.
    EXPECT_EQ (processor.presetsManager->currentPreset.name, juce::CharPointer_UTF8 ("A & B \xc3\xa9\xe2\x82\xac"));
    // The group name was written in single quotes, which must read the same as double quotes.
    EXPECT_EQ (processor.presetsManager->currentPreset.groupName, "Mine");
}

//==============================================================================
namespace
{
void storeDefaultState (DovrethProcessor& processor, const juce::String& text)
{
    // A failed ASSERT inside this helper returns only from the helper, so the calling test keeps
    // running after such a failure.
    ASSERT_TRUE (processor.userSettings.setDefaultState (text).wasOk());
}
} // namespace

TEST (ProcessorState, WithoutAStoredDefaultTheDefaultModulesAreCreatedAndBound)
{
    TestProcessor processor;
    // A non-default state is loaded first so the reset is visible: Gain goes back to 1.0 and the
    // binding to host parameter 9 disappears.
    setStateFromText (processor, moduleElement ("Gain=\"1.5\" attachments=\"Gain:9\""));

    processor.loadDefaultState();

    auto* module = processor.fake();
    ASSERT_NE (module, nullptr);
    EXPECT_DOUBLE_EQ (module->gain->getValue(), 1.0);
    EXPECT_EQ (processor.boundName (0), "Gain");
    EXPECT_EQ (processor.boundName (1), "Low Cut");
    EXPECT_EQ (processor.boundName (2), "Time");
    EXPECT_FALSE (processor.getHostParameter (9)->isBound());

    // With no default modules the rack is left empty.
    processor.defaultModules.clear();
    processor.loadDefaultState();
    EXPECT_EQ (processor.getModule (0), nullptr);
}

TEST (ProcessorState, AStoredDefaultStateWinsOverTheDefaultModules)
{
    const tarnello::test::ScopedSettingsFile cleanSettings;
    juce::String stored;
    {
        TestProcessor source;
        // Time 777.0 and host indices 5 and 6 differ from the defaults, so the later checks can
        // tell the stored state apart from the default modules.
        setStateFromText (source, moduleElement ("Time=\"777.0\" attachments=\"Gain:5,Time:6\""));
        juce::XmlElement state ("State");
        source.saveStateToXml (&state);
        // The state is wrapped in the binary envelope and base 64, the same form the editor
        // stores, under a "State" root.
        stored = encodeDefault (envelopeOf (state));
        // Source goes out of scope after this call, so the second instance can only find the state
        // by reading the settings file.
        storeDefaultState (source, stored);
    }

    // A new instance finds it in the settings file.
    TestProcessor processor;
    ASSERT_EQ (processor.userSettings.getDefaultState(), stored);
    processor.loadDefaultState();

    auto* module = processor.fake();
    ASSERT_NE (module, nullptr);
    EXPECT_DOUBLE_EQ (module->time->getValue(), 777.0);
    EXPECT_EQ (processor.boundName (5), "Gain");
    EXPECT_EQ (processor.boundName (6), "Time");
    EXPECT_FALSE (processor.getHostParameter (0)->isBound());
}

TEST (ProcessorState, ACorruptStoredDefaultFallsBackToTheDefaultModules)
{
    const tarnello::test::ScopedSettingsFile cleanSettings;
    const char notXml[] = "definitely not xml";
    const auto notXmlEnvelope = rawEnvelope (notXml, sizeof (notXml) - 1, sizeof (notXml) - 1, true);
    juce::MemoryBlock randomBytes (64);
    juce::Random (7).fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());

    // These cases cover several faults. Some have malformed size prefixes: a sign, a leading
    // space, zero, counts beyond 32 bits, or no dot at all. Others carry random bytes or an
    // envelope holding no XML. One is a state without slots, and one has a wrong size prefix on
    // valid base 64. The last is a valid envelope nested too deeply for a settings file. Each must
    // fall back to the default modules.
    const juce::String cases[] = {
        "garbage",
        ".",
        ".QUJD",
        "-1.QUJD",
        "-5000.QUJD",
        "0.QUJD",
        "+3.QUJD",
        " 3.QUJD",
        "5000000.QUJD",
        "3000000000.QUJD",
        "4294967297.QUJD",
        "99999999999999999999.QUJD",
        "3",
        randomBytes.toBase64Encoding(),
        notXmlEnvelope.toBase64Encoding(),
        envelopeOf (juce::XmlElement ("State")).toBase64Encoding(), // a state without slots
        "12." + notXmlEnvelope.toBase64Encoding().fromFirstOccurrenceOf (".", false, false),
        [] {
            // As deep as a settings file has room for.
            const auto deep = deeplyNested (50000);
            return rawEnvelope (deep.toRawUTF8(), deep.getNumBytesAsUTF8(), (juce::uint32) deep.getNumBytesAsUTF8(), true)
                .toBase64Encoding();
        }(),
    };

    for (const auto& text : cases)
    {
        SCOPED_TRACE (text.substring (0, 60).toStdString());
        TestProcessor processor;
        // The non-default state makes the fallback visible: Gain must return to 1.0 and host
        // parameter 9 must lose its binding.
        setStateFromText (processor, moduleElement ("Gain=\"1.5\" attachments=\"Gain:9\""));
        // Storing any text succeeds. The check happens only when loadDefaultState reads it back.
        storeDefaultState (processor, text);

        processor.loadDefaultState();

        auto* module = processor.fake();
        ASSERT_NE (module, nullptr);
        EXPECT_DOUBLE_EQ (module->gain->getValue(), 1.0);
        EXPECT_EQ (processor.boundName (0), "Gain");
        EXPECT_EQ (processor.boundName (2), "Time");
        EXPECT_FALSE (processor.getHostParameter (9)->isBound());
    }
}

//==============================================================================
TEST (ProcessorState, UndoAndRedoGoThroughTheProcessorsState)
{
    TestProcessor processor;
    processor.loadDefaultState();

    processor.fake()->gain->setValue (0.2);
    // The first save records the current state as the base of the history, so there is nothing
    // before it to undo.
    processor.stateManager->saveToHistoricalStates();

    // The state before the first recorded change is out of reach.
    EXPECT_FALSE (processor.stateManager->canUndo());
    // With nothing to undo, the call must leave the value as it is.
    processor.stateManager->undo();
    EXPECT_DOUBLE_EQ (processor.fake()->gain->getValue(), 0.2);

    processor.fake()->gain->setValue (0.4);
    processor.stateManager->saveToHistoricalStates();
    // Undoing the second save restores the first snapshot, including its bindings, and not just
    // the gain value.
    processor.stateManager->undo();

    ASSERT_NE (processor.fake(), nullptr);
    EXPECT_DOUBLE_EQ (processor.fake()->gain->getValue(), 0.2);
    EXPECT_EQ (processor.boundName (0), "Gain");
    EXPECT_EQ (processor.boundName (2), "Time");

    processor.stateManager->redo();
    ASSERT_NE (processor.fake(), nullptr);
    EXPECT_DOUBLE_EQ (processor.fake()->gain->getValue(), 0.4);

    // A default reset through the history's callback.
    processor.stateManager->loadDefaultState();
    EXPECT_DOUBLE_EQ (processor.fake()->gain->getValue(), 1.0);
}

//==============================================================================
TEST (ProcessorState, StateCallsOnAHostThreadWhileAudioAutomationAndUndoRun)
{
    TestProcessor processor;
    // Two inputs and two outputs at 128 samples per block match the buffers that the audio thread
    // passes to processBlock.
    processor.setPlayConfigDetails (2, 2, 48000.0, 128);
    processor.loadDefaultState();

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    std::atomic<bool> stateDone { false };
    std::atomic<bool> allFinite { true };
    std::atomic<int> blocks { 0 };

    std::thread stateThread ([&] {
        for (int i = 0; i < 150; ++i)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            // Even passes load the chunk taken before the threads started, and odd passes load the
            // state just read back. This mixes a fixed state with whatever undo and automation
            // have left.
            processor.setStateInformation (i % 2 == 0 ? chunk.getData() : block.getData(),
                                           (int) (i % 2 == 0 ? chunk.getSize() : block.getSize()));
        }
        stateDone = true;
    });

    std::thread audioThread ([&] {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        // The audio thread keeps running until the state thread finishes and at least 50 blocks
        // have been processed, so it overlaps every state call.
        while (! stateDone.load() || blocks.load() < 50)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                    buffer.setSample (ch, i, 0.5f);

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        allFinite = false;
            ++blocks;
        }
    });

    std::thread automationThread ([&] {
        int n = 0;
        while (! stateDone.load() || n < 50)
        {
            for (int i = 0; i < 4; ++i)
                if (auto* host = processor.getHostParameter (i))
                    host->setValue ((float) ((n + i) % 11) / 10.0f);
            ++n;
        }
    });

    // Meanwhile the message thread records, undoes and resets, as the editor would.
    for (int i = 0; i < 60; ++i)
    {
        // The three steps repeat: record, undo, then rename the preset.
        switch (i % 3)
        {
            case 0: processor.stateManager->saveToHistoricalStates(); break;
            case 1: processor.stateManager->undo(); break;
            default:
            {
                // The preset names are written under stateLock because the state thread reads and
                // writes the same fields through getStateInformation and setStateInformation at
                // the same time.
                const juce::ScopedLock sl (processor.stateManager->stateLock);
                processor.presetsManager->currentPreset.name = "Preset " + juce::String (i);
                processor.presetsManager->currentPreset.groupName = "Group " + juce::String (i);
                break;
            }
        }
    }

    // All three threads are joined before any check, so the final assertions see a quiet
    // processor.
    stateThread.join();
    audioThread.join();
    automationThread.join();

    EXPECT_TRUE (allFinite.load());
    EXPECT_GE (blocks.load(), 50);
    ASSERT_NE (processor.fake(), nullptr);
    // After all the swapping, the last loaded state must still bind Gain to host parameter 0, as
    // both alternating chunks do.
    EXPECT_EQ (processor.boundName (0), "Gain");

    // One drain of the pool after the threads stop must leave exactly one module waiting in it.
    processor.moduleFactory->releasePool.timerCallback();
    EXPECT_EQ (processor.moduleFactory->releasePool.size(), 1u);
}

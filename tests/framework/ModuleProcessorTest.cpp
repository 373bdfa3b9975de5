/*
 * Tests ModuleProcessor through FakeModule and a local BareModule. It covers identity and hash
 * fields set at construction, parameter lookup by exact name, look-and-feel lookup, attribute
 * naming and restoring parameters from an XML element. It also checks the undo points recorded
 * when gestures end under a DovrethProcessor. Restore reads each saved parameter from the
 * attribute named by attributeNameFor and parses its leading number, then clamps it. A missing or
 * non-finite value falls back to the default. restoringState is raised only while the restore
 * runs, and needsRefresh is raised afterwards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "framework/DovrethProcessor.h"
#include "tests/support/FakeModule.h"

namespace
{
// Works out the expected hash with h = 31 × h + character over each character in order. It uses
// unsigned arithmetic so overflow wraps, then casts back to int. For "ab": 97, then 31 × 97 + 98 =
// 3105.
int javaStyleHash (const juce::String& s)
{
    int h = 0;
    for (auto p = s.getCharPointer(); ! p.isEmpty();)
        h = (int) (31u * (unsigned) h + (unsigned) p.getAndAdvance());
    return h;
}

// A module with a few hand-made parameters, for the cases FakeModule doesn't show.
class BareModule : public ModuleProcessor
{
public:
    BareModule() : ModuleProcessor (nullptr, "Bare", "bare") {}

    // Counts change notifications. The other overrides do nothing, so only the base class's
    // behaviour is under test.
    void parameterChanged (ModuleParam*) override { ++changes; }
    void setPlayDetails (int, int, double, int) override {}
    void prepareToPlay (double, int) override {}
    void processBlock (juce::dsp::AudioBlock<float>*, int, double) override {}
    void processBlock (juce::dsp::AudioBlock<double>*, int, double) override {}
    ModuleEditor* createEditor (std::shared_ptr<ModuleProcessor>, RackEditor*) override { return nullptr; }

    int changes = 0;
};
} // namespace

TEST (ModuleProcessor, ConstructionSetsIdentityAndFlags)
{
    FakeModule m (nullptr);
    EXPECT_EQ (m.typeId, "fake");
    EXPECT_EQ (m.displayName, "Fake");
    EXPECT_EQ (m.typeIdHash, javaStyleHash ("fake"));
    // The instance tag falls in 0..99.
    EXPECT_GE (m.instanceTag, 0);
    EXPECT_LT (m.instanceTag, 100);
    // A new module starts out needing a refresh, not attached and not restoring.
    EXPECT_TRUE (m.needsRefresh.load());
    EXPECT_FALSE (m.paramsAttached.load());
    EXPECT_FALSE (m.restoringState.load());
    EXPECT_EQ (m.numExposedParams, 3);
    EXPECT_EQ (m.params.size(), 3);
    EXPECT_FLOAT_EQ (m.getMeterValue (0), 0.0f);
}

TEST (ModuleProcessor, FindsParametersByName)
{
    // The second argument adds two extra parameters, giving 3 + 2 = 5 exposed.
    FakeModule m (nullptr, 2);
    EXPECT_EQ (m.getParam ("Gain"), m.gain);
    EXPECT_EQ (m.getParam ("Low Cut"), m.lowCut);
    EXPECT_EQ (m.getParam ("Time"), m.time);
    EXPECT_NE (m.getParam ("Extra 2"), nullptr);
    // Lookup uses the exact display name, so the underscore state spelling and a lowercase name
    // both miss.
    EXPECT_EQ (m.getParam ("Low_Cut"), nullptr);
    EXPECT_EQ (m.getParam ("gain"), nullptr);
    EXPECT_EQ (m.getParam ({}), nullptr);
    EXPECT_EQ (m.numExposedParams, 5);
    // Each parameter's nameHash follows the same hash rule as javaStyleHash.
    EXPECT_EQ (m.params[0]->nameHash, javaStyleHash ("Gain"));
}

TEST (ModuleProcessor, FirstParameterOfANameWinsAndBothAreKept)
{
    BareModule m;
    auto* first = new ModuleFloatParam (&m, "Mix", 0.5, 0.0, 1.0, 0.01, "%");
    auto* second = new ModuleFloatParam (&m, "Mix", 0.1, 0.0, 1.0, 0.01, "%");
    auto* hidden = new ModuleFloatParam (&m, "Hidden", 0.0, 0.0, 1.0, 0.0, {});
    hidden->exposeToHost = false;
    m.addParam (first);
    m.addParam (second);
    m.addParam (hidden);

    // Lookup returns the first parameter added under a duplicate name, while params keeps both in
    // the order added.
    EXPECT_EQ (m.getParam ("Mix"), first);
    ASSERT_EQ (m.params.size(), 3);
    EXPECT_EQ (m.params[1], second);
    // The hidden parameter is stored but not counted, giving 3 parameters and 2 exposed.
    EXPECT_EQ (m.numExposedParams, 2); // only exposed parameters count
}

TEST (ModuleProcessor, UnknownLookAndFeelIsNullAndLeavesAnEntry)
{
    FakeModule m (nullptr);
    EXPECT_EQ (m.lookAndFeels.count ("Knob"), 0u);
    // Looking up an unknown name returns null but inserts an empty entry into the map.
    EXPECT_EQ (m.getLookAndFeel ("Knob"), nullptr);
    EXPECT_EQ (m.lookAndFeels.count ("Knob"), 1u);

    auto* laf = new juce::LookAndFeel_V4();
    m.lookAndFeels["Menu"].reset (laf);
    EXPECT_EQ (m.getLookAndFeel ("Menu"), laf);
}

TEST (ModuleProcessor, AttributeNamesReplaceBlanks)
{
    // Each blank becomes an underscore, so two blanks give two underscores.
    EXPECT_EQ (ModuleProcessor::attributeNameFor ("Low Cut"), "Low_Cut");
    EXPECT_EQ (ModuleProcessor::attributeNameFor ("LR Offset"), "LR_Offset");
    EXPECT_EQ (ModuleProcessor::attributeNameFor ("A  B"), "A__B");
    EXPECT_EQ (ModuleProcessor::attributeNameFor ("Gain"), "Gain");
}

TEST (ModuleProcessor, RestoresSavedParametersFromAStateElement)
{
    struct Case
    {
        const char* gain; // null: attribute missing
        const char* lowCut;
        const char* time;
        double expectedGain, expectedLowCut, expectedTime;
    };
    // 9 is clamped to Gain's end of 2, 7 to Low Cut's 1, and -1 to Time's start of 0. An empty
    // attribute reads as 0, but "nan" and "inf" fall back to the defaults of 1, 0 and 240.
    const Case cases[] = {
        { "1.5", "1", "500.0", 1.5, 1.0, 500.0 },
        { nullptr, nullptr, nullptr, 1.0, 0.0, 240.0 }, // all missing: defaults
        { "0.25x", "1 On", "12.5ms", 0.25, 1.0, 12.5 }, // units behind the number are ignored
        { "abc", "", "", 0.0, 0.0, 0.0 },               // no number reads as 0
        { "9", "7", "-1", 2.0, 1.0, 0.0 },              // clamped to the range, curved one included
        { "nan", "inf", "nan", 1.0, 0.0, 240.0 },       // no finite number: the default
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "gain=" << (c.gain ? c.gain : "-") << " time=" << (c.time ? c.time : "-"));
        FakeModule m (nullptr);
        m.gain->setValue (0.7);
        m.lowCut->setValue (1.0);
        m.time->setValue (1000.0);
        // Values are moved away from their defaults and the flag is cleared, so each case shows
        // that the restore wrote every parameter and raised needsRefresh again.
        m.needsRefresh = false;

        juce::XmlElement e ("fake");
        // index is not a parameter name, so restore leaves it alone.
        e.setAttribute ("index", 0);
        if (c.gain != nullptr)
            e.setAttribute ("Gain", c.gain);
        if (c.lowCut != nullptr)
            e.setAttribute ("Low_Cut", c.lowCut);
        if (c.time != nullptr)
            e.setAttribute ("Time", c.time);

        m.setStateInformation (&e);

        EXPECT_DOUBLE_EQ (m.gain->getValue(), c.expectedGain);
        EXPECT_DOUBLE_EQ (m.lowCut->getValue(), c.expectedLowCut);
        EXPECT_DOUBLE_EQ (m.time->getValue(), c.expectedTime);
        EXPECT_TRUE (m.needsRefresh.load());
        EXPECT_FALSE (m.restoringState.load());
    }
}

TEST (ModuleProcessor, RestoreReadsOnlyTheExactAttributeAndSkipsUnsavedParameters)
{
    BareModule m;
    auto* lowCut = new ModuleFloatParam (&m, "Low Cut", 0.0, 0.0, 10.0, 1.0, {});
    auto* scratch = new ModuleFloatParam (&m, "Scratch", 0.0, 0.0, 10.0, 1.0, {});
    scratch->saveInState = false;
    m.addParam (lowCut);
    m.addParam (scratch);
    scratch->setValue (3.0);

    juce::XmlElement e ("bare");
    // Only the exact "Low_Cut" spelling is read. With it missing, Low Cut returns to its default
    // of 0 rather than keeping 5, and the unsaved Scratch keeps 3.
    e.setAttribute ("Low Cut", "7"); // not the state's spelling
    e.setAttribute ("low_cut", "8"); // wrong case
    e.setAttribute ("Scratch", "9");
    lowCut->setValue (5.0);
    m.needsRefresh = false;
    m.setStateInformation (&e);

    EXPECT_DOUBLE_EQ (lowCut->getValue(), 0.0); // missing "Low_Cut": the default
    EXPECT_DOUBLE_EQ (scratch->getValue(), 3.0);
    EXPECT_TRUE (m.needsRefresh.load()); // raised by the restore itself, not by the module

    e.setAttribute ("Low_Cut", "4");
    m.setStateInformation (&e);
    EXPECT_DOUBLE_EQ (lowCut->getValue(), 4.0);
}

TEST (ModuleProcessor, RestoreFlagIsRaisedOnlyWhileRestoring)
{
    struct Watching : FakeModule
    {
        Watching() : FakeModule (nullptr) {}
        void parameterChanged (ModuleParam* p) override
        {
            FakeModule::parameterChanged (p);
            restoringSeen += restoringState.load() ? 1 : 0;
        }
        int restoringSeen = 0;
    } m;

    m.gain->setValue (0.5);
    EXPECT_EQ (m.restoringSeen, 0);

    juce::XmlElement e ("fake");
    e.setAttribute ("Gain", "1.25");
    e.setAttribute ("Low_Cut", "1");
    const int before = m.changeCount.load();
    m.setStateInformation (&e);

    // Gain and Low Cut change, and both notifications see restoringState raised. Time is already
    // at its default of 240, so it stays silent.
    EXPECT_EQ (m.changeCount.load() - before, 2); // Time stays at its default: no change
    EXPECT_EQ (m.restoringSeen, 2);
    EXPECT_FALSE (m.restoringState.load());
}

TEST (ModuleProcessor, RestoreFromNoElementGivesDefaults)
{
    FakeModule m (nullptr);
    m.gain->setValue (0.3);
    m.needsRefresh = false;
    // A null element resets every saved parameter to its default, which is 1 for Gain.
    m.setStateInformation (nullptr);
    EXPECT_DOUBLE_EQ (m.gain->getValue(), 1.0);
    EXPECT_TRUE (m.needsRefresh.load());
}

TEST (ModuleProcessor, GestureEndWithoutOwnerRecordsNothingAndDoesNotCrash)
{
    // A module with no owning processor still stores the value, and the gesture end must simply
    // return.
    FakeModule m (nullptr);
    m.gain->beginChangeGesture();
    m.gain->setValueNotifyingHost (1.5);
    m.gain->endChangeGesture();
    EXPECT_DOUBLE_EQ (m.gain->getValue(), 1.5);
}

TEST (ModuleProcessor, EveryFinishedGestureRecordsOneUndoPoint)
{
    struct Processor : DovrethProcessor
    {
        // Supplies createEditor, returning no editor, so the processor can be built here.
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    } processor;
    FakeModule m (&processor);
    auto& history = processor.stateManager->history;
    // Counts the stored undo states plus the current state when one is set.
    const auto snapshots = [&history] { return history.undoStates.size() + (history.current != nullptr ? 1 : 0); };
    const int before = snapshots();

    m.gain->beginChangeGesture();
    m.gain->setValueNotifyingHost (1.5);
    m.gain->endChangeGesture();
    EXPECT_EQ (snapshots(), before + 1);

    // A gesture end without a matching begin still records an undo point.
    m.time->endChangeGesture();
    EXPECT_EQ (snapshots(), before + 2);
    EXPECT_TRUE (processor.stateManager->canUndo());

    m.gain->beginChangeGesture(); // a begin alone records nothing
    EXPECT_EQ (snapshots(), before + 2);
    m.gain->endChangeGesture();
}

TEST (ModuleProcessor, FakeProcessesWithItsGainAndRecordsTheCall)
{
    FakeModule m (nullptr);
    // A gain of 0.5 over samples of 1.0 gives 0.5 in every channel. processBlock records the
    // sample count and the bpm, and meter 0 then reads 0.5.
    m.gain->setValue (0.5);

    juce::AudioBuffer<float> buffer (2, 8);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 8; ++i)
            buffer.setSample (ch, i, 1.0f);
    juce::dsp::AudioBlock<float> block (buffer);
    m.processBlock (&block, 8, 98.0);

    EXPECT_FLOAT_EQ (buffer.getSample (1, 7), 0.5f);
    EXPECT_EQ (m.lastNumSamples.load(), 8);
    EXPECT_DOUBLE_EQ (m.lastBpm.load(), 98.0);
    EXPECT_FLOAT_EQ (m.getMeterValue (0), 0.5f);
}

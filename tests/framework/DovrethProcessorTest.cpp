// The main processor: construction, block processing, the module slot and host binding.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "framework/PluginPaths.h"
#include "tests/support/TestProcessor.h"

using tarnello::test::TestPlayHead;
using tarnello::test::HostListener;
using tarnello::test::TestProcessor;

//==============================================================================
TEST (DovrethProcessor, ConstructsWithStereoBusesAndTwentyFourUnboundHostParameters)
{
    // A fresh processor has one stereo input bus and one stereo output bus, and 24 host parameters
    // that are not yet bound to any module.
    TestProcessor processor;

    EXPECT_EQ (processor.getName(), "Tarnello");
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    // Every entry in the host-visible list must be a HostParameter. Its index is its position, its
    // ID is that index as text ("0" to "23"), and getHostParameter hands back the same object.
    const auto& list = processor.getParameters();
    ASSERT_EQ (list.size(), 24);

    for (int i = 0; i < 24; ++i)
    {
        auto* host = dynamic_cast<HostParameter*> (list[i]);
        ASSERT_NE (host, nullptr) << i;
        EXPECT_EQ (host->index, i);
        EXPECT_EQ (host->getParameterID(), juce::String (i));
        EXPECT_FALSE (host->isBound());
        EXPECT_EQ (processor.getHostParameter (i), host);
    }

    // Indices outside 0..23 give null on both sides rather than being clamped.
    EXPECT_EQ (processor.getHostParameter (-1), nullptr);
    EXPECT_EQ (processor.getHostParameter (24), nullptr);
    EXPECT_EQ (processor.hostParams->get (5), processor.getHostParameter (5));

    // The rack starts empty and the editor-rebuild flag starts set. Oversampling starts as IIR
    // with choice 0 and no engine in either precision. Both release pools are already ticking,
    // every 5000 ms.
    EXPECT_EQ (processor.getModule (0), nullptr);
    EXPECT_TRUE (processor.rebuildEditors.load());
    EXPECT_EQ (processor.oversampling->type, "IIR");
    EXPECT_EQ (processor.oversampling->choice, 0);
    EXPECT_EQ (processor.oversampling->engine32, nullptr);
    EXPECT_EQ (processor.oversampling->engine64, nullptr);
    EXPECT_TRUE (processor.oversampling->releasePool.isTimerRunning());
    EXPECT_EQ (processor.oversampling->releasePool.getTimerInterval(), 5000);
    EXPECT_EQ (processor.moduleFactory->releasePool.getTimerInterval(), 5000);
    // With no module there is no latency and no tail, no MIDI in either direction, and a single
    // unnamed program.
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi() || processor.producesMidi() || processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), juce::String());
    EXPECT_EQ (processor.presetsManager->productId, "tarnello");
    EXPECT_EQ (processor.presetsManager->presetsFolder, PluginPaths::getPresetsDir());
}

TEST (DovrethProcessor, ConstructionCreatesThePresetsFolderAndReadsInlineHelp)
{
    // The settings file is held for the whole scope. The presets folder is deleted first, so the
    // test can see construction create it again.
    const tarnello::test::ScopedSettingsFile cleanSettings;
    juce::File (PluginPaths::getPresetsDir()).deleteRecursively();

    {
        // With no stored settings, construction recreates the presets folder and turns inline help
        // on.
        TestProcessor fresh;
        EXPECT_TRUE (juce::File (PluginPaths::getPresetsDir()).isDirectory());
        EXPECT_TRUE (fresh.inlineHelp);
    }

    {
        // Writes through the same options the processor reads. If saveIfNeeded failed, the second
        // processor would read the defaults instead.
        juce::PropertiesFile settings (PluginPaths::getSettingsOptions());
        settings.setValue (SettingsKeys::inlineHelp, false);
        settings.setValue (SettingsKeys::oversampling, 3);
        settings.setValue (SettingsKeys::oversamplingType, "FIR");
        ASSERT_TRUE (settings.saveIfNeeded());
    }

    // The stored false for inline help is honoured. The stored oversampling 3 and FIR type leave
    // the oversampling state as it was at construction.
    TestProcessor processor;
    EXPECT_FALSE (processor.inlineHelp);
    // Recorded, but nothing runs oversampled.
    EXPECT_EQ (processor.oversampling->choice, 0);
    EXPECT_EQ (processor.oversampling->type, "IIR");
    EXPECT_EQ (processor.userSettings.getFile(), tarnello::test::ScopedSettingsFile::file());
}

//==============================================================================
namespace
{
// One row of the block table: how the host is set up (rate, channel counts, block length, whether
// a module is loaded, tempo source) and what the block must do.
struct BlockCase
{
    const char* what;
    double sampleRate;
    int numInputs;
    int numOutputs;
    int numSamples;
    bool withModule;
    std::optional<double> hostTempo; // no value: no play head at all
    // When set, a play head is installed that reports no tempo. This overrides hostTempo.
    bool playHeadWithoutTempo;
    // expectations
    bool moduleRuns;
    // The tempo the module must receive. It is -1 in rows where the module does not run, and is
    // then never checked.
    double expectedBpm;
    bool inputsScaled;      // inputs multiplied by the module's gain of 0.5
    bool extraOutputsClear; // outputs beyond the inputs silent
    int expectedLatency;    // the latency was 7 before the block
};

// Traced through the rows: at 32 kHz and 22.05 kHz, and on an empty block, the module stays idle,
// the input is untouched and the latency stays at 7. With no module, the latency drops to 0.
// Whenever the module runs, the latency ends at 0. A missing play head, a missing tempo, NaN or a
// negative tempo all give 120 bpm, while 0 is passed on as given.
const BlockCase blockCases[] = {
    // what                         rate   in out  n  module tempo        noTempo runs  bpm    scaled clear latency
    { "32 kHz passes through", 32000.0, 1, 2, 64, true, std::nullopt, false, false, -1.0, false, true, 7 },
    { "22.05 kHz passes through", 22050.0, 2, 2, 64, true, std::nullopt, false, false, -1.0, false, false, 7 },
    { "empty block", 48000.0, 2, 2, 0, true, std::nullopt, false, false, -1.0, false, false, 7 },
    { "no module: input passes", 48000.0, 1, 2, 64, false, std::nullopt, false, false, -1.0, false, true, 0 },
    { "no play head: 120 bpm", 48000.0, 2, 2, 64, true, std::nullopt, false, true, 120.0, true, false, 0 },
    { "play head tempo", 44100.0, 1, 2, 32, true, 93.5, false, true, 93.5, true, true, 0 },
    { "play head without tempo", 96000.0, 2, 2, 16, true, std::nullopt, true, true, 120.0, true, false, 0 },
    { "tempo 0 passed on", 48000.0, 2, 2, 16, true, 0.0, false, true, 0.0, true, false, 0 },
    { "NaN tempo: 120 bpm", 48000.0, 2, 2, 16, true, std::numeric_limits<double>::quiet_NaN(), false, true, 120.0, true,
      false, 0 },
    { "negative tempo: 120 bpm", 48000.0, 2, 2, 16, true, -5.0, false, true, 120.0, true, false, 0 },
};

// Builds a fresh processor for one row, runs a single block in the chosen sample type, then checks
// the module's calls, every sample and the latency.
template <typename Sample>
void runBlockCase (const BlockCase& c)
{
    SCOPED_TRACE (c.what);

    TestProcessor processor;
    processor.setPlayConfigDetails (c.numInputs, c.numOutputs, c.sampleRate, 512);
    ASSERT_EQ (processor.getTotalNumInputChannels(), c.numInputs);
    ASSERT_EQ (processor.getTotalNumOutputChannels(), c.numOutputs);

    FakeModule* module = nullptr;
    if (c.withModule)
    {
        // -1 lets the processor pick the slot, and true binds the module's parameters to host
        // parameters. A gain of 0.5 makes processed inputs easy to tell from untouched ones.
        module = dynamic_cast<FakeModule*> (processor.addModule (FakeModule::typeName, -1, true));
        ASSERT_NE (module, nullptr);
        module->gain->setValue (0.5);
    }

    // The head is built for every row but installed only when a tempo or a tempo-less head is
    // wanted. Rows with neither run with no play head at all.
    TestPlayHead head (c.playHeadWithoutTempo ? std::nullopt : c.hostTempo);
    if (c.hostTempo.has_value() || c.playHeadWithoutTempo)
        processor.setPlayHead (&head);

    // Latency is set to 7 before the block, so the test can see whether processBlock resets it.
    processor.setLatencySamples (7);

    const int numChannels = juce::jmax (c.numInputs, c.numOutputs);
    // The buffer is allocated with at least one sample, then shrunk to numSamples with
    // avoidReallocating. This gives the empty-block row a zero-length buffer that still has
    // channel storage.
    juce::AudioBuffer<Sample> buffer (numChannels, juce::jmax (1, c.numSamples));
    buffer.setSize (numChannels, c.numSamples, false, false, true);

    // Inputs hold a ramp, extra outputs hold what a host might leave there.
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < c.numSamples; ++i)
            buffer.setSample (ch, i, ch < c.numInputs ? (Sample) (0.01 * (i + 1) * (ch + 1)) : (Sample) 0.75);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    if (module != nullptr)
    {
        // The module is only checked when the row loads one. Tempo and block length are only
        // meaningful when it ran.
        EXPECT_EQ (module->blocksProcessed.load(), c.moduleRuns ? 1 : 0);
        if (c.moduleRuns)
        {
            EXPECT_EQ (module->lastBpm.load(), c.expectedBpm);
            EXPECT_EQ (module->lastNumSamples.load(), c.numSamples);
        }
    }

    // Input samples must equal the ramp, halved when the module ran. For example, channel 1 sample
    // 2 holds 0.01*3*2 = 0.06 and should read 0.03 after processing. Channels beyond the inputs
    // either keep the 0.75 left there or read 0.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        for (int i = 0; i < c.numSamples; ++i)
        {
            const auto got = buffer.getSample (ch, i);
            if (ch < c.numInputs)
            {
                // Recomputed with the same expression and cast as when filling, so EXPECT_EQ
                // compares exact values in both float and double.
                const auto input = (Sample) (0.01 * (i + 1) * (ch + 1));
                EXPECT_EQ (got, c.inputsScaled ? input * (Sample) 0.5 : input) << "channel " << ch << " sample " << i;
            }
            else
            {
                EXPECT_EQ (got, c.extraOutputsClear ? (Sample) 0 : (Sample) 0.75)
                    << "channel " << ch << " sample " << i;
            }
        }
    }

    EXPECT_EQ (processor.getLatencySamples(), c.expectedLatency);
    // The processor keeps a pointer to the stack-allocated head, so it is detached before the head
    // goes out of scope.
    processor.setPlayHead (nullptr);
}
} // namespace

// The same table runs in both precisions, so both processBlock overloads follow the same rules.
TEST (DovrethProcessor, BlockRulesInSinglePrecision)
{
    for (const auto& c : blockCases)
        runBlockCase<float> (c);
}

TEST (DovrethProcessor, BlockRulesInDoublePrecision)
{
    for (const auto& c : blockCases)
        runBlockCase<double> (c);
}

namespace
{
// Multiplies two normal numbers whose product is denormal, while the block runs.
class DenormalProbe : public FakeModule
{
public:
    explicit DenormalProbe (DovrethProcessor* processor) : FakeModule (processor) {}

    // 1e-30 times 1e-10 is 1e-40, which is below the smallest normal float (about 1.18e-38). The
    // product is therefore denormal unless denormals are flushed. The volatile operands keep the
    // multiply from being folded at compile time.
    void processBlock (juce::dsp::AudioBlock<float>* block, int numSamples, double bpm) override
    {
        volatile float a = 1.0e-30f, b = 1.0e-10f;
        product = a * b;
        FakeModule::processBlock (block, numSamples, bpm);
    }

    // Starts at -1, so a block that never reached the module reads as neither 0 nor a denormal.
    std::atomic<float> product { -1.0f };
};
} // namespace

TEST (DovrethProcessor, FlushesDenormalsWhileTheModuleRuns)
{
    TestProcessor processor;
    // The factory entry captures the processor by reference, so addModule("probe") builds a
    // DenormalProbe tied to this processor.
    processor.moduleFactory->registerModule ("probe", [&processor] { return new DenormalProbe (&processor); });
    processor.setPlayConfigDetails (2, 2, 48000.0, 64);
    auto* probe = dynamic_cast<DenormalProbe*> (processor.addModule ("probe", -1, false));
    ASSERT_NE (probe, nullptr);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // A product of exactly 0 shows that denormals were flushed while the module ran inside
    // processBlock.
    EXPECT_EQ (probe->product.load(), 0.0f);

    // Outside the block the product is the denormal it is.
    volatile float a = 1.0e-30f, b = 1.0e-10f;
    // The same product here, on the test thread, is greater than 0. This shows the flushing mode
    // did not outlive the block.
    EXPECT_GT ((float) (a * b), 0.0f);
}

//==============================================================================
TEST (DovrethProcessor, AddModuleBindsTheExposedParametersFromHostParameterZero)
{
    // The listener counts what the processor reports to the host, per host parameter and for
    // parameter-info changes.
    TestProcessor processor;
    HostListener host;
    processor.addListener (&host);

    auto* module = dynamic_cast<FakeModule*> (processor.addModule (FakeModule::typeName, -1, true));
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (processor.getModule (0).get(), module);
    EXPECT_TRUE (module->paramsAttached.load());

    // The module's three parameters take host parameters 0, 1 and 2 in order. Each host name
    // becomes its one-based number, a dot and the parameter's name.
    const char* expected[] = { "Gain", "Low Cut", "Time" };
    for (int i = 0; i < 3; ++i)
    {
        auto* hostParam = processor.getHostParameter (i);
        EXPECT_EQ (processor.boundName (i), expected[i]);
        EXPECT_EQ (module->getParam (expected[i])->getHostParameter(), hostParam);
        EXPECT_EQ (hostParam->getName (64), juce::String (i + 1) + ". " + expected[i]);
        EXPECT_EQ (hostParam->getBinding()->module.get(), module);
        // Each current value reached the host.
        EXPECT_GE (host.changesPerIndex[i].load(), 1) << i;
        // Each host parameter's value matches the normalized value of the module parameter it is
        // bound to.
        EXPECT_FLOAT_EQ (hostParam->getValue(), (float) module->getParam (expected[i])->getNormalized());
    }
    for (int i = 3; i < 24; ++i)
        EXPECT_FALSE (processor.getHostParameter (i)->isBound()) << i;

    EXPECT_GE (host.parameterInfoChanges.load(), 1);

    // The rack is full.
    const auto infoChanges = host.parameterInfoChanges.load();
    // The rack has only slot 0. With it occupied, both an automatic slot (-1) and an explicit slot
    // 0 are refused. The existing module and its bindings stay, and the host hears nothing new.
    EXPECT_EQ (processor.addModule (FakeModule::typeName, -1, true), nullptr);
    EXPECT_EQ (processor.addModule (FakeModule::typeName, 0, true), nullptr);
    EXPECT_EQ (processor.getModule (0).get(), module);
    EXPECT_EQ (processor.boundName (0), "Gain");
    EXPECT_EQ (processor.boundName (3), juce::String());
    EXPECT_EQ (host.parameterInfoChanges.load(), infoChanges);

    processor.removeListener (&host);
}

TEST (DovrethProcessor, AutomaticBindingTakesTheFirstFreeRunLongEnough)
{
    // One row: how many parameters beyond the fake's three the module gets, which host parameters
    // are already taken, and where the run of bindings must start.
    struct RunCase
    {
        int numExtraParams;
        std::vector<int> taken; // host parameters already bound elsewhere
        int expectedStart;      // -1: nothing is bound
    };

    // The module needs 3 + numExtraParams contiguous free host parameters, and the first run long
    // enough wins. With 2 taken, slots 0 and 1 are free but too short, so the run starts at 3.
    // With 1 and 5 taken, slot 0 alone is too short, so the run starts at 2. With 0 to 20 taken,
    // only 21 to 23 remain. With 21 extra, all 24 are needed, so one taken slot or a 25th
    // parameter leaves nothing bound.
    const RunCase cases[] = {
        { 0, {}, 0 },
        { 0, { 0 }, 1 },
        { 0, { 2 }, 3 },
        { 0, { 1, 5 }, 2 },
        { 0, { 0, 3, 6, 9, 12, 15, 18, 21 }, -1 }, // never three free in a row
        { 0, { 0, 1 }, 2 },
        { 21, {}, 0 }, // exactly 24
        { 21, { 23 }, -1 },
        { 22, {}, -1 }, // 25 never fit
        { 0, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 }, 21 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("extra " + std::to_string (c.numExtraParams) + ", taken " + std::to_string (c.taken.size())
                      + ", start " + std::to_string (c.expectedStart));

        TestProcessor processor (c.numExtraParams);
        // A module outside the rack, one parameter per taken host parameter.
        std::shared_ptr<ModuleProcessor> elsewhere (FakeModule::create (&processor, 21));
        for (size_t j = 0; j < c.taken.size(); ++j)
            processor.getHostParameter (c.taken[j])->bind (elsewhere, elsewhere->params[(int) j]);

        HostListener host;
        processor.addListener (&host);

        auto* module = processor.addModule (FakeModule::typeName, -1, true);
        ASSERT_NE (module, nullptr);

        const int needed = 3 + c.numExtraParams;
        // Binding is all or nothing: either every needed parameter lands in the run starting at
        // expectedStart, or none is bound and paramsAttached stays false.
        EXPECT_EQ (module->paramsAttached.load(), c.expectedStart >= 0);

        for (int k = 0; k < needed; ++k)
        {
            auto* param = module->params[k];
            if (c.expectedStart >= 0)
            {
                EXPECT_EQ (param->getHostParameter(), processor.getHostParameter (c.expectedStart + k)) << k;
                EXPECT_EQ (processor.boundName (c.expectedStart + k), param->name);
            }
            else
            {
                EXPECT_EQ (param->getHostParameter(), nullptr) << k;
            }
        }

        // Host parameters bound elsewhere keep their binding.
        for (auto index : c.taken)
            EXPECT_EQ (processor.getHostParameter (index)->getBinding()->module, elsewhere) << index;

        // When no run fits, the host is told of no change at all.
        if (c.expectedStart < 0)
        {
            EXPECT_EQ (host.parameterInfoChanges.load(), 0);
            EXPECT_EQ (host.parameterChanges.load(), 0);
        }

        processor.removeListener (&host);
        // Each row has its own processor, and the bindings this test made by hand are undone by
        // hand.
        for (auto index : c.taken)
            processor.getHostParameter (index)->unbind();
    }
}

TEST (DovrethProcessor, AddModuleWithoutAutoAttachLeavesTheHostParametersFree)
{
    TestProcessor processor;
    // Slot 0 on an empty rack is accepted. With auto-attach false, the module's parameters stay
    // unbound.
    auto* module = processor.addModule (FakeModule::typeName, 0, false);
    ASSERT_NE (module, nullptr);
    EXPECT_FALSE (module->paramsAttached.load());
    for (int i = 0; i < 24; ++i)
        EXPECT_FALSE (processor.getHostParameter (i)->isBound()) << i;
}

TEST (DovrethProcessor, AddModuleRefusesWhatItCannotHold)
{
    TestProcessor processor;
    processor.moduleFactory->registerModule ("nothing", [] { return (ModuleProcessor*) nullptr; });

    // Refused requests: an unknown type name, a factory that returns null, slot 1 (only slot 0
    // exists), and -2 (only -1 asks for an automatic slot).
    EXPECT_EQ (processor.addModule ("unknown", -1, true), nullptr);
    EXPECT_EQ (processor.addModule ("nothing", -1, true), nullptr);
    EXPECT_EQ (processor.addModule (FakeModule::typeName, 1, true), nullptr);
    EXPECT_EQ (processor.addModule (FakeModule::typeName, -2, true), nullptr);
    EXPECT_EQ (processor.getModule (0), nullptr);
    // Nothing refused is left in the release pool, and no host parameter is touched.
    EXPECT_EQ (processor.moduleFactory->releasePool.size(), 0u);
    for (int i = 0; i < 24; ++i)
        EXPECT_FALSE (processor.getHostParameter (i)->isBound()) << i;
}

TEST (DovrethProcessor, AddModuleBeforeTheHostPreparesUsesTheModuleDefaults)
{
    TestProcessor processor;
    // A sample rate of 0 means the host has not yet given play details.
    ASSERT_EQ (processor.getSampleRate(), 0.0);

    auto* module = dynamic_cast<FakeModule*> (processor.addModule (FakeModule::typeName, -1, true));
    ASSERT_NE (module, nullptr);
    // Before the host prepares, the module is set up with 44100 Hz, 512 samples, and two inputs
    // and two outputs.
    EXPECT_EQ (module->playSampleRate.load(), 44100.0);
    EXPECT_EQ (module->playBlockSize.load(), 512);
    EXPECT_EQ (module->preparedSampleRate.load(), 44100.0);
    EXPECT_EQ (module->preparedBlockSize.load(), 512);
    EXPECT_EQ (module->playInputs.load(), 2);
    EXPECT_EQ (module->playOutputs.load(), 2);

    // Once the host has spoken, its rate and block size are used.
    processor.removeModule (0);
    // After play details are set, a newly added module receives the host's rate, block size and
    // channel counts instead.
    processor.setPlayConfigDetails (1, 2, 96000.0, 128);
    module = dynamic_cast<FakeModule*> (processor.addModule (FakeModule::typeName, -1, true));
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (module->playSampleRate.load(), 96000.0);
    EXPECT_EQ (module->preparedBlockSize.load(), 128);
    EXPECT_EQ (module->playInputs.load(), 1);
    EXPECT_EQ (module->playOutputs.load(), 2);

    // And prepareToPlay hands the host's details on.
    processor.prepareToPlay (88200.0, 256);
    EXPECT_EQ (module->playSampleRate.load(), 88200.0);
    EXPECT_EQ (module->playBlockSize.load(), 256);
    EXPECT_EQ (module->preparedSampleRate.load(), 88200.0);
    EXPECT_EQ (module->preparedBlockSize.load(), 256);
    // Two prepare calls: one when the module was added and one forwarded from prepareToPlay.
    EXPECT_EQ (module->prepareCalls.load(), 2);
}

TEST (DovrethProcessor, RemoveModuleUnbindsAndThePoolFreesTheModuleOnALaterTick)
{
    TestProcessor processor;
    processor.addModule (FakeModule::typeName, -1, true);
    // The weak pointer watches the module's lifetime without keeping it alive.
    std::weak_ptr<ModuleProcessor> weak = processor.getModule (0);
    ASSERT_FALSE (weak.expired());
    auto* gain = weak.lock()->getParam ("Gain");

    HostListener host;
    processor.addListener (&host);

    // The audio thread's copy of the slot, taken before the removal.
    auto audioCopy = processor.getModule (0);

    // Removal empties the slot, unbinds every host parameter so the names fall back to bare
    // numbers, clears the module parameter's back-pointer and reports an info change.
    processor.removeModule (0);
    EXPECT_EQ (processor.getModule (0), nullptr);
    EXPECT_GE (host.parameterInfoChanges.load(), 1);
    EXPECT_FALSE (audioCopy->paramsAttached.load());
    EXPECT_EQ (gain->getHostParameter(), nullptr);
    for (int i = 0; i < 24; ++i)
    {
        EXPECT_FALSE (processor.getHostParameter (i)->isBound()) << i;
        EXPECT_EQ (processor.getHostParameter (i)->getName (64), juce::String (i + 1));
    }

    // While the copy is held, a pool tick must not free the module.
    processor.moduleFactory->releasePool.timerCallback();
    EXPECT_FALSE (weak.expired()) << "still in use by the audio thread";

    // The audio thread lets go; that never destroys the module...
    audioCopy.reset();
    // Dropping the last outside copy leaves the pool's own reference, so the module is never
    // destroyed on the thread that let go.
    EXPECT_FALSE (weak.expired());

    // ...the pool's next tick does.
    processor.moduleFactory->releasePool.timerCallback();
    EXPECT_TRUE (weak.expired());
    EXPECT_EQ (processor.moduleFactory->releasePool.size(), 0u);

    // Removing from an empty rack changes nothing.
    processor.removeModule (0);
    EXPECT_EQ (processor.getModule (0), nullptr);

    processor.removeListener (&host);
}

namespace
{
// Lets the message thread act while the block is inside the module.
class MidBlockModule : public FakeModule
{
public:
    explicit MidBlockModule (DovrethProcessor* processor) : FakeModule (processor) {}

    void processBlock (juce::dsp::AudioBlock<float>* block, int numSamples, double bpm) override
    {
        // std::exchange clears duringBlock before calling it, so the action runs only once, even
        // if the block re-enters.
        if (auto action = std::exchange (duringBlock, nullptr))
            action();
        FakeModule::processBlock (block, numSamples, bpm);
    }

    std::function<void()> duringBlock;
};

struct MidBlockCase
{
    const char* what;
    std::function<void (TestProcessor&)> takeOut;
};

// Three ways for the message thread to take the running module out of slot 0: removing it, loading
// a state whose slot 0 holds a module, and resetting to defaults.
const MidBlockCase midBlockCases[] = {
    { "removal", [] (TestProcessor& p) { p.removeModule (0); } },
    { "a state load",
      [] (TestProcessor& p)
      {
          // After this load, slot 0 no longer holds the module that is running.
          const auto state = juce::parseXML ("<state><slots><fake index=\"0\" Gain=\"0.5\" attachments=\"Gain:0\"/></slots></state>");
          p.loadStateFromXml (state.get());
      } },
    { "a default reset", [] (TestProcessor& p) { p.loadDefaultState(); } },
};
} // namespace

TEST (DovrethProcessor, AModuleTakenOutDuringABlockLivesUntilTheBlockHasLeft)
{
    const tarnello::test::ScopedSettingsFile cleanSettings;
    for (const auto& c : midBlockCases)
    {
        SCOPED_TRACE (c.what);
        TestProcessor processor;
        processor.moduleFactory->registerModule ("midblock", [&processor] { return new MidBlockModule (&processor); });
        processor.setPlayConfigDetails (2, 2, 48000.0, 64);
        auto* module = dynamic_cast<MidBlockModule*> (processor.addModule ("midblock", -1, true));
        ASSERT_NE (module, nullptr);
        std::weak_ptr<ModuleProcessor> watch = processor.getModule (0);

        // The pool ticks while the block is still inside the module it took out.
        auto aliveAfterTick = false;
        // Runs inside the module's block. It takes the module out, ticks the pool at once, and
        // records whether the module survived that tick.
        module->duringBlock = [&] {
            c.takeOut (processor);
            processor.moduleFactory->releasePool.timerCallback();
            aliveAfterTick = ! watch.expired();
        };

        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        // The module outlives a pool tick that happens while the block is still inside it, and the
        // block finishes on it.
        EXPECT_TRUE (aliveAfterTick);
        EXPECT_EQ (module->blocksProcessed.load(), 1);
        EXPECT_NE (processor.getModule (0).get(), module);

        // The first tick after the block frees it.
        processor.moduleFactory->releasePool.timerCallback();
        EXPECT_TRUE (watch.expired());
    }
}

TEST (DovrethProcessor, DestructionReleasesTheModule)
{
    // The weak pointer is declared outside the scope, so it can watch the module past the
    // processor's destruction.
    std::weak_ptr<ModuleProcessor> weak;
    {
        TestProcessor processor;
        processor.addModule (FakeModule::typeName, -1, true);
        weak = processor.getModule (0);
        ASSERT_FALSE (weak.expired());
    }
    // Destroying the processor frees its module without waiting for a pool tick.
    EXPECT_TRUE (weak.expired());
}

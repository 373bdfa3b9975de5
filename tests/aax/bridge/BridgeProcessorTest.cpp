// The bridge between the host-interface layer and the product, in process: the
// product made through createPluginFilter, joined to a stand-in host instance.

#include "tests/aax/RuntimeTestSupport.h"
#include "tests/support/ChunkIds.h"

#include "aax/bridge/BridgeProcessor.h"

#include "framework/DovrethProcessor.h"
#include "framework/HostParameter.h"
#include "framework/ModuleParam.h"

#include <cmath>
#include <thread>

namespace
{
using namespace tarnello::test;
using tarnello::aax::BridgeProcessor;
using tarnello::host::AutomationEvent;
using Kind = AutomationEvent::Kind;


// One counted reference to a bridge object, as the host holds it.
class BridgeRef
{
public:
    // Takes the single reference this wrapper owns. A null result from Create leaves mBridge null,
    // and Bridge::SetUp stops the test at its ASSERT_NE before anything dereferences it.
    BridgeRef() : mBridge (BridgeProcessor::Create())
    {
        if (mBridge != nullptr)
            mBridge->AddRef();
    }
    // Uninitialize runs while this reference still keeps the object alive, and only then is the
    // reference dropped. For the fixture's bridge, TearDown has already called Uninitialize, so
    // this is a second call.
    ~BridgeRef()
    {
        if (mBridge != nullptr)
        {
            mBridge->Uninitialize();
            mBridge->Release();
        }
    }
    // Copying is deleted because each copy would Release on destruction while only one AddRef was
    // taken.
    BridgeRef (const BridgeRef&) = delete;
    BridgeRef& operator= (const BridgeRef&) = delete;

    BridgeProcessor* operator->() const { return mBridge; }
    BridgeProcessor& operator*() const { return *mBridge; }
    // get returns the raw pointer, which is null when Create failed.
    BridgeProcessor* get() const { return mBridge; }

private:
    BridgeProcessor* mBridge;
};

// Gives each test one initialized bridge wired to the host context's automation. The target is set
// before Initialize, so anything Initialize sends to automation already has somewhere to go.
class Bridge : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        ASSERT_NE (bridge.get(), nullptr);
        context->automation().setTarget (bridge.get());
        ASSERT_EQ (bridge->Initialize (unknown()), AAX_SUCCESS);
    }

    // The automation target is cleared before Uninitialize, so no event is routed to a bridge that
    // is being torn down.
    void TearDown() override
    {
        context->automation().setTarget (nullptr);
        bridge->Uninitialize();
        HostFixture::TearDown();
    }

    // A dynamic_cast to a reference throws std::bad_cast if the plugin instance is not a
    // DovrethProcessor.
    DovrethProcessor& product() const { return dynamic_cast<DovrethProcessor&> (bridge->getPluginInstance()); }
    // hostIndex counts from 0. In these tests the host id string equals the index, so "4" pairs
    // with moduleParam (4). The bound param is dereferenced unchecked, so the index must be bound.
    ModuleParam& moduleParam (int hostIndex) const { return *product().getHostParameter (hostIndex)->getBoundParam(); }

    // Starts at -1.0, outside the 0..1 range of normalized positions, so a failed query shows up
    // in the result. The return code is not checked.
    double value (const char* id) const
    {
        double v = -1.0;
        bridge->GetParameterNormalizedValue (id, &v);
        return v;
    }

    // Formats the position passed in, not the parameter's current value. The default maxLength of
    // 32 is long enough for every text these tests expect.
    std::string text (const char* id, double position, int32_t maxLength = 32) const
    {
        AAX_CString out;
        EXPECT_EQ (bridge->GetParameterStringFromValue (id, position, &out, maxLength), AAX_SUCCESS);
        return out.StdString();
    }

    // Keeps the recorded order, so tests can check the event sequence for a single id.
    std::vector<AutomationEvent> eventsFor (const std::string& id) const
    {
        std::vector<AutomationEvent> events;
        for (const auto& event : context->automation().events())
            if (event.id == id)
                events.push_back (event);
        return events;
    }

    // Follows the two-step protocol: the size query prepares the chunk, and GetChunk fills it. The
    // returned buffer holds the header plus the data, zero-filled, so it can be handed straight
    // back to SetChunk through asChunk.
    std::vector<uint8_t> stateChunk (BridgeProcessor& effect) const
    {
        uint32_t size = 0;
        EXPECT_EQ (effect.GetChunkSize (kStateChunk, &size), AAX_SUCCESS);
        std::vector<uint8_t> bytes (kPlugInChunkHeaderSize + size, 0);
        auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (bytes.data());
        EXPECT_EQ (effect.GetChunk (kStateChunk, chunk), AAX_SUCCESS);
        return bytes;
    }

    // As a fixture member it is built with the fixture, so every test creates its own bridge
    // before SetUp runs.
    BridgeRef bridge;
};

// A begin/set/end gesture on "Time" must reach the host as touch, touch, set request at the
// normalized 300, current value, release, release. isTouched ending false shows the two releases
// balance the two touches.
TEST_F (Bridge, AKnobGestureReachesTheHostAsTouchSetAndRelease)
{
    context->automation().clearEvents();
    auto& time = moduleParam (4);
    time.beginChangeGesture();
    time.setValueNotifyingHost (300.0);
    time.endChangeGesture();

    const double position = time.getNormalizedFor (300.0);
    const auto events = eventsFor ("4");
    ASSERT_EQ (events.size(), 6u);
    EXPECT_EQ (events[0].kind, Kind::Touch);
    EXPECT_EQ (events[1].kind, Kind::Touch);
    EXPECT_EQ (events[2].kind, Kind::SetRequest);
    EXPECT_NEAR (events[2].value, position, 1e-6);
    EXPECT_EQ (events[3].kind, Kind::CurrentValue);
    EXPECT_EQ (events[4].kind, Kind::Release);
    EXPECT_EQ (events[5].kind, Kind::Release);
    EXPECT_FALSE (context->automation().isTouched ("4"));
    // Reading the text back at the current position confirms that the module really holds 300.
    EXPECT_EQ (text ("4", value ("4")), "300");
}

// UpdateParameterNormalizedValue carries a value from the host into the module. No SetRequest may
// appear, because one would echo the host's own value back to it.
TEST_F (Bridge, AHostValueReachesTheModuleAndIsNotSentBack)
{
    context->automation().clearEvents();
    const double position = moduleParam (4).getNormalizedFor (500.0);
    ASSERT_EQ (bridge->UpdateParameterNormalizedValue ("4", position, 0), AAX_SUCCESS);
    EXPECT_NEAR (moduleParam (4).getValue(), 500.0, 1e-9);
    for (const auto& event : context->automation().events())
        EXPECT_NE (event.kind, Kind::SetRequest);

    // A host request to set a value takes effect in the module too.
    ASSERT_EQ (bridge->SetParameterNormalizedValue ("8", moduleParam (8).getNormalizedFor (30.0)), AAX_SUCCESS);
    EXPECT_NEAR (moduleParam (8).getValue(), 30.0, 1e-9);
}

// Each pair is a raw input and the position expected after clamping: NaN gives 0, 7 gives 1, -3
// gives 0, infinity gives 1. Both the update path and the set path are checked.
TEST_F (Bridge, LetsNoNaNOrOutOfRangeValueReachTheModule)
{
    struct Case
    {
        double in;
        double position;
    };
    const Case cases[] = { { std::nan (""), 0.0 }, { 7.0, 1.0 }, { -3.0, 0.0 }, { HUGE_VAL, 1.0 } };
    for (const auto& c : cases)
    {
        // Resetting to 0.5 before each case means a case cannot pass just because the previous one
        // left the expected value behind.
        ASSERT_EQ (bridge->UpdateParameterNormalizedValue ("8", 0.5, 0), AAX_SUCCESS);
        ASSERT_EQ (bridge->UpdateParameterNormalizedValue ("8", c.in, 0), AAX_SUCCESS);
        EXPECT_EQ (value ("8"), c.position) << c.in;
        EXPECT_TRUE (std::isfinite (moduleParam (8).getValue())) << c.in;

        ASSERT_EQ (bridge->UpdateParameterNormalizedValue ("8", 0.5, 0), AAX_SUCCESS);
        ASSERT_EQ (bridge->SetParameterNormalizedValue ("8", c.in), AAX_SUCCESS);
        EXPECT_EQ (value ("8"), c.position) << c.in;
    }
    // A relative step of +5 from 1.0 clamps to 1.0, not 6.
    EXPECT_EQ (bridge->SetParameterNormalizedRelative ("8", 5.0), AAX_SUCCESS);
    EXPECT_EQ (value ("8"), 1.0);

    double position = -1.0;
    // Text that parses to 1e300 also clamps to the top of the range.
    EXPECT_EQ (bridge->GetParameterValueFromString ("8", &position, AAX_CString ("1e300")), AAX_SUCCESS);
    EXPECT_EQ (position, 1.0);
}

// At 500, a maxLength of 2 cuts "500" to "50", and 0 gives an empty string. Formatting leaves the
// module at the 240 it started the test with.
TEST_F (Bridge, FormatsTheValueItIsAskedAboutAndCutsNamesToTheLengthAsked)
{
    const double at500 = moduleParam (4).getNormalizedFor (500.0);
    EXPECT_EQ (text ("4", at500), "500");
    EXPECT_EQ (text ("4", at500, 2), "50");
    EXPECT_EQ (text ("4", at500, 0), "");
    EXPECT_NEAR (moduleParam (4).getValue(), 240.0, 1e-9); // unchanged by asking

    struct Case
    {
        int32_t length;
        const char* expected;
    };
    // Lengths 3 and 7 cut "5. Time" to its first 3 and 7 characters, and 31 leaves it whole. Both
    // 0 and -1 must overwrite the "stale" text with an empty string, not leave it in place.
    const Case cases[] = { { 3, "5. " }, { 7, "5. Time" }, { 31, "5. Time" }, { 0, "" }, { -1, "" } };
    for (const auto& c : cases)
    {
        AAX_CString name ("stale");
        EXPECT_EQ (bridge->GetParameterNameOfLength ("4", &name, c.length), AAX_SUCCESS);
        EXPECT_EQ (name.StdString(), c.expected) << c.length;
    }
    AAX_CString full;
    EXPECT_EQ (bridge->GetParameterName ("9", &full), AAX_SUCCESS);
    EXPECT_EQ (full.StdString(), "10. LR Offset");
}

// 99.96 rounds to 100 and is written without decimals, while 99.0 keeps one decimal. Running the
// cases with Time at 240 and then at 50 shows that the current value's decimals do not affect the
// asked value's text.
TEST_F (Bridge, ShowsTheTimeItIsAskedAboutAsItWouldBeStored)
{
    // "Time" stores whole milliseconds above 99.9 and tenths below, whatever it holds now.
    struct Case
    {
        double asked;
        const char* text;
    };
    const Case cases[] = { { 0.0000036, "0.0" }, { 12.34, "12.3" },  { 99.96, "100" }, { 733.172, "733" },
                           { 1234.6, "1235" },   { 4000.0, "4000" }, { 0.0, "0.0" },   { 99.0, "99.0" } };
    for (const double current : { 240.0, 50.0 })
    {
        moduleParam (4).setValue (current);
        const int decimals = moduleParam (4).getDecimals();
        for (const auto& c : cases)
        {
            EXPECT_EQ (text ("4", moduleParam (4).getNormalizedFor (c.asked)), c.text)
                << c.asked << " with Time at " << current;
            // Each query must leave both the value and its decimals untouched.
            EXPECT_EQ (moduleParam (4).getValue(), current);
            EXPECT_EQ (moduleParam (4).getDecimals(), decimals) << "asking changed how the current value is written";
        }
    }
}

// "1" and " 1 " match the whole-note choice text and give index 19. "01" is not an exact choice
// text, so it is read as index 1. Expected positions are rounded through float to match the
// bridge's result exactly.
TEST_F (Bridge, ReadsAChoiceTextAsThatChoiceAndOtherNumbersAsIndices)
{
    // "Time Note" (6th host parameter) has a choice whose text is a plain number: "1",
    // the whole note at index 19.
    const auto positionOf = [this] (const char* id, const char* typed) {
        double position = -1.0;
        const auto result = bridge->GetParameterValueFromString (id, &position, AAX_CString (typed));
        return result == AAX_SUCCESS ? position : -1.0;
    };
    auto& note = moduleParam (5);
    ASSERT_EQ (note.name, "Time Note");
    struct Case
    {
        const char* typed;
        double index;
    };
    const Case cases[] = { { "1", 19 },   { " 1 ", 19 }, { "01", 1 },     { "2", 2 }, { " 19 ", 19 },
                           { "1/8", 10 }, { "1 d", 20 }, { "1/64 T", 0 }, { "0", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (positionOf ("5", c.typed), (double) (float) note.getNormalizedFor (c.index)) << c.typed;
    // "1/5" names no choice, and the empty string, a word and hex are not indices, so each fails
    // and positionOf returns -1.
    for (const char* refused : { "1/5", "", "one", "0x1" })
        EXPECT_EQ (positionOf ("5", refused), -1.0) << refused;

    // The same rule for a two-state choice ("Low Cut", 3rd).
    EXPECT_EQ (positionOf ("2", "1"), 1.0);
    EXPECT_EQ (positionOf ("2", "on"), 1.0);
    EXPECT_EQ (positionOf ("2", "Off"), 0.0);
}

// Time accepts a number alone or followed by its own unit, with or without a space, in any case,
// padded, in exponent form or with a sign. Any other unit, a repeated unit, hex, words, inf and
// nan are refused.
TEST_F (Bridge, ReadsANumberWithOnlyItsOwnUnit)
{
    const auto positionOf = [this] (const char* id, const char* typed) {
        double position = -1.0;
        const auto result = bridge->GetParameterValueFromString (id, &position, AAX_CString (typed));
        return result == AAX_SUCCESS ? position : -1.0;
    };
    const double at50 = (double) (float) moduleParam (4).getNormalizedFor (50.0);
    for (const char* typed : { "50", "50 ms", "50ms", " 50 MS ", "5e1", "+50.0" })
        EXPECT_EQ (positionOf ("4", typed), at50) << typed;
    for (const char* refused : { "50 dB", "50 %", "0x32", "fifty", "50 ms ms", "inf", "nan" })
        EXPECT_EQ (positionOf ("4", refused), -1.0) << refused;
    // "Mix" has no unit: a plain number only.
    EXPECT_EQ (positionOf ("3", "16"), (double) (float) moduleParam (3).getNormalizedFor (16.0));
    EXPECT_EQ (positionOf ("3", "0x10"), -1.0);
    EXPECT_EQ (positionOf ("3", "16 %"), -1.0);
}

// Each string ends inside or on a bad UTF-8 sequence. The check covers the bypass id, a numeric
// parameter and a choice parameter. Every attempt must fail with the conversion error and leave
// position at -7, not partly written.
TEST_F (Bridge, RefusesTextThatIsNoValidUtf8BeforeReadingIt)
{
    // Broken sequences at the end of the text, where a reader that trusts them runs past it.
    const char* const broken[] = { "\xff", "\xc3", "\xe2\x82", "\xf0\x9f\x98", "1\xff", "\x80", "\xf8\x88\x80\x80\x80" };
    for (const char* id : { "MasterBypassID", "0", "5" })
        for (const char* text : broken)
        {
            double position = -7.0;
            EXPECT_EQ (bridge->GetParameterValueFromString (id, &position, AAX_CString (text)),
                       AAX_ERROR_INVALID_STRING_CONVERSION)
                << id;
            EXPECT_EQ (position, -7.0);
        }
    double position = -7.0;
    // A well-formed string with a unit is still read, which shows the refusals above come from the
    // encoding.
    EXPECT_EQ (bridge->GetParameterValueFromString ("1", &position, AAX_CString ("5 Tn")), AAX_SUCCESS); // "Tone"
    EXPECT_EQ (position, (double) (float) moduleParam (1).getNormalizedFor (5.0));
}

// Zero, the smallest subnormal and 60 must reach getBpm unchanged. Negative, NaN and infinite
// tempos give a position without a bpm.
TEST_F (Bridge, PassesAHostTempoOfZeroAndReplacesOnlyUnusableOnes)
{
    struct Case
    {
        double hostTempo;
        bool passed;
    };
    const Case cases[] = { { 0.0, true },   { 4.9e-324, true },       { 60.0, true },
                           { -1.0, false }, { std::nan (""), false }, { HUGE_VAL, false } };
    for (const auto& c : cases)
    {
        context->transport().setTempo (c.hostTempo);
        const auto position = bridge->getPosition();
        ASSERT_TRUE (position.hasValue());
        const auto bpm = position->getBpm();
        EXPECT_EQ (bpm.hasValue(), c.passed) << c.hostTempo;
        // Also checking hasValue keeps a failed expectation from dereferencing an empty bpm.
        if (c.passed && bpm.hasValue())
        {
            EXPECT_EQ (*bpm, c.hostTempo);
        }
    }
}

// Time reports 2048 steps, and it must still do so, through the live parameter object and through
// the id query, after the processor announces changed parameter info. Its name must also survive.
TEST_F (Bridge, CapsTheStepCountOnEveryResync)
{
    AAX_IParameter* time = nullptr;
    ASSERT_EQ (bridge->GetParameter ("4", &time), AAX_SUCCESS);
    EXPECT_EQ (time->GetNumberOfSteps(), 2048u);

    // The processor reports changed parameter info, as when a host parameter is rebound.
    product().updateHostDisplay (juce::AudioProcessor::ChangeDetails().withParameterInfoChanged (true));
    EXPECT_EQ (time->GetNumberOfSteps(), 2048u);
    int32_t steps = 0;
    EXPECT_EQ (bridge->GetParameterNumberOfSteps ("4", &steps), AAX_SUCCESS);
    EXPECT_EQ (steps, 2048);
    EXPECT_EQ (time->Name().StdString(), "5. Time");
}

// A second bridge with its own context gets Time at 777. That must not appear in this bridge's
// chunk, so state is not shared between instances. The buffer is sized for the larger of the two
// chunks.
TEST_F (Bridge, KeepsTheStateChunkPerInstanceAndPerThread)
{
    BridgeRef other;
    auto* otherContext = new tarnello::host::InstanceContext (*standIn);
    otherContext->AddRef();
    ASSERT_EQ (other->Initialize (otherContext->asUnknown()), AAX_SUCCESS);
    dynamic_cast<DovrethProcessor&> (other->getPluginInstance()).getHostParameter (4)->getBoundParam()->setValue (777.0);

    uint32_t mine = 0, theirs = 0;
    ASSERT_EQ (bridge->GetChunkSize (kStateChunk, &mine), AAX_SUCCESS);
    ASSERT_EQ (other->GetChunkSize (kStateChunk, &theirs), AAX_SUCCESS);
    std::vector<uint8_t> bytes (kPlugInChunkHeaderSize + std::max (mine, theirs), 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (bytes.data());
    ASSERT_EQ (bridge->GetChunk (kStateChunk, chunk), AAX_SUCCESS);
    EXPECT_EQ (static_cast<uint32_t> (chunk->fSize), mine);
    const std::string state (chunk->fData, static_cast<size_t> (chunk->fSize));
    EXPECT_EQ (state.find ("777"), std::string::npos) << "the other instance's state";
    // A prepared chunk can be read only once: the second GetChunk finds nothing prepared.
    EXPECT_EQ (bridge->GetChunk (kStateChunk, chunk), BridgeProcessor::kNoChunkPrepared); // read once

    // A size query on another thread prepares nothing for this one.
    std::thread ([&] { EXPECT_EQ (bridge->GetChunkSize (kStateChunk, &mine), AAX_SUCCESS); }).join();
    // other is uninitialized before its context reference is released. BridgeRef's destructor then
    // uninitializes it again and drops the bridge reference.
    EXPECT_EQ (bridge->GetChunk (kStateChunk, chunk), BridgeProcessor::kNoChunkPrepared);
    other->Uninitialize();
    otherContext->Release();
}

// A null chunk or size pointer fails with the null-argument error, and a size of -5 fails with the
// chunk-size error.
TEST_F (Bridge, RefusesANullOrNegativeStateChunkAndIgnoresAnUnreadableOne)
{
    EXPECT_EQ (bridge->SetChunk (kStateChunk, nullptr), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_EQ (bridge->GetChunk (kStateChunk, nullptr), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_EQ (bridge->GetChunkSize (kStateChunk, nullptr), AAX_ERROR_NULL_ARGUMENT);

    auto negative = chunkBytes (kStateChunk, {}, -5);
    EXPECT_EQ (bridge->SetChunk (kStateChunk, asChunk (negative)), AAX_ERROR_INCORRECT_CHUNK_SIZE);

    moduleParam (4).setValue (333.0);
    // The state is saved at 333 and the value then moved to 444. If anything in the damaged chunk
    // were applied, Time would read 333 instead of 444.
    auto saved = stateChunk (*bridge);
    auto* state = reinterpret_cast<AAX_SPlugInChunk*> (saved.data());
    // A text that ends inside a UTF-8 sequence, where a closing tag should be.
    const std::string data (state->fData, static_cast<size_t> (state->fSize));
    const auto close = data.rfind ("</");
    ASSERT_NE (close, std::string::npos);
    // Two lead bytes of 0xC3 in a row start a two-byte sequence that never completes, so the text
    // becomes invalid UTF-8 at the closing tag.
    state->fData[close] = static_cast<char> (0xC3);
    state->fData[close + 1] = static_cast<char> (0xC3);
    moduleParam (4).setValue (444.0);
    EXPECT_EQ (bridge->SetChunk (kStateChunk, state), AAX_SUCCESS);
    EXPECT_NEAR (moduleParam (4).getValue(), 444.0, 1e-9);

    const auto garbage = chunkBytes (kStateChunk, { 'V', 'C', '2', '!', 0xFF, 0xFF, 0xFF, 0x7F, '<' });
    // An unreadable chunk is still accepted with success, but the module keeps 444.
    EXPECT_EQ (bridge->SetChunk (kStateChunk, asChunk (garbage)), AAX_SUCCESS);
    EXPECT_NEAR (moduleParam (4).getValue(), 444.0, 1e-9);
}

// After a restore the module holds 612 again. The host must receive a SetRequest at the new
// normalized position, and its AAX_IParameter copy must match it.
TEST_F (Bridge, RestoresAStateAndTellsTheHostEveryValue)
{
    moduleParam (4).setValue (612.0);
    const auto saved = stateChunk (*bridge);
    moduleParam (4).setValue (100.0);
    context->automation().clearEvents();

    EXPECT_EQ (bridge->SetChunk (kStateChunk, asChunk (saved)), AAX_SUCCESS);
    EXPECT_NEAR (moduleParam (4).getValue(), 612.0, 1e-9);
    const auto events = eventsFor ("4");
    ASSERT_FALSE (events.empty());
    bool requested = false;
    for (const auto& event : events)
        requested = requested || (event.kind == Kind::SetRequest && std::abs (event.value - value ("4")) < 1e-6);
    EXPECT_TRUE (requested);
    // The host's copy of the value follows.
    AAX_IParameter* time = nullptr;
    ASSERT_EQ (bridge->GetParameter ("4", &time), AAX_SUCCESS);
    EXPECT_NEAR (time->GetNormalizedValue(), value ("4"), 1e-6);
}

// A second Initialize is refused with AAX_ERROR_NOT_INITIALIZED. The parameter count stays at the
// 25 from the first call.
TEST_F (Bridge, InitializedTwiceRegistersItsParametersOnce)
{
    EXPECT_EQ (bridge->Initialize (unknown()), AAX_ERROR_NOT_INITIALIZED);
    int32_t count = 0;
    bridge->GetNumberOfParameters (&count);
    EXPECT_EQ (count, 25);
}

// Field 4 needs exactly 8 bytes and receives the instance address. Field 5 is two int32 flags,
// both set to 1, and 2 bytes are refused. Field 6 is an 8-byte value zeroed from all ones, and a
// null buffer is refused.
TEST_F (Bridge, ResetsItsPrivateFields)
{
    uint64_t pointer = 0;
    uint32_t small = 0;
    EXPECT_EQ (bridge->ResetFieldData (4, &small, sizeof (small)), AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ (bridge->ResetFieldData (4, &pointer, sizeof (pointer)), AAX_SUCCESS);
    // The field hands the instance's address over as a number.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto* instance = reinterpret_cast<BridgeProcessor*> (static_cast<uintptr_t> (pointer));
    EXPECT_EQ (instance, bridge.get());

    int32_t prepared[2] = { 0, 0 };
    EXPECT_EQ (bridge->ResetFieldData (5, prepared, sizeof (prepared)), AAX_SUCCESS);
    EXPECT_EQ (prepared[0], 1);
    EXPECT_EQ (prepared[1], 1);
    EXPECT_EQ (bridge->ResetFieldData (5, &small, 2), AAX_ERROR_INVALID_ARGUMENT);

    uint64_t taps = ~0ull;
    EXPECT_EQ (bridge->ResetFieldData (6, &taps, sizeof (taps)), AAX_SUCCESS);
    EXPECT_EQ (taps, 0u);
    EXPECT_EQ (bridge->ResetFieldData (6, nullptr, 8), AAX_ERROR_NULL_ARGUMENT);
}

// Each context lacks one thing: the instance pointer points to null, the length is zero, the
// length is null, the inputs are null, the second output is null, or the instance field is null.
// outRight staying at 9.0 shows no case wrote output.
TEST_F (Bridge, TheProcessCallbackSkipsIncompleteContexts)
{
    std::vector<float> left (256, 0.25f), right (256, 0.25f), outLeft (256, 9.0f), outRight (256, 9.0f);
    float* ins[] = { left.data(), right.data() };
    float* outs[] = { outLeft.data(), outRight.data() };
    float* nullOuts[] = { outLeft.data(), nullptr };
    int32_t length = 256, zero = 0, one = 1;
    float bypass = 0.0f;
    BridgeProcessor* self = bridge.get();
    BridgeProcessor* none = nullptr;

    using Context = tarnello::aax::AlgorithmContext;
    const Context cases[] = {
        { ins, outs, &length, &bypass, &none, &one, nullptr, nullptr },
        { ins, outs, &zero, &bypass, &self, &one, nullptr, nullptr },
        { ins, outs, nullptr, &bypass, &self, &one, nullptr, nullptr },
        { nullptr, outs, &length, &bypass, &self, &one, nullptr, nullptr },
        { ins, nullOuts, &length, &bypass, &self, &one, nullptr, nullptr },
        { ins, outs, &length, &bypass, nullptr, &one, nullptr, nullptr },
    };
    for (const auto& c : cases)
    {
        // The null second entry checks that a null context in the range is skipped, and the call
        // with (nullptr, nullptr) checks an empty range.
        void* const instances[] = { const_cast<Context*> (&c), nullptr };
        BridgeProcessor::ProcessCallback (instances, instances + 2);
        EXPECT_EQ (outRight, std::vector<float> (256, 9.0f));
    }
    BridgeProcessor::ProcessCallback (nullptr, nullptr);

    // Unprepared, the dry signal passes.
    const Context unprepared { ins, outs, &length, &bypass, &self, &zero, nullptr, nullptr };
    void* const instances[] = { const_cast<Context*> (&unprepared) };
    BridgeProcessor::ProcessCallback (instances, instances + 1);
    EXPECT_EQ (outLeft, left);
}

// The host context leaves out the automation delegate interface. omit must come before
// Bridge::SetUp, because Initialize looks the interfaces up.
class BridgeWithoutDelegate : public Bridge
{
protected:
    void SetUp() override
    {
        config.omit (IID_IAAXAutomationDelegateV1);
        Bridge::SetUp();
    }
};

// The controls chunk is saved at 250, the module is moved to 900, and the chunk is restored.
// Without a delegate, the module must be back near 250 as soon as SetChunk returns.
TEST_F (BridgeWithoutDelegate, ASettingsChunkReachesTheModuleAtOnce)
{
    moduleParam (4).setValueNotifyingHost (250.0);
    uint32_t size = 0;
    ASSERT_EQ (bridge->GetChunkSize (AAX_CEffectParameters::kControlsChunkID, &size), AAX_SUCCESS);
    std::vector<uint8_t> bytes (kPlugInChunkHeaderSize + size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (bytes.data());
    ASSERT_EQ (bridge->GetChunk (AAX_CEffectParameters::kControlsChunkID, chunk), AAX_SUCCESS);

    moduleParam (4).setValue (900.0);
    ASSERT_EQ (bridge->SetChunk (AAX_CEffectParameters::kControlsChunkID, chunk), AAX_SUCCESS);
    EXPECT_NEAR (moduleParam (4).getValue(), 250.0, 0.05);
}
} // namespace

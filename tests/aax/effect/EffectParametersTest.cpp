/*
 * Exercises the effect parameters base through TestEffect inside an initialized fixture, checking
 * what the host sees through `context`'s automation delegate and controller. The fixture's effect
 * registers 25 parameters, ids "0" to "23" followed by the master bypass id, and the tests cover
 * how unknown ids are answered, how sets become host requests, how values are clamped and cleaned
 * of NaN, how values become text and back, and when the bypass packet is posted. Two helpers read
 * the change count and the newest bypass payload so tests can compare before and after a call. The
 * last test checks that Uninitialize lets go of every parameter and host reference.
 */
#include "tests/aax/RuntimeTestSupport.h"

#include "aax/runtime/AAX_IPageTable.h"

#include <cmath>
#include <functional>

namespace
{
using namespace tarnello::test;
using tarnello::host::AutomationEvent;
using Kind = AutomationEvent::Kind;

class EffectParameters : public InitializedEffectFixture
{
protected:
    // Starts at -1 so a call that writes nothing shows up as -1 instead of a plausible count.
    int32_t changes() const
    {
        int32_t n = -1;
        effect.GetNumberOfChanges (&n);
        return n;
    }

    // A payload of the wrong size adds a failure and returns -1, so a missing post cannot pass for
    // 0 or 1.
    float bypassPosted() const
    {
        const auto payload = context->controller().latestPacket (kBypassField);
        float v = -1.0f;
        EXPECT_EQ (payload.size(), sizeof (float));
        if (payload.size() == sizeof (float))
            std::memcpy (&v, payload.data(), sizeof (float));
        return v;
    }
};

TEST_F (EffectParameters, AnswersUnknownIdsWithMinus20001ButNamesWithAnEmptyText)
{
    // Preset so the name checks below can see that the call cleared it.
    AAX_CString text ("stale");
    double d = 0.0;
    int32_t n = 0;
    AAX_CBoolean b = 0;
    AAX_IParameter* parameter = nullptr;

    // Pairs a label with one call so a failed expectation names the call that broke.
    struct Case
    {
        const char* what;
        std::function<AAX_Result (AAX_CParamID)> call;
    };
    const std::vector<Case> cases = {
        { "automatable", [&] (AAX_CParamID id) { return effect.GetParameterIsAutomatable (id, &b); } },
        { "steps", [&] (AAX_CParamID id) { return effect.GetParameterNumberOfSteps (id, &n); } },
        { "default", [&] (AAX_CParamID id) { return effect.GetParameterDefaultNormalizedValue (id, &d); } },
        { "set default", [&] (AAX_CParamID id) { return effect.SetParameterDefaultNormalizedValue (id, 0.5); } },
        { "type", [&] (AAX_CParamID id) { return effect.GetParameterType (id, &n); } },
        { "orientation", [&] (AAX_CParamID id) { return effect.GetParameterOrientation (id, &n); } },
        { "parameter", [&] (AAX_CParamID id) { return effect.GetParameter (id, &parameter); } },
        { "index", [&] (AAX_CParamID id) { return effect.GetParameterIndex (id, &n); } },
        { "value info", [&] (AAX_CParamID id) { return effect.GetParameterValueInfo (id, 0, &n); } },
        { "from string",
          [&] (AAX_CParamID id) { return effect.GetParameterValueFromString (id, &d, AAX_CString ("1")); } },
        { "to string", [&] (AAX_CParamID id) { return effect.GetParameterStringFromValue (id, 0.5, &text, 8); } },
        { "value string", [&] (AAX_CParamID id) { return effect.GetParameterValueString (id, &text, 8); } },
        { "get", [&] (AAX_CParamID id) { return effect.GetParameterNormalizedValue (id, &d); } },
        { "set", [&] (AAX_CParamID id) { return effect.SetParameterNormalizedValue (id, 0.5); } },
        { "relative", [&] (AAX_CParamID id) { return effect.SetParameterNormalizedRelative (id, 0.1); } },
        { "touch", [&] (AAX_CParamID id) { return effect.TouchParameter (id); } },
        { "release", [&] (AAX_CParamID id) { return effect.ReleaseParameter (id); } },
        { "update touch", [&] (AAX_CParamID id) { return effect.UpdateParameterTouch (id, 1); } },
        { "update", [&] (AAX_CParamID id) { return effect.UpdateParameterNormalizedValue (id, 0.5, 0); } },
        { "update relative", [&] (AAX_CParamID id) { return effect.UpdateParameterNormalizedRelative (id, 0.1); } },
    };
    // "24" is one past the last numeric id and null is no id at all; every listed call must answer
    // invalid parameter id for both.
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.call ("24"), AAX_ERROR_INVALID_PARAMETER_ID) << c.what;
        EXPECT_EQ (c.call (nullptr), AAX_ERROR_INVALID_PARAMETER_ID) << c.what;
    }
    // A missed GetParameter leaves the out pointer null.
    EXPECT_EQ (parameter, nullptr);

    // Names are the exception: an unknown id succeeds and writes empty text instead of an error.
    EXPECT_EQ (effect.GetParameterName ("24", &text), AAX_SUCCESS);
    EXPECT_EQ (text.StdString(), "");
    text = "stale";
    EXPECT_EQ (effect.GetParameterNameOfLength ("24", &text, 8), AAX_SUCCESS);
    EXPECT_EQ (text.StdString(), "");
    // Only a null output string makes the name call fail, and with a string-conversion code.
    EXPECT_EQ (effect.GetParameterNameOfLength ("0", nullptr, 8), AAX_ERROR_INVALID_STRING_CONVERSION);
}

TEST_F (EffectParameters, ListsItsParametersInRegistrationOrder)
{
    int32_t count = 0;
    EXPECT_EQ (effect.GetNumberOfParameters (&count), AAX_SUCCESS);
    // 24 numbered parameters plus the master bypass give 25.
    EXPECT_EQ (count, 25);

    int32_t index = -1;
    EXPECT_EQ (effect.GetParameterIndex ("0", &index), AAX_SUCCESS);
    EXPECT_EQ (index, 0);
    EXPECT_EQ (effect.GetParameterIndex ("MasterBypassID", &index), AAX_SUCCESS);
    EXPECT_EQ (index, 24);

    AAX_CString id;
    EXPECT_EQ (effect.GetParameterIDFromIndex (23, &id), AAX_SUCCESS);
    EXPECT_EQ (id.StdString(), "23");
    // Indexes -1 and 25 both fall outside 0 to 24; the failed call also clears `id`.
    EXPECT_EQ (effect.GetParameterIDFromIndex (-1, &id), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (id.StdString(), "");
    EXPECT_EQ (effect.GetParameterIDFromIndex (25, &id), AAX_ERROR_INVALID_PARAMETER_ID);

    AAX_CString bypass;
    EXPECT_EQ (effect.GetMasterBypassParameter (&bypass), AAX_SUCCESS);
    EXPECT_EQ (bypass.StdString(), "MasterBypassID");
    // The filtered set holds the bypass id alone.
    EXPECT_EQ (effect.filtered(), (std::set<std::string> { "MasterBypassID" }));
    // Every parameter registered with the host's delegate.
    EXPECT_EQ (context->automation().registered().size(), 25u);
}

TEST_F (EffectParameters, WithoutABypassParameterFiltersNothing)
{
    // With three parameters and no bypass, the bypass id comes back empty, nothing is filtered and
    // all 3 are chunked; compare 24 of 25 chunked when the bypass exists.
    TestEffect plain (3, false);
    ASSERT_EQ (plain.Initialize (nullptr), AAX_SUCCESS);
    AAX_CString bypass ("stale");
    EXPECT_EQ (plain.GetMasterBypassParameter (&bypass), AAX_SUCCESS);
    EXPECT_EQ (bypass.StdString(), "");
    EXPECT_TRUE (plain.filtered().empty());
    EXPECT_EQ (plain.numChunkedParameters(), 3);
    plain.Uninitialize();
}

TEST_F (EffectParameters, InitializedTwiceRegistersItsParametersOnce)
{
    // The fixture already initialized this effect, so a second call is refused and neither
    // re-registers nor reruns the derived init (effectInits stays 1).
    EXPECT_EQ (effect.Initialize (unknown()), AAX_ERROR_NOT_INITIALIZED);
    int32_t count = 0;
    effect.GetNumberOfParameters (&count);
    EXPECT_EQ (count, 25);
    EXPECT_EQ (effect.effectInits, 1);

    // After Uninitialize it may start again.
    effect.Uninitialize();
    EXPECT_EQ (effect.Initialize (unknown()), AAX_SUCCESS);
    effect.GetNumberOfParameters (&count);
    EXPECT_EQ (count, 25);
}

TEST_F (EffectParameters, AFailedInitializeLeavesItUninitializedSoThatARetryWorks)
{
    TestEffect failing;
    // initResult makes the derived init fail; afterwards there are no parameters and no
    // controller, so nothing half-built remains.
    failing.initResult = AAX_ERROR_INVALID_ARGUMENT;
    EXPECT_EQ (failing.Initialize (unknown()), AAX_ERROR_INVALID_ARGUMENT);
    int32_t count = -1;
    failing.GetNumberOfParameters (&count);
    EXPECT_EQ (count, 0);
    EXPECT_EQ (failing.Controller(), nullptr);

    failing.initResult = AAX_SUCCESS;
    EXPECT_EQ (failing.Initialize (unknown()), AAX_SUCCESS);
    failing.GetNumberOfParameters (&count);
    EXPECT_EQ (count, 25);
    // Both attempts reached the derived init, and 24 chunked is 25 minus the bypass.
    EXPECT_EQ (failing.effectInits, 2);
    EXPECT_EQ (failing.filtered(), (std::set<std::string> { "MasterBypassID" }));
    EXPECT_EQ (failing.numChunkedParameters(), 24);
    failing.Uninitialize();
}

TEST_F (EffectParameters, WithANullHostStillInitializesAndItsProxiesAnswerCodes)
{
    TestEffect alone;
    ASSERT_EQ (alone.Initialize (nullptr), AAX_SUCCESS);
    AAX_CSampleRate rate = 0.0f;
    // Each proxy answers null object rather than needing a host behind it.
    EXPECT_EQ (alone.Controller()->GetSampleRate (&rate), AAX_ERROR_NULL_OBJECT);
    double tempo = 0.0;
    EXPECT_EQ (alone.Transport()->GetCurrentTempo (&tempo), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (alone.AutomationDelegate()->PostTouchRequest ("0"), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (alone.GenerateCoefficients(), AAX_ERROR_NULL_OBJECT); // the bypass packet has nowhere to go

    // With no delegate to ask, a set takes effect at once.
    EXPECT_EQ (alone.SetParameterNormalizedValue ("3", 0.75), AAX_SUCCESS);
    double v = 0.0;
    alone.GetParameterNormalizedValue ("3", &v);
    EXPECT_EQ (v, 0.75);
    alone.Uninitialize();
}

TEST_F (EffectParameters, ASetIsAHostRequestThatTakesEffectWhenTheHostAnswers)
{
    // Queued mode holds set requests until pump, so the set below does not yet change the value.
    context->automation().setMode (tarnello::host::HostAutomationDelegate::Mode::Queued);
    context->automation().clearEvents();
    const int32_t before = changes();

    EXPECT_EQ (effect.SetParameterNormalizedValue ("4", 0.75), AAX_SUCCESS);
    // The value is still its earlier 0.4 because the request waits in the queue.
    EXPECT_NEAR (value ("4"), 0.4, 1e-7);
    // A set is sent as a touch, a set request and a release, in that order.
    EXPECT_EQ (context->automation().events(),
               (std::vector<AutomationEvent> {
                   { Kind::Touch, "4" }, { Kind::SetRequest, "4", 0.75 }, { Kind::Release, "4" } }));

    // Pump delivers the one queued request; only then does the value become 0.75, the change count
    // rise by one and the host see the current value.
    EXPECT_EQ (context->automation().pump(), 1);
    EXPECT_EQ (value ("4"), 0.75);
    EXPECT_EQ (changes(), before + 1);
    EXPECT_EQ (context->automation().events().back(), (AutomationEvent { Kind::CurrentValue, "4", 0.75 }));
}

TEST_F (EffectParameters, MovesRelativelyWithinTheRange)
{
    // Relative moves clamp to the range: 0.9 + 0.3 gives 1.0, 1.0 - 2.0 gives 0.0, 0.0 + 0.25
    // gives 0.25 and 0.25 + 5.0 gives 1.0.
    effect.UpdateParameterNormalizedValue ("1", 0.9, 0);
    EXPECT_EQ (effect.SetParameterNormalizedRelative ("1", 0.3), AAX_SUCCESS);
    EXPECT_EQ (value ("1"), 1.0);
    EXPECT_EQ (effect.SetParameterNormalizedRelative ("1", -2.0), AAX_SUCCESS);
    EXPECT_EQ (value ("1"), 0.0);
    EXPECT_EQ (effect.UpdateParameterNormalizedRelative ("1", 0.25), AAX_SUCCESS);
    EXPECT_EQ (value ("1"), 0.25);
    EXPECT_EQ (effect.UpdateParameterNormalizedRelative ("1", 5.0), AAX_SUCCESS);
    EXPECT_EQ (value ("1"), 1.0);
}

TEST_F (EffectParameters, CountsChangedHostValuesAndMarksPacketsEvenWhenUnchanged)
{
    // A first GenerateCoefficients flushes whatever was pending, so the counts below start clean.
    EXPECT_EQ (effect.GenerateCoefficients(), AAX_SUCCESS);
    const size_t postsBefore = context->controller().packets().size();
    const int32_t before = changes();

    // Bypass is already 0.0, so the change count stays put, yet the next GenerateCoefficients
    // still posts exactly one packet holding 0.0.
    effect.UpdateParameterNormalizedValue ("MasterBypassID", 0.0, 0);
    EXPECT_EQ (changes(), before);
    EXPECT_EQ (effect.GenerateCoefficients(), AAX_SUCCESS);
    EXPECT_EQ (context->controller().packets().size(), postsBefore + 1);
    EXPECT_EQ (bypassPosted(), 0.0f);

    // 0.0 to 1.0 is a real change and raises the count by one.
    effect.UpdateParameterNormalizedValue ("MasterBypassID", 1.0, 0);
    EXPECT_EQ (changes(), before + 1);
    effect.GenerateCoefficients();
    EXPECT_EQ (bypassPosted(), 1.0f);

    // Nothing changed, nothing posted.
    const size_t postsNow = context->controller().packets().size();
    EXPECT_EQ (effect.GenerateCoefficients(), AAX_SUCCESS);
    EXPECT_EQ (context->controller().packets().size(), postsNow);
}

TEST_F (EffectParameters, TakesNoNaNFromTheHost)
{
    effect.UpdateParameterNormalizedValue ("2", 0.5, 0);
    const int32_t before = changes();
    // A NaN from the host is stored as 0.0, and going from 0.5 to 0.0 counts as a change.
    EXPECT_EQ (effect.UpdateParameterNormalizedValue ("2", std::nan (""), 0), AAX_SUCCESS);
    EXPECT_EQ (value ("2"), 0.0);
    EXPECT_EQ (changes(), before + 1);

    // Sets and default sets also turn NaN into 0.0.
    EXPECT_EQ (effect.SetParameterNormalizedValue ("2", std::nan ("")), AAX_SUCCESS);
    EXPECT_EQ (value ("2"), 0.0);
    EXPECT_EQ (effect.SetParameterDefaultNormalizedValue ("2", std::nan ("")), AAX_SUCCESS);
    double d = -1.0;
    effect.GetParameterDefaultNormalizedValue ("2", &d);
    EXPECT_EQ (d, 0.0);
}

TEST_F (EffectParameters, DescribesItsParameters)
{
    AAX_CBoolean automatable = 0;
    int32_t steps = 0;
    AAX_EParameterType type = -1;
    AAX_EParameterOrientation orientation = -1;
    double d = 0.0;
    EXPECT_EQ (effect.GetParameterIsAutomatable ("3", &automatable), AAX_SUCCESS);
    EXPECT_TRUE (automatable);
    EXPECT_EQ (effect.GetParameterNumberOfSteps ("3", &steps), AAX_SUCCESS);
    // Parameter "3" reports 128 steps, the discrete bypass 2.
    EXPECT_EQ (steps, 128);
    EXPECT_EQ (effect.GetParameterNumberOfSteps ("MasterBypassID", &steps), AAX_SUCCESS);
    EXPECT_EQ (steps, 2);
    EXPECT_EQ (effect.GetParameterType ("MasterBypassID", &type), AAX_SUCCESS);
    EXPECT_EQ (type, AAX_eParameterType_Discrete);
    EXPECT_EQ (effect.GetParameterOrientation ("3", &orientation), AAX_SUCCESS);
    EXPECT_EQ (orientation, 0);
    EXPECT_EQ (effect.GetParameterDefaultNormalizedValue ("3", &d), AAX_SUCCESS);
    EXPECT_NEAR (d, 0.3, 1e-7);

    AAX_IParameter* parameter = nullptr;
    ASSERT_EQ (effect.GetParameter ("3", &parameter), AAX_SUCCESS);
    // 0x80000000 does not fit in int32_t, so the getter reports overflow instead of returning a
    // negative count.
    parameter->SetNumberOfSteps (0x80000000u);
    EXPECT_EQ (effect.GetParameterNumberOfSteps ("3", &steps), AAX_ERROR_SIGNED_INT_OVERFLOW);

    int32_t info = 7;
    // Value info is unimplemented but still zeroes its output, 7 becoming 0.
    EXPECT_EQ (effect.GetParameterValueInfo ("3", 0, &info), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (info, 0);
}

TEST_F (EffectParameters, TurnsValuesIntoTextAndBack)
{
    effect.UpdateParameterNormalizedValue ("6", 0.5, 0);
    AAX_CString text;
    // Text has three decimals, "0.250"; a length of 3 cuts it to "0.2".
    EXPECT_EQ (effect.GetParameterStringFromValue ("6", 0.25, &text, 8), AAX_SUCCESS);
    EXPECT_EQ (text.StdString(), "0.250");
    EXPECT_EQ (effect.GetParameterStringFromValue ("6", 0.25, &text, 3), AAX_SUCCESS);
    EXPECT_EQ (text.StdString(), "0.2");
    // The value-string call with length 2 still returns all five characters "0.500".
    EXPECT_EQ (effect.GetParameterValueString ("6", &text, 2), AAX_SUCCESS);
    EXPECT_EQ (text.StdString(), "0.500");

    double position = 0.0;
    EXPECT_EQ (effect.GetParameterValueFromString ("6", &position, AAX_CString ("0.125")), AAX_SUCCESS);
    EXPECT_EQ (position, 0.125);
    // Text that is not a number fails conversion.
    EXPECT_EQ (effect.GetParameterValueFromString ("6", &position, AAX_CString ("soft")),
               AAX_ERROR_INVALID_STRING_CONVERSION);
}

TEST_F (EffectParameters, NamesTheLongestLineThatFitsTheLengthAsked)
{
    AAX_IParameter* parameter = nullptr;
    ASSERT_EQ (effect.GetParameter ("9", &parameter), AAX_SUCCESS);
    parameter->SetName (AAX_CString ("Feedback Amount"));
    parameter->ClearShortenedNames();
    // One shortened-name entry holds several lines separated by newlines.
    parameter->AddShortenedName (AAX_CString ("Fdbk\nFeedbk\nFb"));

    struct Case
    {
        int32_t length;
        const char* expected;
    };
    // The longest line that fits wins: 6 gives "Feedbk", 5 "Fdbk", 3 "Fb"; 1 is below every line
    // and gives a cut "F"; 0 and negative give empty; 20 fits the full name.
    const Case cases[] = { { 6, "Feedbk" },          { 5, "Fdbk" }, { 3, "Fb" }, { 1, "F" }, { 0, "" }, { -3, "" },
                           { 20, "Feedback Amount" } };
    for (const auto& c : cases)
    {
        AAX_CString name ("stale");
        EXPECT_EQ (effect.GetParameterNameOfLength ("9", &name, c.length), AAX_SUCCESS);
        EXPECT_EQ (name.StdString(), c.expected) << c.length;
    }

    AAX_CString full;
    EXPECT_EQ (effect.GetParameterName ("9", &full), AAX_SUCCESS);
    EXPECT_EQ (full.StdString(), "Feedback Amount");
}

TEST_F (EffectParameters, TouchesAndReleasesThroughTheHost)
{
    context->automation().clearEvents();
    EXPECT_EQ (effect.TouchParameter ("5"), AAX_SUCCESS);
    EXPECT_TRUE (context->automation().isTouched ("5"));
    EXPECT_EQ (effect.ReleaseParameter ("5"), AAX_SUCCESS);
    EXPECT_FALSE (context->automation().isTouched ("5"));
    // UpdateParameterTouch succeeds without adding an event, so only the touch and release are
    // recorded.
    EXPECT_EQ (effect.UpdateParameterTouch ("5", 1), AAX_SUCCESS);
    EXPECT_EQ (context->automation().events(),
               (std::vector<AutomationEvent> { { Kind::Touch, "5" }, { Kind::Release, "5" } }));
}

TEST_F (EffectParameters, ReadsThePreviewStateOnlyFromAWholeWord)
{
    // A preview word shorter than four bytes is ignored, not read past its end.
    const auto shortData = std::make_unique<uint8_t[]> (2);
    EXPECT_EQ (effect.NotificationReceived (AAX_CEffectParameters::kPreviewNotification, shortData.get(), 2),
               AAX_SUCCESS);
    // Null data with a length of 4 is also accepted without being read.
    EXPECT_EQ (effect.NotificationReceived (AAX_CEffectParameters::kPreviewNotification, nullptr, 4), AAX_SUCCESS);
    const int32_t on = 1;
    EXPECT_EQ (effect.NotificationReceived (AAX_CEffectParameters::kPreviewNotification, &on, sizeof (on)),
               AAX_SUCCESS);
    // An unknown notification id is accepted.
    EXPECT_EQ (effect.NotificationReceived (0x12345678, nullptr, 0), AAX_SUCCESS);
}

TEST_F (EffectParameters, ZeroesFieldDataAndLeavesTheRestUnimplemented)
{
    uint8_t block[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    // All 8 bytes are zeroed; a null block is refused with null argument.
    EXPECT_EQ (effect.ResetFieldData (4, block, sizeof (block)), AAX_SUCCESS);
    EXPECT_EQ (std::vector<uint8_t> (block, block + 8), std::vector<uint8_t> (8, 0));
    EXPECT_EQ (effect.ResetFieldData (4, nullptr, 8), AAX_ERROR_NULL_ARGUMENT);

    float curve = 0.0f;
    uint32_t ids = 0;
    uint32_t size = 9;
    AAX_CMidiPacket packet {};
    EXPECT_EQ (effect.GetCurveData (0, &curve, 1, &curve), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (effect.GetCurveDataMeterIds (0, &ids, &ids), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (effect.GetCurveDataDisplayRange (0, &curve, &curve, &curve, &curve), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (effect.RenderAudio_Hybrid (nullptr), AAX_ERROR_UNIMPLEMENTED);
    // Custom data succeeds but reports zero bytes written, 9 becoming 0.
    EXPECT_EQ (effect.GetCustomData (0, 4, &curve, &size), AAX_SUCCESS);
    EXPECT_EQ (size, 0u);
    EXPECT_EQ (effect.SetCustomData (0, 4, &curve), AAX_SUCCESS);
    EXPECT_EQ (effect.TimerWakeup(), AAX_SUCCESS);
    EXPECT_EQ (effect.DoMIDITransfers(), AAX_SUCCESS);
    EXPECT_EQ (effect.UpdateMIDINodes (0, packet), AAX_SUCCESS);
    EXPECT_EQ (effect.UpdateControlMIDINodes (0, packet), AAX_SUCCESS);
}

TEST_F (EffectParameters, MapsNoPageTableButAsksForOne)
{
    // With no host table given, the call succeeds and maps nothing.
    EXPECT_EQ (effect.UpdatePageTable (0, 8, unknown(), nullptr), AAX_SUCCESS);

    // The controller can still make a table copy, which the caller owns and deletes.
    AAX_IPageTable* table = effect.Controller()->CreateTableCopyForEffect (0x486C7672, 0x54726E6C, 0x54726E31, 0, 8);
    ASSERT_NE (table, nullptr);
    delete table;

    void* raw = nullptr;
    ASSERT_EQ (standIn->createInstance (AAXCompID_PageTable, nullptr, IID_IAAXPageTableV2, &raw), ACF_OK);
    auto* hostTable = static_cast<IAAXPageTableV2*> (raw);
    // Given a real host table the call answers unimplemented; the test then releases its own
    // reference.
    EXPECT_EQ (effect.UpdatePageTable (0, 8, unknown(), hostTable), AAX_ERROR_UNIMPLEMENTED);
    hostTable->Release();
}

TEST_F (EffectParameters, AnswersTheFourInterfaceVersionsWithItself)
{
    void* out = nullptr;
    for (const auto& iid : { IID_IAAXEffectParametersV1, IID_IAAXEffectParametersV2, IID_IAAXEffectParametersV3,
                             IID_IAAXEffectParametersV4 })
    {
        ASSERT_EQ (effect.QueryInterface (iid, &out), ACF_OK);
        // Every version yields the same pointer, seen as the V4 interface.
        EXPECT_EQ (out, static_cast<AAX_IACFEffectParameters_V4*> (&effect));
    }
    // Each of the four successful queries added one reference.
    EXPECT_EQ (effect.ReferenceCount(), 4u);
    ASSERT_EQ (effect.QueryInterface (IID_IACFUnknown, &out), ACF_OK);
    // The IACFUnknown query answers the private unknown and adds a fifth reference, which is why
    // four releases leave 1.
    EXPECT_EQ (out, effect.GetPrivateUnknown());
    // The GUI interface is refused and the out pointer cleared.
    EXPECT_EQ (effect.QueryInterface (IID_IAAXEffectGUIV1, &out), ACF_E_NOINTERFACE);
    EXPECT_EQ (out, nullptr);
    // Hand the references back without letting the count of this stack object reach 0.
    for (int i = 0; i < 4; ++i)
        effect.Release();
    EXPECT_EQ (effect.ReferenceCount(), 1u);
}

TEST_F (EffectParameters, UninitializeLetsGoOfEveryParameterAndHostReference)
{
    // Uninitialize empties the parameter list, drops the controller and delegate registrations,
    // and the context's count falls back to 1.
    effect.Uninitialize();
    int32_t count = -1;
    effect.GetNumberOfParameters (&count);
    EXPECT_EQ (count, 0);
    EXPECT_EQ (effect.Controller(), nullptr);
    EXPECT_TRUE (context->automation().registered().empty());
    EXPECT_EQ (context->referenceCount(), 1u);
}
} // namespace

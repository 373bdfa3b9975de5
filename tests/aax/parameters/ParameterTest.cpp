/*
 * Tests FloatParameter built from LinearTaper and NumberDisplay, and also tests the taper and the
 * display on their own. RecordingDelegate logs every automation request in order. HostFixture's
 * assertNotes() exposes the assertion messages the parameter raised. Without a delegate, setters
 * change the value at once through the taper. With a delegate, a set becomes a touch, set and
 * release request, and the value changes only when UpdateNormalizedValue brings the host's answer,
 * which is then reported back as "current". Further tests cover steps, shortened names, string
 * conversion, taper changes, and registering and unregistering as delegates change and the
 * parameter is destroyed.
 */
#include "tests/aax/RuntimeTestSupport.h"

#include <cmath>
#include <limits>

namespace
{
using namespace tarnello::test;

// What a parameter asked of its automation delegate, in order.
class RecordingDelegate : public AAX_IAutomationDelegate
{
public:
    // One recorded request. Equality compares value exactly, so the tests use values that survive
    // the float-to-double trip, such as 0.25 and 0.75.
    struct Call
    {
        std::string what;
        std::string id;
        double value = 0.0;
        bool operator== (const Call& other) const
        {
            return what == other.what && id == other.id && value == other.value;
        }
    };

    AAX_Result RegisterParameter (AAX_CParamID id) override { return add ("register", id); }
    AAX_Result UnregisterParameter (AAX_CParamID id) override { return add ("unregister", id); }
    // These overrides are const in the interface, which is why add() is const and calls is
    // mutable.
    AAX_Result PostSetValueRequest (AAX_CParamID id, double value) const override { return add ("set", id, value); }
    AAX_Result PostCurrentValue (AAX_CParamID id, double value) const override { return add ("current", id, value); }
    AAX_Result PostTouchRequest (AAX_CParamID id) override { return add ("touch", id); }
    AAX_Result PostReleaseRequest (AAX_CParamID id) override { return add ("release", id); }
    // Touch state is not recorded and the output is left untouched.
    AAX_Result GetTouchState (AAX_CParamID, AAX_CBoolean*) override { return AAX_SUCCESS; }

    mutable std::vector<Call> calls;

private:
    AAX_Result add (const char* what, AAX_CParamID id, double value = 0.0) const
    {
        calls.push_back ({ what, id, value });
        return AAX_SUCCESS;
    }
};

// Defaults to id "4", name "Time" and default 0.25 on the default LinearTaper. The cases below
// show that this taper spans 0 to 1.
FloatParameter makeParameter (const char* id = "4", const char* name = "Time", float defaultValue = 0.25f)
{
    return FloatParameter (id, AAX_CString (name), defaultValue, LinearTaper(), NumberDisplay(), true);
}

std::string text (const AAX_CString& s)
{
    return s.StdString();
}

//==============================================================================
TEST (LinearTaper, ConstrainsEveryValueIntoItsBoundsAndNaNToTheMinimum)
{
    // Values past a bound clamp to it, infinities included. NaN goes to the minimum, so a NaN can
    // never reach the stored value.
    const LinearTaper taper (0.0f, 1.0f);
    struct Case
    {
        float in;
        float out;
    };
    const Case cases[] = { { 0.3f, 0.3f },
                           { 1.7f, 1.0f },
                           { -0.2f, 0.0f },
                           { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                           { std::numeric_limits<float>::infinity(), 1.0f },
                           { -std::numeric_limits<float>::infinity(), 0.0f } };
    for (const auto& c : cases)
        EXPECT_EQ (taper.ConstrainRealValue (c.in), c.out) << c.in;

    // NaN in either direction maps to zero instead of spreading.
    EXPECT_EQ (taper.NormalizedToReal (std::nan ("")), 0.0f);
    EXPECT_EQ (taper.RealToNormalized (std::numeric_limits<float>::quiet_NaN()), 0.0);
}

TEST (LinearTaper, WithEqualBoundsGivesTheMiddlePositionAndTheMinimum)
{
    // With zero width the mapping has no slope, so every real value gives position 0.5 and every
    // position gives the bound 2.0.
    const LinearTaper taper (2.0f, 2.0f);
    EXPECT_EQ (taper.RealToNormalized (7.0f), 0.5);
    EXPECT_EQ (taper.RealToNormalized (-3.0f), 0.5);
    EXPECT_EQ (taper.NormalizedToReal (0.9), 2.0f);
}

TEST (LinearTaper, MapsBetweenPositionAndRealValueInDouble)
{
    // The width is 40: 0.25 × 40 − 10 = 0, (20 + 10) / 40 = 0.75, and position 2.0 clamps to the
    // maximum 30.
    const LinearTaper taper (-10.0f, 30.0f);
    EXPECT_EQ (taper.NormalizedToReal (0.25), 0.0f);
    EXPECT_EQ (taper.RealToNormalized (20.0f), 0.75);
    EXPECT_EQ (taper.NormalizedToReal (2.0), 30.0f);
}

//==============================================================================
TEST (NumberDisplay, WritesThreeDecimalsAndCutsToTheLengthAsked)
{
    const NumberDisplay display;
    struct Case
    {
        float value;
        int32_t maxLength;
        const char* expected;
    };
    // The display writes three decimals and then cuts to maxLength. Zero or negative room gives
    // "". 12.500 cut to 3 would be "12.", and the trailing point is dropped, giving "12".
    const Case cases[] = {
        { 0.5f, -1000, "" },                                           // no room at all
        { 0.5f, 0, "" },     { 0.5f, 4, "0.50" },  { 12.5f, 3, "12" }, // the cut would end on the point
        { 12.5f, 2, "12" },  { 0.5f, 5, "0.500" }, { 0.5f, 99, "0.500" }, { -1.0f, 6, "-1.000" },
    };
    for (const auto& c : cases)
    {
        // Starts as "stale" to show the output is replaced even when the result is empty.
        AAX_CString out ("stale");
        EXPECT_TRUE (display.ValueToString (c.value, c.maxLength, &out));
        EXPECT_EQ (text (out), c.expected) << c.value << " in " << c.maxLength;
    }

    AAX_CString full ("stale");
    EXPECT_TRUE (display.ValueToString (0.5f, &full));
    EXPECT_EQ (text (full), "0.500");
}

TEST (NumberDisplay, ReadsANumberFromTheStartOfATextOrFails)
{
    const NumberDisplay display;
    struct Case
    {
        const char* in;
        bool ok;
        float value;
    };
    // A number is read from the start of the text after leading spaces, and trailing text is
    // ignored. Text with no leading number, empty text, "nan" and the out-of-range 1e999 all fail.
    const Case cases[] = { { "0.25 dB", true, 0.25f }, { "  -3", true, -3.0f }, { "abc", false, 0.0f },
                           { "", false, 0.0f },        { "nan", false, 0.0f },  { "1e999", false, 0.0f } };
    for (const auto& c : cases)
    {
        // Starts at 99 to show a failed read still writes 0 into the output.
        float value = 99.0f;
        EXPECT_EQ (display.StringToValue (AAX_CString (c.in), &value), c.ok) << c.in;
        EXPECT_EQ (value, c.value) << c.in;
    }
}

//==============================================================================
class ParameterTest : public HostFixture
{
};

TEST_F (ParameterTest, StartsContinuousWith128StepsAtItsDefault)
{
    // With no step count set, a fresh parameter is continuous with 128 steps and holds its default
    // value.
    auto parameter = makeParameter();
    EXPECT_EQ (parameter.GetType(), AAX_eParameterType_Continuous);
    EXPECT_EQ (parameter.GetNumberOfSteps(), 128u);
    EXPECT_EQ (parameter.GetOrientation(), 0);
    EXPECT_FLOAT_EQ (parameter.GetValue(), 0.25f);
    EXPECT_DOUBLE_EQ (parameter.GetNormalizedDefaultValue(), 0.25);
    EXPECT_TRUE (parameter.Automatable());
    // No assertion message may be raised by a normal construction.
    EXPECT_TRUE (assertNotes().empty());
}

TEST_F (ParameterTest, CutsALongIdentifierTo31CharactersAndReportsIt)
{
    // 40 characters exceed the limit. The identifier is cut to 31 and one assertion message
    // records it, worded exactly as expected here.
    const std::string longID (40, 'x');
    auto parameter = makeParameter (longID.c_str());
    EXPECT_EQ (std::string (parameter.Identifier()), std::string (31, 'x'));
    EXPECT_EQ (assertNotes(), std::vector<std::string> { "len < eParemeterDefaultMaxIdentifierSize" });

    // The clone carries the cut identifier and the current value. The caller owns it, so
    // unique_ptr deletes it.
    std::unique_ptr<AAX_IParameterValue> value (parameter.CloneValue());
    EXPECT_EQ (std::string (value->Identifier()), std::string (31, 'x'));
    float real = 0.0f;
    EXPECT_TRUE (value->GetValueAsFloat (&real));
    EXPECT_FLOAT_EQ (real, 0.25f);
}

TEST_F (ParameterTest, RefusesZeroStepsAndReportsIt)
{
    auto parameter = makeParameter();
    // Zero steps is refused: 128 stays and an assertion message is recorded.
    parameter.SetNumberOfSteps (0);
    EXPECT_EQ (parameter.GetNumberOfSteps(), 128u);
    EXPECT_EQ (assertNotes(), std::vector<std::string> { "0 < numSteps" });
}

TEST_F (ParameterTest, MapsStepsAndPositions)
{
    auto parameter = makeParameter();
    // With 128 steps, step 127 is position 1.0 and larger steps clamp there. Position 0.5 gives
    // step 64, positions outside 0..1 clamp to the first or last step, and NaN gives step 0.
    EXPECT_EQ (parameter.GetNormalizedValueFromStep (127), 1.0);
    EXPECT_EQ (parameter.GetNormalizedValueFromStep (200), 1.0);
    EXPECT_EQ (parameter.GetStepValueFromNormalizedValue (0.5), 64u);
    EXPECT_EQ (parameter.GetStepValueFromNormalizedValue (-3.0), 0u);
    EXPECT_EQ (parameter.GetStepValueFromNormalizedValue (7.0), 127u);
    EXPECT_EQ (parameter.GetStepValueFromNormalizedValue (std::nan ("")), 0u);

    // Setting the last step moves the value to the top of the range.
    parameter.SetStepValue (127);
    EXPECT_EQ (parameter.GetValue(), 1.0f);
    EXPECT_EQ (parameter.GetStepValue(), 127u);
}

TEST_F (ParameterTest, WithFewerThanTwoStepsHasNoSteps)
{
    auto parameter = makeParameter();
    // With a single step there is nothing to map: every step gives position 0, every position
    // gives step 0, and SetStepValue leaves the value at 0.25.
    parameter.SetNumberOfSteps (1);
    EXPECT_EQ (parameter.GetNormalizedValueFromStep (1), 0.0);
    EXPECT_EQ (parameter.GetStepValueFromNormalizedValue (1.0), 0u);
    parameter.SetStepValue (1);
    EXPECT_FLOAT_EQ (parameter.GetValue(), 0.25f);
}

TEST_F (ParameterTest, ChoosesTheLongestShortenedNameThatFitsElseTheShortest)
{
    // The full name is 15 bytes. ShortenedName picks the longest name that fits the length, or the
    // shortest name when none fits, as with 2. A negative length returns the full name.
    auto parameter = makeParameter ("8", "Feedback Amount");
    parameter.AddShortenedName (AAX_CString ("Fdbk"));
    parameter.AddShortenedName (AAX_CString ("Feedback"));
    struct Case
    {
        int32_t length;
        const char* expected;
    };
    const Case cases[] = { { 6, "Fdbk" },
                           { 2, "Fdbk" },
                           { 4, "Fdbk" },
                           { 8, "Feedback" },
                           { 14, "Feedback" },
                           { 15, "Feedback Amount" },
                           { 40, "Feedback Amount" },
                           { -1, "Feedback Amount" } };
    for (const auto& c : cases)
        EXPECT_EQ (text (parameter.ShortenedName (c.length)), c.expected) << c.length;

    // "Fbak" ties "Fdbk" at 4 bytes, and with room for 5 the name added later is the one returned.
    parameter.AddShortenedName (AAX_CString ("Fbak"));
    EXPECT_EQ (text (parameter.ShortenedName (5)), "Fbak");
    // Once the shortened names are cleared, the full name comes back even when it does not fit.
    parameter.ClearShortenedNames();
    EXPECT_EQ (text (parameter.ShortenedName (5)), "Feedback Amount");
}

TEST_F (ParameterTest, WithoutADelegateSetsAtOnceThroughTheTaper)
{
    auto parameter = makeParameter();
    struct Case
    {
        double in;
        float real;
    };
    // Without a delegate, positions are clamped by the taper: 1.7 gives 1.0, −0.2 gives 0.0, and
    // NaN gives 0.0.
    const Case cases[] = { { 1.7, 1.0f }, { -0.2, 0.0f }, { 0.5, 0.5f }, { std::nan (""), 0.0f } };
    for (const auto& c : cases)
    {
        parameter.SetNormalizedValue (c.in);
        EXPECT_EQ (parameter.GetValue(), c.real) << c.in;
    }

    EXPECT_TRUE (parameter.SetValueWithFloat (0.75f));
    EXPECT_EQ (parameter.GetValue(), 0.75f);
    // The string setters read through NumberDisplay, so the unit text after the number is ignored.
    // An unreadable string returns false and leaves 0.125.
    EXPECT_TRUE (parameter.SetValueFromString (AAX_CString ("0.125 ms")));
    EXPECT_EQ (parameter.GetValue(), 0.125f);
    EXPECT_FALSE (parameter.SetValueFromString (AAX_CString ("loud")));
    EXPECT_EQ (parameter.GetValue(), 0.125f);
    EXPECT_TRUE (parameter.SetValueWithString (AAX_CString ("0.5")));
    EXPECT_EQ (parameter.GetValue(), 0.5f);

    parameter.SetValueWithFloat (0.9f);
    parameter.SetToDefaultValue();
    EXPECT_EQ (parameter.GetValue(), 0.25f);
}

TEST_F (ParameterTest, WithADelegateAsksTheHostAndWaitsForItsAnswer)
{
    RecordingDelegate delegate;
    auto parameter = makeParameter();
    parameter.SetAutomationDelegate (&delegate);
    // Clears the "register" entry that SetAutomationDelegate produced.
    delegate.calls.clear();

    // The setter succeeds but only asks the host, so the value stays at 0.25 until the host
    // answers.
    EXPECT_TRUE (parameter.SetValueWithFloat (0.75f));
    EXPECT_FLOAT_EQ (parameter.GetValue(), 0.25f);
    using Call = RecordingDelegate::Call;
    EXPECT_EQ (delegate.calls, (std::vector<Call> { { "touch", "4" }, { "set", "4", 0.75 }, { "release", "4" } }));

    delegate.calls.clear();
    // UpdateNormalizedValue is the host's answer. It stores the value and reports it as "current".
    parameter.UpdateNormalizedValue (0.75);
    EXPECT_EQ (parameter.GetValue(), 0.75f);
    EXPECT_EQ (delegate.calls, (std::vector<Call> { { "current", "4", 0.75 } }));
}

TEST_F (ParameterTest, ReportsAnUnchangedValueOnlyWhileANotifyIsPending)
{
    RecordingDelegate delegate;
    auto parameter = makeParameter();
    parameter.SetAutomationDelegate (&delegate);
    delegate.calls.clear();

    // The same position as the stored one, with no report pending, produces no "current".
    parameter.UpdateNormalizedValue (0.25);
    EXPECT_TRUE (delegate.calls.empty());

    // A new taper always reports, even when the real value stays.
    LinearTaper sameTaper (0.0f, 1.0f);
    // Equal bounds leave the real value at 0.25, yet replacing the taper still reports once.
    parameter.SetTaperDelegate (sameTaper, false);
    ASSERT_EQ (delegate.calls.size(), 1u);
    EXPECT_EQ (delegate.calls[0].what, "current");
    EXPECT_DOUBLE_EQ (delegate.calls[0].value, 0.25);
}

TEST_F (ParameterTest, ReportsAHostValueOutsideTheRangeAsThePositionItStored)
{
    RecordingDelegate delegate;
    auto parameter = makeParameter();
    parameter.SetAutomationDelegate (&delegate);
    delegate.calls.clear();

    // 1.7 is stored clamped and reported as 1.0. NaN is stored and reported as 0.0, never as the
    // raw input.
    parameter.UpdateNormalizedValue (1.7);
    parameter.UpdateNormalizedValue (std::nan (""));
    EXPECT_EQ (parameter.GetValue(), 0.0f);
    using Call = RecordingDelegate::Call;
    EXPECT_EQ (delegate.calls, (std::vector<Call> { { "current", "4", 1.0 }, { "current", "4", 0.0 } }));
}

TEST_F (ParameterTest, TaperChangeKeepsThePositionOrTheRealValue)
{
    auto parameter = makeParameter();
    parameter.SetValueWithFloat (0.5f);

    // Passing false keeps the position: 0.5 on the 0..2 taper is 1.0.
    LinearTaper wider (0.0f, 2.0f);
    parameter.SetTaperDelegate (wider, false);
    EXPECT_EQ (parameter.GetValue(), 1.0f);
    EXPECT_EQ (parameter.GetNormalizedValue(), 0.5);

    LinearTaper widest (0.0f, 4.0f);
    // Passing true keeps the real value: 1.0 on the 0..4 taper is position 0.25.
    parameter.SetTaperDelegate (widest, true);
    EXPECT_EQ (parameter.GetValue(), 1.0f);
    EXPECT_EQ (parameter.GetNormalizedValue(), 0.25);
}

TEST_F (ParameterTest, FormatsTheValueItIsAskedAboutNotTheCurrentOne)
{
    auto parameter = makeParameter();
    AAX_CString out;
    // Formats the given position 0.75, not the stored 0.25. With a length of 4 the text is cut to
    // "0.75".
    EXPECT_TRUE (parameter.GetStringFromNormalizedValue (0.75, out));
    EXPECT_EQ (text (out), "0.750");
    EXPECT_TRUE (parameter.GetStringFromNormalizedValue (0.75, 4, out));
    EXPECT_EQ (text (out), "0.75");
    EXPECT_TRUE (parameter.GetValueString (&out));
    EXPECT_EQ (text (out), "0.250");
    EXPECT_TRUE (parameter.GetValueString (2, &out)); // the current text is never shortened
    EXPECT_EQ (text (out), "0.250");

    AAX_CString host;
    EXPECT_TRUE (parameter.GetValueAsString (&host));
    EXPECT_EQ (text (host), "0.250");
    // A null output pointer is refused with false.
    EXPECT_FALSE (parameter.GetValueAsString (nullptr));

    double position = 0.0;
    // The text goes through the display and then the taper. The float step makes 0.4 inexact,
    // hence the tolerance.
    EXPECT_TRUE (parameter.GetNormalizedValueFromString (AAX_CString ("0.4"), &position));
    EXPECT_NEAR (position, 0.4, 1e-7);
    EXPECT_FALSE (parameter.GetNormalizedValueFromString (AAX_CString ("x"), &position));
}

TEST_F (ParameterTest, HasNoBoolIntegerOrDoubleForm)
{
    auto parameter = makeParameter();
    bool b = false;
    int32_t i = 0;
    double d = 0.0;
    // Only the float form is supported. Each other typed getter, setter and converter returns
    // false and leaves the value at 0.25.
    EXPECT_FALSE (parameter.GetValueAsBool (&b));
    EXPECT_FALSE (parameter.GetValueAsInt32 (&i));
    EXPECT_FALSE (parameter.GetValueAsDouble (&d));
    EXPECT_FALSE (parameter.SetValueWithBool (true));
    EXPECT_FALSE (parameter.SetValueWithInt32 (1));
    EXPECT_FALSE (parameter.SetValueWithDouble (1.0));
    EXPECT_FALSE (parameter.GetNormalizedValueFromBool (true, &d));
    EXPECT_FALSE (parameter.GetNormalizedValueFromInt32 (1, &d));
    EXPECT_FALSE (parameter.GetNormalizedValueFromDouble (1.0, &d));
    EXPECT_FALSE (parameter.GetBoolFromNormalizedValue (1.0, &b));
    EXPECT_FALSE (parameter.GetInt32FromNormalizedValue (1.0, &i));
    EXPECT_FALSE (parameter.GetDoubleFromNormalizedValue (1.0, &d));
    EXPECT_FLOAT_EQ (parameter.GetValue(), 0.25f);

    float f = 0.0f;
    EXPECT_TRUE (parameter.GetFloatFromNormalizedValue (0.5, &f));
    EXPECT_EQ (f, 0.5f);
    EXPECT_TRUE (parameter.GetNormalizedValueFromFloat (0.75f, &d));
    EXPECT_EQ (d, 0.75);
}

TEST_F (ParameterTest, RegistersWithItsDelegateAndUnregistersWhenItGoes)
{
    RecordingDelegate first;
    RecordingDelegate second;
    using Call = RecordingDelegate::Call;
    {
        // Changing delegates unregisters from the first and registers with the second. Touch and
        // Release reach only the current one. A new display delegate makes it report "current"
        // 0.25, and destruction at the closing brace unregisters.
        auto parameter = makeParameter ("7");
        parameter.SetAutomationDelegate (&first);
        parameter.SetAutomationDelegate (&second);
        parameter.Touch();
        parameter.Release();
        parameter.SetDisplayDelegate (*std::make_unique<NumberDisplay>());
    }
    EXPECT_EQ (first.calls, (std::vector<Call> { { "register", "7" }, { "unregister", "7" } }));
    EXPECT_EQ (second.calls, (std::vector<Call> { { "register", "7" },
                                                  { "touch", "7" },
                                                  { "release", "7" },
                                                  { "current", "7", 0.25 },
                                                  { "unregister", "7" } }));
}
} // namespace

/*
 * Exercises the module parameter classes, mostly without a host and with a CountingListener or
 * null as listener. It covers decimals derived from the step, construction defaults, setValue
 * snapping to the step or a custom snap and then clamping, dropping of non-finite input, and
 * normalised conversion over straight and curved ranges. It also covers display and state texts
 * and leading-number parsing. BoundParamTest binds a FakeModule parameter to a FakeHost host
 * parameter and uses HostEvents to record the normalised values and gesture flags the host
 * receives. The listener is told only when the stored value changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "framework/HostParameter.h"
#include "framework/ModuleFloatParam.h"
#include "framework/ModuleIntParam.h"
#include "tests/support/FakeModule.h"

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Counts change notifications and records the value read back at each one, and counts gesture
// ends, so tests can check how often and with what values the listener was told.
struct CountingListener : ModuleParam::Listener
{
    void parameterChanged (ModuleParam* p) override
    {
        ++changes;
        seen.push_back (p->getValue());
    }
    void paramEndChangeGesture (ModuleParam*) override { ++gestureEnds; }

    int changes = 0;
    int gestureEnds = 0;
    std::vector<double> seen;
};

struct Kind
{
    bool isFloat, isInt, isEnum, isBool;
};

// Checks all four kind flags, so a parameter reporting a second kind also fails.
void expectKind (const ModuleParam& p, Kind k)
{
    EXPECT_EQ (p.isFloat, k.isFloat);
    EXPECT_EQ (p.isInt, k.isInt);
    EXPECT_EQ (p.isEnum, k.isEnum);
    EXPECT_EQ (p.isBool, k.isBool);
}
} // namespace

TEST (ModuleParam, DecimalsFollowTheStep)
{
    struct Case
    {
        double step;
        int decimals;
    };
    // Decimals are the places needed to show the step: 0.25 needs 2, 0.005 needs 3 and 2.5 needs
    // 1, while whole steps and a zero step need none.
    const Case cases[] = { { 1.0, 0 },  { 0.0, 0 },  { 10.0, 0 },  { 0.1, 1 },   { 0.5, 1 },    { 2.5, 1 },
                           { 0.01, 2 }, { 0.25, 2 }, { 0.005, 3 }, { 0.001, 3 }, { 0.0001, 4 }, { 0.0005, 4 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ModuleParam::decimalsForStep (c.step), c.decimals) << c.step;
        // The float constructor applies the same rule when it stores its decimals.
        ModuleFloatParam p (nullptr, "P", 0.0, 0.0, 10.0, c.step, {});
        EXPECT_EQ (p.getDecimals(), c.decimals) << c.step;
    }
}

TEST (ModuleParam, ConstructorsSetFieldsAndExactlyOneKind)
{
    CountingListener l;
    ModuleFloatParam f (&l, "Mix", 0.3, 0.0, 1.0, 0.01, "%");
    EXPECT_EQ (f.name, "Mix");
    EXPECT_EQ (f.unit, "%");
    EXPECT_DOUBLE_EQ (f.getValue(), 0.3);
    EXPECT_DOUBLE_EQ (f.defaultValue, 0.3);
    EXPECT_DOUBLE_EQ (f.range.start, 0.0);
    EXPECT_DOUBLE_EQ (f.range.end, 1.0);
    EXPECT_DOUBLE_EQ (f.range.interval, 0.01);
    EXPECT_EQ (f.listener, &l);
    EXPECT_EQ (f.getHostParameter(), nullptr);
    EXPECT_TRUE (f.exposeToHost);
    EXPECT_TRUE (f.saveInState);
    EXPECT_TRUE (f.enabled);
    EXPECT_TRUE (f.spaceBeforeUnit);
    EXPECT_FALSE (f.metaParameter);
    EXPECT_EQ (f.paramIndex, 1);
    EXPECT_EQ (f.paramRanges, nullptr);
    expectKind (f, { true, false, false, false });

    // An int parameter shows no decimals even with a fractional step such as 0.5.
    ModuleIntParam i (&l, "Steps", 3.0, 1.0, 16.0, 0.5, {});
    EXPECT_EQ (i.getDecimals(), 0); // whatever the step
    expectKind (i, { false, true, false, false });

    // An enum's range runs from index 0 to the last choice with step 1, so three choices give an
    // end of 2.
    ModuleEnumParam e (&l, "Mode", { "A", "B", "C" });
    EXPECT_DOUBLE_EQ (e.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (e.range.end, 2.0);
    EXPECT_DOUBLE_EQ (e.range.interval, 1.0);
    EXPECT_TRUE (e.unit.isEmpty());
    expectKind (e, { false, false, true, false });

    // A bool parameter takes its off and on texts as its two choices and starts at 0, the off
    // choice.
    ModuleBoolParam b (&l, "Low Cut", "Off", "On");
    EXPECT_EQ (b.choices, juce::StringArray ({ "Off", "On" }));
    EXPECT_DOUBLE_EQ (b.getValue(), 0.0);
    expectKind (b, { false, false, false, true });

    // The values list runs parallel to the choice texts, and the parameter still reports the enum
    // kind.
    ModuleEnumValParam v (&l, "Note", { "1/4", "1/8" }, { 0.25, 0.125 });
    EXPECT_EQ (v.values.size(), 2);
    EXPECT_DOUBLE_EQ (v.values[1], 0.125);
    expectKind (v, { false, false, true, false });

    EXPECT_EQ (l.changes, 0); // construction tells no one
}

TEST (ModuleParam, ConstructorDoesNotSnapTheDefault)
{
    // The default 0.33 is kept off the 0.1 grid, because snapping happens in setValue and not in
    // the constructor.
    ModuleFloatParam p (nullptr, "P", 0.33, 0.0, 1.0, 0.1, {});
    EXPECT_DOUBLE_EQ (p.getValue(), 0.33);
}

TEST (ModuleParam, SetValueSnapsAndClamps)
{
    struct Case
    {
        double step, in, stored;
    };
    // With step 0.5, 37.3 snaps to 37.5 and 37.2 snaps to 37.0. A zero step only clamps. With step
    // 3, 100 snaps to 99, while 101 snaps to 102 and is then clamped to 100.
    const Case cases[] = {
        { 0.5, 37.3, 37.5 }, { 0.5, 37.2, 37.0 },   { 0.5, 120.0, 100.0 }, { 0.5, -5.0, 0.0 },
        { 0.0, 37.3, 37.3 }, { 0.0, 100.0, 100.0 }, { 0.0, 100.5, 100.0 }, { 0.0, -0.1, 0.0 },
        { 3.0, 99.0, 99.0 }, { 3.0, 100.0, 99.0 },  { 3.0, 101.0, 100.0 }, // off-grid end: snap, then clamp
    };
    for (const auto& c : cases)
    {
        ModuleFloatParam p (nullptr, "P", 50.0, 0.0, 100.0, c.step, {});
        p.setValue (c.in);
        EXPECT_DOUBLE_EQ (p.getValue(), c.stored) << "step " << c.step << " in " << c.in;
    }
}

TEST (ModuleParam, NonFiniteValuesAreIgnored)
{
    CountingListener l;
    FakeModule m (nullptr);
    ModuleFloatParam p (&l, "P", 50.0, 0.0, 100.0, 0.5, {});

    // Both setNormalized modes, the notifying setter and the fake's curved Time parameter all drop
    // non-finite input before storing or telling anyone.
    for (double bad : { notANumber, infinity, -infinity })
    {
        p.setValue (bad);
        p.setNormalized (bad, false);
        p.setNormalized (bad, true);
        p.setValueNotifyingHost (bad);
        m.time->setValue (bad);
        m.time->setNormalized (bad, false);
    }

    EXPECT_DOUBLE_EQ (p.getValue(), 50.0);
    // 240 is Time's default, which is unchanged because every bad write was dropped.
    EXPECT_DOUBLE_EQ (m.time->getValue(), 240.0);
    EXPECT_EQ (l.changes, 0);
    EXPECT_EQ (m.changeCount.load(), 0);
}

TEST (ModuleParam, SameValueTwiceTellsTheListenerOnce)
{
    CountingListener l;
    ModuleFloatParam p (&l, "P", 0.0, 0.0, 10.0, 1.0, {});
    p.setValue (4.0);
    p.setValue (4.0);
    // 4.2 snaps to the 4.0 already stored, so the listener is not called a second time.
    p.setValue (4.2); // snaps to 4 again
    EXPECT_EQ (l.changes, 1);
    p.setValue (5.0);
    EXPECT_EQ (l.changes, 2);
    EXPECT_EQ (l.seen, (std::vector<double> { 4.0, 5.0 }));
}

TEST (ModuleParam, CustomSnapIsClampedToTheRange)
{
    FakeModule m (nullptr);
    struct Case
    {
        double in, stored;
    };
    // Time's snap keeps one decimal below 100 and whole numbers at or above it, so 12.34 gives
    // 12.3 and 99.96 gives 100.0. The result is then clamped to 0..4000.
    const Case cases[] = { { 123.4, 123.0 }, { 12.34, 12.3 },    { 99.96, 100.0 },  { -1.0, 0.0 },
                           { -5.0, 0.0 },    { 5000.0, 4000.0 }, { 4000.4, 4000.0 } };
    for (const auto& c : cases)
    {
        m.time->setValue (c.in);
        EXPECT_DOUBLE_EQ (m.time->getValue(), c.stored) << c.in;
    }

    // A snap that leaves the range, or yields no number, still can't store one.
    ModuleFloatParam p (nullptr, "P", 1.0, 0.0, 10.0, 0.0, {});
    // A custom snap receives three numbers and returns the value to store. Here 5 × 100 = 500 is
    // clamped to 10, and the later NaN result is dropped, leaving 10.
    p.setParamRanges (nullptr, [] (double, double, double v) { return v * 100.0; });
    p.setValue (5.0);
    EXPECT_DOUBLE_EQ (p.getValue(), 10.0);
    p.setParamRanges (nullptr, [] (double, double, double) { return std::numeric_limits<double>::quiet_NaN(); });
    p.setValue (3.0);
    EXPECT_DOUBLE_EQ (p.getValue(), 10.0);
}

TEST (ModuleParam, NormalisedConversionsClampBothSides)
{
    FakeModule m (nullptr);
    // Gain's default of 1 on its 0..2 range gives the normalised 0.5 checked first.
    auto& gain = *m.gain; // 0..2, step 0.01

    EXPECT_DOUBLE_EQ (gain.getNormalized(), 0.5);
    EXPECT_DOUBLE_EQ (gain.getNormalizedFor (1.5), 0.75);
    EXPECT_DOUBLE_EQ (gain.getNormalizedFor (-1.0), 0.0);
    EXPECT_DOUBLE_EQ (gain.getNormalizedFor (5.0), 1.0);
    // A NaN request normalises to 0, the same as a value below the range.
    EXPECT_DOUBLE_EQ (gain.getNormalizedFor (notANumber), 0.0);
    EXPECT_DOUBLE_EQ (gain.getRealValueFor (0.25), 0.5);
    EXPECT_DOUBLE_EQ (gain.getRealValueFor (2.0), 2.0);
    // getRealValueFor clamps its normalised input to 0..1 first, so 2.0 gives the range end and
    // -3.0 gives the start.
    EXPECT_DOUBLE_EQ (gain.getRealValueFor (-3.0), 0.0);

    // 0.3333 × 2 = 0.6666, which the 0.01 step snaps to 0.67.
    gain.setNormalized (0.3333, false);
    EXPECT_DOUBLE_EQ (gain.getValue(), 0.67); // snapped to the step
}

TEST (ModuleParam, CurvedRangeNeverGivesNaN)
{
    FakeModule m (nullptr);
    auto& time = *m.time;

    // Below the curve's start a power of a negative number would be NaN.
    for (double v : { -1.0, -5.0, -1e9 })
        EXPECT_DOUBLE_EQ (time.getNormalizedFor (v), 0.0) << v;
    EXPECT_DOUBLE_EQ (time.getNormalizedFor (9999.0), 1.0);
    EXPECT_DOUBLE_EQ (time.getNormalizedFor (1000.0), 0.7);
    EXPECT_DOUBLE_EQ (time.getRealValueFor (0.5), 500.0);

    time.setNormalized (0.25, false);
    // Normalised 0.25 maps to 500 × 0.5^(1/0.7), about 185.7, and Time's snap then rounds it to a
    // whole number.
    EXPECT_DOUBLE_EQ (time.getValue(), std::round (500.0 * std::pow (0.5, 1.0 / 0.7))); // whole numbers above 100

    // A negative normalised input is clamped to 0 before mapping, so the stored value is the range
    // start.
    time.setNormalized (-0.5, false);
    EXPECT_DOUBLE_EQ (time.getValue(), 0.0);
}

TEST (ModuleParam, SetParamRangesReplacesTheCurveAndKeepsTheEnds)
{
    FakeModule m (nullptr);
    auto& time = *m.time;
    EXPECT_DOUBLE_EQ (time.range.start, 0.0);
    EXPECT_DOUBLE_EQ (time.range.end, 4000.0);
    EXPECT_DOUBLE_EQ (time.range.interval, 0.0);

    // Ranges with only the two ends map linearly, so 1000 of 4000 gives 0.25. The empty snap
    // leaves setValue to clamp only.
    time.setParamRanges (new ParamRanges (0.0, 4000.0), {});
    EXPECT_DOUBLE_EQ (time.getNormalizedFor (1000.0), 0.25); // no segments: a straight line
    time.setValue (1234.56);
    EXPECT_DOUBLE_EQ (time.getValue(), 1234.56); // no snap: only clamped
    time.setValue (-3.0);
    EXPECT_DOUBLE_EQ (time.getValue(), 0.0);
}

TEST (ModuleParam, DisplayTexts)
{
    // The one decimal comes from the 0.1 step. spaceBeforeUnit puts a blank between the number and
    // the unit.
    ModuleFloatParam ms (nullptr, "Time", 0.5, 0.0, 10.0, 0.1, "ms");
    EXPECT_EQ (ms.getDisplayValue(), "0.5 ms");
    EXPECT_EQ (ms.getValueAsString(), "0.5");
    ms.spaceBeforeUnit = false;
    EXPECT_EQ (ms.getDisplayValue(), "0.5ms");

    // valueTexts replaces the display text only when the value matches exactly, so 0.1 falls back
    // to the number and unit.
    ms.valueTexts[0.0] = "Off";
    ms.setValue (0.0);
    EXPECT_EQ (ms.getDisplayValue(), "Off");
    EXPECT_EQ (ms.getValueAsString(), "0.0"); // the state's text ignores valueTexts
    ms.setValue (0.1);
    EXPECT_EQ (ms.getDisplayValue(), "0.1ms");

    ModuleFloatParam twoPlaces (nullptr, "Gain", 1.0, 0.0, 2.0, 0.01, "x");
    EXPECT_EQ (twoPlaces.getDisplayValue(), "1.00 x");

    ModuleIntParam steps (nullptr, "Steps", 10.0, 0.0, 100.0, 1.0, {});
    // With an empty unit the blank is still appended.
    EXPECT_EQ (steps.getDisplayValue(), "10 "); // the blank stays with an empty unit
    EXPECT_EQ (steps.getValueAsString(), "10");

    ModuleBoolParam b (nullptr, "Low Cut", "Off", "On");
    b.setValue (1.0);
    EXPECT_EQ (b.getDisplayValue(), "On");
    EXPECT_EQ (b.getValueAsString(), "On");

    ModuleEnumParam e (nullptr, "Mode", { "A", "B", "C" });
    e.setValue (2.0);
    EXPECT_EQ (e.getDisplayValue(), "C");
    // Storing directly skips setValue's clamping, and an index outside the choices shows as empty
    // text, both for display and for the state.
    e.value.store (5.0); // as if it had come from elsewhere
    EXPECT_EQ (e.getDisplayValue(), "");
    e.value.store (-1.0);
    EXPECT_EQ (e.getValueAsString(), "");
}

TEST (ModuleParam, ReadsTheLeadingNumberOfATextAtFloatPrecision)
{
    ModuleFloatParam p (nullptr, "P", 0.0, -100.0, 100.0, 0.0, {});
    struct Case
    {
        const char* text;
        double value;
    };
    // Only the leading number is read, after any leading blanks, and text with no number gives 0.
    // The result passes through float, so 0.1 comes back as float's 0.1 and 1e300 comes back as
    // the largest float.
    const Case cases[] = { { "250", 250.0 },
                           { "12.5ms", 12.5 },
                           { " -3 dB", -3.0 },
                           { "abc", 0.0 },
                           { "", 0.0 },
                           { "0.1", (double) 0.1f },
                           { "1e300", (double) std::numeric_limits<float>::max() } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (p.getValueForText (c.text), c.value) << c.text;

    ModuleBoolParam b (nullptr, "Low Cut", "Off", "On");
    // A bool parameter reads "1" as a number, not as a choice name.
    EXPECT_DOUBLE_EQ (b.getValueForText ("1"), 1.0);
}

TEST (ModuleParam, UnboundNotifyingChangesTheValueAndTellsOnlyTheModule)
{
    CountingListener l;
    ModuleFloatParam p (&l, "P", 0.0, 0.0, 10.0, 1.0, {});
    // With no host parameter bound, the notifying setters still store the value and tell the
    // listener.
    p.setValueNotifyingHost (3.0);
    EXPECT_DOUBLE_EQ (p.getValue(), 3.0);
    EXPECT_EQ (l.changes, 1);

    p.setNormalized (0.5, true);
    EXPECT_DOUBLE_EQ (p.getValue(), 5.0);
    EXPECT_EQ (l.changes, 2);
}

TEST (ModuleParam, GestureEndRecordsEvenWhileUnbound)
{
    CountingListener l;
    ModuleFloatParam p (&l, "P", 0.0, 0.0, 10.0, 1.0, {});
    // A gesture end reaches the listener even with no host parameter bound. The orphan, with
    // neither listener nor host, must simply return.
    p.beginChangeGesture();
    p.endChangeGesture();
    EXPECT_EQ (l.gestureEnds, 1);

    ModuleFloatParam orphan (nullptr, "Q", 0.0, 0.0, 10.0, 1.0, {});
    orphan.beginChangeGesture();
    orphan.endChangeGesture(); // no listener, no host: nothing to do
}

// FakeHost hands out host parameters by index, and the module is held by shared_ptr because bind
// takes it that way.
class BoundParamTest : public ::testing::Test
{
protected:
    tarnello::test::FakeHost processor;
    std::shared_ptr<FakeModule> module = std::make_shared<FakeModule> (nullptr);
};

TEST_F (BoundParamTest, HostReceivesTheClampedNormalisedFormOfTheRequest)
{
    auto& host = processor.host (0);
    host.bind (module, module->gain);
    tarnello::test::HostEvents events (host);

    // 3.0 is clamped to 2.0, so the host receives normalised 1.0 and its own value follows.
    module->gain->setValueNotifyingHost (3.0); // above the range
    EXPECT_DOUBLE_EQ (module->gain->getValue(), 2.0);
    EXPECT_EQ (events.values, (std::vector<float> { 1.0f }));
    EXPECT_FLOAT_EQ (host.getValue(), 1.0f);

    module->gain->setValueNotifyingHost (0.5);
    EXPECT_DOUBLE_EQ (module->gain->getValue(), 0.5);
    ASSERT_EQ (events.values.size(), 2u);
    // 0.5 on the 0..2 range normalises to 0.25.
    EXPECT_FLOAT_EQ (events.values[1], 0.25f);
}

TEST_F (BoundParamTest, HostRoundTripTellsTheModuleAgainOnlyWhenTheValueDiffers)
{
    processor.host (0).bind (module, module->gain);

    module->changeCount = 0;
    // Going from 1.0 to 1.37 tells the module exactly once, even though the host's echo comes back
    // through float.
    module->gain->setValueNotifyingHost (1.37); // on the grid: the float round trip snaps back
    EXPECT_DOUBLE_EQ (module->gain->getValue(), 1.37);
    EXPECT_EQ (module->changeCount.load(), 1);

    module->changeCount = 0;
    // 1.371 snaps to the 1.37 already stored, so no change reaches the module.
    module->gain->setValueNotifyingHost (1.371); // off the grid: stored snapped, the host gets the request
    EXPECT_DOUBLE_EQ (module->gain->getValue(), 1.37);
    EXPECT_EQ (module->changeCount.load(), 0);
}

TEST_F (BoundParamTest, TheRoundTripStaysWithTheParameterWhileItsHostParameterIsRebound)
{
    // Caught between the two stores of a rebind: host parameter 0 already serves
    // "Time" while "Gain" still points at it.
    auto& host = processor.host (0);
    host.bind (module, module->gain);
    host.bind (module, module->time);
    // Gain is pointed back at host parameter 0, which was rebound to Time. The echo of gain's
    // request must land on gain and leave Time unchanged.
    module->gain->hostParameter.store (&host);
    const double timeBefore = module->time->getValue();

    module->gain->setValueNotifyingHost (1.5);

    EXPECT_DOUBLE_EQ (module->gain->getValue(), 1.5);
    EXPECT_DOUBLE_EQ (module->time->getValue(), timeBefore);
    // Clears the stale pointer so Gain no longer refers to the host parameter that serves Time.
    module->gain->hostParameter.store (nullptr);
}

TEST_F (BoundParamTest, GesturesReachTheHostAndTheEndRecordsFirst)
{
    auto& host = processor.host (2);
    host.bind (module, module->time);
    tarnello::test::HostEvents events (host);

    struct Order : ModuleParam::Listener
    {
        void parameterChanged (ModuleParam*) override {}
        // Samples how many host gesture events exist when the listener hears the end; 1 means the
        // host has heard the begin but not yet the end.
        void paramEndChangeGesture (ModuleParam*) override { hostGesturesAtEnd = (int) events->gestures.size(); }
        tarnello::test::HostEvents* events = nullptr;
        int hostGesturesAtEnd = -1;
    } order;
    order.events = &events;
    module->time->listener = &order;

    module->time->beginChangeGesture();
    module->time->setValueNotifyingHost (500.0);
    module->time->endChangeGesture();

    EXPECT_EQ (events.gestures, (std::vector<bool> { true, false }));
    EXPECT_EQ (order.hostGesturesAtEnd, 1); // the undo point is taken before the host hears the end
    ASSERT_EQ (events.values.size(), 1u);
    // 500 on Time's curve is normalised 0.5, which is what the host receives.
    EXPECT_FLOAT_EQ (events.values[0], 0.5f);
    // Puts the module back as listener, so Time keeps no pointer to the local order object.
    module->time->listener = module.get();
}

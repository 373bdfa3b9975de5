/*
 * Tests the 24 host-facing parameters of a FakeHost against a FakeModule built without a
 * processor: names, labels, values, text parsing and formatting, moving bindings, forwarding
 * gestures, and how long a bound module stays alive. The fixture owns one FakeHost and a shared
 * module. Each test binds the module's Gain, Low Cut and Time to host parameters 0 to 2 through
 * bindFake, or binds pairs of its own. A binding holds shared ownership of its module, so
 * lifetimes are watched through weak pointers. Pairs replaced while a host call is still inside
 * them are freed later by the host's release pool.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "framework/HostParameter.h"
#include "tests/support/FakeModule.h"

using tarnello::test::FakeHost;
using tarnello::test::HostEvents;

namespace
{
// The fixture: a FakeHost with its 24 host parameters, plus one shared FakeModule that has no
// processor.
class HostParameterTest : public ::testing::Test
{
protected:
    // Binds Gain, Low Cut and Time to host parameters 0, 1 and 2, in that order.
    void bindFake()
    {
        processor.host (0).bind (module, module->gain);
        processor.host (1).bind (module, module->lowCut);
        processor.host (2).bind (module, module->time);
    }

    // A three-way choice beside the fake's parameters.
    ModuleEnumParam* addMode()
    {
        // Three choices sit at normalized positions 0, 0.5 and 1, as the text cases below show.
        auto* mode = new ModuleEnumParam (module.get(), "Mode", { "A", "B", "C" });
        module->addParam (mode);
        return mode;
    }

    // A choice one of whose texts is a plain number that is not its index.
    ModuleEnumParam* addNote()
    {
        // The four choices sit at positions 0, 1/3, 2/3 and 1. The text "1" belongs to index 2.
        auto* note = new ModuleEnumParam (module.get(), "Note", { "1/4", "1/2", "1", "2" });
        module->addParam (note);
        return note;
    }

    FakeHost processor;
    // Held through a shared pointer, because a binding takes shared ownership of its module.
    std::shared_ptr<FakeModule> module = std::make_shared<FakeModule> (nullptr);
};
} // namespace

TEST_F (HostParameterTest, AllTwentyFourExistUnboundBeforeAnyModule)
{
    ASSERT_EQ (processor.getParameters().size(), 24);
    for (int i = 0; i < 24; ++i)
    {
        auto& host = processor.host (i);
        SCOPED_TRACE (i);
        EXPECT_EQ (host.index, i);
        EXPECT_EQ (host.getParameterIndex(), i);
        EXPECT_EQ (host.getParameterID(), juce::String (i));
        EXPECT_EQ (host.getName (100), juce::String (i + 1));
        EXPECT_FALSE (host.isBound());
        EXPECT_FLOAT_EQ (host.getValue(), 0.0f);
        EXPECT_FLOAT_EQ (host.getDefaultValue(), 0.0f);
        EXPECT_EQ (host.getLabel(), "");
        EXPECT_EQ (host.getText (0.5f, 100), "");
        EXPECT_FALSE (host.isMetaParameter());
        EXPECT_TRUE (host.isAutomatable());

        // An unbound host parameter has nothing to set, so its value stays 0.
        host.setValue (0.7f); // ignored
        EXPECT_FLOAT_EQ (host.getValue(), 0.0f);
    }
    EXPECT_EQ (processor.host (23).getName (100), "24");
}

TEST_F (HostParameterTest, UnboundTextReadsAsItsNumber)
{
    auto& host = processor.host (5);
    // Unbound, the text is read as a plain number. Anything non-numeric or non-finite gives 0
    // instead.
    EXPECT_FLOAT_EQ (host.getValueForText ("0.25"), 0.25f);
    EXPECT_FLOAT_EQ (host.getValueForText ("abc"), 0.0f);
    EXPECT_FLOAT_EQ (host.getValueForText ("nan"), 0.0f); // no NaN to the host
    EXPECT_FLOAT_EQ (host.getValueForText ("inf"), 0.0f);
}

TEST_F (HostParameterTest, BoundNamesLabelsAndValues)
{
    bindFake();
    struct Case
    {
        int index;
        const char* name;
        const char* label;
        float value;
    };
    const Case cases[] = {
        { 0, "1. Gain", "x", 0.5f },
        { 1, "2. Low Cut", "", 0.0f },
        { 2, "3. Time", "ms", (float) module->time->getNormalizedFor (240.0) },
    };
    for (const auto& c : cases)
    {
        auto& host = processor.host (c.index);
        EXPECT_EQ (host.getName (100), c.name);
        EXPECT_EQ (host.getName (2), c.name); // never shortened
        EXPECT_EQ (host.getLabel(), c.label);
        EXPECT_FLOAT_EQ (host.getValue(), c.value);
        EXPECT_TRUE (host.isBound());
    }

    for (int i = 3; i < 24; ++i)
    {
        EXPECT_EQ (processor.host (i).getName (100), juce::String (i + 1));
        // Setting every unbound parameter to 1 must leave Gain at its default of 1.0.
        processor.host (i).setValue (1.0f);
    }
    EXPECT_DOUBLE_EQ (module->gain->getValue(), 1.0); // the unbound ones reach nothing
}

TEST_F (HostParameterTest, BindingPointsTheParameterBack)
{
    auto& host = processor.host (4);
    EXPECT_EQ (host.getBinding(), nullptr);
    host.bind (module, module->time);

    EXPECT_EQ (module->time->getHostParameter(), &host);
    EXPECT_EQ (host.getBoundParam(), module->time);
    auto b = host.getBinding();
    ASSERT_NE (b, nullptr);
    EXPECT_EQ (b->module, module);
    EXPECT_EQ (b->param, module->time);
}

TEST_F (HostParameterTest, HostSetValueStoresTheSnappedRealValueWithoutEchoing)
{
    bindFake();
    HostEvents events (processor.host (2));

    module->changeCount = 0;
    // With Time's curved range, 0.5 gives 500 ms, and the module is notified once.
    processor.host (2).setValue (0.5f);
    EXPECT_DOUBLE_EQ (module->time->getValue(), 500.0);
    EXPECT_EQ (module->changeCount.load(), 1);
    EXPECT_TRUE (events.values.empty()); // the host is not told what it just set

    processor.host (0).setValue (0.3333f);
    // Gain covers 0 to 2, so 0.3333 maps to 0.6666, which is stored snapped to 0.67.
    EXPECT_DOUBLE_EQ (module->gain->getValue(), 0.67);

    processor.host (1).setValue (0.8f);
    // Low Cut is an Off/On choice. 0.8 rounds to On, and the host then reads back 1.0 rather than
    // 0.8.
    EXPECT_DOUBLE_EQ (module->lowCut->getValue(), 1.0);
    EXPECT_FLOAT_EQ (processor.host (1).getValue(), 1.0f);
}

TEST_F (HostParameterTest, DefaultPositionMapsBackToTheDefault)
{
    bindFake();
    module->time->setValue (3000.0);
    module->gain->setValue (0.2);

    auto& time = processor.host (2);
    EXPECT_FLOAT_EQ (time.getDefaultValue(), (float) module->time->getNormalizedFor (240.0));
    // The host's default position maps back to exactly 240 ms, even after Time was moved to 3000.
    time.setValue (time.getDefaultValue());
    EXPECT_DOUBLE_EQ (module->time->getValue(), 240.0);

    EXPECT_FLOAT_EQ (processor.host (0).getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ (processor.host (1).getDefaultValue(), 0.0f);
}

TEST_F (HostParameterTest, TypedTextGivesThePositionOfThatValue)
{
    bindFake();
    auto* mode = addMode();
    processor.host (3).bind (module, mode);
    processor.host (4).bind (module, addNote());

    struct Case
    {
        int index;
        const char* text;
        float normalized;
    };
    // Time accepts a bare number or one with its own unit, and clamps out-of-range values to 0 or
    // 1. Gain maps 1.5 to 1.5 / 2 = 0.75. Choices match their text without regard to case or
    // surrounding spaces, or else their index. For Note, "1" equals the text of index 2, so it
    // gives 2/3. "01" matches no text, so it is read as index 1 and gives 1/3.
    const Case cases[] = {
        { 2, "250", (float) module->time->getNormalizedFor (250.0) },
        { 2, "250 ms", (float) module->time->getNormalizedFor (250.0) },
        { 2, "-5", 0.0f }, // below a curved range: its start, not NaN
        { 2, "99999", 1.0f },
        { 0, "1.5", 0.75f },
        { 1, "On", 1.0f }, // a choice's own text
        { 1, "off", 0.0f },
        { 1, " ON ", 1.0f },
        { 1, "1", 1.0f }, // or its index
        { 1, "0", 0.0f },
        { 3, "B", 0.5f },
        { 3, "c", 1.0f },
        { 3, "2", 1.0f },
        { 4, "1", 2.0f / 3.0f }, // a text that is a choice names that choice
        { 4, " 2 ", 1.0f },
        { 4, "01", 1.0f / 3.0f }, // any other number is an index
        { 4, "0", 0.0f },
        { 4, "1/2", 1.0f / 3.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (processor.host (c.index).getValueForText (c.text), c.normalized)
            << c.index << " '" << c.text << "'";

    // Texts that are no value of the parameter give no position, so the host refuses them.
    const struct
    {
        int index;
        const char* text;
    } refused[] = {
        { 2, "nan" }, { 2, "inf" },   { 2, "250 dB" }, { 2, "0x10" }, { 2, "" },
        { 2, "ms" },  { 0, "1.5 %" }, { 1, "maybe" },  { 3, "d" },
    };
    for (const auto& r : refused)
        EXPECT_TRUE (std::isnan (processor.host (r.index).getValueForText (r.text)))
            << r.index << " '" << r.text << "'";

    auto& time = processor.host (2);
    time.setValue (time.getValueForText ("250"));
    EXPECT_DOUBLE_EQ (module->time->getValue(), 250.0);
}

TEST_F (HostParameterTest, TextShowsTheValueAskedForWithoutTheUnit)
{
    bindFake();
    auto* mode = addMode();
    processor.host (3).bind (module, mode);

    struct Case
    {
        int index;
        float normalized;
        const char* text;
    };
    // The text is computed for the position asked about. Gain uses two decimals and Time one
    // decimal. Choices round to the nearest: for three choices, 0.2 gives A and 0.3 gives B. Low
    // Cut switches between 0.4 and 0.6.
    const Case cases[] = {
        { 0, 0.25f, "0.50" }, { 0, 1.0f, "2.00" },  { 0, 0.5f, "1.00" },   { 0, 0.3333f, "0.67" },
        { 2, 0.0f, "0.0" },   { 2, 0.5f, "500.0" }, { 2, 0.7f, "1000.0" }, { 2, 1.0f, "4000.0" },
        { 1, 0.0f, "Off" },   { 1, 0.4f, "Off" },   { 1, 0.6f, "On" },     { 1, 1.0f, "On" },
        { 3, 0.0f, "A" },     { 3, 0.2f, "A" },     { 3, 0.3f, "B" },      { 3, 1.0f, "C" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor.host (c.index).getText (c.normalized, 100), c.text) << c.index << " " << c.normalized;

    // The current values are untouched by asking.
    EXPECT_DOUBLE_EQ (module->gain->getValue(), 1.0);
    EXPECT_DOUBLE_EQ (module->time->getValue(), 240.0);
    // The current value's text also omits the unit.
    EXPECT_EQ (processor.host (2).getCurrentValueAsText(), "240.0");
}

TEST_F (HostParameterTest, MetaFlagIsForwarded)
{
    bindFake();
    // The meta flag is read from whichever module parameter is bound, not stored on the host
    // parameter.
    module->time->metaParameter = true;
    EXPECT_TRUE (processor.host (2).isMetaParameter());
    EXPECT_FALSE (processor.host (0).isMetaParameter());
}

TEST_F (HostParameterTest, UnbindingRestoresTheBareNumber)
{
    bindFake();
    auto& host = processor.host (2);
    host.unbind();

    EXPECT_EQ (host.getName (100), "3");
    EXPECT_EQ (host.getText (0.5f, 100), "");
    EXPECT_EQ (host.getLabel(), "");
    EXPECT_FLOAT_EQ (host.getValue(), 0.0f);
    EXPECT_EQ (module->time->getHostParameter(), nullptr);

    // After unbinding, a host value no longer reaches Time, which stays at 240. A second unbind
    // changes nothing, and other bindings are untouched.
    host.setValue (1.0f);
    EXPECT_DOUBLE_EQ (module->time->getValue(), 240.0);
    host.unbind(); // twice is harmless
    EXPECT_EQ (processor.host (0).getName (100), "1. Gain");
}

TEST_F (HostParameterTest, RebindingClearsTheOldParametersBackPointer)
{
    auto& host = processor.host (0);
    host.bind (module, module->gain);
    // Rebinding one host parameter clears the back-pointer of the parameter it held before.
    host.bind (module, module->time);

    EXPECT_EQ (module->gain->getHostParameter(), nullptr);
    EXPECT_EQ (module->time->getHostParameter(), &host);
    EXPECT_EQ (host.getName (100), "1. Time");

    host.bind (module, module->time); // the same pair again
    EXPECT_EQ (module->time->getHostParameter(), &host);

    // A null module unbinds the host parameter and clears Time's back-pointer, whatever parameter
    // is passed.
    host.bind (nullptr, module->gain); // no module: nothing bound
    EXPECT_FALSE (host.isBound());
    EXPECT_EQ (module->time->getHostParameter(), nullptr);
}

TEST_F (HostParameterTest, BindingAParameterBoundElsewhereMovesIt)
{
    processor.host (0).bind (module, module->gain);
    // A module parameter belongs to at most one host parameter, so binding it again releases its
    // earlier host parameter.
    processor.host (1).bind (module, module->gain);

    EXPECT_FALSE (processor.host (0).isBound());
    EXPECT_EQ (processor.host (0).getName (100), "1");
    EXPECT_EQ (processor.host (1).getName (100), "2. Gain");
    EXPECT_EQ (module->gain->getHostParameter(), &processor.host (1));
}

TEST_F (HostParameterTest, GesturesReachTheHostOnlyWhileBound)
{
    bindFake();
    HostEvents events (processor.host (0));

    module->gain->beginChangeGesture();
    // The host receives the normalized 0.75 for 1.5, bracketed by a gesture start and end.
    module->gain->setValueNotifyingHost (1.5);
    module->gain->endChangeGesture();
    EXPECT_EQ (events.gestures, (std::vector<bool> { true, false }));
    EXPECT_EQ (events.values, (std::vector<float> { 0.75f }));

    processor.host (0).unbind();
    // Once unbound, nothing more reaches the host, yet the module's value still changes to 0.5.
    module->gain->beginChangeGesture();
    module->gain->setValueNotifyingHost (0.5);
    module->gain->endChangeGesture();
    EXPECT_EQ (events.gestures.size(), 2u);
    EXPECT_EQ (events.values.size(), 1u);
    EXPECT_DOUBLE_EQ (module->gain->getValue(), 0.5);
}

TEST_F (HostParameterTest, BindingKeepsTheModuleAliveUntilReleased)
{
    std::weak_ptr<FakeModule> watch = module;
    {
        FakeHost other;
        other.host (7).bind (module, module->gain);
        // The binding keeps the module alive after the test drops its own pointer.
        module.reset();
        EXPECT_FALSE (watch.expired());
        EXPECT_EQ (other.host (7).getName (100), "8. Gain");
    } // destroying the host parameters lets go of it
    EXPECT_TRUE (watch.expired());
}

namespace
{
// Lets the message thread act while a host's call is inside the module.
class MidCallModule : public FakeModule
{
public:
    MidCallModule() : FakeModule (nullptr) {}

    void parameterChanged (ModuleParam* param) override
    {
        // Clears duringChange before calling it, so the action runs only once per setting.
        if (auto action = std::exchange (duringChange, nullptr))
            action();
        FakeModule::parameterChanged (param);
    }

    std::function<void()> duringChange;
};
} // namespace

TEST_F (HostParameterTest, ARebindingDuringAHostCallKeepsTheOldModuleUntilTheCallHasLeft)
{
    // A host may set values on its audio thread, where the binding is read without a
    // lock or a shared owner. The message thread rebinds meanwhile; a rebinding with
    // no call inside lets the old pair go at once.
    auto& host = processor.host (0);
    auto old = std::make_shared<MidCallModule>();
    std::weak_ptr<ModuleProcessor> watch = old;
    {
        auto first = std::make_shared<FakeModule> (nullptr);
        std::weak_ptr<ModuleProcessor> firstWatch = first;
        // Replacing a pair while no host call is inside it releases the old module at once.
        host.bind (first, first->gain);
        first.reset();
        host.bind (old, old->gain);
        EXPECT_TRUE (firstWatch.expired()) << "no call was inside";
    }

    auto aliveAfterRebinding = false;
    // Runs inside setValue on the old module. It rebinds to the fixture module and records whether
    // the old module is still alive.
    old->duringChange = [&] {
        host.bind (module, module->time);
        aliveAfterRebinding = ! watch.expired();
    };
    auto* gain = old->gain;
    old.reset();

    // 0.75 maps to Gain's 1.5 on the old pair. The rebinding in between affects only later calls.
    host.setValue (0.75f);
    EXPECT_TRUE (aliveAfterRebinding);
    ASSERT_FALSE (watch.expired());
    EXPECT_DOUBLE_EQ (gain->getValue(), 1.5) << "the call finished on the pair it began with";
    EXPECT_EQ (host.getName (100), "1. Time");

    // The pool's next tick lets the old pair, and its module, go; the host now
    // reaches the new pair.
    processor.releasePool.timerCallback();
    EXPECT_TRUE (watch.expired());
    host.setValue (0.0f);
    EXPECT_DOUBLE_EQ (module->time->getValue(), 0.0);
}

TEST_F (HostParameterTest, HostThreadSeesAConsistentPairWhileTheMessageThreadRebinds)
{
    auto& host = processor.host (0);
    // The fixture module is dropped, so every module in this test is owned only by bindings and
    // the loop's locals.
    module.reset();

    std::atomic<bool> stop { false };
    std::atomic<int> mismatches { 0 };
    std::atomic<int> reads { 0 };

    std::thread hostThread ([&] {
        while (! stop.load())
        {
            // A binding must never pair one module with another module's parameter. The check
            // looks the parameter up by name in its own module.
            if (auto b = host.getBinding())
                if (b->module->getParam (b->param->name) != b->param)
                    mismatches.fetch_add (1);

            host.setValue (0.25f);
            (void) host.getValue();
            (void) host.getText (0.5f, 100);
            (void) host.getName (100);
            (void) host.getDefaultValue();
            reads.fetch_add (1);
        }
    });

    // Each rebinding retires the previous module; its last owner may be either thread.
    for (int i = 0; i < 2000 || reads.load() < 100; ++i)
    {
        auto next = std::make_shared<FakeModule> (nullptr);
        host.bind (next, (i % 2) == 0 ? static_cast<ModuleParam*> (next->gain) : next->time);
        if (i % 7 == 0)
            host.unbind();
    }

    stop = true;
    hostThread.join();
    EXPECT_EQ (mismatches.load(), 0);
    // Leaves host parameter 0 unbound when the test ends.
    host.unbind();
}

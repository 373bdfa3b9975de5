// The delay module's panel, built from the layout document the program carries, over
// the real module inside the product: what the document names, what the panel looks
// like at both scales, and the switch between the time and note knobs.

#include "editor/panel/ZerAvoroEditor.h"
#include "editor/panel/LabelForControl.h"
#include "editor/panel/MeterControl.h"
#include "framework/ModuleParam.h"
#include "framework/PluginPaths.h"
#include "tests/support/ProductTestSupport.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "ui/IKnobControl.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace
{
class DelayPanel : public ::testing::Test
{
protected:
    DelayPanel()
    {
        PluginPaths::setResourcesRootForTesting (TARNELLO_BUILD_RESOURCES_DIR);
        product = effect_test::makeProduct();
        module = product->getModule (0);
    }

    // The panel as the rack makes it: created by the module's creator, sized, built.
    std::unique_ptr<ZerAvoroEditor> makePanel (const LayoutReadObserver& observer = {})
    {
        std::unique_ptr<ZerAvoroEditor> panel (
            dynamic_cast<ZerAvoroEditor*> (ZerAvoroEditor::create (module, nullptr)));
        if (panel == nullptr)
            return nullptr;
        panel->readObserver = observer;
        panel->setSize (panel->itemWidth, ZerAvoroEditor::panelHeight);
        panel->generateGui (nullptr);
        return panel;
    }

    ModuleParam& param (const char* name) { return *module->getParam (name); }

    std::unique_ptr<TarnelloAudioProcessor> product;
    std::shared_ptr<ModuleProcessor> module;
};

// Every element of a tree, depth first, the root first.
void collect (const juce::ValueTree& tree, std::vector<juce::ValueTree>& into)
{
    into.push_back (tree);
    for (const auto& child : tree)
        collect (child, into);
}

TEST_F (DelayPanel, TheDocumentBindsEveryParameterOfTheModuleByItsExactName)
{
    const auto& layout = ZerAvoroEditor::layoutFor (*module);
    ASSERT_TRUE (layout.isValid());
    std::vector<juce::ValueTree> elements;
    collect (layout, elements);

    std::set<juce::String> named;
    for (const auto& element : elements)
        if (element.hasProperty ("param"))
        {
            const auto name = element["param"].toString();
            EXPECT_NE (module->getParam (name), nullptr) << "no parameter \"" << name << "\"";
            named.insert (name);
        }

    std::set<juce::String> all;
    for (auto* p : module->params)
        all.insert (p->name);
    EXPECT_EQ (all.size(), 11u);
    EXPECT_EQ (named, all);
}

TEST_F (DelayPanel, EveryElementAndAttributeOfTheDocumentIsOneTheBuilderReads)
{
    std::map<juce::ValueTree, std::set<juce::String>, std::less<>> reads;
    std::vector<std::pair<juce::ValueTree, juce::String>> log;
    const LayoutReadObserver observer = [&log] (const juce::ValueTree& t, const juce::Identifier& n) {
        log.push_back ({ t, n.toString() });
    };
    auto panel = makePanel (observer);
    ASSERT_NE (panel, nullptr);

    std::vector<juce::ValueTree> elements;
    collect (ZerAvoroEditor::layoutFor (*module), elements);
    ASSERT_GT (elements.size(), 40u);
    for (const auto& element : elements)
    {
        std::set<juce::String> looked;
        for (const auto& [tree, name] : log)
            if (tree == element)
                looked.insert (name);
        const auto what = element.getType().toString() + " " + element["id"].toString() + element["text"].toString()
                          + element["name"].toString() + element["bounds"].toString();
        EXPECT_FALSE (looked.empty()) << "the builder never looked at <" << what << ">";
        for (int i = 0; i < element.getNumProperties(); ++i)
        {
            const auto attribute = element.getPropertyName (i).toString();
            EXPECT_TRUE (looked.count (attribute) == 1) << "\"" << attribute << "\" of <" << what << "> is never read";
        }
    }
}

TEST_F (DelayPanel, TheSwitchedKnobsAndCaptionsAreFoundByTheirIds)
{
    auto panel = makePanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (panel->timeKnob, nullptr);
    ASSERT_NE (panel->noteKnob, nullptr);
    ASSERT_NE (panel->timeCaption, nullptr);
    ASSERT_NE (panel->noteCaption, nullptr);
    EXPECT_EQ (panel->timeKnob->getName(), "Time");
    EXPECT_EQ (panel->noteKnob->getName(), "Time Note");
    EXPECT_EQ (panel->timeCaption->getText(), "TIME");
    EXPECT_EQ (panel->noteCaption->getText(), "NOTE");
    // Every knob shows its value in a floating label while it moves.
    int knobs = 0;
    for (auto* control : panel->controls)
        if (auto* knob = dynamic_cast<IKnobControl*> (control))
        {
            ++knobs;
            EXPECT_NE (knob->getFloatingLabel(), nullptr) << knob->getName();
        }
    EXPECT_EQ (knobs, 8);
    EXPECT_EQ (panel->meters.size(), 2u);
}

TEST_F (DelayPanel, DelaySyncSwitchesTheKnobsAndCaptionsWithinOneTick)
{
    auto panel = makePanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_DOUBLE_EQ (param ("Delay Sync").getValue(), 0.0);
    const auto shows = [&] (bool time) {
        return panel->timeKnob->isVisible() == time && panel->timeCaption->isVisible() == time
               && panel->noteKnob->isVisible() == ! time && panel->noteCaption->isVisible() == ! time;
    };
    EXPECT_TRUE (shows (true));

    param ("Delay Sync").setValueNotifyingHost (1.0);
    panel->onTimer();
    EXPECT_TRUE (shows (false));

    // A tick without a change leaves the knobs as they are, whoever moved them.
    panel->timeKnob->setVisible (true);
    panel->onTimer();
    EXPECT_TRUE (panel->timeKnob->isVisible());

    param ("Delay Sync").setValueNotifyingHost (0.0);
    panel->onTimer();
    EXPECT_TRUE (shows (true));
}

TEST_F (DelayPanel, APanelMadeBeforeSyncWasOnStartsWithTheNoteKnob)
{
    param ("Delay Sync").setValueNotifyingHost (1.0);
    auto panel = makePanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_FALSE (panel->timeKnob->isVisible());
    EXPECT_TRUE (panel->noteKnob->isVisible());
    EXPECT_DOUBLE_EQ (panel->timeKnob->getValue(), param ("Time").getValue());
}

TEST_F (DelayPanel, TheLayoutIsReadOnceAndSharedByEveryPanelOfTheModule)
{
    auto first = makePanel();
    const auto tree = module->panelLayout;
    auto second = makePanel();
    ASSERT_TRUE (first != nullptr && second != nullptr);
    EXPECT_EQ (module->panelLayout, tree); // the same tree, not a new one
    EXPECT_EQ (first->layout, &module->panelLayout);
    EXPECT_EQ (second->controls.size(), first->controls.size());
}

TEST_F (DelayPanel, AnUnreadableLayoutGivesAnEmptyPanel)
{
    const juce::ValueTree unreadable = parseLayoutDocument ("<layout><control type=");
    ZerAvoroEditor panel (module, nullptr, &unreadable);
    panel.setSize (786, ZerAvoroEditor::panelHeight);
    panel.generateGui (nullptr);
    EXPECT_EQ (panel.controls.size(), 0);
    EXPECT_EQ (panel.timeKnob, nullptr);
    param ("Delay Sync").setValueNotifyingHost (1.0);
    panel.onTimer(); // nothing to switch, nothing to crash on
    const auto picture = tarnello::test::snapshot (panel, 1.0f);
    EXPECT_EQ (picture.getPixelAt (400, 120).getAlpha(), 0);
}

TEST_F (DelayPanel, VisibleControlsStayInsideThePanelAndNeverOverlap)
{
    auto panel = makePanel();
    ASSERT_NE (panel, nullptr);
    const auto area = panel->getLocalBounds();
    std::vector<juce::Component*> shown;
    for (auto* child : panel->getChildren())
        if (child->isVisible())
            shown.push_back (child);
    ASSERT_GT (shown.size(), 30u);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        EXPECT_TRUE (area.contains (shown[i]->getBounds()))
            << shown[i]->getName() << " " << shown[i]->getBounds().toString();
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE (shown[i]->getBounds().intersects (shown[j]->getBounds()))
                << shown[i]->getName() << " " << shown[i]->getBounds().toString() << " and " << shown[j]->getName()
                << " " << shown[j]->getBounds().toString();
    }
}

TEST_F (DelayPanel, ThePanelPaintsAtBothScalesForAPersonToLookAt)
{
    auto panel = makePanel();
    ASSERT_NE (panel, nullptr);
    // Meters part-way up, so that the picture shows them.
    auto* p = panel.get();
    for (auto* meter : p->meters)
        meter->setNormalized (0.6f);

    for (float scale : { 1.0f, 2.0f })
    {
        const auto picture = tarnello::test::snapshot (*panel, scale, "editor-panel", "delay-panel");
        ASSERT_EQ (picture.getWidth(), (int) (786 * scale));
        ASSERT_EQ (picture.getHeight(), (int) (234 * scale));
        const auto at = [&] (int x, int y) { return picture.getPixelAt ((int) (x * scale), (int) (y * scale)); };
        EXPECT_EQ (at (3, 230), juce::Colour (0xff181818)) << scale;  // the panel's background
        EXPECT_EQ (at (20, 210), juce::Colour (0xff202020)) << scale; // inside the delay group
        // The knobs' strips are drawn: the time knob's centre differs from the group behind it.
        EXPECT_NE (at (56, 116), juce::Colour (0xff202020)) << scale;
        EXPECT_NE (at (130, 116), juce::Colour (0xff202020)) << scale;
        // The title is drawn in the strip at the top.
        bool titleInk = false;
        for (int x = 14; x < 100 && ! titleInk; ++x)
            for (int y = 8; y < 22 && ! titleInk; ++y)
                titleInk = at (x, y).getRed() > 150;
        EXPECT_TRUE (titleInk) << scale;
    }

    // With sync on, the note knob shows where the time knob was.
    param ("Delay Sync").setValueNotifyingHost (1.0);
    panel->onTimer();
    tarnello::test::snapshot (*panel, 1.0f, "editor-panel", "delay-panel-sync");

    // A value that moves from elsewhere shows the knob's floating label under its caption.
    param ("Feedback").setValueNotifyingHost (120.0);
    panel->onTimer();
    tarnello::test::finishDesktopAnimations();
    auto* feedback = dynamic_cast<IKnobControl*> (panel->findControl ("feedback"));
    ASSERT_NE (feedback, nullptr);
    ASSERT_NE (feedback->getFloatingLabel(), nullptr);
    EXPECT_TRUE (feedback->getFloatingLabel()->isVisible());
    EXPECT_EQ (dynamic_cast<juce::Label*> (feedback->getFloatingLabel())->getText(),
               param ("Feedback").getDisplayValue());
    tarnello::test::snapshot (*panel, 2.0f, "editor-panel", "delay-panel-value");
}
} // namespace

namespace
{
using tarnello::test::deliverPostedMessages;

// The delay panel with "Delay Sync" on, as a user meets it: the note knob where the
// time knob was, both knobs' value labels in one box below them.
class SyncedDelayPanel : public DelayPanel
{
protected:
    void SetUp() override
    {
        param ("Delay Sync").setValueNotifyingHost (1.0);
        panel = makePanel();
        ASSERT_NE (panel, nullptr);
        ASSERT_TRUE (panel->noteKnob != nullptr && panel->timeKnob != nullptr);
        ASSERT_TRUE (panel->noteKnob->isVisible());
        ASSERT_FALSE (panel->timeKnob->isVisible());
        ASSERT_EQ (label (*panel->noteKnob).getBounds(), label (*panel->timeKnob).getBounds());
    }

    void TearDown() override
    {
        for (auto* knob : { panel->noteKnob, panel->timeKnob })
            label (*knob).hideEditor (true);
        tarnello::test::finishDesktopAnimations();
    }

    static juce::Label& label (IKnobControl& knob) { return *knob.getFloatingLabel(); }

    // One tick of the main editor's timer as it reaches the panel, with the labels'
    // fades run to their end.
    void refresh()
    {
        panel->onTimer();
        tarnello::test::finishDesktopAnimations();
    }

    // What the shared box shows: the value label in front of the others there.
    juce::String boxText()
    {
        const auto box = label (*panel->noteKnob).getBounds();
        juce::String text;
        for (auto* child : panel->getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child); l != nullptr && l->isVisible() && l->getBounds() == box)
                text = l->getText(); // children later in the list lie in front
        return text;
    }

    juce::Point<float> centreOf (juce::Component& c) const { return c.getLocalBounds().getCentre().toFloat(); }

    std::unique_ptr<ZerAvoroEditor> panel;
};

TEST_F (SyncedDelayPanel, TheNoteKnobsLabelReadsItsNoteWhenResetOrDraggedAndTheHiddenTimeKnobsNever)
{
    auto& note = param ("Time Note");
    auto& knob = *panel->noteKnob;
    const auto& notes = ZerAvoroProcessor::noteNames();

    // Somewhere else than the default first, so that a double-click moves it.
    note.setValueNotifyingHost (note.defaultValue - 4.0);
    refresh();
    EXPECT_FALSE (label (*panel->timeKnob).isVisible()) << "a note from elsewhere showed the time in ms";

    knob.mouseDoubleClick (tarnello::test::mouseEvent (knob, centreOf (knob)));
    ASSERT_DOUBLE_EQ (note.getValue(), note.defaultValue);
    refresh();
    EXPECT_FALSE (label (*panel->timeKnob).isVisible())
        << "the reset note showed \"" << label (*panel->timeKnob).getText() << "\"";
    EXPECT_TRUE (label (knob).isVisible());
    EXPECT_EQ (boxText(), "1/8");

    // A drag upwards, a tick of the editor after each step: the box reads the note
    // reached at every moment, before any tick too.
    const auto down = centreOf (knob);
    knob.mouseDown (tarnello::test::mouseEvent (knob, down, juce::ModifierKeys::leftButtonModifier, down));
    std::set<juce::String> seen;
    for (float dy = 8.0f; dy <= 64.0f; dy += 8.0f)
    {
        knob.mouseDrag (tarnello::test::mouseEvent (knob, down.translated (0.0f, -dy),
                                                    juce::ModifierKeys::leftButtonModifier, down, true));
        EXPECT_EQ (label (knob).getText(), note.getDisplayValue()) << "while moving, before the tick";
        refresh();
        EXPECT_FALSE (label (*panel->timeKnob).isVisible()) << dy;
        EXPECT_EQ (boxText(), note.getDisplayValue()) << dy;
        EXPECT_TRUE (notes.contains (boxText())) << boxText();
        seen.insert (boxText());
    }
    EXPECT_GT (seen.size(), 2u) << "the drag did not move the note";
    EXPECT_GT (note.getValue(), note.defaultValue);

    for (float scale : { 1.0f, 2.0f })
        tarnello::test::snapshot (*panel, scale, "editor-panel", "delay-panel-note-moving");
    knob.mouseUp (tarnello::test::mouseEvent (knob, down.translated (0.0f, -64.0f), {}, down, true));
}

TEST_F (SyncedDelayPanel, TextTypedIntoTheNoteKnobsLabelIsReadAsTheParameterReadsIt)
{
    auto& note = param ("Time Note");
    auto& knob = *panel->noteKnob;
    const auto& notes = ZerAvoroProcessor::noteNames();
    const int start = notes.indexOf ("1/8");
    ASSERT_GE (start, 0);

    // A right click opens the box for typing with the note it shows; the user's keys,
    // then Return.
    const auto type = [&] (const juce::String& text) {
        knob.mouseDown (tarnello::test::mouseEvent (knob, centreOf (knob), juce::ModifierKeys::rightButtonModifier,
                                                    centreOf (knob)));
        knob.mouseUp (tarnello::test::mouseEvent (knob, centreOf (knob), {}, centreOf (knob)));
        auto* field = label (knob).getCurrentTextEditor();
        if (field == nullptr)
            return juce::String ("no field opened");
        auto shown = field->getText();
        field->selectAll();
        for (auto c : text)
            field->keyPressed (juce::KeyPress ((int) c, {}, c));
        field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        deliverPostedMessages();
        return shown;
    };

    struct Case
    {
        juce::String typed;
        int expected;
    };
    std::vector<Case> cases;
    cases.reserve ((size_t) notes.size() + 7); // the table, then the seven below
    for (int i = 0; i < notes.size(); ++i)
        cases.push_back ({ notes[i], i });                  // every text of the table
    cases.push_back ({ "1/4 d", notes.indexOf ("1/4 D") }); // as the host takes it: case ignored
    cases.push_back ({ " 1 ", notes.indexOf ("1") });       // a note's own text, blanks trimmed
    cases.push_back ({ "01", 1 });                          // any other number is an index
    cases.push_back ({ "2", 2 });
    cases.push_back ({ "1/5", start }); // no note: left as it was
    cases.push_back ({ "quarter", start });
    cases.push_back ({ "", start });

    for (const auto& c : cases)
    {
        note.setValueNotifyingHost (start);
        refresh();
        ASSERT_FALSE (label (knob).isBeingEdited());

        EXPECT_EQ (type (c.typed), notes[start]) << "the field opened with another text";
        EXPECT_FALSE (label (knob).isBeingEdited()) << c.typed;
        EXPECT_EQ ((int) note.getValue(), c.expected) << "typed \"" << c.typed << "\"";
        EXPECT_DOUBLE_EQ (knob.getValue(), note.getValue()) << c.typed;
        refresh();
        // A new note shows in the box; text that named none leaves the old one there.
        EXPECT_EQ (label (knob).getText(), notes[c.expected]) << c.typed;
        if (c.expected != start)
        {
            EXPECT_EQ (boxText(), notes[c.expected]) << c.typed;
        }
    }
}

TEST_F (DelayPanel, TextTypedIntoAKnobsLabelTakesAPlainNumberWithTheParametersOwnUnit)
{
    auto panel = makePanel();
    ASSERT_NE (panel, nullptr);
    auto* knob = dynamic_cast<IKnobControl*> (panel->findControl ("feedback"));
    ASSERT_NE (knob, nullptr);
    auto& feedback = param ("Feedback");
    auto* field = dynamic_cast<juce::Label*> (knob->getFloatingLabel());
    ASSERT_NE (field, nullptr);

    struct Case
    {
        const char* typed;
        double expected;
    };
    const Case cases[] = {
        { "75", 75.0 },    { "75 %", 75.0 },  { "75%", 75.0 },  { " 12.5 ", 12.5 },
        { "500", 200.0 },                                                         // kept within the range
        { "75 ms", 60.0 }, { "75abc", 60.0 }, { "0x40", 60.0 }, { "loud", 60.0 }, // refused: unchanged
    };
    for (const auto& c : cases)
    {
        feedback.setValueNotifyingHost (60.0);
        panel->onTimer();
        field->showEditor();
        ASSERT_NE (field->getCurrentTextEditor(), nullptr);
        field->getCurrentTextEditor()->setText (c.typed);
        field->getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        deliverPostedMessages();
        EXPECT_DOUBLE_EQ (feedback.getValue(), c.expected) << "typed \"" << c.typed << "\"";
        EXPECT_DOUBLE_EQ (knob->getValue(), c.expected) << c.typed;
    }
    tarnello::test::finishDesktopAnimations();
}

// The module as a host thread meets it: a change of "Delay Sync" that lands while the
// panel's tick runs (here, while the panel reads the first meter).
class SyncChangedDuringATick : public ZerAvoroProcessor
{
public:
    using ZerAvoroProcessor::ZerAvoroProcessor;

    float getMeterValue (int index) override
    {
        if (std::exchange (changeArmed, false))
            getParam ("Delay Sync")->setValueNotifyingHost (1.0);
        return ZerAvoroProcessor::getMeterValue (index);
    }

    bool changeArmed = false;
};

TEST_F (DelayPanel, ASyncChangeLandingDuringATickSwitchesTheKnobsOnTheNextTick)
{
    auto racing = std::make_shared<SyncChangedDuringATick> (product.get());
    std::shared_ptr<ModuleProcessor> asModule = racing;
    std::unique_ptr<ZerAvoroEditor> panel (dynamic_cast<ZerAvoroEditor*> (ZerAvoroEditor::create (asModule, nullptr)));
    ASSERT_NE (panel, nullptr);
    panel->setSize (panel->itemWidth, ZerAvoroEditor::panelHeight);
    panel->generateGui (nullptr);
    ASSERT_FALSE (panel->meters.empty());
    ASSERT_TRUE (panel->timeKnob->isVisible());
    ASSERT_FALSE (racing->needsRefresh.load());

    racing->changeArmed = true;
    panel->onTimer();
    ASSERT_FALSE (racing->changeArmed);
    ASSERT_DOUBLE_EQ (racing->getParam ("Delay Sync")->getValue(), 1.0);

    panel->onTimer();
    EXPECT_TRUE (panel->noteKnob->isVisible()) << "the change was taken, but the knobs were never switched";
    EXPECT_FALSE (panel->timeKnob->isVisible());
    EXPECT_TRUE (panel->noteCaption->isVisible());
    EXPECT_FALSE (panel->timeCaption->isVisible());
    EXPECT_DOUBLE_EQ (panel->noteKnob->getValue(), racing->getParam ("Time Note")->getValue());
}
} // namespace

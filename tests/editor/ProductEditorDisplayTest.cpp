// The product's editor in a real window on an X display, used with the real pointer
// through the X server's test extension: a drag on a knob turns its parameter, and a
// name dialog chosen from the preset bar's menu takes the keys typed straight after.
// Without a display the tests are skipped.

#include "editor/presets/PresetBar.h"
#include "framework/RackPresetsManager.h"
#include "tests/support/gui/DisplayAtoms.h"
#include "tests/support/gui/DisplayEvents.h"
#include "tests/support/gui/ProductEditorFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace
{
using tarnello::test::physicalScreenPoint;
using tarnello::test::pumpFor;
using tarnello::test::pumpUntil;

juce::Slider* firstShownSlider (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (! child->isVisible())
            continue;
        if (auto* slider = dynamic_cast<juce::Slider*> (child); slider != nullptr && slider->getWidth() > 8)
            return slider;
        if (auto* found = firstShownSlider (*child))
            return found;
    }
    return nullptr;
}

std::map<juce::String, double> moduleValues (TarnelloAudioProcessor& processor)
{
    std::map<juce::String, double> values;
    for (auto* param : processor.getModule (0)->params)
        values[param->name] = param->getValue();
    return values;
}

// The product's editor as a host opens it, in a window of its own on the display.
class ProductEditorOnDisplay : public tarnello::test::ProductEditorTest
{
protected:
    void SetUp() override
    {
        if (! tarnello::test::hasDisplay() || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no X display (the display tier runs under xvfb-run)";

        ProductEditorTest::SetUp();
        openEditor();
        ASSERT_NE (editor, nullptr);
        window->setTopLeftPosition (40, 40);
        window->addToDesktop (0);
        window->setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return window->isShowing() && window->getPeer() != nullptr; }));
        pumpFor (200);
    }

    void TearDown() override
    {
        if (window != nullptr)
            window->removeFromDesktop();
        ProductEditorTest::TearDown();
    }
};

TEST_F (ProductEditorOnDisplay, ARealPointerDragOnAKnobTurnsItsParameter)
{
    using namespace tarnello::test;
    auto* knob = firstShownSlider (*editor->getRack());
    ASSERT_NE (knob, nullptr) << "the panel shows no knob";

    const auto before = moduleValues (*processor);
    const int undoBefore = processor->stateManager->history.undoStates.size();
    const auto start = physicalScreenPoint (*knob, knob->getLocalBounds().getCentre());
    ASSERT_TRUE (movePointerTo (start.x, start.y));
    pumpFor (100);
    ASSERT_TRUE (pressPointer (1, true));
    pumpFor (100);
    for (int step = 1; step <= 12; ++step)
    {
        movePointerTo (start.x, start.y - 6 * step);
        pumpFor (30);
    }
    pressPointer (1, false);
    pumpFor (300);

    const auto after = moduleValues (*processor);
    int changed = 0;
    for (const auto& [name, value] : before)
        if (after.at (name) != value)
            ++changed;
    EXPECT_EQ (changed, 1) << "a drag on one knob should turn exactly one parameter";
    EXPECT_EQ (processor->stateManager->history.undoStates.size(), undoBefore + 1)
        << "the finished gesture records one undo point";
}

// The item of an open pop-up menu that reads `text`, or null.
juce::Component* openMenuItem (const juce::String& text)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        for (auto* item : desktop.getComponent (i)->getChildren())
            if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                return item;
    return nullptr;
}

// The first text field inside `root` that is on screen.
juce::TextEditor* shownTextField (juce::Component& root)
{
    if (auto* field = dynamic_cast<juce::TextEditor*> (&root); field != nullptr && field->isShowing())
        return field;
    for (auto* child : root.getChildren())
        if (auto* found = shownTextField (*child))
            return found;
    return nullptr;
}

TEST_F (ProductEditorOnDisplay, KeysTypedRightAfterCreateNewGroupGoIntoItsNameField)
{
    using namespace tarnello::test;
    // The preset bar's menu, then "Preset Groups", then "Create New Group", with the pointer.
    const auto pointAt = [] (juce::Component& c) {
        const auto p = physicalScreenPoint (c, c.getLocalBounds().getCentre());
        return movePointerTo (p.x, p.y);
    };
    ASSERT_TRUE (pointAt (*editor->getPresetBar()));
    pumpFor (100);
    clickPointer (1);
    // A menu takes no pointer input for a moment after it opens.
    ASSERT_TRUE (pumpUntil ([] { return openMenuItem ("Preset Groups") != nullptr; }));
    pumpFor (400);
    pointAt (*openMenuItem ("Preset Groups"));
    ASSERT_TRUE (pumpUntil ([] { return openMenuItem ("Create New Group") != nullptr; }));
    pumpFor (400);
    pointAt (*openMenuItem ("Create New Group"));
    pumpFor (300);
    clickPointer (1);
    ASSERT_TRUE (pumpUntil ([this] { return shownTextField (*editor) != nullptr && openMenuItem ("Preset Groups") == nullptr; }));
    pumpFor (500); // the menu's window goes and the editor's window takes the keyboard back

    auto* field = shownTextField (*editor);
    ASSERT_NE (field, nullptr);
    EXPECT_TRUE (field->hasKeyboardFocus (false)) << "the name field does not have the keyboard";
    // Keys as the window hands them on: to whatever has the focus.
    for (auto c : juce::String ("Echoes"))
        window->getPeer()->handleKeyPress (juce::KeyPress ((int) c, {}, c));
    EXPECT_EQ (field->getText().toStdString(), "Echoes");
    window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    pumpFor (100);
    EXPECT_TRUE (shownTextField (*editor) == nullptr) << "Return did not confirm the dialog";
    processor->presetsManager->parsePresets();
    bool created = false;
    for (const auto& group : processor->presetsManager->groups)
        created = created || group.name == "Echoes";
    EXPECT_TRUE (created) << "no group \"Echoes\" was made";

    for (const auto& group : processor->presetsManager->groups)
        juce::File (group.file).deleteFile();
}
} // namespace

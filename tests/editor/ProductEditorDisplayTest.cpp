// The product's editor in a real window on an X display, used with the real pointer
// and keyboard through the X server's test extension: a drag on a knob turns its
// parameter; a dialog chosen from a menu takes the keys typed straight after, on a busy
// machine too; a knob's value field opens whole, and one right click moves it to the
// next knob. Without a display the tests are skipped.

#include "editor/panel/ModuleEditorFromXml.h"
#include "editor/presets/PresetBar.h"
#include "framework/RackPresetsManager.h"
#include "tests/support/gui/DisplayAtoms.h"
#include "tests/support/gui/DisplayEvents.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/ProductEditorFixture.h"
#include "ui/IKnobControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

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
    ASSERT_TRUE (pumpUntil (
        [this] { return shownTextField (*editor) != nullptr && openMenuItem ("Preset Groups") == nullptr; }));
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

namespace
{
// Every core busy for as long as it lives, as on a machine that builds while the user plays.
class BusyCores
{
public:
    BusyCores()
    {
        for (unsigned i = 0; i < std::max (2u, std::thread::hardware_concurrency()); ++i)
            threads.emplace_back ([this] {
                volatile unsigned long spin = 0;
                while (! stop.load (std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }

    ~BusyCores()
    {
        stop = true;
        for (auto& t : threads)
            t.join();
    }

private:
    std::atomic<bool> stop { false };
    std::vector<std::thread> threads;
};

// The editor's dialog while one is shown.
BasicOkCancelTextDialog* shownDialog (PluginEditor& editor)
{
    auto* panel = editor.modalPanel;
    return panel != nullptr && panel->isVisible() ? dynamic_cast<BasicOkCancelTextDialog*> (panel->getDialog())
                                                  : nullptr;
}

bool pointAt (juce::Component& c)
{
    const auto p = tarnello::test::physicalScreenPoint (c, c.getLocalBounds().getCentre());
    return tarnello::test::movePointerTo (p.x, p.y);
}

// A click on `opener`, then along the menu's items to the last, which is clicked, as
// a user's pointer goes; returns once the dialog it opens is shown.
BasicOkCancelTextDialog* openDialog (PluginEditor& editor, juce::Component& opener, const juce::StringArray& path)
{
    using namespace tarnello::test;
    pointAt (opener);
    pumpFor (100);
    clickPointer (1);
    for (const auto& item : path)
    {
        // A menu takes no pointer input for a moment after it opens.
        if (! pumpUntil ([&item] { return openMenuItem (item) != nullptr; }))
            return nullptr;
        pumpFor (400);
        pointAt (*openMenuItem (item));
        pumpFor (300);
    }
    clickPointer (1);
    return pumpUntil ([&editor] { return shownDialog (editor) != nullptr; }) ? shownDialog (editor) : nullptr;
}
} // namespace

TEST_F (ProductEditorOnDisplay, DialogsWithoutATextFieldAnswerReturnAndEscapeAsSoonAsTheyOpen)
{
    using namespace tarnello::test;
    auto& store = *processor->presetsManager;
    const auto groupNamed = [&store] (const juce::String& name) {
        store.parsePresets();
        for (const auto& group : store.groups)
            if (group.name == name)
                return true;
        return false;
    };
    auto* presetBar = editor->getPresetBar();
    auto* sideMenu = editor->getSideMenu();

    struct Case
    {
        juce::Component* opener;
        juce::StringArray path;
        juce::String title;
        const char* key;
        std::function<void()> before;       // what the store holds when it opens
        std::function<bool()> keyDidItsJob; // seen once the dialog has closed
    };
    const std::vector<Case> cases {
        { presetBar, { "Save Preset", "Save New Preset" }, "Save Preset", "Escape", [] {}, [] { return true; } },
        { sideMenu, { "About Tarnello" }, "About Tarnello", "Return", [] {}, [] { return true; } },
        { presetBar,
          { "Save As Default" },
          "Save as Default",
          "Return",
          [] {},
          [this] { return settingsFile.get ("defaultState").has_value(); } },
        { presetBar,
          { "Preset Groups", "Delete Group" },
          "Delete Group",
          "Escape",
          [&] {
        store.createGroupFile ("Echoes");
        store.parsePresets();
        store.saveStateToPreset (0, "Warm");
         },
          [&] { return groupNamed ("Echoes"); } },
        { presetBar,
          { "Save Preset", "Update Current Preset" },
          "Update Preset",
          "Escape",
          [] {},
          [&] { return store.getCurrentNames().name == "Warm"; } },
        { presetBar,
          { "Save Preset", "Remove Preset" },
          "Remove Preset",
          "Return",
          [] {},
          [&] {
        store.parsePresets();
        return store.presets.isEmpty();
         } },
        };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title + " + " + c.key);
        c.before();
        auto* dialog = openDialog (*editor, *c.opener, c.path);
        ASSERT_NE (dialog, nullptr) << "the dialog did not open";
        EXPECT_EQ (dialog->getTitle(), c.title);
        for (const float scale : { 1.0f, 2.0f })
            snapshot (*editor, scale, "dialogs", "dialog-" + c.title.replaceCharacter (' ', '-').toLowerCase());
        // At once, with no click into the dialog first.
        ASSERT_TRUE (pressKey (c.key));
        EXPECT_TRUE (pumpUntil ([this] { return shownDialog (*editor) == nullptr; }, 2000))
            << "the dialog is still open";
        EXPECT_TRUE (c.keyDidItsJob());
        editor->modalPanel->closeDialog();
        pumpFor (100);
    }

    for (const auto& group : store.groups)
        juce::File (group.file).deleteFile();
}

TEST_F (ProductEditorOnDisplay, KeysTypedTheMomentRenameCurrentPresetOpensAllReachItsFieldOnABusyMachine)
{
    using namespace tarnello::test;
    auto& store = *processor->presetsManager;
    ASSERT_NE (store.createGroupFile ("Echoes"), juce::File());
    store.parsePresets();
    ASSERT_TRUE (store.saveStateToPreset (0, "Warm"));

    const BusyCores busy;
    for (const juce::String name : { "Slapback", "Tape Echo" })
    {
        SCOPED_TRACE (name);
        auto* dialog = openDialog (*editor, *editor->getPresetBar(), { "Save Preset", "Rename Current Preset" });
        ASSERT_NE (dialog, nullptr) << "the dialog did not open";
        ASSERT_EQ (dialog->getTitle(), "Rename Preset");
        // Typed as soon as the dialog is there, before anything else of the editor has run.
        ASSERT_TRUE (typeText (name.toRawUTF8()));
        ASSERT_TRUE (pressKey ("Return"));
        // The keys wait in the display's queue meanwhile.
        for (const float scale : { 1.0f, 2.0f })
            snapshot (*editor, scale, "dialogs", "dialog-rename-preset");
        EXPECT_TRUE (pumpUntil ([this] { return shownDialog (*editor) == nullptr; }, 4000)) << "Return did not confirm";
        EXPECT_EQ (store.getCurrentNames().name.toStdString(), name.toStdString()) << "keys were lost";
        editor->modalPanel->closeDialog();
    }

    store.parsePresets();
    for (const auto& group : store.groups)
        juce::File (group.file).deleteFile();
}

TEST_F (ProductEditorOnDisplay, OneRightClickOnAnotherKnobCommitsTheOpenFieldAndOpensThatKnobsField)
{
    using namespace tarnello::test;
    auto* panel = dynamic_cast<ModuleEditorFromXml*> (this->panel());
    ASSERT_NE (panel, nullptr);
    const auto knob = [panel] (const char* id) { return dynamic_cast<IKnobControl*> (panel->findControl (id)); };
    const auto fieldOf = [] (IKnobControl* k) {
        return dynamic_cast<juce::Label*> (k->getFloatingLabel())->getCurrentTextEditor();
    };
    auto& help = editor->getHelpTextVisor()->getLabel();

    // The knobs in the order the pointer visits them; each right click types into the field
    // the click before it opened.
    const char* const ids[] { "feedback", "modulation", "tone", "feedback" };
    const char* const typed[] { "", "80", "30", "7" };
    for (size_t i = 0; i < std::size (ids); ++i)
    {
        SCOPED_TRACE (ids[i]);
        auto* k = knob (ids[i]);
        ASSERT_NE (k, nullptr);
        if (i > 0)
        {
            ASSERT_TRUE (typeText (typed[i]));
        }
        pointAt (*k);
        pumpFor (150);
        clickPointer (3);
        // A few of the editor's ticks: the value the last field gave reaches the panel.
        pumpFor (300);
        EXPECT_NE (fieldOf (k), nullptr) << "one right click did not open the field, or it closed again";
        EXPECT_EQ (help.getText(), k->getHelpText()) << "the help strip does not follow the pointer";
        for (size_t j = 0; j < i; ++j)
        {
            if (std::strcmp (ids[j], ids[i]) != 0)
            {
                EXPECT_EQ (fieldOf (knob (ids[j])), nullptr) << ids[j] << "'s field is still open";
            }
        }
    }
    EXPECT_DOUBLE_EQ (param ("Feedback")->getValue(), 80.0) << "the open field was not committed";
    EXPECT_DOUBLE_EQ (param ("Modulation")->getValue(), 30.0);
    EXPECT_DOUBLE_EQ (param ("Tone")->getValue(), 7.0);
    pressKey ("Escape");
    pumpFor (100);
}

namespace
{
juce::CaretComponent* caretOf (juce::Component& root)
{
    if (auto* caret = dynamic_cast<juce::CaretComponent*> (&root))
        return caret;
    for (auto* child : root.getChildren())
        if (auto* found = caretOf (*child))
            return found;
    return nullptr;
}

float darkness (juce::Colour c)
{
    return 1.0f - c.getBrightness();
}

// The rows and columns a picture's dark pixels (glyphs drawn dark on light) take, and
// how much ink they hold.
struct Ink
{
    juce::Range<int> rows, columns;
    float mass = 0.0f;
};

Ink inkIn (const juce::Image& picture, juce::Rectangle<int> area)
{
    Ink ink;
    bool any = false;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const float d = darkness (picture.getPixelAt (x, y));
            ink.mass += d;
            if (d < 0.35f)
                continue;
            ink.rows = any ? ink.rows.getUnionWith ({ y, y + 1 }) : juce::Range<int> (y, y + 1);
            ink.columns = any ? ink.columns.getUnionWith ({ x, x + 1 }) : juce::Range<int> (x, x + 1);
            any = true;
        }
    return ink;
}

// The columns where two pictures of one area differ.
juce::Range<int> differingColumns (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    juce::Range<int> columns;
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                columns = columns.isEmpty() ? juce::Range<int> (x, x + 1) : columns.getUnionWith ({ x, x + 1 });
                break;
            }
    return columns;
}
} // namespace

TEST_F (ProductEditorOnDisplay, AKnobsValueFieldShowsItsTextWholeWithTheCaretBeforeIt)
{
    using namespace tarnello::test;
    auto* panel = dynamic_cast<ModuleEditorFromXml*> (this->panel());
    ASSERT_NE (panel, nullptr);

    // The widest value, a unit of letters and the narrowest field of the panel.
    for (const char* id : { "feedback", "tone", "output" })
    {
        SCOPED_TRACE (id);
        auto* knob = dynamic_cast<IKnobControl*> (panel->findControl (id));
        ASSERT_NE (knob, nullptr);
        auto* label = dynamic_cast<juce::Label*> (knob->getFloatingLabel());
        pointAt (*knob);
        pumpFor (150);
        clickPointer (3);
        ASSERT_TRUE (pumpUntil ([label] { return label->getCurrentTextEditor() != nullptr; }, 2000));
        pumpFor (100);
        auto* field = label->getCurrentTextEditor();
        ASSERT_TRUE (field->hasKeyboardFocus (false));
        auto* caret = caretOf (*field);
        ASSERT_NE (caret, nullptr);
        const auto text = field->getText();

        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (scale);
            const int s = (int) scale;
            const auto box = label->getBounds() * s;
            // The field's frame: the label's line and the text field's focus ring inside it.
            constexpr int frame = 3;
            const auto inside = box.reduced (s, frame * s);

            // As it opens: the text selected, the caret blinking at its start.
            caret->setVisible (true);
            const auto opened = snapshot (*panel, scale, "editor-panel", juce::String ("value-field-") + id);
            caret->setVisible (false);
            const auto withoutCaret = snapshot (*panel, scale);
            const auto caretColumns = differingColumns (opened, withoutCaret, inside);
            ASSERT_FALSE (caretColumns.isEmpty()) << "no caret to be seen";

            // The glyphs as they stand in the field, dark on light with nothing selected.
            field->setHighlightedRegion ({});
            caret->setVisible (false);
            const auto plain = snapshot (*panel, scale);
            field->selectAll();
            // Within the label's line, clear of the rounded corners of the field inside it.
            const auto glyphs = inkIn (plain, box.reduced (frame * s, s));

            // The same text in the field's font, where nothing can clip it.
            juce::Image free (juce::Image::ARGB, box.getWidth() * 4, box.getHeight() * 4, true);
            {
                juce::Graphics g (free);
                g.fillAll (juce::Colours::white);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.setColour (juce::Colour (0xFF222222));
                g.setFont (field->getFont());
                g.drawSingleLineText (text, 4, (int) (2 * field->getFont().getHeight()));
            }
            const auto whole = inkIn (free, free.getBounds());

            EXPECT_GE (glyphs.rows.getStart(), box.getY() + frame * s) << "a glyph touches the field's top edge";
            EXPECT_LE (glyphs.rows.getEnd(), box.getBottom() - frame * s) << "a glyph touches the field's bottom edge";
            EXPECT_EQ (glyphs.rows.getLength(), whole.rows.getLength()) << "the glyphs are cut";
            EXPECT_NEAR (glyphs.mass, whole.mass, 0.05f * whole.mass) << "the glyphs are cut or painted over";
            EXPECT_LE (caretColumns.getEnd(), glyphs.columns.getStart()) << "the caret stands over the first glyph";
        }
        pressKey ("Escape");
        pumpFor (100);
    }
}

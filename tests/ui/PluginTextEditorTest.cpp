// The dialogs' name field: Return and Escape run their own actions in order, other
// keys type; only in REAPER does focus move the field onto the desktop (that half is
// in the display suite).

#include <gtest/gtest.h>

#include "tests/support/gui/DialogTestSupport.h"
#include "ui/PluginTextEditor.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// The fixture places the field in a parent component and gives Return three actions and Escape
// two. Each action only appends its label to the log, so a test can check which actions ran and in
// what order.
class PluginTextEditorKeys : public ::testing::Test
{
protected:
    juce::Component dialog;
    PluginTextEditor field { "name" };
    Log log;

    void SetUp() override
    {
        dialog.setSize (400, 200);
        field.setBounds (15, 80, 370, 28);
        dialog.addAndMakeVisible (field);
        field.returnActions = { [this] { log.push_back ("return 1"); }, [this] { log.push_back ("return 2"); },
                                [this] { log.push_back ("return 3"); } };
        field.escapeActions = { [this] { log.push_back ("escape 1"); }, [this] { log.push_back ("escape 2"); } };
    }
};

// Each row presses one key, with or without a modifier. The field must consume it, run that key's
// whole list in order, and insert no character.
TEST_F (PluginTextEditorKeys, ReturnAndEscapeRunTheirOwnListInOrderWhateverTheModifiers)
{
    const Log returns { "return 1", "return 2", "return 3" };
    const Log escapes { "escape 1", "escape 2" };

    struct Case
    {
        const char* what;
        juce::KeyPress key;
        // A reference is enough here because returns and escapes outlive the cases array.
        const Log& expected;
    };
    const Case cases[] = {
        { "Return", juce::KeyPress (juce::KeyPress::returnKey), returns },
        { "Shift+Return", juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), returns },
        { "Ctrl+Return", juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0), returns },
        { "Escape", juce::KeyPress (juce::KeyPress::escapeKey), escapes },
        { "Alt+Escape", juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0), escapes },
    };

    for (const auto& c : cases)
    {
        // The log is cleared before each row so that each row checks only its own run. The text is
        // expected to stay empty throughout, because no row types anything.
        log.clear();
        EXPECT_TRUE (field.keyPressed (c.key)) << c.what;
        EXPECT_EQ (log, c.expected) << c.what;
        EXPECT_EQ (field.getText(), "") << c.what << " typed nothing";
    }
}

// Both lists are emptied, yet Return and Escape are still reported as consumed, and nothing is
// logged.
TEST_F (PluginTextEditorKeys, EmptyListsStillConsumeTheKey)
{
    field.returnActions.clear();
    field.escapeActions.clear();
    EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (log.empty());
}

// Keys other than Return and Escape go through normal editing and leave the action lists alone.
TEST_F (PluginTextEditorKeys, OtherKeysTypeAsInAnyTextField)
{
    EXPECT_TRUE (field.keyPressed (juce::KeyPress ('a', {}, 'a')));
    EXPECT_TRUE (field.keyPressed (juce::KeyPress ('B', juce::ModifierKeys::shiftModifier, 'B')));
    EXPECT_EQ (field.getText(), "aB");
    EXPECT_TRUE (log.empty());

    // A limit of 3 characters leaves room for one more after "aB", so only the x of "xyz" is kept.
    field.setInputRestrictions (3);
    for (auto c : juce::String ("xyz"))
        field.keyPressed (juce::KeyPress ((int) c, {}, c));
    EXPECT_EQ (field.getText(), "aBx");
}

// The second action destroys the field while its own keyPressed is still running. The expected log
// of just "confirm" shows that the third action is skipped, and the key still counts as consumed.
TEST (PluginTextEditorActions, AnActionThatDeletesTheFieldEndsTheList)
{
    // Return confirms the dialog, and the dialog deletes itself with the field in it:
    // the list is gone while it runs. The later actions must not run.
    auto owner = std::make_unique<juce::Component>();
    auto field = std::make_unique<PluginTextEditor>();
    owner->addAndMakeVisible (*field);

    Log log;
    // The actions capture the unique pointers by reference, so the reset inside the second action
    // destroys the field and its parent.
    field->returnActions = { [&] { log.push_back ("confirm"); },
                             [&] {
        field.reset();
        owner.reset();
                            },
                             [&] { log.push_back ("after close"); } };

    // The raw pointer is taken first, because the call itself empties the field pointer.
    auto* raw = field.get();
    EXPECT_TRUE (raw->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (log, Log { "confirm" });
    EXPECT_EQ (field, nullptr);
}

//==============================================================================
// Focus without a display: whatever the host, the field stays in its dialog unless it
// may move, and only REAPER is asked about moving.
TEST (PluginTextEditorFocus, StaysInItsDialogOutsideReaperOrWhenItCannotBeEdited)
{
    // reaper is the answer the injected check gives. asksForHost says whether that check should be
    // called at all.
    struct Case
    {
        const char* what;
        bool reaper, readOnly, fieldEnabled, parentEnabled;
        bool asksForHost;
    };

    // Only the first row reaches the host check. The three REAPER rows are stopped earlier by
    // read-only mode, a disabled field or a disabled ancestor, so their check is never called and
    // the field stays put anyway.
    for (const auto& c : { Case { "another host", false, false, true, true, true },
                           Case { "REAPER, read-only", true, true, true, true, false },
                           Case { "REAPER, field disabled", true, false, false, true, false },
                           Case { "REAPER, dialog disabled", true, false, true, false, false } })
    {
        // The components are fresh in each row so no state carries over. The outer component lets
        // a disabled ancestor of the dialog be tested.
        juce::Component outer;
        juce::Component dialog;
        outer.addAndMakeVisible (dialog);
        PluginTextEditor field;
        field.setBounds (15, 80, 370, 28);
        dialog.addAndMakeVisible (field);

        // Counts calls of the injected check, so a test can tell a refusal made before asking from
        // one made after asking.
        int asked = 0;
        field.setHostIsReaperCheck ([&asked, &c] {
            ++asked;
            return c.reaper;
        });
        field.setReadOnly (c.readOnly);
        field.setEnabled (c.fieldEnabled);
        // Disabling the outer component disables everything below it, including the field, which
        // is what the "dialog disabled" row relies on.
        outer.setEnabled (c.parentEnabled);

        // focusGained and focusLost are called directly, so the test needs no display and no real
        // keyboard focus.
        field.focusGained (juce::Component::focusChangedDirectly);
        EXPECT_FALSE (field.isOnDesktop()) << c.what;
        EXPECT_EQ (field.getParentComponent(), &dialog) << c.what;
        EXPECT_EQ (field.getBounds(), juce::Rectangle<int> (15, 80, 370, 28)) << c.what;
        EXPECT_FALSE (field.isAlwaysOnTop()) << c.what;
        EXPECT_EQ (asked > 0, c.asksForHost) << c.what;

        field.focusLost (juce::Component::focusChangedDirectly);
        EXPECT_EQ (field.getParentComponent(), &dialog) << c.what;
        EXPECT_EQ (field.getBounds(), juce::Rectangle<int> (15, 80, 370, 28)) << c.what;
    }
}

// No check is injected here, so focusGained goes through the built-in hostIsReaper.
TEST (PluginTextEditorFocus, TheTestRunnerIsNotReaper)
{
    // The real check reads the host application's name; this program is not REAPER, so
    // a field with the default check stays embedded.
    EXPECT_FALSE (PluginTextEditor::hostIsReaper());

    juce::Component dialog;
    PluginTextEditor field;
    dialog.addAndMakeVisible (field);
    field.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (field.isOnDesktop());
    EXPECT_EQ (field.getParentComponent(), &dialog);
}
} // namespace

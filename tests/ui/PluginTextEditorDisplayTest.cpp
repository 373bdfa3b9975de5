// The name field in REAPER, on a real display: while focused it sits on the desktop
// as a window of its own at the same place, and goes back into its dialog afterwards;
// a dialog closed meanwhile takes that window with it. Skipped without a display.

#include <gtest/gtest.h>

#include "tests/support/gui/DialogTestSupport.h"
#include "tests/support/gui/DisplayEvents.h"
#include "ui/PluginTextEditor.h"

#include <memory>

namespace
{
using tarnello::test::DialogHost;

bool haveDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// A dialog that owns its name field, as the preset dialogs do.
struct NameDialog : OkCancelDialog
{
    NameDialog()
    {
        field->setBounds (15, 80, 370, 28);
        // Not REAPER while the dialog opens: on a real display the field takes the
        // keyboard focus then, and each test starts with it inside its dialog.
        field->setHostIsReaperCheck ([] { return false; });
        addAndMakeVisible (*field);
    }
    std::unique_ptr<PluginTextEditor> field = std::make_unique<PluginTextEditor> ("name");
};

class ReaperTextField : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! haveDisplay())
            GTEST_SKIP() << "no display";

        desktopBefore = juce::Desktop::getInstance().getNumComponents();
        host = std::make_unique<DialogHost> (786, 304);
        host->setTopLeftPosition (100, 100);
        host->addToDesktop (0);
        host->setVisible (true);
        dialog = new NameDialog();
        host->showModalDialogTopCentred (dialog, 400, 200, 15);
    }

    void TearDown() override { host.reset(); }

    std::unique_ptr<DialogHost> host;
    NameDialog* dialog = nullptr;
    int desktopBefore = 0;
};

TEST_F (ReaperTextField, LeavesItsDialogWhileFocusedAndComesBackToTheSamePlace)
{
    auto& field = *dialog->field;
    field.setHostIsReaperCheck ([] { return true; });
    const auto screenBefore = field.getScreenPosition();
    const auto boundsBefore = field.getBounds();

    field.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_TRUE (field.isOnDesktop());
    EXPECT_EQ (field.getParentComponent(), nullptr);
    EXPECT_TRUE (field.isAlwaysOnTop());
    EXPECT_EQ (field.getScreenPosition(), screenBefore);
    EXPECT_EQ (field.getWidth(), boundsBefore.getWidth());
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore + 2);

    // Typing still reaches the dialog's actions while the field is a window of its own.
    bool confirmed = false;
    field.returnActions = { [&confirmed] { confirmed = true; } };
    field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (confirmed);

    field.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (field.isOnDesktop());
    EXPECT_EQ (field.getParentComponent(), dialog);
    EXPECT_EQ (field.getBounds(), boundsBefore);
    EXPECT_FALSE (field.isAlwaysOnTop());
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore + 1);
}

TEST_F (ReaperTextField, DialogClosedWhileTheFieldIsOnTheDesktopLeavesNoWindow)
{
    dialog->field->setHostIsReaperCheck ([] { return true; });
    dialog->field->focusGained (juce::Component::focusChangedDirectly);
    ASSERT_TRUE (dialog->field->isOnDesktop());

    const juce::Component::SafePointer<juce::Component> alive (dialog);
    dialog->closeDialog();
    EXPECT_EQ (alive, nullptr);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore + 1) << "only the editor";

    host.reset();
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore);
}

TEST (NameDialogOnDisplay, TheFieldHasTheKeyboardWhenTheDialogIsShownAndKeepsItFromTheEditorBehind)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    using tarnello::test::pumpFor;

    // Something of the editor behind the overlay that takes the keyboard, as the rack's
    // view does when the window gets the keyboard back from a menu.
    DialogHost host (786, 304);
    juce::TextButton behind ("behind");
    behind.setBounds (10, 250, 80, 24);
    host.addAndMakeVisible (behind);
    host.getPanel().toFront (false);
    host.setTopLeftPosition (100, 100);
    host.addToDesktop (0);
    host.setVisible (true);
    pumpFor (200);
    behind.grabKeyboardFocus();
    ASSERT_TRUE (behind.hasKeyboardFocus (false));

    // A dialog whose first control is a list, with the name field below it.
    struct GroupAndName : OkCancelDialog
    {
        GroupAndName()
        {
            list.setBounds (15, 40, 370, 28);
            field.setBounds (15, 80, 370, 28);
            readOnly.setBounds (15, 10, 370, 20);
            readOnly.setReadOnly (true);
            addAndMakeVisible (readOnly);
            addAndMakeVisible (list);
            addAndMakeVisible (field);
        }
        juce::TextEditor readOnly;
        juce::ComboBox list;
        PluginTextEditor field { "name" };
    };
    auto* dialog = new GroupAndName();
    host.showModalDialogTopCentred (dialog, 400, 200, 15);
    EXPECT_TRUE (dialog->field.hasKeyboardFocus (false)) << "the name field did not take the keyboard";

    // The keyboard taken by the editor behind the overlay comes back to the field...
    behind.grabKeyboardFocus();
    pumpFor (100);
    EXPECT_TRUE (dialog->field.hasKeyboardFocus (false)) << "the keyboard stayed behind the dialog";

    // ...but the user's own choice inside the dialog is kept.
    dialog->list.grabKeyboardFocus();
    pumpFor (100);
    EXPECT_TRUE (dialog->list.hasKeyboardFocus (false));

    host.getPanel().closeDialog();
    behind.grabKeyboardFocus();
    pumpFor (100);
    EXPECT_TRUE (behind.hasKeyboardFocus (false)) << "a closed dialog still takes the keyboard";
}

TEST (ReaperTextFieldScaled, KeepsTheScaleOfTheWindowItLeavesAndItsPlaceOnScreen)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    // The editor at UI scale 2: the scalable window draws its content through a transform.
    juce::Component window;
    juce::Component content;
    DialogHost host (786, 304);
    window.setBounds (60, 60, 2 * 786, 2 * 304);
    content.setBounds (0, 0, 786, 304);
    content.setTransform (juce::AffineTransform::scale (2.0f));
    content.addAndMakeVisible (host);
    window.addAndMakeVisible (content);
    window.addToDesktop (0);
    window.setVisible (true);
    auto* dialog = new NameDialog();
    host.showModalDialogTopCentred (dialog, 400, 200, 15);

    auto& field = *dialog->field;
    const auto onScreen = field.getScreenBounds();
    ASSERT_EQ (onScreen.getWidth(), 740);
    ASSERT_EQ (onScreen.getHeight(), 56);
    const auto boundsBefore = field.getBounds();

    field.setHostIsReaperCheck ([] { return true; });
    field.focusGained (juce::Component::focusChangedDirectly);
    ASSERT_TRUE (field.isOnDesktop());
    ASSERT_NE (field.getPeer(), nullptr);
    EXPECT_EQ (field.getPeer()->getBounds().toString(), onScreen.toString())
        << "the window of its own is not the field as it was shown";
    EXPECT_EQ (field.getScreenBounds().toString(), onScreen.toString());
    EXPECT_EQ (field.getWidth(), boundsBefore.getWidth());

    field.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (field.isOnDesktop());
    EXPECT_EQ (field.getParentComponent(), dialog);
    EXPECT_EQ (field.getBounds(), boundsBefore);
    EXPECT_EQ (field.getScreenBounds().toString(), onScreen.toString());
    host.getPanel().closeDialog();
}

TEST_F (ReaperTextField, OtherHostsKeepTheFieldInItsDialog)
{
    auto& field = *dialog->field;
    field.setHostIsReaperCheck ([] { return false; });
    field.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (field.isOnDesktop());
    EXPECT_EQ (field.getParentComponent(), dialog);
}
} // namespace

// The modal panel and its dialogs: one dialog at a time, centred; the box, the
// buttons and the text laid out by width; OK, Cancel and the close button running
// their actions and closing the dialog.

#include <gtest/gtest.h>

#include "tests/support/gui/DialogTestSupport.h"
#include "ui/ModalPanel.h"

#include <string>
#include <vector>

namespace
{
using tarnello::test::click;
using tarnello::test::DialogHost;
using tarnello::test::mouseEvent;
using juce::Rectangle;

// Title bar: inset 1 px, 28 tall, with a 27 px square close button at its right. Buttons sit 15 px
// above the bottom (y = height - 53), 15 px apart, centred: at 300 wide the 120 + 15 + 120 pair
// starts at (300 - 255) / 2 = 22.5, laid at 23. Narrower, the left margin stays 15 and the buttons
// shrink, to 100 each at 245. The text area is 15 px in from each side and height - 112 tall. The
// alert centres its one OK button and hides Cancel.
TEST (DialogLayoutTest, ButtonsAndTextFollowTheDialogsWidth)
{
    struct Case
    {
        int width, height;
        Rectangle<int> ok, cancel, text, alertOk;
    };

    const Case cases[] = {
        { 300, 200, { 23, 147, 120, 38 }, { 158, 147, 120, 38 }, { 15, 44, 270, 88 }, { 90, 147, 120, 38 } },
        { 400, 270, { 73, 217, 120, 38 }, { 208, 217, 120, 38 }, { 15, 44, 370, 158 }, { 140, 217, 120, 38 } },
        { 245, 200, { 15, 147, 100, 38 }, { 130, 147, 100, 38 }, { 15, 44, 215, 88 }, { 72, 147, 100, 38 } },
        { 285, 150, { 15, 97, 120, 38 }, { 150, 97, 120, 38 }, { 15, 44, 255, 38 }, { 82, 97, 120, 38 } },
        { 284, 150, { 15, 97, 120, 38 }, { 150, 97, 120, 38 }, { 15, 44, 254, 38 }, { 82, 97, 120, 38 } },
        { 283, 150, { 15, 97, 119, 38 }, { 149, 97, 119, 38 }, { 15, 44, 253, 38 }, { 82, 97, 119, 38 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.width) + " x " + std::to_string (c.height));

        BasicOkCancelTextDialog text;
        text.setSize (c.width, c.height);
        EXPECT_EQ (text.getTitleBar().getBounds(), Rectangle<int> (1, 1, c.width - 2, 28));
        EXPECT_EQ (text.getTitleBar().getCloseButton().getBounds(), Rectangle<int> (c.width - 2 - 28 - 1, 1, 27, 27));
        EXPECT_EQ (text.getOkButton().getBounds(), c.ok);
        EXPECT_EQ (text.getCancelButton().getBounds(), c.cancel);
        EXPECT_EQ (text.getTextArea(), c.text);

        AlertBoxDialog alert;
        alert.setSize (c.width, c.height);
        EXPECT_EQ (alert.getOkButton().getBounds(), c.alertOk);
        EXPECT_FALSE (alert.getCancelButton().isVisible());
    }
}

// The title bar reports to the dialog itself, which is how the close button reaches
// titleBarClicked.
TEST (DialogLayoutTest, NewDialogsCarryOkAndCancelAndAVisibleCloseButton)
{
    OkCancelDialog dialog;
    EXPECT_EQ (dialog.getOkButton().getButtonText(), "Ok");
    EXPECT_EQ (dialog.getCancelButton().getButtonText(), "Cancel");
    EXPECT_TRUE (dialog.getOkButton().isVisible());
    EXPECT_TRUE (dialog.getCancelButton().isVisible());
    EXPECT_TRUE (dialog.getTitleBar().isVisible());
    EXPECT_TRUE (dialog.getTitleBar().getCloseButton().isVisible());
    EXPECT_EQ (dialog.getTitleBar().getListener(), &dialog);
    EXPECT_EQ (dialog.getTitle(), "");
}

//==============================================================================
class ModalPanelTest : public ::testing::Test
{
protected:
    // panel is bound from host, so host must be declared first. The host is 786 x 304.
    DialogHost host { 786, 304 };
    ModalPanel& panel = host.getPanel();
};

TEST_F (ModalPanelTest, ShowsOneDialogAtATimeCentredAtItsTop)
{
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (panel.getBounds(), host.getLocalBounds());

    // Dialogs are handed over with new and deleted by the panel; the SafePointers observe this by
    // turning null.
    auto* first = new OkCancelDialog();
    const juce::Component::SafePointer<juce::Component> firstAlive (first);
    host.showModalDialogTopCentred (first, 400, 200, 15);

    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getDialog(), first);
    EXPECT_EQ (first->getParentComponent(), &panel);
    EXPECT_TRUE (first->isVisible());
    // Centred across the width, (786 - 400) / 2 = 193, and placed at the given top of 15.
    EXPECT_EQ (first->getBounds(), Rectangle<int> (193, 15, 400, 200));

    // The same dialog again is kept and only placed anew.
    host.showModalDialogTopCentred (first, 300, 300, 1);
    ASSERT_NE (firstAlive, nullptr);
    EXPECT_EQ (panel.getDialog(), first);
    // Re-centred for the new size: (786 - 300) / 2 = 243.
    EXPECT_EQ (first->getBounds(), Rectangle<int> (243, 1, 300, 300));

    // A second one replaces it, and the first is gone.
    auto* second = new AlertBoxDialog();
    const juce::Component::SafePointer<juce::Component> secondAlive (second);
    host.showModalDialogTopCentred (second, 400, 270, 15);
    EXPECT_EQ (firstAlive, nullptr);
    EXPECT_EQ (panel.getDialog(), second);
    EXPECT_EQ (panel.getNumChildComponents(), 1);

    // None clears the panel and hides it, so that it no longer covers the editor.
    host.showModalDialogTopCentred (nullptr, 400, 200, 15);
    EXPECT_EQ (secondAlive, nullptr);
    EXPECT_EQ (panel.getDialog(), nullptr);
    EXPECT_FALSE (panel.isVisible());
}

// A dialog is narrowed only when the panel leaves less than 2 px on each side. A 404 wide panel
// keeps 400 at x 2, 403 gives 399, and 300 gives 296. Each round's new dialog replaces the
// previous one.
TEST_F (ModalPanelTest, DialogWiderThanThePanelIsNarrowedToItsWidthLessFour)
{
    struct Case
    {
        int panelWidth, dialogWidth;
        Rectangle<int> expected;
    };
    for (const auto& c : { Case { 786, 400, { 193, 15, 400, 200 } }, Case { 300, 400, { 2, 15, 296, 200 } },
                           Case { 404, 400, { 2, 15, 400, 200 } }, Case { 403, 400, { 2, 15, 399, 200 } } })
    {
        host.setSize (c.panelWidth, 304);
        host.showModalDialogTopCentred (new OkCancelDialog(), c.dialogWidth, 200, 15);
        ASSERT_NE (panel.getDialog(), nullptr);
        EXPECT_EQ (panel.getDialog()->getBounds(), c.expected) << c.panelWidth;
    }
}

// With no panel the host cannot show the dialog and deletes it at once; the probe's destructor
// records that.
TEST_F (ModalPanelTest, EditorWithoutAPanelDeletesTheDialogItWasGiven)
{
    DialogHost noPanel;
    noPanel.modalPanel = nullptr;

    struct Probe : AlertBoxDialog
    {
        explicit Probe (bool& gone) : flag (gone) {}
        ~Probe() override { flag = true; }
        bool& flag;
    };
    bool deleted = false;
    noPanel.showModalDialogTopCentred (new Probe (deleted), 400, 200, 15);
    EXPECT_TRUE (deleted);
}

//==============================================================================
// An OK/Cancel dialog whose actions write into a log.
class DialogActionsTest : public ModalPanelTest
{
protected:
    std::vector<std::string> log;
    OkCancelDialog* dialog = nullptr;
    juce::Component::SafePointer<juce::Component> alive;

    void SetUp() override { show(); }

    // Each list holds two actions so their order can be checked. alive follows the newest dialog,
    // so expectClosed checks whichever one is shown.
    void show()
    {
        dialog = new OkCancelDialog();
        dialog->okActions = { [this] { log.push_back ("ok 1"); }, [this] { log.push_back ("ok 2"); } };
        dialog->cancelActions = { [this] { log.push_back ("cancel 1"); }, [this] { log.push_back ("cancel 2"); } };
        alive = dialog;
        host.showModalDialogTopCentred (dialog, 400, 200, 15);
    }

    // Closed means the dialog was deleted and the panel is empty and hidden again.
    void expectClosed()
    {
        EXPECT_EQ (alive, nullptr);
        EXPECT_EQ (panel.getDialog(), nullptr);
        EXPECT_FALSE (panel.isVisible());
    }
};

TEST_F (DialogActionsTest, OkRunsItsActionsInOrderThenCloses)
{
    click (dialog->getOkButton());
    EXPECT_EQ (log, (std::vector<std::string> { "ok 1", "ok 2" }));
    expectClosed();
}

TEST_F (DialogActionsTest, CancelRunsOnlyItsOwnActionsThenCloses)
{
    click (dialog->getCancelButton());
    EXPECT_EQ (log, (std::vector<std::string> { "cancel 1", "cancel 2" }));
    expectClosed();
}

// The close button acts on mouse-down, so no full click is needed.
TEST_F (DialogActionsTest, CloseButtonClosesWithoutRunningEitherList)
{
    auto& closeButton = dialog->getTitleBar().getCloseButton();
    closeButton.mouseDown (mouseEvent (closeButton, {}));
    EXPECT_TRUE (log.empty());
    expectClosed();
}

TEST_F (DialogActionsTest, EmptyListsJustClose)
{
    dialog->okActions.clear();
    click (dialog->getOkButton());
    expectClosed();
}

TEST_F (DialogActionsTest, AnActionThatClosesTheDialogEndsTheList)
{
    // The dialog and its list are gone after the second action: the third must not run,
    // and nothing may touch the deleted dialog (ASan sees it).
    dialog->okActions = { [this] { log.push_back ("ok 1"); }, [this] { dialog->closeDialog(); },
                          [this] { log.push_back ("ok 3"); } };
    click (dialog->getOkButton());
    EXPECT_EQ (log, (std::vector<std::string> { "ok 1" }));
    expectClosed();
}

// buttonClicked reacts only to the dialog's own buttons. Any other button leaves the dialog shown
// and alive.
TEST_F (DialogActionsTest, AnotherButtonDoesNothing)
{
    juce::TextButton stranger ("stranger");
    dialog->buttonClicked (&stranger);
    EXPECT_TRUE (log.empty());
    EXPECT_NE (alive, nullptr);
    EXPECT_TRUE (panel.isVisible());
}

// keyPressed returns whether the dialog took the key. The actions and the closing come through
// posted messages, so those are delivered before the log is read. Return works with Shift held
// too, Escape closes without running either list, and a letter is left alone. When a case closed
// the dialog, a new one is shown before the next case.
TEST_F (DialogActionsTest, ReturnDoesWhatOkDoesAndEscapeWhatTheCloseButtonDoes)
{
    struct Case
    {
        juce::KeyPress key;
        std::vector<std::string> expected;
        bool closes;
    };
    const Case cases[] {
        { juce::KeyPress (juce::KeyPress::returnKey), { "ok 1", "ok 2" }, true },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), { "ok 1", "ok 2" }, true },
        { juce::KeyPress (juce::KeyPress::escapeKey), {}, true },
        { juce::KeyPress ('a', {}, 'a'), {}, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription().toStdString());
        log.clear();
        if (alive == nullptr)
            show();

        EXPECT_EQ (dialog->keyPressed (c.key), c.closes) << "whether the dialog took the key";
        tarnello::test::deliverPostedMessages();
        EXPECT_EQ (log, c.expected);
        if (c.closes)
            expectClosed();
        else
            EXPECT_TRUE (panel.isVisible());
    }
}

// An alert has no text field, so it takes keyboard focus itself, and Return closes it once the
// posted message is delivered. A dialog whose OK button is hidden or disabled neither takes Return
// nor runs its action, and it stays shown. The second round's dialog replaces the first.
TEST_F (ModalPanelTest, AnAlertClosesOnReturnAndADialogWithoutAnOkActionLetsReturnPass)
{
    auto* alert = new AlertBoxDialog();
    const juce::Component::SafePointer<juce::Component> alive (alert);
    host.showModalDialogTopCentred (alert, 400, 200, 15);
    EXPECT_TRUE (alert->getWantsKeyboardFocus()) << "with no text field, the dialog itself takes the keyboard";
    EXPECT_TRUE (alert->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    tarnello::test::deliverPostedMessages();
    EXPECT_EQ (alive, nullptr);
    EXPECT_FALSE (panel.isVisible());

    // An OK button that is hidden or disabled does nothing from the keyboard either.
    for (bool hide : { true, false })
    {
        auto* dialog = new OkCancelDialog();
        bool ran = false;
        dialog->okActions = { [&ran] { ran = true; } };
        host.showModalDialogTopCentred (dialog, 400, 200, 15);
        if (hide)
            dialog->getOkButton().setVisible (false);
        else
            dialog->getOkButton().setEnabled (false);
        EXPECT_FALSE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        tarnello::test::deliverPostedMessages();
        EXPECT_FALSE (ran);
        EXPECT_EQ (panel.getDialog(), dialog);
    }
}

TEST_F (ModalPanelTest, AlertClosesOnItsOkButton)
{
    auto* alert = new AlertBoxDialog();
    const juce::Component::SafePointer<juce::Component> alive (alert);
    host.showModalDialogTopCentred (alert, 400, 200, 15);
    EXPECT_FALSE (alert->getCancelButton().isVisible());

    click (alert->getOkButton());
    EXPECT_EQ (alive, nullptr);
    EXPECT_FALSE (panel.isVisible());
}

// Outside a ModalPanel, OK still runs its actions. Neither OK nor the close action removes the
// dialog from its parent.
TEST (DialogClosingTest, DialogOutsideAPanelIgnoresClosing)
{
    juce::Component parent;
    OkCancelDialog dialog;
    bool ran = false;
    dialog.okActions = { [&ran] { ran = true; } };
    parent.addAndMakeVisible (dialog);

    click (dialog.getOkButton());
    EXPECT_TRUE (ran);
    EXPECT_EQ (dialog.getParentComponent(), &parent);

    dialog.titleBarClicked (ModalPanel::TitleBar::closeAction);
    EXPECT_EQ (dialog.getParentComponent(), &parent);
}

// The close button reports hover and shows a pointing hand while the pointer is over it. A
// mouse-down sends the listener one action, recorded as 0. The lonely bar and the orphan button
// add nothing to the recorder.
TEST (DialogClosingTest, CloseButtonHoversAndAsksItsTitleBarsListener)
{
    struct Recorder : ModalPanel::TitleBar::Listener
    {
        void titleBarClicked (ModalPanel::TitleBar::TitleBarActions action) override { actions.push_back (action); }
        std::vector<int> actions;
    };

    Recorder recorder;
    ModalPanel::TitleBar bar (3, &recorder);
    bar.setSize (398, 28);
    auto& button = bar.getCloseButton();

    button.mouseEnter (mouseEvent (button, {}));
    EXPECT_TRUE (button.isHovered());
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    button.mouseExit (mouseEvent (button, {}));
    EXPECT_FALSE (button.isHovered());
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    button.mouseDown (mouseEvent (button, {}));
    EXPECT_EQ (recorder.actions, std::vector<int> { 0 });

    // A bar without a listener, and a button outside any bar, do nothing.
    ModalPanel::TitleBar lonely (3, nullptr);
    lonely.getCloseButton().mouseDown (mouseEvent (lonely.getCloseButton(), {}));
    ModalPanel::TitleBar::CloseButton orphan;
    orphan.mouseDown (mouseEvent (orphan, {}));
    EXPECT_EQ (recorder.actions, std::vector<int> { 0 });
}

// Any action other than close, here the value 1, leaves the dialog alive.
TEST (DialogClosingTest, OnlyTheCloseActionCloses)
{
    DialogHost host;
    auto* dialog = new AlertBoxDialog();
    const juce::Component::SafePointer<juce::Component> alive (dialog);
    host.showModalDialogTopCentred (dialog, 400, 200, 15);

    dialog->titleBarClicked (static_cast<ModalPanel::TitleBar::TitleBarActions> (1));
    EXPECT_NE (alive, nullptr);
    dialog->titleBarClicked (ModalPanel::TitleBar::closeAction);
    EXPECT_EQ (alive, nullptr);
}

//==============================================================================
TEST_F (ModalPanelTest, PaintsTheOverlayTheShadowAndTheBox)
{
    // The empty panel is hidden, so its snapshot stays transparent.
    const auto emptyPanel = tarnello::test::snapshot (panel, 1.0f, {}, "modal-panel-empty");
    EXPECT_EQ (emptyPanel.getPixelAt (10, 10).getAlpha(), 0) << "no dialog, no overlay";

    auto* dialog = new OkCancelDialog();
    dialog->setTitle ("Save as Default");
    dialog->setMessage ("Are you sure you want to save current state as Default?");
    dialog->getOkButton().setButtonText ("Save");
    host.showModalDialogTopCentred (dialog, 400, 200, 15);

    // The whole host is captured, with the dialog at x 193, y 15, 400 x 200.
    const auto image = tarnello::test::snapshot (host, 1.0f, {}, "modal-panel-ok-cancel");
    ASSERT_EQ (image.getWidth(), 786);

    // The overlay darkens the editor: 0xAA black far from the dialog.
    const auto overlay = image.getPixelAt (5, 290);
    EXPECT_NEAR (overlay.getAlpha(), 0xAA, 1);
    EXPECT_EQ (overlay.getRed(), 0);

    // The shadow falls below and to the right of the box: darker there than above it.
    const auto belowBox = image.getPixelAt (193 + 200, 15 + 200 + 8);
    // (393, 223) is mid-width and 8 px below the box's bottom edge at 215, where the shadow adds
    // to the overlay.
    EXPECT_GT (belowBox.getAlpha(), overlay.getAlpha());

    // The box is grey, lighter at its top than at its bottom.
    const auto top = image.getPixelAt (193 + 10, 15 + 32);
    // The top sample is 32 px down, just under the title bar; the bottom one is 4 px above the
    // box's lower edge.
    const auto bottom = image.getPixelAt (193 + 10, 15 + 196);
    EXPECT_GT (top.getAlpha(), 0xAA);
    EXPECT_GT (top.getBrightness(), bottom.getBrightness());

    // The title and the message are drawn in white, the close button as a light disc.
    EXPECT_GT (tarnello::test::countLightPixels (image, { 193 + 100, 15 + 2, 200, 26 }), 30);
    // The text area is relative to the dialog, hence the translation to the dialog's place in the
    // host.
    EXPECT_GT (tarnello::test::countLightPixels (image, dialog->getTextArea().translated (193, 15)), 100);
    // A strip 4 to 12 px in from the box's left edge lies left of the text area at 15, so it must
    // hold no light pixels.
    EXPECT_EQ (tarnello::test::countLightPixels (image, { 193 + 4, 15 + 40, 8, 100 }), 0);
    // The close button's bounds are relative to the title bar, which sits 1 px inside the dialog,
    // hence the extra 1. Six pixels left of its centre is still on the disc.
    const auto closeCentre = dialog->getTitleBar().getCloseButton().getBounds().getCentre().translated (193 + 1,
                                                                                                        15 + 1);
    EXPECT_GT (image.getPixelAt (closeCentre.x - 6, closeCentre.y).getBrightness(), 0.3f);
}
} // namespace

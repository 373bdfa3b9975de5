/*
 * Builds the delay panel from its layout text. On ticks that report a change, it swaps the free
 * time knob and caption for the tempo note pair as Delay Sync says, then refreshes the controls.
 */
#include "editor/panel/ZerAvoroEditor.h"

#include "editor/panel/LabelForControl.h"
#include "editor/panel/LayoutAttributes.h"
#include "editor/panel/ZerAvoroEditorLayout.h"
#include "framework/ModuleParam.h"
#include "framework/ModuleProcessor.h"
#include "ui/IKnobControl.h"

ZerAvoroEditor::ZerAvoroEditor (std::shared_ptr<ModuleProcessor> moduleToShow, RackEditor* rackEditor,
                                const juce::ValueTree* layoutTree)
    : ModuleEditorFromXml (std::move (moduleToShow), rackEditor, layoutTree)
{
}

const juce::ValueTree& ZerAvoroEditor::layoutFor (ModuleProcessor& m)
{
    // A failed parse leaves the tree invalid, so the next call parses again.
    if (! m.panelLayout.isValid())
        m.panelLayout = parseLayoutDocument (zerAvoroLayoutText());
    return m.panelLayout;
}

ModuleEditor* ZerAvoroEditor::create (std::shared_ptr<ModuleProcessor> moduleToShow, RackEditor* rackEditor)
{
    auto m = std::move (moduleToShow);
    if (m == nullptr)
        return nullptr;
    // The reference points into the module itself and is taken before m is moved into the editor.
    const auto& layoutTree = layoutFor (*m);
    return new ZerAvoroEditor (std::move (m), rackEditor, &layoutTree);
}

void ZerAvoroEditor::afterGuiGenerated()
{
    // A layout without one of these simply leaves it out of the switching.
    timeKnob = dynamic_cast<IKnobControl*> (findControl ("time"));
    // Each cast also gives null when the id names a control of another type.
    noteKnob = dynamic_cast<IKnobControl*> (findControl ("time-note"));
    timeCaption = dynamic_cast<LabelForControl*> (findControl ("lbl-time"));
    noteCaption = dynamic_cast<LabelForControl*> (findControl ("lbl-time-note"));
}

void ZerAvoroEditor::onTimer()
{
    auto m = getModule();
    if (m == nullptr)
        return;

    // One reading of the flag for the switch and the push alike.
    const bool changed = takeRefresh (*m);
    if (changed)
    {
        // Without a Delay Sync parameter, the four controls stay as the layout left them.
        if (auto* delaySync = m->getParam ("Delay Sync"))
        {
            // Only the whole part counts: 0.7 reads as free time, and 1.0 or more as synced.
            const bool synced = (int) delaySync->getValue() != 0;
            if (timeKnob != nullptr)
                timeKnob->setVisible (! synced);
            if (noteKnob != nullptr)
                noteKnob->setVisible (synced);
            if (timeCaption != nullptr)
                timeCaption->setVisible (! synced);
            if (noteCaption != nullptr)
                noteCaption->setVisible (synced);
        }
    }
    refreshControls (*m, changed);
}

void ZerAvoroEditor::resized()
{
    ModuleEditorFromXml::resized();
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

#include "editor/panel/Dictionary.h"
#include "editor/panel/LayoutAttributes.h"
#include "editor/panel/ModuleEditor.h"

class Imaged;
class LabeledSlider;
class LabelForControl;
class MeterControl;
class ModuleControlAttachment;
class ModuleParam;
class ModuleProcessor;

// A module panel whose controls come from a layout document: each child element of
// the document's root names a control, label, shape, sub-panel, image or prop set.
// The panel builds them once, binds each to the parameter it names and refreshes
// them from the module on the editor's timer.
class ModuleEditorFromXml : public ModuleEditor
{
public:
    // `layout` is the module's cached layout tree (owned by the module); null or an
    // invalid tree builds an empty panel.
    ModuleEditorFromXml (std::shared_ptr<ModuleProcessor> module, RackEditor* rack, const juce::ValueTree* layout);
    ~ModuleEditorFromXml() override;

    void onTimer() override;
    // With a null container: builds the whole panel, then pushes every value once.
    // With a sub-panel built here: builds that panel's children only.
    void generateGui (juce::Component* container) override;
    void setShowControlValues (bool show) override;
    // Called once after the whole panel is built, before the first values are pushed.
    virtual void afterGuiGenerated() {}

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The prop set an element names, or an invalid tree.
    juce::ValueTree getProps (const juce::ValueTree& element);
    // Enters `control` under the element's "id", unless the id is absent or taken.
    void addToControlsMap (const juce::ValueTree& element, Control* control);

    void createKnob (const juce::ValueTree& element, juce::Component* container);
    void createLabel (const juce::ValueTree& element, juce::Component* container, bool caption);
    void setControlHit (Control* control, const juce::ValueTree& element);
    // The slider's floating value label, or null when the element asks for none.
    LabelForControl* setFloatingLabelForSlider (LabeledSlider* slider, const juce::ValueTree& element,
                                                juce::Rectangle<int> controlBounds);

    // Control lookup by id; null when absent.
    Control* findControl (const juce::String& id);

    const juce::ValueTree* layout = nullptr;
    Dictionary<juce::String, juce::ValueTree> props;
    juce::Colour backgroundColour;
    std::unique_ptr<Imaged> backgroundImage;
    std::vector<MeterControl*> meters;

    // Told of every attribute the builder looks up (tests find unread attributes with it).
    LayoutReadObserver readObserver;

protected:
    // Takes the module's refresh flag, once per tick: whatever a tick does on a change
    // it learns from this one answer, so a change landing mid-tick waits whole for the next.
    static bool takeRefresh (ModuleProcessor& module);
    // A tick's work once the flag is taken: the meters, then every control when `changed`.
    void refreshControls (ModuleProcessor& module, bool changed);

private:
    void buildChildren (const juce::ValueTree& root, juce::Component* container, ModuleProcessor& module);
    void buildElement (const juce::ValueTree& element, juce::Component* container, ModuleProcessor& module);
    void createControl (const juce::ValueTree& element, juce::Component* container, ModuleProcessor& module);
    void createIKnob (const juce::ValueTree& element, juce::Component* container, ModuleParam& param);
    void createISwitch (const juce::ValueTree& element, juce::Component* container, ModuleParam& param);
    void createIContact (const juce::ValueTree& element, juce::Component* container, ModuleParam& param);
    void createMenu (const juce::ValueTree& element, juce::Component* container, ModuleParam& param);
    void createSwitch (const juce::ValueTree& element, juce::Component* container, ModuleParam& param,
                       ModuleProcessor& module);
    void createPanel (const juce::ValueTree& element, juce::Component* container, ModuleProcessor& module);
    void createShape (const juce::ValueTree& element);
    void createImage (const juce::ValueTree& element, juce::Component* container, ModuleProcessor& module);

    LayoutAttributes attributesOf (const juce::ValueTree& element);
    // The parameter an element's "param" names, or null.
    ModuleParam* paramOf (const juce::ValueTree& element, ModuleProcessor& module);
    Imaged* makeImage (const juce::String& path);
    // What a control takes from its element at the end of its making.
    enum FinishReads
    {
        readsNothingMore = 0,
        readsHelp = 1,    // its help text, "help"
        readsHitArea = 2, // "hitCircle" or "hitRectangle"
        readsHelpAndHitArea = readsHelp | readsHitArea
    };
    // The end of making every control: its help text and hit area as `reads` says, then
    // its place in `controls`, the id map and the container, shown at its bounds, and its
    // attachment. `attach` runs once the control is listed and before it is shown (a knob
    // makes its floating label there) and may give none.
    void finishControl (Control* control, juce::Component& component, const juce::ValueTree& element,
                        juce::Component* container, int reads, const std::function<ModuleControlAttachment*()>& attach);
    HelpTextVisor* findHelpVisor() const;

    // Film strips of the controls; the controls only point at them.
    juce::OwnedArray<Imaged> images;
    // Sub-panels built here and the elements their children come from.
    std::vector<std::pair<juce::Component*, juce::ValueTree>> panelElements;
    bool built = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleEditorFromXml)
};

/*
 * Binds the rack to the processor's module slots. Adding asks the processor for a module in a slot
 * and has the module make its panel. The panel is inserted into items at the same index. Moves and
 * swaps rearrange the slot pointers through storeModule. Slots are read with std::atomic_load.
 * Indices outside the processor's slot count are refused.
 */
#include "editor/rack/RackEditor.h"

#include "editor/panel/ModuleEditor.h"
#include "framework/DovrethProcessor.h"

namespace
{
bool isSlot (int index)
{
    return index >= 0 && index < DovrethProcessor::numSlots;
}
} // namespace

RackEditor::RackEditor (DovrethProcessor* processorToUse, juce::Viewport* viewportToUse, Listener* listenerToUse,
                        std::unique_ptr<RackSettings> settingsToUse)
    : DragAndDropRack (processorToUse, viewportToUse, listenerToUse, std::move (settingsToUse))
{
    // Opaque, since paint fills the whole area.
    setOpaque (true);
}

RackEditor::~RackEditor()
{
    // Panels may still ask their rack for things while they go.
    deleteAllItems();
}

void RackEditor::installPanel (ModuleEditor* panel, juce::Rectangle<int> bounds)
{
    panel->generateGui (nullptr);
    panel->setBounds (bounds);
}

bool RackEditor::addModule (int slot, const juce::String& moduleType, bool, juce::XmlElement* state)
{
    if (processor == nullptr)
        return false;

    // -1 appends: with two items, slot 2.
    if (slot == -1)
        slot = items.size();

    // Also fails when the processor makes no module.
    if (! isSlot (slot) || processor->addModule (moduleType, slot, true) == nullptr)
        return false;

    auto module = std::atomic_load (&processor->modules[slot]);

    if (module == nullptr)
        return false;

    // A module that makes no panel still counts as added.
    if (auto* panel = module->createEditor (module, this))
    {
        items.insert (slot, panel);
        // updateItems adds the panel as a child and lays out the row before the panel's controls
        // are built.
        updateItems (false);
        installPanel (panel, { slot * panel->itemWidth, 0, panel->itemWidth, getHeight() });
    }

    if (state != nullptr)
        module->setStateInformation (state);

    // After the restore, so that undoing returns to the rack as it was before the
    // module came, not to the module with its default values.
    recordUndoPoint();

    if (listener != nullptr)
        listener->rackResizeIfNeeded();

    // items[] gives null out of range, so an empty rack does not scroll.
    if (viewport != nullptr)
        if (auto* panel = items[juce::jmin (slot, items.size() - 1)])
            viewport->setViewPosition (panel->getPosition());

    return true;
}

void RackEditor::moveModule (int from, int to)
{
    if (from == to || processor == nullptr || ! isSlot (from) || ! isSlot (to))
        return;

    auto* slots = processor->modules;
    const auto moving = std::atomic_load (&slots[from]);

    // Shifts the slots between from and to one step towards from, then puts the moving module at
    // to; from 0 to 2 turns A, B, C into B, C, A.
    if (from < to)
        for (int i = from; i < to; ++i)
            processor->storeModule (i, std::atomic_load (&slots[i + 1]));
    else
        for (int i = from; i > to; --i)
            processor->storeModule (i, std::atomic_load (&slots[i - 1]));

    processor->storeModule (to, moving);
}

void RackEditor::swapModule (int a, int b)
{
    if (a == b || processor == nullptr || ! isSlot (a) || ! isSlot (b))
        return;

    auto* slots = processor->modules;
    // Held so that slot a's module survives being overwritten.
    const auto first = std::atomic_load (&slots[a]);
    processor->storeModule (a, std::atomic_load (&slots[b]));
    processor->storeModule (b, first);
}

void RackEditor::removeModule (int index)
{
    if (index >= 0 && index < items.size())
    {
        // Taken out of the list, with its animation cancelled, before it is deleted.
        auto* item = items.removeAndReturn (index);
        animator.cancelAnimation (item, false);
        delete item;
    }

    if (processor != nullptr)
        processor->removeModule (index);

    moveModule (index, 0);
    // The remaining items slide into place, animated.
    updateItems (true);
}

void RackEditor::createEditors()
{
    // Starts empty, so a missing processor or module leaves no panels.
    deleteAllItems();

    if (processor == nullptr)
        return;

    auto module = std::atomic_load (&processor->modules[0]);

    if (module == nullptr)
        return;

    if (auto* panel = module->createEditor (module, this))
    {
        items.add (panel);
        // Added as a visible child here, since installPanel only builds and places the panel.
        addAndMakeVisible (panel, 0);
        installPanel (panel, { 0, 0, panel->itemWidth, getHeight() });
    }
}

juce::Array<ModuleEditor*> RackEditor::getModuleEditors() const
{
    juce::Array<ModuleEditor*> editors;
    for (auto* item : items)
        if (auto* editor = dynamic_cast<ModuleEditor*> (item))
            editors.add (editor);
    return editors;
}

void RackEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void RackEditor::resized()
{
    int x = 0;
    for (auto* item : items)
    {
        // The height comes from the settings and the width from each item, with x accumulating as
        // in updateItems.
        item->setBounds (x, 0, item->itemWidth, settings->itemHeight);
        x += item->itemWidth;
    }
}

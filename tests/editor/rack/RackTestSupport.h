/*
 * Supplies test types for the rack tests: a processor whose one registered module type builds a
 * panel that counts what the rack does to it, a bare rack item, and a resize listener.
 * RackProcessor's factory makes a PanelModule bound to the processor's own log and panel width.
 * That module's createEditor records the shared pointer it was given and returns a RecordingPanel
 * writing to the same log. Because the log lives in the processor, its counts outlast every panel
 * and rack. PlainItem counts live instances in one static shared by all tests, and
 * CountingListener counts resize requests.
 */
#pragma once

// A framework processor whose one module type builds a small panel that records
// what the rack does with it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "editor/panel/ModuleEditor.h"
#include "editor/rack/RackEditor.h"
#include "framework/DovrethProcessor.h"
#include "tests/support/FakeModule.h"

namespace tarnello::test
{
struct PanelLog
{
    int created = 0;
    int deleted = 0;
    int built = 0;
    int builtWithParent = 0;
    int ticks = 0;
    // Panels constructed minus destroyed; 0 once every panel is gone.
    int alive() const { return created - deleted; }
};

class RecordingPanel : public ModuleEditor
{
public:
    RecordingPanel (std::shared_ptr<ModuleProcessor> m, RackEditor* r, PanelLog& logToUse)
        : ModuleEditor (std::move (m), r), log (logToUse)
    {
        ++log.created;
    }

    ~RecordingPanel() override { ++log.deleted; }

    void onTimer() override { ++log.ticks; }

    // Counts the build, notes whether a parent was passed, and keeps the parent the panel actually
    // has at that moment.
    void generateGui (juce::Component* parent) override
    {
        ++log.built;
        if (parent != nullptr)
            ++log.builtWithParent;
        parentAtBuild = getParentComponent();
    }

    void setShowControlValues (bool) override {}

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

    juce::Component* parentAtBuild = nullptr;
    PanelLog& log;
};

// The fake module with a panel of a chosen width.
class PanelModule : public FakeModule
{
public:
    static constexpr const char* typeName = "panelled";

    PanelModule (DovrethProcessor* p, PanelLog& logToUse, int width) : FakeModule (p), log (logToUse)
    {
        panelWidth = width;
    }

    ModuleEditor* createEditor (std::shared_ptr<ModuleProcessor> self, RackEditor* rack) override
    {
        selfGiven = self.get();
        return new RecordingPanel (std::move (self), rack, log);
    }

    ModuleProcessor* selfGiven = nullptr;
    PanelLog& log;
};

class RackProcessor : public DovrethProcessor
{
public:
    explicit RackProcessor (int panelWidthToUse = 786) : panelWidth (panelWidthToUse)
    {
        moduleFactory->registerModule (PanelModule::typeName,
                                       [this] { return new PanelModule (this, log, panelWidth); });
        defaultModules.add (PanelModule::typeName);
    }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    // Null when slot 0 is empty or holds another type.
    PanelModule* module() const { return dynamic_cast<PanelModule*> (getModule (0).get()); }

    // Snapshots the undo history holds, the present one included.
    int undoPoints() const
    {
        auto& history = stateManager->history;
        // Past states plus the current one: two undo states and a current snapshot make 3; an
        // empty history makes 0.
        return history.undoStates.size() + (history.current != nullptr ? 1 : 0);
    }

    PanelLog log;
    int panelWidth;
};

// A bare rack item, so that a rack can hold several; counts the live ones.
struct PlainItem : DragAndDropItem
{
    PlainItem (int width, const juce::String& nameToUse)
    {
        ++live;
        itemWidth = width;
        setSize (width, 234);
        setName (nameToUse);
        // The top 30 pixels across the item's width are its grip.
        dragArea = { 0, 0, width, 30 };
    }
    ~PlainItem() override { --live; }
    void onTimer() override {}
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::steelblue); }

    static inline int live = 0;
};

struct CountingListener : DragAndDropRack::Listener
{
    void rackResizeIfNeeded() override
    {
        ++calls;
        if (onResize)
            onResize();
    }
    int calls = 0;
    std::function<void()> onResize;
};
} // namespace tarnello::test

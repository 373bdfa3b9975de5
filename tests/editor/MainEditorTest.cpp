// The main editor's work on the product: undo and redo, preset picks and the default
// state, and panels rebuilt after a state came from outside them. The panels here are
// recorders that remember the values they were built with, so that a rebuilt panel
// can be told from a refreshed one.

#include "tests/support/gui/ProductEditorFixture.h"

#include "effect/ZerAvoroProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace tarnello::test;

class MainEditor : public ProductEditorTest
{
protected:
    // The base setup runs first, and the recording panels are installed before the editor opens,
    // so the panel built as the editor opens is already a recorder; the first test checks this.
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        installRecordingPanels();
        openEditor();
    }

    // A knob gesture as the panel makes it: the change, then one undo point.
    void turn (const juce::String& name, double value)
    {
        // A failed assertion here ends only this helper, and the calling test carries on.
        auto* p = param (name);
        ASSERT_NE (p, nullptr) << name;
        p->beginChangeGesture();
        p->setValueNotifyingHost (value);
        p->endChangeGesture();
    }
};

TEST_F (MainEditor, BuildsThePanelBeforeItIsShownAndRefreshesItOnEveryTick)
{
    ASSERT_NE (recorder(), nullptr);
    EXPECT_TRUE (recorder()->generated);
    EXPECT_FALSE (processor->rebuildEditors.load());
    // The serial names the panel object that was built. A rebuild gives a new serial, while a
    // refresh only raises the recorder's tick count.
    const int serial = panelSerial();
    const int ticksBefore = recorder()->ticks;
    tick();
    tick();
    EXPECT_EQ (panelSerial(), serial) << "a tick without an outside change rebuilt the panel";
    EXPECT_EQ (recorder()->ticks, ticksBefore + 2);
}

TEST_F (MainEditor, AHostStateRestoreRebuildsThePanelOnTheNextTick)
{
    // Mix is saved at 20 and then moved to 70, so the rebuilt panel can only show 20 if it was
    // built from the restored chunk.
    turn ("Mix", 20.0);
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    turn ("Mix", 70.0);
    const int serial = panelSerial();

    processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (panelSerial(), serial) << "the panel is rebuilt by the timer, not by the restore";

    // The restore only marks the editors for a rebuild, and this tick is the one that acts on that
    // mark.
    tick();
    ASSERT_NE (recorder(), nullptr);
    EXPECT_NE (panelSerial(), serial);
    EXPECT_DOUBLE_EQ (recorder()->mixWhenBuilt, 20.0);
    EXPECT_EQ (recorder()->getModule(), processor->getModule (0)) << "the new panel shows the restored module";

    const int rebuilt = panelSerial();
    tick();
    EXPECT_EQ (panelSerial(), rebuilt) << "one restore, one rebuild";
}

TEST_F (MainEditor, AHostRestoreOnAnotherThreadIsNeverLost)
{
    turn ("Mix", 30.0);
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    turn ("Mix", 60.0);

    // The restore happens while the panel is being rebuilt for an earlier one.
    processor->rebuildEditors = true;
    auto* module = dynamic_cast<ZerAvoroProcessor*> (processor->getModule (0).get());
    ASSERT_NE (module, nullptr);
    bool restored = false;
    // The guard lets only the first creator call start a restore. The join makes that restore
    // finish before this panel is returned.
    module->setEditorCreator ([&] (std::shared_ptr<ModuleProcessor> self, RackEditor* rack) -> ModuleEditor* {
        if (! restored)
        {
            restored = true;
            std::thread host ([&] { processor->setStateInformation (chunk.getData(), (int) chunk.getSize()); });
            host.join();
        }
        return new RecordingPanel (std::move (self), rack);
    });

    // The first tick builds a panel while the restore, made on another thread, completes inside
    // that build.
    tick();
    ASSERT_TRUE (restored);
    // This second tick must rebuild from the flag the restore set during the first one. If a tick
    // cleared the flag after building instead of before, this rebuild would not happen and Mix
    // would still show 60.
    tick();
    ASSERT_NE (recorder(), nullptr);
    EXPECT_DOUBLE_EQ (recorder()->mixWhenBuilt, 30.0) << "the restore made during a rebuild was never shown";
    EXPECT_EQ (recorder()->getModule(), processor->getModule (0));
}

TEST_F (MainEditor, UndoAndRedoLoadTheNeighbouringStateAndRebuildThePanel)
{
    turn ("Mix", 25.0);
    turn ("Mix", 75.0);
    const int serial = panelSerial();

    command (SideMenu::Undo);
    EXPECT_DOUBLE_EQ (param ("Mix")->getValue(), 25.0);
    ASSERT_NE (recorder(), nullptr);
    EXPECT_NE (panelSerial(), serial) << "undo refreshed the old panel instead of building a new one";
    EXPECT_DOUBLE_EQ (recorder()->mixWhenBuilt, 25.0);
    EXPECT_EQ (recorder()->getModule(), processor->getModule (0));

    command (SideMenu::Redo);
    EXPECT_DOUBLE_EQ (param ("Mix")->getValue(), 75.0);
    EXPECT_DOUBLE_EQ (recorder()->mixWhenBuilt, 75.0);
    // Two turns made two undo points. Undo moves one to the redo list and redo moves it back,
    // which gives 2 and 0.
    EXPECT_EQ (undoCount(), 2);
    EXPECT_EQ (redoCount(), 0);
}

TEST_F (MainEditor, UndoAndRedoWithNothingToStepToLoadNothingButStillRebuild)
{
    turn ("Mix", 40.0);
    // With the undo list cleared and nothing to redo, both commands have no neighbouring state to
    // load.
    processor->stateManager->history.undoStates.clear();
    ASSERT_FALSE (processor->stateManager->canRedo());

    for (auto code : { SideMenu::Undo, SideMenu::Redo })
    {
        const int serial = panelSerial();
        // Setting the value without a gesture records no snapshot, so the value can only stay 55
        // if nothing was loaded.
        param ("Mix")->setValue (55.0); // a change no snapshot holds
        command (code);
        EXPECT_DOUBLE_EQ (param ("Mix")->getValue(), 55.0) << "a state was loaded from an empty list";
        EXPECT_NE (panelSerial(), serial);
        EXPECT_EQ (undoCount(), 0);
        EXPECT_EQ (redoCount(), 0);
    }
}

TEST_F (MainEditor, PickingAPresetAndResetToDefaultEachAddOneSnapshotAfterLoading)
{
    auto& store = *processor->presetsManager;
    store.parsePresets();
    const auto group = store.createGroupFile ("Mine");
    ASSERT_TRUE (group.existsAsFile());
    // The store is parsed again so that the new group is known before the preset is saved into it.
    store.parsePresets();
    turn ("Mix", 33.0);
    ASSERT_TRUE (store.saveStateToPreset (store.findGroupIndex ("Mine", -1), "Thirty-three"));
    store.parsePresets();
    ASSERT_EQ (store.presets.size(), 1);
    // Mix is moved away from 33 so that loading the preset is visible.
    turn ("Mix", 90.0);

    struct Case
    {
        const char* what;
        int code;
        double mixAfter;
        const char* presetShown;
    };
    // The default is read from a fresh processor after it loads its default state, not written
    // into the test as a number.
    const double defaultMix = [] {
        TarnelloAudioProcessor fresh;
        fresh.loadDefaultState();
        return fresh.getModule (0)->getParam ("Mix")->getValue();
    }();
    // A preset's command code is firstPresetId plus that preset's index. The reset case expects no
    // preset name to be shown.
    for (const auto& c : { Case { "preset", PresetBar::firstPresetId + store.presets[0]->index, 33.0, "Thirty-three" },
                           Case { "reset", PresetBar::resetToDefault, defaultMix, "" } })
    {
        SCOPED_TRACE (c.what);
        const int undoBefore = undoCount();
        const int serial = panelSerial();
        editor->presetBarChanged ((PresetBar::PresetCommands) c.code);
        EXPECT_DOUBLE_EQ (param ("Mix")->getValue(), c.mixAfter);
        EXPECT_EQ (undoCount(), undoBefore + 1);
        EXPECT_EQ (redoCount(), 0);
        EXPECT_NE (panelSerial(), serial);
        ASSERT_NE (recorder(), nullptr);
        EXPECT_DOUBLE_EQ (recorder()->mixWhenBuilt, c.mixAfter);
        EXPECT_EQ (editor->getPresetBar()->getPresetName(), c.presetShown);

        // The snapshot was taken after the load: undo goes back to before it.
        auto* current = processor->stateManager->history.current.get();
        ASSERT_NE (current, nullptr);
        // A separate processor loads the current snapshot's XML, so the Mix value stored in the
        // snapshot can be read on its own.
        TarnelloAudioProcessor probe;
        probe.loadStateFromXml (current);
        EXPECT_DOUBLE_EQ (probe.getModule (0)->getParam ("Mix")->getValue(), c.mixAfter);
    }
}

TEST_F (MainEditor, SaveAsDefaultChangesOnlyTheStoredDefault)
{
    turn ("Mix", 44.0);
    // A marker value is stored so that an overwrite of the default can be seen, and the whole
    // settings map is copied for comparison.
    settingsFile.set (SettingsKeys::defaultState, "earlier");
    const auto before = settingsFile.all();
    const int undoBefore = undoCount();
    const int serial = panelSerial();
    const auto shownBefore = editor->getPresetBar()->getPresetName();

    editor->presetBarChanged (PresetBar::saveAsDefault);

    EXPECT_EQ (undoCount(), undoBefore);
    EXPECT_EQ (panelSerial(), serial);
    EXPECT_EQ (editor->getPresetBar()->getPresetName(), shownBefore);
    auto after = settingsFile.all();
    const auto stored = after[SettingsKeys::defaultState];
    EXPECT_NE (stored, "earlier");
    // The marker is put back before the comparison, so any other difference means another setting
    // changed.
    after.set (SettingsKeys::defaultState, "earlier");
    EXPECT_EQ (after, before) << "another setting changed";

    // The next instance starts from it.
    turn ("Mix", 5.0);
    std::unique_ptr<juce::AudioProcessor> next (createPluginFilter());
    auto* product = static_cast<TarnelloAudioProcessor*> (next.get());
    EXPECT_DOUBLE_EQ (product->getModule (0)->getParam ("Mix")->getValue(), 44.0);
}

TEST_F (MainEditor, OtherPresetBarCodesOnlyRefreshTheNamesShown)
{
    // The names are set straight on the store, so the bar can show them only if it was refreshed
    // from the store.
    processor->presetsManager->currentPreset.name = "Shown";
    processor->presetsManager->currentPreset.groupName = "Group";
    // The codes include out-of-range values such as -1 and 999. Each one must leave the undo list
    // and the panel unchanged.
    for (int code : { -1, 0, 4, 1, 5, 12, 999 })
    {
        SCOPED_TRACE (code);
        const int undoBefore = undoCount();
        const int serial = panelSerial();
        editor->presetBarChanged ((PresetBar::PresetCommands) code);
        EXPECT_EQ (undoCount(), undoBefore);
        EXPECT_EQ (panelSerial(), serial);
        EXPECT_EQ (editor->getPresetBar()->getPresetName(), "Shown");
        EXPECT_EQ (editor->getPresetBar()->getGroupName(), "Group");
    }
}
} // namespace

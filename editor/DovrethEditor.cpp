/*
 * Runs the main editor's work. It lays out the rack's viewport, the side menu, the preset bar and
 * the help strip, and sizes its window to the rack at the processor's UI scale. It turns side-menu
 * and preset-bar commands into calls on the processor. Every path that changes the modules (the
 * timer's rebuild flag, undo or redo, a preset load or reset) deletes all module panels, builds
 * them again and then resizes to the new rack. Each timer tick first checks the rebuild flag and
 * then refreshes every panel, and a failed settings write is reported in a modal alert.
 */
#include "editor/DovrethEditor.h"

#include "editor/PlatformActions.h"
#include "editor/ScaledPluginEditor.h"
#include "editor/panel/ModuleEditor.h"
#include "framework/PluginPaths.h"
#include "framework/RegularFile.h"

#include <cmath>

namespace
{
// The text the About box is built from; an empty release type is left out of the message.
constexpr const char* productName = "Tarnello";
constexpr const char* productVersion = "1.0.0";
constexpr const char* releaseType = "Final";
constexpr const char* buildNumber = "333";
constexpr const char* architecture = "intel";
} // namespace

// The weak reference reads null if the old default is deleted meanwhile, and handing null back to
// setDefaultLookAndFeel restores JUCE's built-in default.
DovrethEditor::DefaultLookAndFeel::DefaultLookAndFeel() : previous (&juce::LookAndFeel::getDefaultLookAndFeel())
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    // Fonts resolve through the default look-and-feel and JUCE caches them by name.
    juce::Typeface::clearTypefaceCache();
}

DovrethEditor::DefaultLookAndFeel::~DefaultLookAndFeel()
{
    // Whatever was the default before the first editor comes back; normally none.
    juce::LookAndFeel::setDefaultLookAndFeel (previous.get());
    // Cleared again so that typefaces resolved through the custom look-and-feel are not served
    // after it is gone.
    juce::Typeface::clearTypefaceCache();
}

DovrethEditor::DovrethEditor (DovrethProcessor& processorIn)
    : juce::AudioProcessorEditor (processorIn), dovreth (&processorIn)
{
}

DovrethEditor::~DovrethEditor()
{
    // The timer stops first so that no tick rebuilds panels while the members below are torn down.
    stopTimer();
    // The bars, then the rack with its panels; the help strip and the modal panel that
    // the panels may point at outlive them.
    presetBar.reset();
    sideMenu.reset();
    // With the flag true the viewport deletes the rack it owns, so the raw pointer is cleared
    // right after.
    viewport.setViewedComponent (nullptr, true);
    rack = nullptr;
}

float DovrethEditor::usableScale (float scale) noexcept
{
    // A scale that would size the window to nothing, or divide by nothing, is no scale;
    // one beyond the window's limits (a host that ignored them) is brought back inside.
    if (! std::isfinite (scale) || scale <= 0.0f)
        return 1.0f;
    return juce::jlimit ((float) ScaledPluginEditor::minimumScale, (float) ScaledPluginEditor::maximumScale, scale);
}

float DovrethEditor::scaleFactorForStep (int argument) noexcept
{
    // The count comes from the table itself, and arguments are 1-based: 1 gives 0.8, 3 gives 1.25,
    // and 0 or 5 give 0.
    constexpr int count = (int) (sizeof (guiScaleFactors) / sizeof (guiScaleFactors[0]));
    return argument >= 1 && argument <= count ? guiScaleFactors[argument - 1] : 0.0f;
}

juce::String DovrethEditor::aboutMessage (juce::AudioProcessor::WrapperType wrapper)
{
    juce::String message;
    message << productName << " version \n" << productVersion;
    if (juce::String (releaseType).isNotEmpty())
        message << " " << releaseType;
    message << " (build " << buildNumber << ")";
    message << "\n" << (wrapper == juce::AudioProcessor::wrapperType_Undefined ? "UKN" : "AAX") << " " << architecture;
    message << "\n\nSupport \n" << supportAddress;
    message << "\n\nProduct by \n" << PluginPaths::makerName;
    return message;
}

int DovrethEditor::getContentWidth() const
{
    // Before a rack exists the layout still works from the minimum width.
    return rack != nullptr ? rack->contentWidth() : minimumContentWidth;
}

void DovrethEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void DovrethEditor::resized()
{
    // The modal panel covers the whole editor so that a dialog sits over everything beneath it.
    if (ownedModalPanel != nullptr)
        ownedModalPanel->setBounds (0, 0, getWidth(), getHeight());

    // Stays at rackTop when there is no rack or no settings yet, so the help strip is still placed
    // below the bars.
    int viewportBottom = rackTop;
    if (rack != nullptr && rackSettings != nullptr)
    {
        const int viewportWidth = rack->estimatedViewportWidth();
        const int contentWidth = getContentWidth();
        // The viewport gains a scrollbar's thickness only when the content is wider than it:
        // content 900 wide in a 600-wide viewport adds the bar, content 500 wide does not.
        const int viewportHeight = rackSettings->itemHeight
                                   + (contentWidth > viewportWidth ? rackSettings->scrollBarThickness : 0);
        viewport.setBounds (0, rackTop, viewportWidth, viewportHeight);
        // The rack keeps its full content width inside the viewport, which is what lets the
        // viewport scroll it sideways.
        rack->setBounds (0, 0, contentWidth, rackSettings->itemHeight);
        viewportBottom = viewport.getBottom();
    }

    if (sideMenu != nullptr)
        sideMenu->setBounds (getWidth() - 39, 13, 23, 18);
    if (presetBar != nullptr)
        presetBar->setBounds (getWidth() / 2 - 110, 4, 220, 30);
    if (helpTextVisor != nullptr)
        helpTextVisor->setBounds (8, viewportBottom + 2, getWidth() - 16, getHeight() - viewportBottom - 3);
}

void DovrethEditor::deleteModuleEditors()
{
    if (rack != nullptr)
        rack->deleteAllItems();
}

void DovrethEditor::rebuildModuleEditors()
{
    if (rack != nullptr)
        rack->createEditors();
    rackResizeIfNeeded();
}

void DovrethEditor::stepHistory (bool back)
{
    auto& state = *dovreth->stateManager;
    // Undo or redo runs only when the history allows it, but the panels are rebuilt either way.
    if (back ? state.canUndo() : state.canRedo())
        back ? state.undo() : state.redo();
    deleteModuleEditors();
    rebuildModuleEditors();
}

void DovrethEditor::timerCallback()
{
    // Cleared before the rebuild: a state the host restores on its own thread while
    // the panels are being built raises the flag again and is shown on the next tick.
    if (dovreth->rebuildEditors.exchange (false))
    {
        deleteModuleEditors();
        rebuildModuleEditors();
    }

    // On each tick every panel pulls its parameters' current values into its controls.
    if (rack != nullptr)
        for (auto* panel : rack->getModuleEditors())
            panel->onTimer();
}

void DovrethEditor::rackResizeIfNeeded()
{
    // Without the rack or its settings there is nothing to size to.
    if (rack == nullptr || rackSettings == nullptr)
        return;

    const int width = rack->estimatedViewportWidth();
    // The rack row, a scrollbar when the content overflows, and the fixed room for the bars and
    // the help strip.
    const int height = rackSettings->itemHeight + (getContentWidth() > width ? rackSettings->scrollBarThickness : 0)
                       + chromeHeight;

    // At an unchanged size, setBounds would not call resized, so the layout is redone here
    // directly.
    if (width == getWidth() && height == getHeight())
    {
        resized();
        rack->repaint();
        return;
    }

    setBounds (getX(), getY(), width, height);

    // Without an enclosing scaling window, only the editor's own size changes.
    auto* window = findParentComponentOfClass<ScaledPluginEditor>();
    if (window == nullptr)
    {
        rack->repaint();
        return;
    }

    // The window's constrainer gets limits for the new size and is installed before the window is
    // resized to it.
    ScaledPluginEditor::applyLimits (window->getScaleConstrainer(), width, height);
    window->setConstrainer (&window->getScaleConstrainer());

    const float scale = usableScale (dovreth->uiScale);
    // For example, a 600 by 300 editor at scale 1.25 makes a 750 by 375 window, and the content
    // holder gets ceil(750/1.25) = 600 by ceil(375/1.25) = 300, which is the editor's unscaled
    // size.
    window->setBounds (window->getX(), window->getY(), (int) ((float) width * scale), (int) ((float) height * scale));
    window->getContentHolder().setBounds (0, 0, (int) std::ceil ((float) window->getWidth() / scale),
                                          (int) std::ceil ((float) window->getHeight() / scale));
    rack->repaint();
}

void DovrethEditor::sideMenuAction (SideMenu::Commands command, void* argument)
{
    // The argument points at an int when one is given; a null argument reads as 0, which no scale
    // step accepts.
    const int value = argument != nullptr ? *static_cast<const int*> (argument) : 0;

    switch (command)
    {
        case SideMenu::WindowScaleStep:
        {
            // Only a factor from the table is a step; anything else is no command at all.
            const float factor = scaleFactorForStep (value);
            if (factor <= 0.0f)
                break;
            if (auto* window = findParentComponentOfClass<ScaledPluginEditor>())
            {
                // Scaled from the editor's unscaled size, so steps don't compound: factor 1.25 on
                // a 600-wide editor gives 750 whatever the previous scale was. The new scale is
                // kept on the processor but written to the settings only by SaveUIScale.
                window->setBounds (window->getX(), window->getY(), (int) ((float) getWidth() * factor),
                                   (int) ((float) getHeight() * factor));
                dovreth->uiScale = factor;
            }
            break;
        }

        case SideMenu::About:
        {
            auto* dialog = new AlertBoxDialog();
            dialog->setTitle (juce::String ("About ") + productName);
            dialog->setMessage (aboutMessage (dovreth->wrapperType));
            showModalDialogTopCentred (dialog, 300, 300, 1);
            break;
        }

        case SideMenu::SaveOversampling:
            // Stores the current oversampling choice and type as the user's setting; only a
            // failure is shown.
            tellIfSettingsNotSaved (
                dovreth->userSettings.setOversampling (dovreth->oversampling->choice, dovreth->oversampling->type));
            break;

        case SideMenu::ResetUIScale:
            if (auto* window = findParentComponentOfClass<ScaledPluginEditor>())
            {
                // The editor's unscaled size is the window's size at scale 1.
                window->setBounds (window->getX(), window->getY(), getWidth(), getHeight());
                dovreth->uiScale = 1.0f;
            }
            // The settings get scale 1 even when no scaling window was found.
            tellIfSettingsNotSaved (dovreth->userSettings.setUiScale (1.0));
            break;

        case SideMenu::SaveUIScale:
            tellIfSettingsNotSaved (dovreth->userSettings.setUiScale ((double) dovreth->uiScale));
            break;

        case SideMenu::Undo:
        case SideMenu::Redo: stepHistory (command == SideMenu::Undo); break;

        case SideMenu::EnableTooltips:
            // The flag flips before it is saved, so the setting holds the new state.
            dovreth->inlineHelp = ! dovreth->inlineHelp;
            if (helpTextVisor != nullptr)
                helpTextVisor->setVisible (dovreth->inlineHelp);
            tellIfSettingsNotSaved (dovreth->userSettings.setInlineHelp (dovreth->inlineHelp));
            break;

        case SideMenu::OpenManual:
        {
            // A manual that isn't there is handed over all the same: the browser says so.
            // A FIFO or a device in its place is not: the viewer would hang on it.
            const juce::File manual (PluginPaths::getResourcesDir ({}) + "Manual.pdf");
            if (! manual.exists() || RegularFile::isRegular (manual))
                PlatformActions::get().openWebAddress (juce::URL (manual));
            break;
        }

        case SideMenu::SpecialDeals:
            PlatformActions::get().openWebAddress (
                juce::URL (juce::String (websiteHost) + specialDealsPath + "?p=" + PluginPaths::productId));
            break;

        case SideMenu::None:
        default: break;
    }
}

void DovrethEditor::tellIfSettingsNotSaved (const juce::Result& saved)
{
    if (saved.wasOk())
        return;

    // An error text of "disk full" shows as the fixed sentence, a blank line, then "disk full.".
    auto* alert = new AlertBoxDialog();
    alert->setTitle ("Settings");
    alert->setMessage ("The settings could not be saved.\n\n" + saved.getErrorMessage() + ".");
    showModalDialogTopCentred (alert, 400, 200, PresetBar::dialogTop);
}

void DovrethEditor::presetBarChanged (PresetBar::PresetCommands command)
{
    // Codes at or above firstPresetId name presets by offset: firstPresetId + 2 loads preset index
    // 2.
    const int code = (int) command;
    bool loaded = false;

    if (code >= PresetBar::firstPresetId)
    {
        // The panels go before the state they show is replaced, and they are built again below
        // from the new modules.
        deleteModuleEditors();
        dovreth->presetsManager->loadStateFromPreset (code - PresetBar::firstPresetId);
        loaded = true;
    }
    else if (code == PresetBar::removePreset || code == PresetBar::resetToDefault)
    {
        deleteModuleEditors();
        // loadDefaultState is a callable that may be empty; without it only the current preset is
        // reset.
        if (dovreth->stateManager->loadDefaultState)
            dovreth->stateManager->loadDefaultState();
        dovreth->presetsManager->resetCurrentPreset();
        loaded = true;
    }
    else if (code == PresetBar::saveAsDefault)
    {
        // Saving as default changes no module, so it neither rebuilds panels nor records history.
        // The state is stored as its XML's binary form, Base64-encoded.
        juce::XmlElement state ("State");
        dovreth->saveStateToXml (&state);
        juce::MemoryBlock binary;
        juce::AudioProcessor::copyXmlToBinary (state, binary);
        tellIfSettingsNotSaved (dovreth->userSettings.setDefaultState (binary.toBase64Encoding()));
    }

    if (loaded)
    {
        rebuildModuleEditors();
        // Each load or reset is recorded so that undo can step back to the state before it.
        dovreth->stateManager->saveToHistoricalStates();
    }

    if (presetBar != nullptr)
    {
        // The bar is refreshed after every command, including one that changed nothing.
        presetBar->updateFromCurrentPreset();
        presetBar->repaint();
    }
}

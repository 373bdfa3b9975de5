/*
 * Builds the product's editor over the main editor: a rack in a horizontally scrolling viewport,
 * the side menu, the preset bar and the inline help strip, then a starting state snapshot, the
 * bottom images and the logo link. The panel is rebuilt once and the timer started before the
 * preset bar is refreshed and the rack resized. Painting fills the background, tiles the bottom
 * image along the lower edge and puts the product logo in the lower right corner.
 */
#include "editor/PluginEditor.h"

#include "effect/PluginProcessor.h"
#include "framework/PluginPaths.h"
#include "ui/ImagedDrawing.h"

#include <algorithm>

namespace
{
std::unique_ptr<RackSettings> makeRackSettings()
{
    auto settings = std::make_unique<RackSettings>();
    settings->itemHeight = 234;
    settings->scrollBarThickness = 14;
    settings->animationMs = 110;
    settings->dragEnabled = false;
    settings->removeWhenDroppedOutside = false;
    return settings;
}
} // namespace

PluginEditor::PluginEditor (TarnelloAudioProcessor& processorIn) : DovrethEditor (processorIn)
{
    ownedModalPanel = std::make_unique<ModalPanel>();
    modalPanel = ownedModalPanel.get();
    addChildComponent (*ownedModalPanel);

    setLookAndFeel (&defaultLookAndFeel->lookAndFeel);

    // The viewport takes ownership of the rack below (the true passed to setViewedComponent), so
    // this raw pointer is never deleted here.
    rack = new RackEditor (&processorIn, &viewport, this, makeRackSettings());
    rackSettings = rack->settings.get();
    rack->setOpaque (true);

    addAndMakeVisible (viewport);
    viewport.setViewedComponent (rack, true);
    // No vertical bar, a horizontal bar only when the rack is wider than the view, and no
    // scrolling without a bar.
    viewport.setScrollBarsShown (false, true, false, false);
    viewport.setScrollBarThickness (rackSettings->scrollBarThickness);
    viewport.setSingleStepSizes (40, 0);

    sideMenu = std::make_unique<SideMenu> (this, &processorIn);
    addAndMakeVisible (*sideMenu);

    presetBar = std::make_unique<GlobalPresetBar> (this, processorIn.presetsManager.get());
    addAndMakeVisible (*presetBar);

    helpTextVisor = std::make_unique<HelpTextVisor>();
    auto& label = helpTextVisor->getLabel();
    label.setColour (juce::Label::textColourId, juce::Colour (0xffc0c0c0));
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label.setFont (juce::Font (CustomLookAndFeel::guiMediumTypefaceName, 15.0f, juce::Font::plain));
    addAndMakeVisible (*helpTextVisor);
    helpTextVisor->setVisible (processorIn.inlineHelp);

    // The panel is built before the editor is first shown; the timer keeps it current.
    processorIn.rebuildEditors = true;
    timerCallback();
    startTimer (timerIntervalMs);

    presetBarChanged (PresetBar::refreshOnly);
    rackResizeIfNeeded();

    {
        auto& history = processorIn.stateManager->history;
        // Under the state lock, the check and the store are one step for any thread taking the
        // same lock. A snapshot is made only when the history has no current entry; without a
        // saveState function it stays an empty State element.
        const juce::ScopedLock sl (processorIn.stateManager->stateLock);
        if (history.current == nullptr)
        {
            auto state = std::make_unique<juce::XmlElement> ("State");
            if (processorIn.stateManager->saveState)
                processorIn.stateManager->saveState (state.get());
            history.current = std::move (state);
        }
    }

    bottomImage = std::make_unique<Imaged> (this, "bottomImage_png");
    bottomImage->setBaseSize (bottomImageWidth, bottomImageHeight);
    productLogo = std::make_unique<Imaged> (this, "productLogo_png");
    productLogo->setBaseSize (productLogoWidth, productLogoHeight);

    logoButton = std::make_unique<URLImageButton> (
        juce::String (websiteHost) + "/?razor=" + PluginPaths::productId + "&ver=" + "1.0.0", "logo_png");
    logoButton->setIdleColour (juce::Colour (0xeeffffff));
    logoButton->setBounds (10, 9, logoWidth, logoHeight);
    addAndMakeVisible (*logoButton);
}

PluginEditor::~PluginEditor()
{
    logoButton.reset();
    productLogo.reset();
    bottomImage.reset();
    setLookAndFeel (nullptr);
}

int PluginEditor::bottomTileCount (int width) noexcept
{
    // One tile past the whole ones covers the remainder: width 100 gives 100 / 49 = 2, plus 1, so
    // 3 tiles at x 0, 49 and 98, the last clipped. A negative width counts as 0 and draws one
    // tile.
    return std::max (0, width) / bottomImageWidth + 1;
}

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.setColour (juce::Colours::white);

    const int width = getWidth();
    const int height = getHeight();
    if (bottomImage != nullptr)
        for (int i = 0, n = bottomTileCount (width); i < n; ++i)
            drawAtLogicalSize (g, *bottomImage, { i * bottomImageWidth, height - bottomImageHeight });

    // Sits 18 pixels from the right edge and 8 from the bottom: in an 800 x 500 editor it starts
    // at (707, 477).
    if (productLogo != nullptr)
        drawAtLogicalSize (g, *productLogo, { width - productLogoWidth - 18, height - productLogoHeight - 8 });
}

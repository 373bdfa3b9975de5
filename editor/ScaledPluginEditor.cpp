#include "editor/ScaledPluginEditor.h"

#include "editor/DovrethEditor.h"

#include <cmath>

// Lets repaints of the window reach its desktop peer only while both are within the
// window's limits. A host that makes the view 16000 x 16000 has the peer queue a
// repaint of all of it, a gigabyte of pixels, before the window can take the size
// back; the window repaints itself once it has. It paints nothing of its own: the
// peer paints the window directly, and a parent component through this.
class ScaledPluginEditor::RepaintGuard final : public juce::CachedComponentImage
{
public:
    explicit RepaintGuard (ScaledPluginEditor& w) : window (w) {}

    void paint (juce::Graphics& g) override { window.paintEntireComponent (g, false); }
    bool invalidateAll() override { return window.isWithinSizeLimits(); }
    bool invalidate (const juce::Rectangle<int>&) override { return window.isWithinSizeLimits(); }
    void releaseResources() override {}

private:
    ScaledPluginEditor& window;
};

ScaledPluginEditor::ScaledPluginEditor (DovrethProcessor& owner, std::unique_ptr<juce::AudioProcessorEditor> inner)
    : juce::AudioProcessorEditor (owner), dovreth (owner), innerEditor (std::move (inner))
{
    setCachedComponentImage (new RepaintGuard (*this));

    jassert (innerEditor != nullptr);
    const int baseWidth = innerEditor->getWidth();
    const int baseHeight = innerEditor->getHeight();

    setSize (baseWidth, baseHeight);
    applyLimits (scaleConstrainer, baseWidth, baseHeight);
    setConstrainer (&scaleConstrainer);
    setResizable (true, true);

    contentHolder.setVisible (true);
    addAndMakeVisible (contentHolder);
    contentHolder.addAndMakeVisible (*innerEditor);
    contentHolder.setBounds (0, 0, getWidth(), getHeight());

    setLookAndFeel (&innerEditor->getLookAndFeel());

    // Read from the file as it is now, so the last window of any instance sets the
    // scale of the next.
    dovreth.uiScale = acceptedScale (dovreth.userSettings.getUiScale (dovreth.uiScale));

    const float scale = dovreth.uiScale;
    setSize ((int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale));

    ready = true;
}

ScaledPluginEditor::~ScaledPluginEditor()
{
    // The guard asks this window about its limits: not once they are gone.
    setCachedComponentImage (nullptr);
    stopTimer();
    processor.editorBeingDeleted (this);
    setLookAndFeel (nullptr);
    innerEditor.reset();
}

float ScaledPluginEditor::acceptedScale (double scale) noexcept
{
    return std::isfinite (scale) && scale >= minimumScale && scale <= maximumScale ? (float) scale : 1.0f;
}

void ScaledPluginEditor::applyLimits (juce::ComponentBoundsConstrainer& constrainer, int baseWidth, int baseHeight)
{
    if (baseWidth <= 0 || baseHeight <= 0)
        return;
    constrainer.setSizeLimits ((int) (baseWidth * minimumScale), (int) (baseHeight * minimumScale),
                               (int) (baseWidth * maximumScale), (int) (baseHeight * maximumScale));
    constrainer.setFixedAspectRatio ((double) baseWidth / (double) baseHeight);
}

void ScaledPluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void ScaledPluginEditor::setScaleFactor (float newScale)
{
    if (std::isfinite (newScale) && newScale >= minimumHostScale && newScale <= maximumHostScale)
        AudioProcessorEditor::setScaleFactor (newScale);
}

bool ScaledPluginEditor::isWithinSizeLimits() const
{
    const auto fits = [this] (juce::Rectangle<int> area, float factor) {
        // A pixel to spare for the rounding of scaled sizes.
        return area.getWidth() <= (int) std::ceil ((float) scaleConstrainer.getMaximumWidth() * factor) + 1
               && area.getHeight() <= (int) std::ceil ((float) scaleConstrainer.getMaximumHeight() * factor) + 1;
    };

    if (! fits (getLocalBounds(), 1.0f))
        return false;
    const auto* peer = getPeer();
    return peer == nullptr || fits (peer->getBounds(), juce::jmax (1.0f, getTransform().mat00));
}

void ScaledPluginEditor::resized()
{
    // A host sizes the window without asking the constrainer; kept to the limits, so
    // that a window of 16000 x 16000 never costs its pixels. An empty one is left be.
    if (getWidth() > 0 && getHeight() > 0)
    {
        const auto& limits = scaleConstrainer;
        const int width = juce::jlimit (limits.getMinimumWidth(), limits.getMaximumWidth(), getWidth());
        const int height = juce::jlimit (limits.getMinimumHeight(), limits.getMaximumHeight(), getHeight());
        if (width != getWidth() || height != getHeight())
        {
            setSize (width, height);
            // The repaints of the oversized window were held back.
            repaint();
            return;
        }
    }

    AudioProcessorEditor::resized();
    if (innerEditor == nullptr)
        return;

    const int innerWidth = innerEditor->getWidth();
    const int innerHeight = innerEditor->getHeight();
    if (innerWidth <= 0 || innerHeight <= 0)
        return;

    const float scale = juce::jmin ((float) getWidth() / (float) innerWidth, (float) getHeight() / (float) innerHeight);
    // An empty window has no scale to show or to keep.
    if (! (std::isfinite (scale) && scale > 0.0f))
        return;
    contentHolder.setTransform (juce::AffineTransform::scale (scale));

    if (! ready)
        return;
    dovreth.uiScale = scale;
    if (! isTimerRunning())
        startTimer (saveDelayMs);
    resizedSinceLastTick = true;
}

void ScaledPluginEditor::timerCallback()
{
    if (! resizedSinceLastTick)
    {
        stopTimer();
        saveScale();
    }
    resizedSinceLastTick = false;
}

void ScaledPluginEditor::saveScale()
{
    // The window stays as the user left it either way. The user hears of a failure
    // once: a disk that stays full is no news after every later resize.
    const auto saved = dovreth.userSettings.setUiScale ((double) dovreth.uiScale);
    if (saved.wasOk())
    {
        scaleNotSavedTold = false;
        return;
    }
    if (scaleNotSavedTold)
        return;
    if (auto* mainEditor = dynamic_cast<DovrethEditor*> (innerEditor.get()))
    {
        mainEditor->tellIfSettingsNotSaved (saved);
        scaleNotSavedTold = true;
    }
}

#pragma once

#include "framework/DovrethProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The editor the host receives. It holds the product's editor, laid out at its
// own unscaled size, and shows it through one uniform scale transform, so the
// whole interface grows and shrinks with the window. The window keeps the inner
// editor's aspect ratio and limits (0.75x to 4x), mirrors its scale into the
// processor, and stores it as the user setting "uiScale" once resizing stops.
class ScaledPluginEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    static constexpr double minimumScale = 0.75;
    static constexpr double maximumScale = 4.0;
    static constexpr int saveDelayMs = 400;
    // The display scale a host may ask for; beyond it the editor would be empty or
    // larger than any display.
    static constexpr float minimumHostScale = 0.5f;
    static constexpr float maximumHostScale = 4.0f;

    ScaledPluginEditor (DovrethProcessor& owner, std::unique_ptr<juce::AudioProcessorEditor> inner);
    ~ScaledPluginEditor() override;

    // A stored or requested scale as the window may use it: finite and within
    // 0.75..4, anything else 1.
    static float acceptedScale (double scale) noexcept;

    // The inner editor's size sets the window's limits and aspect ratio: 0.75 to 4
    // times that size (an empty size leaves them alone).
    static void applyLimits (juce::ComponentBoundsConstrainer& constrainer, int baseWidth, int baseHeight);

    // A host's display scale, ignored when it is not a finite factor within
    // minimumHostScale..maximumHostScale.
    void setScaleFactor (float newScale) override;

    void paint (juce::Graphics& g) override;
    // Sizes the host sets past the limits are taken back to them.
    void resized() override;
    void timerCallback() override;

    // Stores the processor's scale as "uiScale"; a failure is told in the main editor,
    // once until a later save succeeds.
    void saveScale();

    juce::AudioProcessorEditor* getInnerEditor() const noexcept { return innerEditor.get(); }
    juce::Component& getContentHolder() noexcept { return contentHolder; }
    juce::ComponentBoundsConstrainer& getScaleConstrainer() noexcept { return scaleConstrainer; }

private:
    class RepaintGuard;

    // Whether the window, and its peer on the desktop, are no larger than the limits
    // allow (the peer at the host's scale factor).
    bool isWithinSizeLimits() const;

    DovrethProcessor& dovreth;
    juce::Component contentHolder;
    std::unique_ptr<juce::AudioProcessorEditor> innerEditor;
    juce::ComponentBoundsConstrainer scaleConstrainer;
    bool ready = false;
    bool resizedSinceLastTick = false;
    bool scaleNotSavedTold = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledPluginEditor)
};

// The scalable window around an inner editor of the product's base size: its
// limits and aspect ratio, the stored scale it opens at, the scale it shows and
// publishes, and when it stores the scale. Timers are ticked by hand.

#include "editor/ScaledPluginEditor.h"

#include "effect/PluginProcessor.h"
#include "framework/PluginPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace
{
// The inner editor's size, from which every limit follows: the minimum is 0.75 times it (786 ×
// 0.75 = 589.5, truncated to 589; 304 × 0.75 = 228) and the maximum is 4 times it (3144 × 1216).
constexpr int baseWidth = 786;
constexpr int baseHeight = 304;

// An inner editor that only sets its size in the constructor, so the window gets the base size to
// build its limits and scale on.
class FixedSizeEditor : public juce::AudioProcessorEditor
{
public:
    explicit FixedSizeEditor (juce::AudioProcessor& p) : AudioProcessorEditor (p) { setSize (baseWidth, baseHeight); }
};

class ScaledWindow : public ::testing::Test
{
protected:
    // No scale is stored when a test begins, so a window opens at the base size unless the test
    // stores one.
    void SetUp() override
    {
        storeScale (std::nullopt);
        processor.reset (static_cast<TarnelloAudioProcessor*> (createPluginFilter()));
    }

    void TearDown() override
    {
        // The window goes first because a JUCE editor keeps a reference to its processor and must
        // not outlive it.
        window.reset();
        processor.reset();
        // Removes whatever scale the test left, so the next test and the settings file start
        // clean.
        storeScale (std::nullopt);
    }

    // The settings file as the next window reads it.
    static void storeScale (std::optional<double> scale)
    {
        // A fresh ApplicationProperties on the product's settings options reaches the same file
        // the window reads. saveIfNeeded writes it at once, so a window opened right after sees
        // the value.
        juce::ApplicationProperties properties;
        properties.setStorageParameters (PluginPaths::getSettingsOptions());
        auto* settings = properties.getUserSettings();
        if (scale.has_value())
            settings->setValue (SettingsKeys::uiScale, *scale);
        else
            settings->removeValue (SettingsKeys::uiScale);
        settings->saveIfNeeded();
    }

    // Rereads the file on each call. nullopt means the key is absent, which tells "nothing stored"
    // apart from any stored number.
    static std::optional<double> savedScale()
    {
        juce::ApplicationProperties properties;
        properties.setStorageParameters (PluginPaths::getSettingsOptions());
        auto* settings = properties.getUserSettings();
        if (! settings->containsKey (SettingsKeys::uiScale))
            return std::nullopt;
        return settings->getDoubleValue (SettingsKeys::uiScale);
    }

    void openWindow()
    {
        // The window takes ownership of the inner editor.
        window = std::make_unique<ScaledPluginEditor> (*processor, std::make_unique<FixedSizeEditor> (*processor));
    }

    // Runs one timer period right away, so the tests drive the wait before a store step by step
    // instead of through the message loop.
    void tick() { static_cast<juce::Timer&> (*window).timerCallback(); }

    // mat00 is the x scale of the holder's transform; with no rotation or shear it is the scale
    // shown.
    float holderScale() const { return window->getContentHolder().getTransform().mat00; }

    std::unique_ptr<TarnelloAudioProcessor> processor;
    std::unique_ptr<ScaledPluginEditor> window;
};

TEST_F (ScaledWindow, OpensAtTheInnerEditorsSizeWithLimitsTiedToIt)
{
    openWindow();
    EXPECT_EQ (window->getWidth(), baseWidth);
    EXPECT_EQ (window->getHeight(), baseHeight);
    EXPECT_EQ (window->getInnerEditor()->getBounds(), juce::Rectangle<int> (0, 0, baseWidth, baseHeight));
    EXPECT_EQ (window->getContentHolder().getBounds(), juce::Rectangle<int> (0, 0, baseWidth, baseHeight));
    EXPECT_TRUE (window->isResizable());

    auto& limits = window->getScaleConstrainer();
    EXPECT_EQ (window->getConstrainer(), &limits);
    EXPECT_EQ (limits.getMinimumWidth(), 589);
    EXPECT_EQ (limits.getMinimumHeight(), 228);
    EXPECT_EQ (limits.getMaximumWidth(), 3144);
    EXPECT_EQ (limits.getMaximumHeight(), 1216);
    EXPECT_DOUBLE_EQ (limits.getFixedAspectRatio(), 786.0 / 304.0);
    // Opening sets sizes too; a stopped timer shows those sizes did not start a store.
    EXPECT_FALSE (window->isTimerRunning()) << "the sizes set while opening store nothing";
}

// Only a stored scale from 0.75 to 4 is used. Zero, negative, out-of-range and non-finite values
// open at the base size and leave the processor at 1.
TEST_F (ScaledWindow, OpensAtAStoredScaleOnlyWhenItIsUsable)
{
    struct Case
    {
        double stored;
        int width, height;
        float processorScale;
    };
    const Case cases[] = {
        { 2.0, 1572, 608, 2.0f },
        { 1.5, 1179, 456, 1.5f },
        { 0.75, 589, 228, 0.75f },
        { 4.0, 3144, 1216, 4.0f },
        { 0.0, baseWidth, baseHeight, 1.0f },
        { -2.0, baseWidth, baseHeight, 1.0f },
        { 0.5, baseWidth, baseHeight, 1.0f },
        { 4.5, baseWidth, baseHeight, 1.0f },
        { std::numeric_limits<double>::quiet_NaN(), baseWidth, baseHeight, 1.0f },
        { std::numeric_limits<double>::infinity(), baseWidth, baseHeight, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        storeScale (c.stored);
        // Reset for each case, so a fallback case shows 1 and not the scale the previous case set.
        processor->uiScale = 1.0f;
        openWindow();
        EXPECT_EQ (window->getWidth(), c.width);
        EXPECT_EQ (window->getHeight(), c.height);
        EXPECT_EQ (processor->uiScale, c.processorScale);
        // At 0.75 the window is 589 wide, and 589 / 786 = 0.7494, inside the 0.002 allowed.
        EXPECT_NEAR (holderScale(), c.processorScale, 0.002); // the window size is truncated to whole pixels
        EXPECT_EQ (window->getInnerEditor()->getWidth(), baseWidth) << "the inner editor keeps its base size";
        EXPECT_EQ (window->getInnerEditor()->getHeight(), baseHeight);
        // Closed for each case, so the next opening reads the newly stored scale.
        window.reset();
    }
}

TEST_F (ScaledWindow, WithoutAStoredScaleKeepsTheProcessorsScale)
{
    processor->uiScale = 1.25f;
    openWindow();
    // 786 × 1.25 = 982.5 truncates to 982; 304 × 1.25 = 380.
    EXPECT_EQ (window->getWidth(), 982);
    EXPECT_EQ (window->getHeight(), 380);
    EXPECT_EQ (processor->uiScale, 1.25f);
}

TEST_F (ScaledWindow, ShowsTheSmallerRatioAndPublishesIt)
{
    openWindow();
    // The ratios are 2 across and 1 down, so the smaller one, 1, is shown.
    window->setSize (2 * baseWidth, baseHeight);
    EXPECT_FLOAT_EQ (holderScale(), 1.0f);
    EXPECT_FLOAT_EQ (processor->uiScale, 1.0f);

    // The ratios are 3 and 2, so 2 is shown and published.
    window->setSize (3 * baseWidth, 2 * baseHeight);
    EXPECT_FLOAT_EQ (holderScale(), 2.0f);
    EXPECT_FLOAT_EQ (processor->uiScale, 2.0f);
    EXPECT_EQ (window->getInnerEditor()->getWidth(), baseWidth) << "scaling never lays the inner editor out again";
}

TEST_F (ScaledWindow, AnEmptyWindowNeverPublishesAScale)
{
    openWindow();
    // An empty size changes neither the shown nor the published scale and starts no store.
    window->setSize (0, 0);
    EXPECT_EQ (processor->uiScale, 1.0f);
    EXPECT_FALSE (window->isTimerRunning());
    EXPECT_FLOAT_EQ (holderScale(), 1.0f);
}

TEST_F (ScaledWindow, StoresTheScaleOnceAfterABurstOfResizing)
{
    openWindow();
    for (int step = 1; step <= 5; ++step)
    {
        // Grows both sides by 40 per step, for example 826 × 344 at step 1. Each resize keeps the
        // timer running.
        window->setSize (baseWidth + 40 * step, baseHeight + 40 * step);
        EXPECT_TRUE (window->isTimerRunning());
        tick(); // each tick saw a resize: nothing is stored yet
        EXPECT_FALSE (savedScale().has_value()) << "stored during the drag, at step " << step;
    }
    // 1179 / 786 and 456 / 304 are both 1.5.
    window->setSize (1179, 456);
    // This tick still sees the resize just made, so nothing is stored yet.
    tick();
    EXPECT_FALSE (savedScale().has_value());
    tick(); // a whole quiet period
    ASSERT_TRUE (savedScale().has_value());
    EXPECT_NEAR (*savedScale(), 1.5, 1e-6);
    EXPECT_FALSE (window->isTimerRunning());

    // The next burst stores again, once.
    storeScale (std::nullopt);
    // The file was cleared just before, so a stored 1.0 can only come from this new burst.
    window->setSize (baseWidth, baseHeight);
    tick();
    tick();
    ASSERT_TRUE (savedScale().has_value());
    EXPECT_NEAR (*savedScale(), 1.0, 1e-6);
}

TEST_F (ScaledWindow, TheNextWindowOfAnyInstanceOpensAtTheLastStoredScale)
{
    openWindow();
    window->setSize (1179, 456);
    tick();
    tick();
    window.reset();

    std::unique_ptr<TarnelloAudioProcessor> other (static_cast<TarnelloAudioProcessor*> (createPluginFilter()));
    // The scale is kept in the settings file all instances share, so another processor's window
    // opens at 1.5. Declared after `other`, the window is destroyed before it.
    ScaledPluginEditor second (*other, std::make_unique<FixedSizeEditor> (*other));
    EXPECT_EQ (second.getWidth(), 1179);
    EXPECT_EQ (second.getHeight(), 456);
    EXPECT_FLOAT_EQ (other->uiScale, 1.5f);
}

TEST_F (ScaledWindow, AHostSizePastTheLimitsIsTakenBackToThem)
{
    // A host may size the window as it likes; past the limits the editor's pixels
    // alone would take a gigabyte at 16000 x 16000.
    struct Case
    {
        int width, height;
        int expectedWidth, expectedHeight;
        float scale;
    };
    // Each side is clamped to its own limits without keeping the aspect, and the smaller ratio is
    // shown. For 16000 × 600 that gives 3144 × 600, and min(4, 600 / 304) = 600 / 304. For 40 × 30
    // it gives 589 × 228, and 589 / 786 = 0.7494 is below 0.75.
    const Case cases[] = {
        { 16000, 16000, 3144, 1216, 4.0f },
        { 16000, 600, 3144, 600, 600.0f / baseHeight },
        { 1000, 100000, 1000, 1216, 1000.0f / baseWidth },
        { 40, 30, 589, 228, 589.0f / baseWidth },
        { 1179, 456, 1179, 456, 1.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        openWindow();
        window->setSize (c.width, c.height);
        EXPECT_EQ (window->getWidth(), c.expectedWidth);
        EXPECT_EQ (window->getHeight(), c.expectedHeight);
        EXPECT_FLOAT_EQ (holderScale(), c.scale);
        EXPECT_FLOAT_EQ (processor->uiScale, c.scale);
        EXPECT_EQ (window->getInnerEditor()->getWidth(), baseWidth);
        window.reset();
    }
}

TEST_F (ScaledWindow, AHostScaleFactorItCannotShowIsIgnored)
{
    openWindow();
    // Zero, negative, NaN, infinite and very large or small factors leave the window untransformed
    // and at the base size.
    for (const float factor : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), 1.0e9f, 0.1f, 100.0f })
    {
        SCOPED_TRACE (factor);
        window->setScaleFactor (factor);
        EXPECT_TRUE (window->getTransform().isIdentity());
        EXPECT_EQ (window->getWidth(), baseWidth);
        EXPECT_EQ (window->getHeight(), baseHeight);
    }

    // A display's own factor is taken as JUCE takes it.
    window->setScaleFactor (2.0f);
    EXPECT_EQ (window->getTransform(), juce::AffineTransform::scale (2.0f));
    // An unusable factor after a usable one keeps the transform of the usable one.
    window->setScaleFactor (0.0f);
    EXPECT_EQ (window->getTransform(), juce::AffineTransform::scale (2.0f)) << "the last usable factor stays";
    window->setScaleFactor (1.0f);
    EXPECT_TRUE (window->getTransform().isIdentity());
}

} // namespace

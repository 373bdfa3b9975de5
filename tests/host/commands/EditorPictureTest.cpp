// tarnello-host editor on an X display: the editor's picture taken from the X
// server at scale 1 and 2, through the product's bundle.

#include "tests/support/HostRun.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace tarnello::test;

// Any earlier picture is removed, the editor is run with the given options and the bundle, and the
// PNG it wrote is loaded. If loading fails the image is invalid, which the callers assert against.
juce::Image takePicture (const std::string& name, const std::string& options)
{
    const auto out = artifact (name);
    std::filesystem::remove (out);
    const auto run = runHost ("editor --png '" + out.string() + "' " + options + " " + bundleOption);
    EXPECT_EQ (run.exitCode, 0) << run.output;
    // The output must mention the path the picture was written to.
    EXPECT_NE (run.output.find (out.string()), std::string::npos) << "says where the picture went: " << run.output;
    return juce::ImageFileFormat::loadFrom (juce::File (out.string()));
}

// Colours a picture shows, as a rough measure of there being anything in it.
int distinctColours (const juce::Image& picture)
{
    // Every third pixel is sampled in each direction, so a 300 by 200 picture gives 100 times 67
    // samples. Only the number of distinct ARGB values among them is returned.
    std::set<juce::uint32> colours;
    for (int y = 0; y < picture.getHeight(); y += 3)
        for (int x = 0; x < picture.getWidth(); x += 3)
            colours.insert (picture.getPixelAt (x, y).getARGB());
    return static_cast<int> (colours.size());
}

TEST (EditorCommand, TakesThePictureOfTheEditorAsShownAtScaleOneAndTwo)
{
    // The test is skipped when haveDisplay() reports none.
    if (! haveDisplay())
        GTEST_SKIP() << "no X display";
    const auto single = takePicture ("editor-x1.png", "");
    const auto twice = takePicture ("editor-x2.png", "--scale 2");
    ASSERT_TRUE (single.isValid());
    ASSERT_TRUE (twice.isValid());
    // At --scale 2 both sides must be exactly twice their size at scale 1.
    EXPECT_EQ (twice.getWidth(), 2 * single.getWidth());
    EXPECT_EQ (twice.getHeight(), 2 * single.getHeight());
    // More than 8 colours among the samples is taken as a sign that the editor drew something.
    EXPECT_GT (distinctColours (single), 8) << "the window shows no editor";
    EXPECT_GT (distinctColours (twice), 8) << "the window shows no editor";
}
TEST (EditorCommand, SetsAndSavesTheStateAsRenderDoes)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no X display";
    const auto picture = artifact ("editor-set.png");
    const auto state = artifact ("editor-state.bin");
    // The state is removed first, so the chunk loaded below must come from this run.
    std::filesystem::remove (state);

    auto run = runHost ("editor --png '" + picture.string() + "' --set Mix=80 --save-state '" + state.string() + "' "
                        + bundleOption);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    juce::MemoryBlock chunk;
    ASSERT_TRUE (juce::File (state.string()).loadFileAsData (chunk));
    // The chunk must be longer than 8 bytes, since the text read below starts after the first 8.
    ASSERT_GT (chunk.getSize(), 8u);
    // JUCE's envelope: magic and length, then the XML text.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8,
                                              (int) chunk.getSize() - 8);
    EXPECT_TRUE (text.contains ("Mix=\"80.0\"")) << "the saved state lacks the value set";

    // An unknown parameter name given to --set fails with exit 2 and a message that names it.
    run = runHost ("editor --png '" + picture.string() + "' --set Wobble=3 " + bundleOption);
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_NE (run.output.find ("--set Wobble=3: unknown parameter \"Wobble\""), std::string::npos) << run.output;

    // The PNG written earlier is passed as --state. It is not a state chunk, so the run must fail
    // with exit 2 before writing editor-unused.png.
    run = runHost ("editor --png '" + artifact ("editor-unused.png").string() + "' --state '" + picture.string() + "' "
                   + bundleOption);
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_NE (run.output.find ("not a Tarnello state chunk"), std::string::npos) << run.output;
}
} // namespace

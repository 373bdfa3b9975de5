// Draws the product's editor, as a new user first sees it, into a PNG for the manual:
//   tarnello-editor-snapshot <resources folder> <scale> <out.png>
// Headless: the window is painted into an image, never shown. The program runs in an
// empty HOME of its own, so that no settings, default state or presets of whoever
// builds change the picture, and nothing is written into their folders.

#include "editor/ScaledPluginEditor.h"
#include "effect/PluginProcessor.h"
#include "framework/PluginPaths.h"
#include "ui/CustomLookAndFeel.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace
{
std::filesystem::path makeEmptyHome()
{
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        auto candidate = base / ("tarnello-snapshot-" + std::to_string (rd()));
        std::error_code ec;
        if (std::filesystem::create_directory (candidate, ec))
            return candidate;
    }
    return {};
}

class EmptyHome
{
public:
    EmptyHome() : folder (makeEmptyHome())
    {
        if (folder.empty())
            return;
        const auto config = folder / ".config";
        std::error_code ec;
        std::filesystem::create_directories (config, ec);
        setenv ("HOME", folder.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
    }

    ~EmptyHome()
    {
        std::error_code ec;
        if (! folder.empty())
            std::filesystem::remove_all (folder, ec);
    }

    bool made() const { return ! folder.empty(); }

private:
    std::filesystem::path folder;
};

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream bytes;
    if (! juce::PNGImageFormat().writeImageToStream (image, bytes))
        return false;
    // Written beside and moved into place, so that a failed run leaves no half picture.
    juce::TemporaryFile temp (file);
    return temp.getFile().replaceWithData (bytes.getData(), bytes.getDataSize())
           && temp.overwriteTargetFileWithTemporary();
}

int draw (const juce::String& resourcesFolder, float scale, const juce::File& out)
{
    // Fonts resolve through the product's look-and-feel only, as in the editor's tests.
    auto lookAndFeel = std::make_unique<CustomLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    juce::Typeface::clearTypefaceCache();
    PluginPaths::setResourcesRootForTesting (resourcesFolder);

    juce::Image picture;
    {
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        std::unique_ptr<juce::AudioProcessorEditor> window (processor != nullptr ? processor->createEditor() : nullptr);
        if (window != nullptr)
            picture = window->createComponentSnapshot (window->getLocalBounds(), true, scale);
    }

    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    if (! picture.isValid())
    {
        std::fprintf (stderr, "tarnello-editor-snapshot: the editor could not be drawn\n");
        return 1;
    }
    if (! writePng (picture, out))
    {
        std::fprintf (stderr, "tarnello-editor-snapshot: cannot write %s\n", out.getFullPathName().toRawUTF8());
        return 1;
    }
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: tarnello-editor-snapshot <resources folder> <scale> <out.png>\n");
        return 2;
    }
    const auto scale = (float) std::atof (argv[2]);
    if (! (scale >= 1.0f && scale <= 4.0f))
    {
        std::fprintf (stderr, "tarnello-editor-snapshot: the scale must be 1 to 4\n");
        return 2;
    }

    // No display is needed, and a desktop's own would only change what is drawn.
    unsetenv ("DISPLAY");
    const EmptyHome home;
    if (! home.made())
    {
        std::fprintf (stderr, "tarnello-editor-snapshot: cannot make a temporary home folder\n");
        return 1;
    }

    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[3]));
    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI gui;
        result = draw (juce::String::fromUTF8 (argv[1]), scale, out);
    }
    return result;
}

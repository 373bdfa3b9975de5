// The folders on disk: the per-user folder under the user's application-data
// folder, the presets folder inside it, and the installed resources folder.

#include <gtest/gtest.h>

#include "framework/PluginPaths.h"
#include "tests/support/TestEnvironment.h"

namespace
{
// Builds paths under the private HOME the tests run with, so the expected folders never point into
// the user's real one.
juce::String homePath (const char* relative)
{
    return juce::String ((tarnello::test::privateHome() / relative).string());
}

// Puts the resources root back to the installed folder when the test ends, however it ends, so a
// failed assertion cannot leave the override in place for later tests.
struct ResourcesRootReset
{
    ~ResourcesRootReset() { PluginPaths::setResourcesRootForTesting ({}); }
};
} // namespace

TEST (PluginPaths, PerUserFolderIsInTheUsersApplicationDataFolder)
{
    const auto dir = PluginPaths::getPropertiesDir();
    // When XDG_CONFIG_HOME points nowhere else, the per-user folder lies under HOME's .config and
    // ends in a slash.
    EXPECT_EQ (dir, homePath (".config") + "/Halvory/tarnello/");
    EXPECT_TRUE (juce::File::isAbsolutePath (dir));
    EXPECT_FALSE (dir.contains ("~"));
}

TEST (PluginPaths, PerUserFolderFollowsXdgConfigHome)
{
    const auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto elsewhere = homePath ("elsewhere-config");
    setenv ("XDG_CONFIG_HOME", elsewhere.toRawUTF8(), 1);
    const auto dir = PluginPaths::getPropertiesDir();
    // The variable is restored before any expectation runs, so a failure cannot carry the changed
    // value into later tests.
    setenv ("XDG_CONFIG_HOME", saved.toRawUTF8(), 1);

    EXPECT_EQ (dir, elsewhere + "/Halvory/tarnello/");
}

TEST (PluginPaths, PresetsFolderIsInsideThePerUserFolder)
{
    EXPECT_EQ (PluginPaths::getPresetsDir(), homePath (".config") + "/Halvory/tarnello/Presets/tarnello");
}

TEST (PluginPaths, ResourcesFolderIsTheInstalledOne)
{
    const auto manual = PluginPaths::getResourcesDir ("Manual.pdf");
    EXPECT_TRUE (juce::File::isAbsolutePath (manual));
    // The expected path is absolute, ends with the product's Resources folder, and has no doubled
    // slash.
    EXPECT_TRUE (manual.endsWith ("/Halvory/tarnello/Resources/Manual.pdf")) << manual;
    EXPECT_FALSE (manual.contains ("//"));
    // Dropping the 10 characters of "Manual.pdf" leaves the folder itself, so an empty name gives
    // the folder with its trailing slash.
    EXPECT_EQ (PluginPaths::getResourcesDir ({}), manual.dropLastCharacters (10));
}

TEST (PluginPaths, ResourcesFolderCanBePointedElsewhereAndBack)
{
    ResourcesRootReset reset;
    const auto installed = PluginPaths::getResourcesDir ("Manual.pdf");
    const auto root = homePath ("resources");

    struct Case
    {
        juce::String given;
    };
    // A root given with or without a trailing slash joins a file name with exactly one slash.
    for (const auto& c : { Case { root }, Case { root + "/" } })
    {
        PluginPaths::setResourcesRootForTesting (c.given);
        EXPECT_EQ (PluginPaths::getResourcesDir ("Manual.pdf"), root + "/Manual.pdf") << c.given;
        EXPECT_EQ (PluginPaths::getResourcesDir ("knob.dovi"), root + "/knob.dovi") << c.given;
    }

    // Clearing the override brings back the installed folder seen before it was set.
    PluginPaths::setResourcesRootForTesting ({});
    EXPECT_EQ (PluginPaths::getResourcesDir ("Manual.pdf"), installed);
}

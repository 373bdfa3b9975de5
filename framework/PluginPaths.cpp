/*
 * Works out the folders the plugin reads and writes: the settings folder, the presets folder
 * inside it, the resources root and the options of the settings file. Every folder path comes back
 * absolute and ending in "/", so callers append names straight to it. The resources root is the
 * test override when one is set; otherwise, on macOS, a fixed system folder, and elsewhere the
 * Resources folder of the enclosing .aaxplugin bundle or, without one, the build-time folder.
 */
#include "framework/PluginPaths.h"

#ifndef TARNELLO_RESOURCES_DIR
// The build-time resources folder, used when the build defines none and no bundle Resources folder
// is found.
#define TARNELLO_RESOURCES_DIR "/usr/local/share/Halvory/tarnello/Resources/"
#endif

namespace PluginPaths
{
namespace
{
// Guards resourcesRootOverride, which tests may set from any thread; an empty override means the
// installed root.
juce::SpinLock resourcesRootLock;
juce::String resourcesRootOverride;

// An absolute, expanded folder path ending with "/". A relative path (only possible
// from a hand-set build option or a test) is taken from the working folder.
juce::String asFolderPath (const juce::String& path)
{
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path)
                                                        : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    const auto& full = file.getFullPathName();
    // "/tmp/res" becomes "/tmp/res/", and "/tmp/res/" stays as it is.
    return full.endsWithChar ('/') ? full : full + "/";
}

juce::String installedResourcesRoot()
{
#if JUCE_MAC
    return juce::String ("/Library/Application Support/") + makerName + "/" + productId + "/Resources/";
#else
    const auto bundled = getBundleResourcesFolder (juce::File::getSpecialLocation (juce::File::currentExecutableFile));
    return asFolderPath (bundled.isDirectory() ? bundled.getFullPathName() : juce::String (TARNELLO_RESOURCES_DIR));
#endif
}
} // namespace

juce::File getBundleResourcesFolder (const juce::File& moduleFile)
{
    // The module must sit two levels below a folder named "Contents" whose parent ends in
    // ".aaxplugin", as in ".../P.aaxplugin/Contents/<arch>/P.so"; otherwise the result is a null
    // File.
    const auto contents = moduleFile.getParentDirectory().getParentDirectory();
    if (contents.getFileName() != "Contents" || ! contents.getParentDirectory().getFileName().endsWith (".aaxplugin"))
        return {};
    const auto resources = contents.getChildFile ("Resources");
    return resources.isDirectory() ? resources : juce::File();
}

juce::String getPropertiesDir()
{
#if JUCE_MAC
    return asFolderPath (juce::String ("~/Library/Application Support/") + makerName + "/" + productId + "/");
#else
    // JUCE only consults ~/.config/user-dirs.dirs; honour the environment's
    // XDG_CONFIG_HOME first, as every other desktop program does.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // An unset or relative XDG_CONFIG_HOME is not absolute, so it falls back to JUCE's user
    // application data folder.
    const auto base = juce::File::isAbsolutePath (xdg)
                          ? juce::File (xdg)
                          : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    return asFolderPath (base.getChildFile (makerName).getChildFile (productId).getFullPathName());
#endif
}

juce::String getPresetsDir()
{
    // No trailing "/" here, unlike the folders above.
    return getPropertiesDir() + "Presets/" + productId;
}

juce::String getResourcesDir (const juce::String& name)
{
    // The override is copied under the lock, so the file system calls below run outside it.
    juce::String root;
    {
        const juce::SpinLock::ScopedLockType sl (resourcesRootLock);
        root = resourcesRootOverride;
    }
    return (root.isEmpty() ? installedResourcesRoot() : asFolderPath (root)) + name;
}

void setResourcesRootForTesting (const juce::String& root)
{
    const juce::SpinLock::ScopedLockType sl (resourcesRootLock);
    resourcesRootOverride = root;
}

juce::PropertiesFile::Options getSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
    options.filenameSuffix = "settings";
    // An absolute folder name is used as it stands on every platform.
    options.folderName = getPropertiesDir();
    options.osxLibrarySubFolder = juce::String ("Application Support/") + makerName + "/" + productId;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // No inter-process lock is given to the properties file.
    options.processLock = nullptr;
    return options;
}
} // namespace PluginPaths

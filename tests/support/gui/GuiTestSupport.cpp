/*
 * Helpers that let GUI tests run JUCE by hand and produce test images. They drain posted messages,
 * finish animations, build mouse events and save component snapshots as PNGs under a per-suite
 * artifacts folder. doviBytes writes a small header followed by raw pixel bytes. stripDovi fills
 * those bytes with one frameColour per band of rows, and writeStripPair writes an x1 strip and its
 * x2 twin through a TemporaryResources. While a TemporaryResources exists, PluginPaths resolves
 * resources into its own folder, and files written there are deleted with it.
 */
#include "tests/support/gui/GuiTestSupport.h"

#include "framework/PluginPaths.h"
#include "tests/support/TestEnvironment.h"

namespace juce
{
// JUCE's own step of its message loop (not in its public headers).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace tarnello::test
{
void deliverPostedMessages()
{
    // The loop keeps dispatching until a call reports that nothing was dispatched, so messages
    // posted while earlier ones are handled are delivered too.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

juce::File artifactsDir (const juce::String& suite)
{
    return juce::File (juce::String (artifactsFolder (suite.toStdString()).string()));
}

namespace
{
juce::String scaleText (float scale)
{
    const auto whole = juce::roundToInt (scale);
    // A whole scale prints without decimals, so 2.0f gives "2" and the file "<saveAs>@2x.png". Any
    // other scale is printed with two decimal places.
    return (float) whole == scale ? juce::String (whole) : juce::String (scale, 2);
}
} // namespace

juce::Image snapshot (juce::Component& c, float scale, const juce::String& suite, const juce::String& saveAs)
{
    auto image = c.createComponentSnapshot (c.getLocalBounds(), true, scale);

    if (saveAs.isNotEmpty() && image.isValid())
    {
        const auto file = artifactsDir (suite).getChildFile (saveAs + "@" + scaleText (scale) + "x.png");
        // JUCE's file output streams write after any existing content, so the old file is removed
        // first to keep a rerun from leaving stale bytes behind.
        file.deleteFile();
        if (auto out = file.createOutputStream())
            juce::PNGImageFormat().writeImageToStream (image, *out);
    }
    return image;
}

juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods,
                             juce::Point<float> downPosition, bool wasDragged)
{
    const auto now = juce::Time::getCurrentTime();
    // The event is built directly rather than sent through the desktop. The component is both
    // target and originator, event time and mouse-down time are the same moment, and the click
    // count is 1.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, downPosition, now, 1, wasDragged);
}

void finishDesktopAnimations()
{
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
}

juce::MemoryBlock doviBytes (int width, int height, bool hasAlpha,
                             const std::function<void (int, int, juce::uint8*)>& pixel, juce::int64 pixelBytesToWrite)
{
    juce::MemoryOutputStream out;
    // Header: width and height as 4-byte little-endian ints, an alpha flag byte, then three zero
    // bytes, for 12 bytes in all.
    out.writeInt (width);
    out.writeInt (height);
    out.writeByte (hasAlpha ? 1 : 0);
    out.writeByte (0);
    out.writeByte (0);
    out.writeByte (0);

    const int bpp = hasAlpha ? 4 : 3;
    juce::int64 written = 0;
    // A negative limit means every byte is written. Otherwise writing stops after exactly that
    // many bytes, even partway through a pixel. For example, a 2 x 1 image with alpha and a limit
    // of 6 gets the first pixel's 4 bytes and 2 bytes of the second.
    const auto wanted = [&] { return pixelBytesToWrite < 0 || written < pixelBytesToWrite; };
    for (int y = 0; y < height && wanted(); ++y)
        for (int x = 0; x < width && wanted(); ++x)
        {
            // Zeroed on each pixel so that, with no callback, every pixel is written as zero
            // bytes.
            juce::uint8 bytes[4] = { 0, 0, 0, 0 };
            if (pixel)
                pixel (x, y, bytes);
            for (int i = 0; i < bpp; ++i)
                if (wanted())
                {
                    out.writeByte ((char) bytes[i]);
                    ++written;
                }
        }
    return out.getMemoryBlock();
}

TemporaryResources::TemporaryResources()
    : folder (juce::String(), juce::TemporaryFile::useHiddenFile), root (folder.getFile())
{
    root.createDirectory();
    PluginPaths::setResourcesRootForTesting (root.getFullPathName());
}

TemporaryResources::~TemporaryResources()
{
    // PluginPaths is pointed back at its default before the folder is deleted, so nothing resolves
    // into a removed directory.
    PluginPaths::setResourcesRootForTesting ({});
    root.deleteRecursively();
}

juce::File TemporaryResources::write (const juce::String& relativePath, const juce::MemoryBlock& bytes) const
{
    auto file = root.getChildFile (relativePath);
    // Creating the parent first lets nested paths such as "panels/x1_<name>" be written into a
    // fresh folder.
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

juce::Colour frameColour (int frame)
{
    static const juce::uint32 colours[] = { 0xFFE53935, 0xFF43A047, 0xFF1E88E5, 0xFFFDD835,
                                            0xFF8E24AA, 0xFF00ACC1, 0xFFFB8C00, 0xFF6D4C41 };
    // Frame indices wrap around the table, so frame 8 gets the same colour as frame 0.
    return juce::Colour (colours[(size_t) frame % (sizeof (colours) / sizeof (colours[0]))]);
}

juce::MemoryBlock stripDovi (int w, int fh, int frames, int colourOffset)
{
    // Row y belongs to frame y / fh. With fh = 8, rows 0 to 7 are frame 0 and rows 8 to 15 are
    // frame 1. Each pixel's bytes are stored as blue, green, red, alpha.
    return doviBytes (w, fh * frames, true, [=] (int, int y, juce::uint8* b) {
        const auto c = frameColour (y / fh + colourOffset).getPixelARGB();
        b[0] = c.getBlue();
        b[1] = c.getGreen();
        b[2] = c.getRed();
        b[3] = c.getAlpha();
    });
}

void writeStripPair (const TemporaryResources& resources, const juce::String& name, int frameWidth, int frameHeight,
                     int frames, int x2ColourOffset)
{
    resources.write ("panels/x1_" + name, stripDovi (frameWidth, frameHeight, frames));
    // The twin doubles both dimensions, and its frame f is coloured frameColour (f +
    // x2ColourOffset).
    resources.write ("panels/x2_" + name, stripDovi (2 * frameWidth, 2 * frameHeight, frames, x2ColourOffset));
}

juce::String uniqueName (const juce::String& stem)
{
    // The counter is shared by every call in the process and is incremented before use, so the
    // first name made is "<stem>-1-<hex>".
    static int counter = 0;
    return stem + "-" + juce::String (++counter) + "-"
           + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
}
} // namespace tarnello::test

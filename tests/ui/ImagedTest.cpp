// The scaled image source: which variant a component draws at which display scale,
// and how ".dovi" raw images are read, including broken ones.

#include <gtest/gtest.h>

#include "tests/support/gui/GuiTestSupport.h"
#include "ui/Imaged.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnello::test;

namespace
{
// The stream refers to the block without copying it, so the block must outlive the stream, which
// it does for the length of this call.
juce::Image readDovi (const juce::MemoryBlock& bytes)
{
    juce::MemoryInputStream in (bytes, false);
    return Imaged::readDovi (in);
}

// A ".dovi" image of one colour, so that a test can tell which variant was taken.
juce::MemoryBlock solidDovi (int w, int h, juce::Colour c)
{
    // The bytes are written as blue, green, red, alpha, the order the reader takes per the first
    // DoviReader test. Every pixel gets the same four bytes. For the opaque named colours used
    // here, premultiplied and plain values are the same.
    const auto argb = c.getPixelARGB();
    return doviBytes (w, h, true, [argb] (int, int, juce::uint8* b) {
        b[0] = argb.getBlue();
        b[1] = argb.getGreen();
        b[2] = argb.getRed();
        b[3] = argb.getAlpha();
    });
}

// Paints nothing itself: only asks its source for the variant of the scale it is drawn at.
struct Owner : juce::Component
{
    // The 10 by 10 size gives the snapshot a non-empty area, and paint only runs when a snapshot
    // is taken.
    explicit Owner (const juce::String& path) : source (this, path) { setSize (10, 10); }
    // The scale comes from the Graphics context, so the scale given to createComponentSnapshot
    // decides which variant is asked for.
    void paint (juce::Graphics& g) override { source.refreshImageAndScale (g); }
    Imaged source;
};

// The snapshot is thrown away. Only the side effect of paint on owner.source matters.
void paintAt (Owner& owner, float scale)
{
    (void) owner.createComponentSnapshot (owner.getLocalBounds(), true, scale);
}
} // namespace

TEST (DoviReader, ReadsPremultipliedBgraPixelsInRowOrder)
{
    // Two rows of two: opaque red, half-transparent green; opaque blue, transparent.
    const juce::uint8 pixels[2][2][4] = { { { 0, 0, 255, 255 }, { 0, 128, 0, 128 } },
                                          { { 255, 0, 0, 255 }, { 0, 0, 0, 0 } } };
    // The pixel callback copies pixels[y][x], so the outer index of the table is the row.
    const auto image = readDovi (
        doviBytes (2, 2, true, [&] (int x, int y, juce::uint8* b) { std::memcpy (b, pixels[y][x], 4); }));

    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 2, 2));
    // Row 0, column 0 holds bytes 0, 0, 255, 255, which read back as opaque red.
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xFFFF0000));
    EXPECT_EQ (image.getPixelAt (1, 0).getAlpha(), 128);
    // The stored green of 128 at alpha 128 is premultiplied, so reading it back gives 128 * 255 /
    // 128 = 255.
    EXPECT_EQ (image.getPixelAt (1, 0).getGreen(), 255); // unpremultiplied when read back
    EXPECT_EQ (image.getPixelAt (0, 1), juce::Colour (0xFF0000FF));
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
}

TEST (DoviReader, ExpandsThreeBytePixelsToOpaqueColours)
{
    // With the alpha flag false each pixel is three bytes, blue, green and red, and the reader
    // sets alpha to 255.
    const auto image = readDovi (doviBytes (3, 1, false, [] (int x, int, juce::uint8* b) {
        b[0] = (juce::uint8) (x == 2 ? 255 : 0); // blue
        b[1] = (juce::uint8) (x == 1 ? 255 : 0); // green
        b[2] = (juce::uint8) (x == 0 ? 255 : 0); // red
    }));

    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xFFFF0000));
    EXPECT_EQ (image.getPixelAt (1, 0), juce::Colour (0xFF00FF00));
    EXPECT_EQ (image.getPixelAt (2, 0), juce::Colour (0xFF0000FF));
}

TEST (DoviReader, ClampsColourThatExceedsItsAlpha)
{
    // Not premultiplied: white at alpha 64 would blend brighter than white.
    const auto image = readDovi (doviBytes (1, 1, true, [] (int, int, juce::uint8* b) {
        b[0] = b[1] = b[2] = 255;
        b[3] = 64;
    }));

    ASSERT_TRUE (image.isValid());
    // BitmapData exposes the stored premultiplied bytes. getPixelAt would unpremultiply them and
    // hide the clamping.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    const auto* p = data.getPixelPointer (0, 0);
    // Each colour byte of 255 is cut down to the alpha of 64, giving 64, 64, 64, 64, which is
    // white at alpha 64 once unpremultiplied.
    EXPECT_EQ (p[0], 64);
    EXPECT_EQ (p[1], 64);
    EXPECT_EQ (p[2], 64);
    EXPECT_EQ (p[3], 64);
}

TEST (DoviReader, RefusesBadHeadersAndShortPixelData)
{
    // The last argument sets how many pixel bytes follow the header, so the size a header states
    // and the data actually present can disagree.
    const auto withHeader = [] (juce::int32 w, juce::int32 h, bool alpha, juce::int64 pixelBytes) {
        return doviBytes (w, h, alpha, {}, pixelBytes);
    };
    // The size is computed in 64 bits. For example, 3 by 2 with alpha is 24 bytes, and 5 by 3
    // without alpha is 45.
    const auto fullSize = [] (juce::int64 w, juce::int64 h, bool alpha) { return w * h * (alpha ? 4 : 3); };

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    // Each case must be refused, not read partly. The maximum side squared gives a byte count far
    // past 32 bits, so the reader has to check it and not let it wrap to a small number. The
    // largest sides with alpha need maxDoviSide squared times 4 bytes, but only 16 follow. A 4 by
    // 4 header with alpha needs 64 bytes, but only the 48 of a three-byte image follow.
    const Case cases[] = {
        { "no bytes", {} },
        { "header cut short", juce::MemoryBlock (doviBytes (1, 1, true).getData(), 11) },
        { "zero width", withHeader (0, 4, true, 0) },
        { "zero height", withHeader (4, 0, true, 0) },
        { "negative width", withHeader (-2, 4, true, 32) },
        { "negative height", withHeader (2, -4, false, 24) },
        { "width over the limit", withHeader (Imaged::maxDoviSide + 1, 1, false, 0) },
        { "sizes whose byte count overflows 32 bits",
          withHeader (std::numeric_limits<juce::int32>::max(), std::numeric_limits<juce::int32>::max(), true, 64) },
        { "largest sides but no pixels", withHeader (Imaged::maxDoviSide, Imaged::maxDoviSide, true, 16) },
        { "one pixel byte missing (alpha)", withHeader (3, 2, true, fullSize (3, 2, true) - 1) },
        { "one pixel byte missing (no alpha)", withHeader (5, 3, false, fullSize (5, 3, false) - 1) },
        { "3-byte pixels read as 4-byte ones", withHeader (4, 4, true, fullSize (4, 4, false)) },
    };

    // c.what names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_FALSE (readDovi (c.bytes).isValid()) << c.what;
}

TEST (DoviReader, AcceptsTheLargestSideAndIgnoresTrailingBytes)
{
    // A side exactly equal to maxDoviSide is accepted, so the limit is inclusive.
    auto bytes = doviBytes (Imaged::maxDoviSide, 1, false);
    EXPECT_EQ (readDovi (bytes).getWidth(), Imaged::maxDoviSide);

    // Eight bytes after the pixel data are left unread and do not spoil the image.
    bytes.append ("trailing", 8);
    EXPECT_TRUE (readDovi (bytes).isValid());
}

TEST (DoviReader, ReadsFromAStreamOfUnknownLengthUntilItRunsDry)
{
    // A stream that can't tell its length: the reader must still stop at the end.
    struct UnknownLength : juce::MemoryInputStream
    {
        using juce::MemoryInputStream::MemoryInputStream;
        // A length of -1 means the stream cannot say how long it is, so the reader cannot check
        // sizes up front and must notice the end from the reads themselves.
        juce::int64 getTotalLength() override { return -1; }
    };

    const auto good = doviBytes (4, 4, true);
    UnknownLength whole (good, false);
    EXPECT_TRUE (Imaged::readDovi (whole).isValid());

    // A 4 by 4 image with alpha needs 64 pixel bytes, and only 63 follow.
    const auto shortBytes = doviBytes (4, 4, true, {}, 63);
    UnknownLength cut (shortBytes, false);
    EXPECT_FALSE (Imaged::readDovi (cut).isValid());
}

TEST (Imaged, SplitsAPathIntoFolderAndName)
{
    struct Case
    {
        const char* path;
        const char* folder;
        const char* name;
    };
    // The split is at the last slash, and the folder keeps it. A path without a slash has an empty
    // folder, and a path ending in a slash has an empty name.
    const Case cases[] = {
        { "panels/knob.dovi", "panels/", "knob.dovi" },
        { "a/b/meter.dovi", "a/b/", "meter.dovi" },
        { "logo_png", "", "logo_png" },
        { "trailing/", "trailing/", "" },
    };
    for (const auto& c : cases)
    {
        const Imaged source (nullptr, c.path);
        EXPECT_EQ (source.getFolder(), juce::String (c.folder)) << c.path;
        EXPECT_EQ (source.getName(), juce::String (c.name)) << c.path;
    }
}

TEST (Imaged, PrefixesCoverScalesZeroToEight)
{
    struct Case
    {
        float scale;
        const char* prefix;
    };
    // The scale is cut down to a whole number, so 1.5 gives "x1_" and 8.9 gives "x8_". Negative
    // scales, scales of 9 or more, NaN and infinity all give an empty prefix, which means the bare
    // name.
    const Case cases[] = { { 0.0f, "x0_" },
                           { 1.0f, "x1_" },
                           { 1.5f, "x1_" },
                           { 2.0f, "x2_" },
                           { 8.0f, "x8_" },
                           { 8.9f, "x8_" },
                           { 9.0f, "" },
                           { 1.0e9f, "" },
                           { -1.0f, "" },
                           { std::numeric_limits<float>::quiet_NaN(), "" },
                           { std::numeric_limits<float>::infinity(), "" } };
    for (const auto& c : cases)
        EXPECT_EQ (Imaged::prefixForScale (c.scale), juce::String (c.prefix)) << c.scale;
}

TEST (Imaged, StartsAtScaleOneWithNoImage)
{
    const Imaged source (nullptr, "panels/nothing-here.dovi");
    // Before any paint the scale is 1, and the requested scale is -1, a value that no paint scale
    // here produces.
    EXPECT_EQ (source.getScale(), 1);
    EXPECT_EQ (source.getRequestedScale(), -1);
    EXPECT_FALSE (source.getImage().isValid());
    EXPECT_FALSE (source.hasBaseSize());
}

TEST (Imaged, ReadsTheDoviVariantOfTheScaleInsideTheResourcesFolder)
{
    // Each test writes its files into temporary resources. uniqueName keeps the base name apart
    // from other tests, so no file or remembered image of theirs is found.
    const TemporaryResources resources;
    const auto name = uniqueName ("knob");
    resources.write ("panels/x1_" + name + ".dovi", solidDovi (4, 8, juce::Colours::red));
    resources.write ("panels/x2_" + name + ".dovi", solidDovi (8, 16, juce::Colours::blue));

    const Imaged source (nullptr, "panels/" + name + ".dovi");
    // A scale of 2.0 looks up "x2_" plus the name in the same "panels/" folder and reads the blue
    // 8 by 16 image.
    EXPECT_EQ (source.getImage (2.0f).getPixelAt (0, 0), juce::Colour (juce::Colours::blue));
    EXPECT_EQ (source.getImage (2.0f).getWidth(), 8);
    EXPECT_EQ (source.getImage (1.0f).getWidth(), 4);
    // Asked directly for a scale, getImage does not fall back: there is no x3 file, so the result
    // is invalid.
    EXPECT_FALSE (source.getImage (3.0f).isValid());
}

TEST (Imaged, ABrokenFileIsNotCachedAndIsReadAgainOnceMended)
{
    const TemporaryResources resources;
    const auto name = uniqueName ("switch");
    // A 4 by 4 image with alpha needs 64 pixel bytes, so 10 makes the file broken.
    resources.write ("x1_" + name + ".dovi", doviBytes (4, 4, true, {}, 10));

    const Imaged source (nullptr, name + ".dovi");
    EXPECT_FALSE (source.getImage (1.0f).isValid());

    // The same path now holds a good image. The next lookup reads the file again and does not
    // return the earlier failure.
    resources.write ("x1_" + name + ".dovi", solidDovi (4, 4, juce::Colours::green));
    const auto mended = source.getImage (1.0f);
    ASSERT_TRUE (mended.isValid());
    EXPECT_EQ (mended.getPixelAt (3, 3), juce::Colour (juce::Colours::green));
}

TEST (Imaged, TakesTheVariantOfThePaintScaleAndFallsBackToLowerOnes)
{
    const TemporaryResources resources;
    const auto name = uniqueName ("strip");
    resources.write ("x1_" + name + ".dovi", solidDovi (5, 5, juce::Colours::red));
    // The x2 file is broken, so a 2x paint must fall back to x1.
    resources.write ("x2_" + name + ".dovi", doviBytes (10, 10, true, {}, 99));
    resources.write ("x3_" + name + ".dovi", solidDovi (15, 15, juce::Colours::blue));

    Owner owner (name + ".dovi");
    // At 3x the x3 file exists, so the 15-pixel-wide blue variant is drawn and the scale is 3.
    paintAt (owner, 3.0f);
    EXPECT_EQ (owner.source.getScale(), 3);
    EXPECT_EQ (owner.source.getImage().getWidth(), 15);

    paintAt (owner, 2.0f);
    EXPECT_EQ (owner.source.getRequestedScale(), 2);
    // The paint asked for 2, but the broken x2 file is passed over. The x1 variant, 5 pixels wide,
    // is used, and the scale reports 1.
    EXPECT_EQ (owner.source.getScale(), 1);
    EXPECT_EQ (owner.source.getImage().getWidth(), 5);

    // 1.5x rounds up to 2, so x2 is wanted; 4x falls back to x3.
    paintAt (owner, 4.0f);
    // No x4 file exists, so the search goes down to the x3 variant.
    EXPECT_EQ (owner.source.getScale(), 3);
    paintAt (owner, 1.5f);
    EXPECT_EQ (owner.source.getRequestedScale(), 2);
}

TEST (Imaged, AComponentScaledByItsParentCountsAsDrawnLarger)
{
    const TemporaryResources resources;
    const auto name = uniqueName ("scaled");
    resources.write ("x1_" + name + ".dovi", solidDovi (5, 5, juce::Colours::red));
    resources.write ("x2_" + name + ".dovi", solidDovi (10, 10, juce::Colours::blue));

    juce::Component holder;
    // The parent's 1.5 transform, combined with a snapshot at 1.0, makes the owner drawn at 1.5,
    // which rounds up to the x2 variant.
    holder.setTransform (juce::AffineTransform::scale (1.5f));
    Owner owner (name + ".dovi");
    holder.addAndMakeVisible (owner);
    paintAt (owner, 1.0f);
    EXPECT_EQ (owner.source.getScale(), 2);
}

TEST (Imaged, ScalesPastTheLastPrefixLookUpTheBareName)
{
    const TemporaryResources resources;
    const auto name = uniqueName ("bare");
    // Scale 9 has no prefix, so the bare name is looked up. The 7-pixel image is drawn, not the x8
    // one, and the scale reports 9.
    resources.write (name + ".dovi", solidDovi (7, 7, juce::Colours::white));
    resources.write ("x8_" + name + ".dovi", solidDovi (8, 8, juce::Colours::white));

    Owner owner (name + ".dovi");
    paintAt (owner, 9.0f);
    EXPECT_EQ (owner.source.getImage().getWidth(), 7);
    EXPECT_EQ (owner.source.getScale(), 9);
}

TEST (Imaged, FetchesOnlyWhenThePaintScaleChanges)
{
    const TemporaryResources resources;
    const auto name = uniqueName ("late");
    Owner owner (name + ".dovi");

    // Nothing is installed yet, so there is no image and the scale stays 1.
    paintAt (owner, 2.0f);
    EXPECT_FALSE (owner.source.getImage().isValid());
    EXPECT_EQ (owner.source.getScale(), 1);

    // Installed after the first paint: another paint at the same scale looks for nothing.
    resources.write ("x2_" + name + ".dovi", solidDovi (6, 6, juce::Colours::blue));
    // The paint scale has not changed since the last paint, so no lookup runs and the new file
    // goes unseen.
    paintAt (owner, 2.0f);
    EXPECT_FALSE (owner.source.getImage().isValid());

    // Changing to 1 triggers a lookup. Going back to 2 is a change again, so the x2 file written
    // in between is now found.
    paintAt (owner, 1.0f);
    EXPECT_FALSE (owner.source.getImage().isValid()); // no x1 variant: nothing yet
    paintAt (owner, 2.0f);
    EXPECT_EQ (owner.source.getImage().getWidth(), 6);
    EXPECT_EQ (owner.source.getScale(), 2);

    // With no variant at the new scale, the source keeps what it had.
    paintAt (owner, 1.0f);
    EXPECT_EQ (owner.source.getImage().getWidth(), 6);
    EXPECT_EQ (owner.source.getScale(), 2);
}

TEST (Imaged, EmbeddedImagesResolvePerScaleWithX2TwiceX1)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
    };
    // These names refer to embedded images, not files in the resources folder. The numbers are the
    // expected width and height of each x1 variant.
    const Case cases[] = { { "bottomImage_png", 49, 32 }, { "logo_png", 110, 20 }, { "productLogo_png", 75, 15 } };

    for (const auto& c : cases)
    {
        Owner owner (c.name);
        paintAt (owner, 1.0f);
        EXPECT_EQ (owner.source.getImage().getWidth(), c.width) << c.name;
        EXPECT_EQ (owner.source.getImage().getHeight(), c.height) << c.name;

        paintAt (owner, 2.0f);
        EXPECT_EQ (owner.source.getScale(), 2) << c.name;
        EXPECT_EQ (owner.source.getImage().getWidth(), 2 * c.width) << c.name;
        EXPECT_EQ (owner.source.getImage().getHeight(), 2 * c.height) << c.name;

        // No "x3_" resource exists: a 3x display draws the x2 variant.
        paintAt (owner, 3.0f);
        EXPECT_EQ (owner.source.getScale(), 2) << c.name;
        EXPECT_EQ (owner.source.getImage().getWidth(), 2 * c.width) << c.name;
    }

    // An embedded name that does not exist gives an invalid image instead of failing otherwise.
    const Imaged missing (nullptr, "noSuchImage_png");
    EXPECT_FALSE (missing.getImage (1.0f).isValid());
}

TEST (Imaged, AStripThatIsNoRegularFileIsLikeAMissingOne)
{
    // The editor reads its strips while it is built: a FIFO there would block it for
    // ever, a link to /dev/zero would never end. A read still blocked after a while
    // is freed by opening the FIFO's other end, so the fault fails instead of hanging.
    const TemporaryResources resources;
    const auto name = uniqueName ("strip");
    const auto folder = resources.getRoot().getChildFile ("panels");
    ASSERT_TRUE (folder.createDirectory());
    resources.write ("panels/x1_" + name + ".dovi", solidDovi (4, 4, juce::Colours::green));
    const auto fifo = folder.getChildFile ("x2_" + name + ".dovi");
    // Opening a FIFO for reading blocks until a writer opens the other end.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto zero = folder.getChildFile ("x3_" + name + ".dovi");
    // Reading through this link to /dev/zero would yield zero bytes without end.
    ASSERT_EQ (::symlink ("/dev/zero", zero.getFullPathName().toRawUTF8()), 0);

    Owner owner ("panels/" + name + ".dovi");
    // The reads run on another thread, so a blocked read stalls the future and not the test. The
    // result is true if either the x2 or the x3 variant loaded.
    auto reading = std::async (std::launch::async, [&owner] {
        return owner.source.getImage (2.0f).isValid() || owner.source.getImage (3.0f).isValid();
    });
    if (reading.wait_for (std::chrono::seconds (10)) == std::future_status::timeout)
    {
        // On a FIFO, a non-blocking open for writing succeeds only if a reader holds it open.
        // Closing it straight away lets that reader see the end of data.
        const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close (fd);
        // The reading thread still refers to owner on this stack, so it must be finished before
        // FAIL returns from the test.
        reading.wait();
        FAIL() << "reading the FIFO blocked";
    }
    EXPECT_FALSE (reading.get());

    // Scale 3 and 2 are skipped like missing files; scale 1 is drawn.
    paintAt (owner, 3.0f);
    EXPECT_EQ (owner.source.getScale(), 1);
    ASSERT_TRUE (owner.source.getImage().isValid());
    EXPECT_EQ (owner.source.getImage().getWidth(), 4);
}

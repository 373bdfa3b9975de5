/*
 * Reads the picture files the tests produce, which have a 12-byte header and then raw pixel bytes,
 * turns them into JUCE ARGB images, and measures those images. readRawImageFile only splits the
 * header from the bytes. toImage then refuses pixel data whose length is not width × height × 4.
 * The measuring functions read pixels straight from BitmapData and assume the caller has already
 * matched the image sizes. writePreview saves an enlarged PNG for a person to inspect.
 */
#include "tests/resources/PictureChecks.h"

#include "tests/support/TestEnvironment.h"

#include <cstring>

namespace tarnello::test
{
namespace
{
// Little-endian: bytes 01 02 00 00 give 513. Building the value in uint32 keeps the shift into the
// top byte well defined before the cast.
int32_t readInt32Le (const uint8_t* p)
{
    return (int32_t) ((uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24));
}

juce::PixelARGB pixelAt (const juce::Image::BitmapData& data, int x, int y)
{
    // Gives the pixel exactly as stored, so in ARGB images the colour channels are already
    // premultiplied by alpha.
    return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
}
} // namespace

RawImageFile readRawImageFile (const juce::File& file)
{
    RawImageFile raw;
    juce::MemoryBlock bytes;
    // A missing file or one shorter than the header comes back with readable false and every other
    // field at its default.
    if (! file.loadFileAsData (bytes) || bytes.getSize() < 12)
        return raw;
    const auto* p = static_cast<const uint8_t*> (bytes.getData());
    raw.readable = true;
    raw.fileSize = (int64_t) bytes.getSize();
    raw.width = readInt32Le (p);
    raw.height = readInt32Le (p + 4);
    raw.hasAlpha = p[8];
    std::memcpy (raw.padding, p + 9, 3);
    // Everything after the header is kept whatever its length; a size check happens only in
    // toImage.
    raw.pixels.append (p + 12, bytes.getSize() - 12);
    return raw;
}

juce::Image toImage (const RawImageFile& raw)
{
    // A 3 × 2 image needs exactly 24 pixel bytes, and 23 or 25 give a null image. The product is
    // formed in int64 so large headers cannot overflow it.
    if (raw.width <= 0 || raw.height <= 0 || (int64_t) raw.pixels.getSize() != (int64_t) raw.width * raw.height * 4)
        return {};
    juce::Image image (juce::Image::ARGB, raw.width, raw.height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    const auto* src = static_cast<const uint8_t*> (raw.pixels.getData());
    for (int y = 0; y < raw.height; ++y)
        std::memcpy (data.getLinePointer (y), src + (size_t) y * (size_t) raw.width * 4, (size_t) raw.width * 4);
    return image;
}

double meanDifferenceToHalf (const juce::Image& small, const juce::Image& large)
{
    const juce::Image::BitmapData s (small, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData l (large, juce::Image::BitmapData::readOnly);
    double total = 0.0;
    // Iterates over the small image, so the large one must be at least twice its size in each
    // dimension.
    for (int y = 0; y < small.getHeight(); ++y)
        for (int x = 0; x < small.getWidth(); ++x)
        {
            const auto a = pixelAt (s, x, y);
            int sum[4] {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                {
                    const auto b = pixelAt (l, 2 * x + dx, 2 * y + dy);
                    sum[0] += b.getAlpha();
                    sum[1] += b.getRed();
                    sum[2] += b.getGreen();
                    sum[3] += b.getBlue();
                }
            // If the four large alphas are 255, 255, 0 and 0, their average is 127.5, so a small
            // alpha of 128 adds 0.5.
            total += std::abs (sum[0] / 4.0 - a.getAlpha()) + std::abs (sum[1] / 4.0 - a.getRed())
                     + std::abs (sum[2] / 4.0 - a.getGreen()) + std::abs (sum[3] / 4.0 - a.getBlue());
        }
    // Divides by four channels times the pixel count to give the mean per channel.
    return total / (4.0 * small.getWidth() * small.getHeight());
}

double columnDifference (const juce::Image& image, int a, int b)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    double total = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto p = pixelAt (data, a, y), q = pixelAt (data, b, y);
        // A single row can add at most 4 × 255 = 1020.
        total += std::abs (p.getAlpha() - q.getAlpha()) + std::abs (p.getRed() - q.getRed())
                 + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue());
    }
    return total;
}

double imageDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    double total = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = pixelAt (da, x, y), q = pixelAt (db, x, y);
            total += std::abs (p.getAlpha() - q.getAlpha()) + std::abs (p.getRed() - q.getRed())
                     + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue());
        }
    return total;
}

juce::Image frameOf (const juce::Image& strip, int frameHeight, int frame)
{
    // Frame n begins at row n × frameHeight, so with frameHeight 32, frame 2 covers rows 64 to 95.
    // The clipped image shares the strip's pixel data.
    return strip.getClippedImage ({ 0, frame * frameHeight, strip.getWidth(), frameHeight });
}

int warmPixelCount (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = pixelAt (data, x, y);
            // Alpha 200, red 180, blue 100 counts because red exceeds blue by 80, but red 180 with
            // blue 130 does not.
            if (p.getAlpha() > 96 && p.getRed() > 110 && p.getRed() - p.getBlue() > 60)
                ++count;
        }
    return count;
}

double totalBrightness (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    double total = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = pixelAt (data, x, y);
            // Alpha is left out, so a transparent pixel contributes 0 because its colours are
            // premultiplied.
            total += p.getRed() + p.getGreen() + p.getBlue();
        }
    return total;
}

void writePreview (const juce::String& name, const juce::Image& image, int zoom)
{
    if (! image.isValid())
        return;
    juce::Image preview (juce::Image::ARGB, image.getWidth() * zoom, image.getHeight() * zoom, true);
    {
        juce::Graphics g (preview);
        g.fillAll (juce::Colour (0xFF161616));
        // Low quality scales by nearest neighbour, turning each source pixel into a zoom × zoom
        // block.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (image, juce::AffineTransform::scale ((float) zoom));
    }
    const auto file = juce::File (juce::String (artifactsFolder ("resources").string())).getChildFile (name + ".png");
    // Deleted first because FileOutputStream would otherwise write over the start of an existing,
    // longer file.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (preview, out);
}
} // namespace tarnello::test

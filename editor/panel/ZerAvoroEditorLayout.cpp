/*
 * Inflates the gzip-packed layout bytes from layouts/ZerAvoroLayout.h and returns them as UTF-8
 * text; every call decompresses them again.
 */
#include "editor/panel/ZerAvoroEditorLayout.h"

#include "layouts/ZerAvoroLayout.h"

juce::String zerAvoroLayoutText()
{
    juce::MemoryInputStream packed (zerAvoroLayout, zerAvoroLayoutSize, false);
    // false: the inflater does not delete the stack stream it reads.
    juce::GZIPDecompressorInputStream inflater (&packed, false, juce::GZIPDecompressorInputStream::gzipFormat);
    juce::MemoryOutputStream text;
    text.writeFromInputStream (inflater, -1);
    return juce::String::fromUTF8 (static_cast<const char*> (text.getData()), (int) text.getDataSize());
}

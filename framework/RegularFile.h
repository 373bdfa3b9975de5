#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>

// Files that the user or another program may have put in our folders are read only
// when they are what they claim to be: a regular file (a link is followed to one) of
// bounded size. A FIFO would block the reading thread for ever, a device or a link to
// /dev/zero would never end; both are treated like a missing file.
namespace RegularFile
{
// The file's bytes, or nothing when it is missing, not a regular file, unreadable or
// larger than `maxBytes`.
std::optional<juce::MemoryBlock> read (const juce::File& file, std::size_t maxBytes);

// The same file as a stream from its start, for files too large to hold twice; null
// where `read` gives nothing. It never gives more than the size the file had when
// opened.
std::unique_ptr<juce::InputStream> open (const juce::File& file, std::size_t maxBytes);

// Whether the path names a regular file (through any links), for files that are
// handed to other programs rather than read here.
bool isRegular (const juce::File& file);
} // namespace RegularFile

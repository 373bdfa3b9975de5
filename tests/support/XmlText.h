// Texts for the tests of what reads XML from outside: long runs of one piece, many
// attribute names, and a state chunk in JUCE's binary envelope.
#pragma once

#include <cstdint>
#include <string>

namespace tarnello::test
{
inline std::string repeated (const std::string& piece, int times)
{
    std::string s;
    s.reserve (piece.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// ` a0="" a1="" ...`: `count` attributes, each of a name of its own.
inline std::string attributeNames (int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += " a" + std::to_string (i) + "=\"\"";
    return s;
}

// The text as a host hands a state chunk back: JUCE's magic number and the text's
// length, little-endian, then the text and a zero.
inline std::string stateEnvelope (const std::string& text)
{
    std::string chunk = "\x56\x43\x32\x21";
    const auto size = (uint32_t) text.size();
    for (int shift = 0; shift < 32; shift += 8)
        chunk += (char) ((size >> shift) & 0xff);
    return chunk + text + '\0';
}
} // namespace tarnello::test

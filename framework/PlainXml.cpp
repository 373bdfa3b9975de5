#include "framework/PlainXml.h"

#include "framework/RegularFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace PlainXml
{
namespace
{
// Reads the text byte by byte. Every multi-byte sequence is checked whole, so that
// JUCE, which steps over a sequence by its lead byte alone, sees the same characters
// as this scan does. A failing step leaves the reason in `verdict`.
class Scanner
{
public:
    Scanner (const unsigned char* text, std::size_t size, const Limits& l) : p (text), end (text + size), limits (l) {}

    Verdict verdict = Verdict::accepted;

    bool fail (Verdict reason)
    {
        if (verdict == Verdict::accepted)
            verdict = reason;
        return false;
    }

    // 0 at the end of the text (the caller has refused zero bytes).
    unsigned char peek (std::size_t ahead = 0) const { return ahead < (std::size_t) (end - p) ? p[ahead] : 0; }

    bool startsWith (const char* literal) const
    {
        for (std::size_t i = 0; literal[i] != 0; ++i)
            if (peek (i) != (unsigned char) literal[i])
                return false;
        return true;
    }

    void skip (std::size_t n) { p += n; }

    void skipWhitespace()
    {
        for (auto c = peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = peek())
            ++p;
    }

    // One character of strict UTF-8; false at the end or on a broken, overlong or
    // out-of-range sequence.
    bool skipCharacter()
    {
        const auto lead = peek();
        if (lead == 0)
            return fail (Verdict::notPlain);
        if (lead < 0x80)
        {
            ++p;
            return true;
        }

        std::size_t length = 0;
        juce::uint32 code = 0, smallest = 0;
        if ((lead & 0xe0) == 0xc0)
            length = 2, code = lead & 0x1fu, smallest = 0x80;
        else if ((lead & 0xf0) == 0xe0)
            length = 3, code = lead & 0x0fu, smallest = 0x800;
        else if ((lead & 0xf8) == 0xf0)
            length = 4, code = lead & 0x07u, smallest = 0x10000;
        else
            return fail (Verdict::badEncoding);

        for (std::size_t i = 1; i < length; ++i)
        {
            const auto next = peek (i);
            if ((next & 0xc0) != 0x80)
                return fail (Verdict::badEncoding);
            code = (code << 6) | (next & 0x3fu);
        }

        if (code < smallest || ! isCharacter (code))
            return fail (Verdict::badEncoding);

        p += length;
        return true;
    }

    static bool isCharacter (juce::uint32 code) { return code <= 0x10ffff && (code < 0xd800 || code > 0xdfff); }

    static bool isNameByte (unsigned char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == ':' || c == '.' || c >= 0x80;
    }

    // A tag or attribute name, counted among the document's distinct names.
    bool skipName()
    {
        const auto* start = p;
        while (isNameByte (peek()))
            if (! skipCharacter())
                return false;
        if (p == start)
            return fail (Verdict::notPlain);

        names.emplace (reinterpret_cast<const char*> (start), (std::size_t) (p - start));
        return (int) names.size() <= limits.maxNames || fail (Verdict::tooManyNames);
    }

    // Past the next `terminator`; false when the text ends first.
    bool skipPast (const char* terminator)
    {
        const auto length = std::strlen (terminator);
        while (! startsWith (terminator))
            if (! skipCharacter())
                return false;
        p += length;
        return true;
    }

    // At '&': one of the entities JUCE reads as a single character.
    bool skipEntity()
    {
        ++p;
        for (const char* named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (startsWith (named))
            {
                p += std::strlen (named);
                return true;
            }
        }

        if (peek() != '#')
        {
            // Any other name is looked up in a document type, which is never read.
            std::size_t n = 0;
            while (isNameByte (peek (n)))
                ++n;
            return fail (n > 0 && peek (n) == ';' ? Verdict::declaration : Verdict::notPlain);
        }
        ++p;

        const bool hex = peek() == 'x' || peek() == 'X';
        if (hex)
            ++p;

        juce::uint32 code = 0;
        int digits = 0;
        for (auto c = peek(); c != ';'; c = peek())
        {
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                                  : (c >= '0' && c <= '9' ? c - '0' : -1);
            if (digit < 0 || ++digits > (hex ? 6 : 7))
                return fail (Verdict::notPlain);
            code = code * (hex ? 16u : 10u) + (juce::uint32) digit;
            ++p;
        }
        ++p;

        // A zero would end JUCE's strings early, a surrogate alone is no character.
        if (digits == 0 || code == 0)
            return fail (Verdict::notPlain);
        return isCharacter (code) || fail (Verdict::badEncoding);
    }

    // A "<!" that is neither a comment nor CDATA.
    bool refuseDeclaration()
    {
        for (const char* kind : { "<!DOCTYPE", "<!ENTITY", "<!ELEMENT", "<!ATTLIST", "<!NOTATION" })
            if (startsWith (kind))
                return fail (Verdict::declaration);
        return fail (Verdict::notPlain);
    }

    // White space, comments and processing instructions, as around the element.
    bool skipMisc()
    {
        for (;;)
        {
            skipWhitespace();
            if (startsWith ("<?"))
            {
                p += 2;
                if (! skipPast ("?>"))
                    return false;
            }
            else if (startsWith ("<!--"))
            {
                p += 4;
                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<!") && ! startsWith ("<![CDATA["))
            {
                return refuseDeclaration();
            }
            else
            {
                return true;
            }
        }
    }

    bool atStartTag() const { return peek() == '<' && isNameByte (peek (1)); }

    bool countElement() { return ++elements <= limits.maxElements || fail (Verdict::tooManyElements); }

private:
    const unsigned char* p;
    const unsigned char* end;
    const Limits& limits;
    std::unordered_set<std::string_view> names;
    int elements = 0;
};

// At the '<' of a start tag: past the tag and its attributes. `selfClosed` tells
// "/>" from ">".
bool skipStartTag (Scanner& s, const Limits& limits, bool& selfClosed)
{
    s.skip (1);
    if (! s.countElement() || ! s.skipName())
        return false;

    for (int attributes = 0;;)
    {
        s.skipWhitespace();

        if (s.startsWith ("/>"))
        {
            s.skip (2);
            selfClosed = true;
            return true;
        }

        if (s.peek() == '>')
        {
            s.skip (1);
            selfClosed = false;
            return true;
        }

        if (! Scanner::isNameByte (s.peek()))
            return s.fail (Verdict::notPlain);
        if (++attributes > limits.maxAttributes)
            return s.fail (Verdict::tooManyAttributes);
        if (! s.skipName())
            return false;

        s.skipWhitespace();
        if (s.peek() != '=')
            return s.fail (Verdict::notPlain);
        s.skip (1);
        s.skipWhitespace();

        const auto quote = s.peek();
        if (quote != '"' && quote != '\'')
            return s.fail (Verdict::notPlain);
        s.skip (1);

        for (auto c = s.peek(); c != quote; c = s.peek())
        {
            if (c == '<')
                return s.fail (Verdict::notPlain);
            if (! (c == '&' ? s.skipEntity() : s.skipCharacter()))
                return false;
        }
        s.skip (1);
    }
}

// At "<" inside an element, not a start tag: past an end tag (`closed` set), a
// comment, CDATA or a processing instruction.
bool skipMarkup (Scanner& s, bool& closed)
{
    closed = false;
    if (s.startsWith ("</"))
    {
        closed = true;
        return s.skipPast (">");
    }
    if (s.startsWith ("<!--"))
    {
        s.skip (4);
        return s.skipPast ("-->");
    }
    if (s.startsWith ("<![CDATA["))
    {
        s.skip (9);
        return s.skipPast ("]]>");
    }
    if (s.startsWith ("<!"))
        return s.refuseDeclaration();
    if (s.startsWith ("<?"))
    {
        s.skip (2);
        if (! s.skipPast ("?>"))
            return false;

        // JUCE's reader skips white space, comments and instructions together, and
        // when character data follows it goes back to the instruction and stops
        // there for ever: only markup may follow one.
        if (! s.skipMisc())
            return false;
        return s.peek() == '<' || s.fail (Verdict::notPlain);
    }
    return s.fail (Verdict::notPlain);
}

Verdict checkText (const unsigned char* text, std::size_t size, const Limits& limits)
{
    Scanner s (text, size, limits);

    if (! s.skipMisc())
        return s.verdict;
    if (! s.atStartTag())
        return Verdict::notPlain;

    // After the element only what may stand before it, so that every byte is checked.
    auto finished = [&s] {
        if (! s.skipMisc())
            return s.verdict;
        return s.peek() == 0 ? Verdict::accepted : Verdict::notPlain;
    };

    // Iterative, so that the check itself needs no stack for deep texts.
    int depth = 0;

    for (;;)
    {
        // At a start tag.
        bool selfClosed = false;
        if (! skipStartTag (s, limits, selfClosed))
            return s.verdict;

        if (selfClosed)
        {
            if (depth == 0)
                return finished();
        }
        else if (++depth > limits.maxDepth)
        {
            return Verdict::tooDeep;
        }

        // Content, up to the next start tag; end tags close their elements.
        for (;;)
        {
            const auto c = s.peek();

            if (c == '<')
            {
                if (s.atStartTag())
                    break;

                bool closed = false;
                if (! skipMarkup (s, closed))
                    return s.verdict;
                if (closed && --depth == 0)
                    return finished();
                continue;
            }

            if (! (c == '&' ? s.skipEntity() : s.skipCharacter()))
                return s.verdict;
        }
    }
}

// The text after a leading byte-order mark, which is no part of it.
std::string_view withoutByteOrderMark (const void* utf8, std::size_t size)
{
    std::string_view text (static_cast<const char*> (utf8), size);
    if (text.substr (0, 3) == "\xef\xbb\xbf")
        text.remove_prefix (3);
    return text;
}
} // namespace

Limits limitsFor (Source source)
{
    // Attributes on one element: the module element of a state has thirteen, a layout
    // control under thirty. Names: a layout uses under a hundred, every other kind
    // under thirty. Elements: a state has three, the settings one per key, a preset
    // three in its group file, the delay panel's layout under a hundred.
    switch (source)
    {
        case Source::stateChunk: return { maxStateChunkBytes, maxDepth, 256, 1024, 4096 };
        case Source::groupFile: return { maxGroupFileBytes, maxDepth, 256, 1024, 32768 };
        case Source::settingsFile: return { maxSettingsFileBytes, maxDepth, 256, 1024, 1024 };
        case Source::layoutDocument: return { maxLayoutDocumentBytes, maxDepth, 256, 1024, 4096 };
    }
    return { 0, 0, 0, 0, 0 };
}

Verdict check (const void* utf8, std::size_t size, const Limits& limits)
{
    if (utf8 == nullptr)
        return Verdict::notPlain;

    const auto text = withoutByteOrderMark (utf8, size);
    if (size > limits.maxBytes || text.size() > (std::size_t) std::numeric_limits<int>::max())
        return Verdict::tooLarge;
    // JUCE's strings end at a zero byte, so what follows one would go unchecked.
    if (text.find ('\0') != std::string_view::npos)
        return Verdict::badEncoding;

    return checkText (reinterpret_cast<const unsigned char*> (text.data()), text.size(), limits);
}

bool accepts (const juce::String& text, Source source)
{
    const auto* utf8 = text.toRawUTF8();
    return check (utf8, std::strlen (utf8), limitsFor (source)) == Verdict::accepted;
}

std::unique_ptr<juce::XmlElement> parse (const void* utf8, std::size_t size, Source source)
{
    if (check (utf8, size, limitsFor (source)) != Verdict::accepted)
        return {};

    const auto text = withoutByteOrderMark (utf8, size);
    juce::XmlDocument document (juce::String::fromUTF8 (text.data(), (int) text.size()));
    auto element = document.getDocumentElement();
    if (element == nullptr || document.getLastParseError().isNotEmpty())
        return {};
    return element;
}

std::unique_ptr<juce::XmlElement> parse (const juce::File& file, Source source)
{
    const auto bytes = RegularFile::read (file, limitsFor (source).maxBytes);
    if (! bytes.has_value())
        return {};

    return parse (bytes->getData(), bytes->getSize(), source);
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    return parse (utf8, std::strlen (utf8), Source::groupFile);
}

std::unique_ptr<juce::XmlElement> parse (const juce::File& file)
{
    return parse (file, Source::groupFile);
}

std::unique_ptr<juce::XmlElement> fromBinary (const void* data, size_t size)
{
    // The envelope: a magic number, the length of the text, the text.
    constexpr juce::uint32 magic = 0x21324356;
    if (data == nullptr || size <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto declared = (std::size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (declared == 0)
        return {};

    // The declared length bounds the text as JUCE's own reader has it.
    return parse (bytes + 8, juce::jmin (size - 8, declared), Source::stateChunk);
}
} // namespace PlainXml

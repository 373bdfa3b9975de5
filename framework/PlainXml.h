#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// The one gate for XML that comes from outside: host chunks, the stored default state,
// preset group files, the settings file and layout documents. Bytes reach JUCE's parser
// only when they are plain: one element in the form that JUCE itself writes, within the
// bounds of their kind. The bounds are what keep JUCE's reader safe and linear:
// - it recurses once per level of nesting, so a few hundred kilobytes of nested tags
//   would overflow the stack of whichever thread reads them;
// - it expands entities from a document type without end, and may fetch external ones;
// - it trusts its UTF-8, stepping over a sequence by its lead byte alone, so a broken
//   or overlong one makes it size and copy text past its end;
// - every new attribute name goes into one sorted name pool, inserted linearly, so a
//   million distinct names cost quadratic time, and the readers behind it look names
//   and keys up linearly, so a million attributes or elements do too;
// - it loops for ever on character data that follows a processing instruction inside
//   an element.
namespace PlainXml
{
// Far deeper than any document of ours (a module element in a preset file is four
// levels down, a layout's panels three), far shallower than what a small thread stack
// can hold.
constexpr int maxDepth = 64;

// Where a document comes from; each kind has its own bounds.
enum class Source
{
    stateChunk,    // the host's 'juce' chunk, the stored default state
    groupFile,     // a ".presets" file in the presets folder
    settingsFile,  // the user settings file
    layoutDocument // a module panel's layout
};

struct Limits
{
    std::size_t maxBytes;
    int maxDepth;
    int maxAttributes; // on one element
    int maxNames;      // distinct element and attribute names in the document
    int maxElements;
};

// The largest documents of each kind, beside what the product writes itself.
// A state chunk the product writes is under 1 KB (the rack's one module with its
// values and bindings); with the longest names a preset may have, written
// as numeric entities, under 2 KB. Hand-edited preset names end up in it too.
constexpr std::size_t maxStateChunkBytes = std::size_t (1) << 20;
// A preset is under 1 KB in its group file; this holds some four thousand.
constexpr std::size_t maxGroupFileBytes = std::size_t (4) << 20;
// The settings are five keys, the largest the stored default state in base-64; this
// holds a default state of the largest state chunk with room to spare.
constexpr std::size_t maxSettingsFileBytes = std::size_t (2) << 20;
// The delay panel's layout is under 6 KB.
constexpr std::size_t maxLayoutDocumentBytes = std::size_t (256) << 10;

Limits limitsFor (Source source);

// What the check found; `accepted` lets the bytes through.
enum class Verdict
{
    accepted,
    tooLarge,
    badEncoding, // not strict UTF-8, or a zero byte
    notPlain,    // not one well-formed element in the form JUCE reads safely
    declaration, // a document type, or an entity that would need one
    tooDeep,
    tooManyAttributes,
    tooManyNames,
    tooManyElements
};

// Checks `size` bytes of UTF-8 (a leading byte-order mark is skipped) against the
// rules above and `limits`: strict UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF) without zero bytes; around the element only white space,
// comments and processing instructions; no document type; attribute values in
// quotes without '<'; entities only the five named ones and numeric ones of
// characters; comments, processing instructions and CDATA closed; inside an
// element a processing instruction followed by markup only.
Verdict check (const void* utf8, std::size_t size, const Limits& limits);

// Whether a text the product is about to write passes the check for its kind, so that
// it reads the text back; what would not is never written.
bool accepts (const juce::String& text, Source source);

// The document element of `size` bytes of UTF-8, or null when they are beyond the
// bounds of `source`, not plain or not XML.
std::unique_ptr<juce::XmlElement> parse (const void* utf8, std::size_t size, Source source);

// The same for a file: read only when it is a regular file within the bounds.
std::unique_ptr<juce::XmlElement> parse (const juce::File& file, Source source);

// Text and files without a kind: the bounds of a group file, the kind these were
// first used for.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
std::unique_ptr<juce::XmlElement> parse (const juce::File& file);

// The element inside JUCE's binary envelope (AudioProcessor::copyXmlToBinary), within
// the bounds of a state chunk, or null.
std::unique_ptr<juce::XmlElement> fromBinary (const void* data, size_t size);
} // namespace PlainXml

// The gate every document from outside passes before JUCE's XML reader: what it lets
// through, what it refuses and why, and the bounds of each kind of document.

#include "framework/PlainXml.h"
#include "tests/support/XmlText.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

using PlainXml::Source;
using PlainXml::Verdict;
using tarnello::test::repeated;

namespace
{
// Gives each verdict a name, so EXPECT_STREQ failures print words rather than enum numbers. "?"
// covers a value outside the listed enumerators.
const char* verdictName (Verdict v)
{
    switch (v)
    {
        case Verdict::accepted: return "accepted";
        case Verdict::tooLarge: return "tooLarge";
        case Verdict::badEncoding: return "badEncoding";
        case Verdict::notPlain: return "notPlain";
        case Verdict::declaration: return "declaration";
        case Verdict::tooDeep: return "tooDeep";
        case Verdict::tooManyAttributes: return "tooManyAttributes";
        case Verdict::tooManyNames: return "tooManyNames";
        case Verdict::tooManyElements: return "tooManyElements";
    }
    return "?";
}

// Runs the check with the bounds of the given kind of document, so each kind is measured against
// its own limits.
Verdict check (const std::string& text, Source source)
{
    return PlainXml::check (text.data(), text.size(), PlainXml::limitsFor (source));
}

// These are the four kinds of document the gate knows; the rules test runs every case under each
// of them.
const Source allSources[] = { Source::stateChunk, Source::groupFile, Source::settingsFile, Source::layoutDocument };

// Names the source of the document in failure messages.
const char* sourceName (Source s)
{
    switch (s)
    {
        case Source::stateChunk: return "state chunk";
        case Source::groupFile: return "group file";
        case Source::settingsFile: return "settings file";
        case Source::layoutDocument: return "layout document";
    }
    return "?";
}

// Documents at a bound; one more makes them pass it.
std::string nestedDocument (int depth)
{
    // Depth n means n opening tags followed by n closing ones, so nestedDocument (3) is
    // "<e><e><e></e></e></e>".
    return repeated ("<e>", depth) + repeated ("</e>", depth);
}

std::string attributesDocument (int count)
{
    // Builds a single element that carries `count` attributes.
    std::string s = "<e";
    for (int i = 0; i < count; ++i)
        s += " a" + std::to_string (i % 100) + "=\"\""; // a hundred names, repeated
    return s + "/>";
}

// `count` distinct names: the root's and those of attributes on its children, four to a child.
std::string namesDocument (int count)
{
    // The root r is the first name, so counting starts at 1. For count 6 the document is a root r
    // with two children r: one with n1 to n4, one with n5. That gives six names: r and n1 to n5.
    // The children reuse the name r, so they add no names of their own.
    std::string s = "<r>";
    for (int i = 1; i < count;)
    {
        s += "<r";
        for (int k = 0; k < 4 && i < count; ++k, ++i)
            s += " n" + std::to_string (i) + "=\"\"";
        s += "/>";
    }
    return s + "</r>";
}

std::string elementsDocument (int count)
{
    // The root plus count − 1 empty children make exactly `count` elements.
    return "<r>" + repeated ("<e/>", count - 1) + "</r>";
}

// A small document padded with a comment to exactly `size` bytes.
std::string documentOfSize (std::size_t size)
{
    // The head and tail take 11 bytes, so size must be at least 11; documentOfSize (20) pads with
    // 9 x's.
    const std::string head = "<r/><!--", tail = "-->";
    return head + std::string (size - head.size() - tail.size(), 'x') + tail;
}
} // namespace

// Each case is checked under all four kinds of document, so these rules hold whatever the source;
// only the bounds differ between kinds.
TEST (PlainXml, TheRulesHoldForEveryKindOfDocument)
{
    struct Case
    {
        const char* what;
        std::string text;
        Verdict verdict;
    };

    // The cases are grouped by expected verdict: accepted forms first, then documents that are not
    // plain, then declarations, then bad encodings.
    const std::vector<Case> cases {
        // What JUCE writes and what a person editing a file may leave in it.
        { "one empty element", "<a/>", Verdict::accepted },
        { "the declaration JUCE writes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<a b=\"1\"/>\r\n",
          Verdict::accepted },
        { "a byte-order mark", "\xef\xbb\xbf<?xml version=\"1.0\"?><a/>", Verdict::accepted },
        { "comments and instructions around the element", "<!-- c --><?pi x?>\n<a/>\n<!-- after --><?pi?>\n",
          Verdict::accepted },
        { "text, CDATA and comments inside", "<a>t<![CDATA[<not markup>]]><!-- c -->u<b/>v</a>", Verdict::accepted },
        { "single quotes and the five entities", "<a b='&amp;&lt;&gt;&quot;&apos;\"'>&amp;</a>", Verdict::accepted },
        { "numeric entities of characters", "<a b=\"&#233;&#x20AC;&#X1F3B5;&#1114111;\">&#9;</a>", Verdict::accepted },
        { "UTF-8 of two, three and four bytes", "<a b=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5\xf4\x8f\xbf\xbf\"/>",
          Verdict::accepted },
        { "an instruction inside followed by markup",
          "<a><?pi?>\r\n  <!-- c --><?pi?> <b/><?pi?><![CDATA[x]]><?pi?></a>", Verdict::accepted },

        // Not one plain element.
        { "nothing", "", Verdict::notPlain },
        { "white space only", " \r\n\t", Verdict::notPlain },
        { "text", "not xml", Verdict::notPlain },
        { "a lone bracket", "<", Verdict::notPlain },
        { "a declaration alone", "<?xml version=\"1.0\"?>", Verdict::notPlain },
        { "an unclosed declaration", "<?xml version=\"1.0\"", Verdict::notPlain },
        { "an unclosed element", "<a><b/>", Verdict::notPlain },
        { "two elements", "<a/><b/>", Verdict::notPlain },
        { "text after the element", "<a/>x", Verdict::notPlain },
        { "a blank after the bracket", "< a/>", Verdict::notPlain },
        { "an unquoted value", "<a b=c/>", Verdict::notPlain },
        { "an attribute without a value", "<a b/>", Verdict::notPlain },
        { "a bracket in a value", "<a b=\"<\"/>", Verdict::notPlain },
        { "an unclosed value", "<a b=\"x/>", Verdict::notPlain },
        { "an unclosed comment", "<a><!-- x</a>", Verdict::notPlain },
        { "an unclosed CDATA section", "<a><![CDATA[x</a>", Verdict::notPlain },
        { "an unclosed instruction", "<a><?pi </a>", Verdict::notPlain },
        { "an ampersand alone", "<a>&</a>", Verdict::notPlain },
        { "an entity without its semicolon", "<a b=\"&amp\"/>", Verdict::notPlain },
        { "an empty numeric entity", "<a>&#;</a>", Verdict::notPlain },
        { "a numeric entity of zero", "<a b=\"&#0;\"/>", Verdict::notPlain },
        { "a numeric entity of too many digits", "<a>&#x0000041;</a>", Verdict::notPlain },
        // JUCE's reader never returns from these.
        { "an instruction inside followed by text", "<a><?pi?>text</a>", Verdict::notPlain },
        { "an instruction inside followed by blanks and text", "<a><?pi?> \r\n,</a>", Verdict::notPlain },
        { "an instruction inside followed by a comment and text", "<a><?pi?><!-- c -->text</a>", Verdict::notPlain },
        { "an instruction inside followed by an entity", "<a><?pi?>&amp;</a>", Verdict::notPlain },

        // Document types and the entities they declare are never read.
        { "a document type", "<!DOCTYPE a><a/>", Verdict::declaration },
        { "a self-referencing entity",
          "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES [<!ENTITY a \"x&a;\">]>"
          "<PROPERTIES><VALUE name=\"k\" val=\"&a;\"/></PROPERTIES>",
          Verdict::declaration },
        { "an entity declared inside", "<a><!ENTITY e \"x\"></a>", Verdict::declaration },
        { "an entity no document declares", "<a>&e;</a>", Verdict::declaration },
        { "a named entity in another case", "<a b=\"&AMP;\"/>", Verdict::declaration },

        // Strict UTF-8, and no zero bytes, which would end JUCE's text early.
        { "a zero byte", std::string ("<a/>\0<b", 7), Verdict::badEncoding },
        { "a lone continuation byte", "<a b=\"\x80\"/>", Verdict::badEncoding },
        { "a sequence cut short", "<a>\xc3</a>", Verdict::badEncoding },
        { "a sequence cut by the end", "<a/><!--\xe2\x82", Verdict::badEncoding },
        { "an overlong slash", "<a b=\"\xc0\xaf\"/>", Verdict::badEncoding },
        { "an overlong three-byte form", "<a b=\"\xe0\x80\xaf\"/>", Verdict::badEncoding },
        { "an overlong four-byte form", "<a b=\"\xf0\x80\x80\xaf\"/>", Verdict::badEncoding },
        { "a surrogate", "<a b=\"\xed\xa0\x80\"/>", Verdict::badEncoding },
        { "a code point past U+10FFFF", "<a b=\"\xf4\x90\x80\x80\"/>", Verdict::badEncoding },
        { "a five-byte lead", "<a b=\"\xf8\x88\x80\x80\x80\"/>", Verdict::badEncoding },
        { "a broken name", "<a\xc3/>", Verdict::badEncoding },
        { "a surrogate as an entity", "<a>&#xD800;</a>", Verdict::badEncoding },
        { "an entity past U+10FFFF", "<a b=\"&#x110000;\"/>", Verdict::badEncoding },
    };

    // The verdicts are compared by name, so a failure shows both sides readably along with the
    // case and the kind of document.
    for (const auto source : allSources)
        for (const auto& c : cases)
            EXPECT_STREQ (verdictName (check (c.text, source)), verdictName (c.verdict))
                << c.what << " in a " << sourceName (source);
}

TEST (PlainXml, EachKindHasItsBoundsAndTakesEverythingUpToThem)
{
    for (const auto source : allSources)
    {
        SCOPED_TRACE (sourceName (source));
        // Each kind's own limits set the sizes of the documents below, so the test follows
        // whatever bounds that kind has.
        const auto limits = PlainXml::limitsFor (source);

        struct Bound
        {
            const char* what;
            std::string atTheBound, pastIt;
            Verdict verdict;
        };
        // Each bound gets a document exactly at it and one just past it. The one past the bound
        // must be refused with that bound's own verdict.
        const Bound bounds[] = {
            { "size", documentOfSize (limits.maxBytes), documentOfSize (limits.maxBytes + 1), Verdict::tooLarge },
            { "depth", nestedDocument (limits.maxDepth), nestedDocument (limits.maxDepth + 1), Verdict::tooDeep },
            { "attributes", attributesDocument (limits.maxAttributes), attributesDocument (limits.maxAttributes + 1),
              Verdict::tooManyAttributes },
            { "names", namesDocument (limits.maxNames), namesDocument (limits.maxNames + 1), Verdict::tooManyNames },
            { "elements", elementsDocument (limits.maxElements), elementsDocument (limits.maxElements + 1),
              Verdict::tooManyElements },
        };

        for (const auto& b : bounds)
        {
            EXPECT_STREQ (verdictName (check (b.atTheBound, source)), "accepted") << b.what;
            EXPECT_STREQ (verdictName (check (b.pastIt, source)), verdictName (b.verdict)) << b.what;
            // parse must agree with check: it returns an element for what check accepts and
            // nullptr for what check refuses.
            EXPECT_NE (PlainXml::parse (b.atTheBound.data(), b.atTheBound.size(), source), nullptr) << b.what;
            EXPECT_EQ (PlainXml::parse (b.pastIt.data(), b.pastIt.size(), source), nullptr) << b.what;
        }
    }
}

TEST (PlainXml, ParsesWhatItLetsThrough)
{
    // A byte-order mark, a declaration and a comment come before the element, and the attribute
    // holds a numeric entity and a named one.
    const std::string text = "\xef\xbb\xbf<?xml version=\"1.0\"?><!-- c --><a b=\"&#233;&amp;\"><c/>t</a>";
    const auto element = PlainXml::parse (text.data(), text.size(), Source::groupFile);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "a");
    // Both entities are decoded: &#233; becomes é and &amp; becomes &.
    EXPECT_EQ (element->getStringAttribute ("b"), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9&")));
    // The text t counts as a child next to <c/>, because JUCE keeps text as child elements.
    EXPECT_EQ (element->getNumChildElements(), 2);

    // A null pointer with a non-zero size gives nullptr.
    EXPECT_EQ (PlainXml::parse (nullptr, 4, Source::groupFile), nullptr);
    // The juce::String overload goes through the same gate, so it still refuses a document type.
    EXPECT_NE (PlainXml::parse (juce::String ("<a/>")), nullptr);
    EXPECT_EQ (PlainXml::parse (juce::String ("<!DOCTYPE a><a/>")), nullptr);
}

TEST (PlainXml, ReadsStateChunksInJucesEnvelope)
{
    juce::XmlElement state ("state");
    state.setAttribute ("preset", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9 \"1\" & <2>")));
    state.createNewChildElement ("slots")->createNewChildElement ("zeravoro")->setAttribute ("index", 0);
    juce::MemoryBlock chunk;
    // JUCE's own writer wraps the XML in its binary envelope, and fromBinary must read it back as
    // an equivalent element.
    juce::AudioProcessor::copyXmlToBinary (state, chunk);

    const auto read = PlainXml::fromBinary (chunk.getData(), chunk.getSize());
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&state, false));

    // The envelope's own faults.
    auto wrongMagic = chunk;
    // Flipping the lowest bit of the first byte spoils the envelope's leading value.
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;
    EXPECT_EQ (PlainXml::fromBinary (wrongMagic.getData(), wrongMagic.getSize()), nullptr);
    // Eight bytes hold only the envelope's head, with no text after it.
    EXPECT_EQ (PlainXml::fromBinary (chunk.getData(), 8), nullptr);
    EXPECT_EQ (PlainXml::fromBinary (nullptr, chunk.getSize()), nullptr);

    // A text past the bounds of a state, however plain.
    juce::MemoryOutputStream large;
    // The envelope is built by hand so that its text can be one byte past maxStateChunkBytes. It
    // holds the same leading value, then the length, the text and a closing zero byte.
    large.writeInt (0x21324356);
    large.writeInt ((int) PlainXml::maxStateChunkBytes + 1);
    const auto body = documentOfSize (PlainXml::maxStateChunkBytes + 1);
    large.write (body.data(), body.size());
    large.writeByte (0);
    // This document is plain in every way and is refused for its size alone.
    EXPECT_EQ (PlainXml::fromBinary (large.getData(), large.getDataSize()), nullptr);
}

TEST (PlainXml, DocumentsInTheFormatsJuceWritesPass)
{
    // A settings file as JUCE's properties file writes it, with a value that is XML.
    juce::XmlElement properties ("PROPERTIES");
    // Builds a settings file in JUCE's properties layout, with one plain value and one whose
    // content is an XML child.
    auto* value = properties.createNewChildElement ("VALUE");
    value->setAttribute ("name", "uiScale");
    value->setAttribute ("val", 1.5);
    auto* nested = properties.createNewChildElement ("VALUE");
    nested->setAttribute ("name", "xml");
    // The tab, carriage return, line feed and control character go out as whatever escapes JUCE
    // writes for them, and the result must still pass.
    nested->createNewChildElement ("inner")->setAttribute ("a", "\t\r\n\x01");
    const auto settings = properties.toString();

    // A group file in JUCE's default text format: lines wrapped, "\r\n" line ends.
    juce::XmlElement group ("Group");
    group.setAttribute ("name", "Mine");
    // Each of the three presets has a slots element holding one module with several attributes.
    for (int i = 0; i < 3; ++i)
    {
        auto* preset = group.createNewChildElement ("Preset");
        preset->setAttribute ("name", "Preset " + juce::String (i));
        auto* module = preset->createNewChildElement ("slots")->createNewChildElement ("zeravoro");
        module->setAttribute ("index", 0);
        module->setAttribute ("Mix", "50.0");
        module->setAttribute ("attachments", "Modulation:0,Tone:1,Low Cut:2,Mix:3");
    }
    const auto groupText = group.toString();

    for (const auto& [text, source] :
         { std::make_pair (settings, Source::settingsFile), std::make_pair (groupText, Source::groupFile) })
    {
        // toRawUTF8 ends at the first zero byte, and these texts contain none before their end, so
        // strlen gives their full length.
        const auto* utf8 = text.toRawUTF8();
        EXPECT_STREQ (verdictName (PlainXml::check (utf8, std::strlen (utf8), PlainXml::limitsFor (source))), "accepted")
            << text;
    }
}

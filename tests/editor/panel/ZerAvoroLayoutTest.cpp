// The delay panel's layout document as the program carries it.

#include "editor/panel/LayoutAttributes.h"
#include "editor/panel/ZerAvoroEditorLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST (ZerAvoroLayout, TheCarriedTextIsTheSourceDocument)
{
    // The file named by TARNELLO_ZERAVORO_LAYOUT must exist, and the text carried in the program
    // must equal it exactly; the length floor of 1000 keeps the test from passing when both sides
    // are empty or cut short.
    const juce::File source (TARNELLO_ZERAVORO_LAYOUT);
    ASSERT_TRUE (source.existsAsFile());
    const auto carried = zerAvoroLayoutText();
    EXPECT_GT (carried.length(), 1000);
    EXPECT_EQ (carried, source.loadFileAsString());
}

TEST (ZerAvoroLayout, TheDocumentParsesIntoALayoutTree)
{
    // Parsing the carried text must give a valid tree with more than 20 top-level children, so the
    // panel has its full set of elements.
    const auto tree = parseLayoutDocument (zerAvoroLayoutText());
    ASSERT_TRUE (tree.isValid());
    EXPECT_GT (tree.getNumChildren(), 20);
}

TEST (ZerAvoroLayout, TextThatDoesNotParseGivesNoTree)
{
    // Each text must give an invalid tree: empty input, plain words, an unclosed tag, a
    // declaration with no root or an unfinished one, and a closed root holding a processing
    // instruction and loose text.
    for (const char* text : { "", "not xml at all", "<", "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\"",
                              "<l b=\"\"><?\?>e", "<layout><control/><?pi x?>text</layout>" })
        EXPECT_FALSE (parseLayoutDocument (text).isValid()) << text;
}

TEST (ZerAvoroLayout, ADeclarationAndCommentsAreFine)
{
    const std::string bytes = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a panel -->\n"
                              "<layout background=\"ff010203\"><!-- x --><shape type=\"rect\"/></layout>";
    // The pointer-and-length overload takes the raw bytes, so the leading bytes, the declaration
    // and comments both before and inside the root must all be accepted.
    const auto tree = parseLayoutDocument (bytes.data(), bytes.size());
    ASSERT_TRUE (tree.isValid());
    // The comment inside the root is not counted, which leaves only the shape as a child.
    EXPECT_EQ (tree.getNumChildren(), 1);
}

TEST (ZerAvoroLayout, BytesThatAreNotUtf8GiveNoTree)
{
    const std::vector<std::string> broken {
        "<layout a=\"\xf6\"/>",
        "<?xml version=\"1.0\"?><layout>\xf6\xf6\xf6",
        "<layout>\xc3</layout>",
        "<layout a=\"\xe0\x87\x87\"/>",     // overlong
        "<layout a=\"\xc0\xaf\"/>",         // overlong
        "<layout a=\"\xed\xa0\x80\"/>",     // a surrogate
        "<layout a=\"\xf4\x90\x80\x80\"/>", // past U+10FFFF
    };
    // The byte overload must refuse every malformed sequence, whether it sits in an attribute or
    // in text, rather than repairing or skipping it.
    for (const auto& bytes : broken)
        EXPECT_FALSE (parseLayoutDocument (bytes.data(), bytes.size()).isValid()) << bytes;

    const std::string fine =
        "<layout background=\"ff000000\"><caption text=\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5\"/></layout>";
    const auto tree = parseLayoutDocument (fine.data(), fine.size());
    ASSERT_TRUE (tree.isValid());
    // Well-formed multi-byte text must come back unchanged in the attribute, compared through
    // CharPointer_UTF8 so the expected string is read as UTF-8 too.
    EXPECT_EQ (tree.getChild (0)["text"].toString(),
               juce::String (juce::CharPointer_UTF8 ("\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5")));
}

// The one reading of typed numbers and choice texts, shared by the host's text
// calls, the panel and the stand-in host's command line.

#include "framework/ParamText.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace
{
const std::optional<double> none;

TEST (ParamText, ReadsAPlainDecimalWithBlanksAroundItAndOnlyTheGivenUnitAfterIt)
{
    struct Case
    {
        std::string text;
        const char* unit;
        std::optional<double> plain;    // the number alone
        std::optional<double> quantity; // the number, with the unit or without
    };
    const Case cases[] = {
        { "12", "ms", 12.0, 12.0 },
        { "-0.5", "ms", -0.5, -0.5 },
        { "+3", "ms", 3.0, 3.0 },
        { ".5", "ms", 0.5, 0.5 },
        { "5.", "ms", 5.0, 5.0 },
        { "1e3", "ms", 1000.0, 1000.0 },
        { "1E-2", "ms", 0.01, 0.01 },
        { "  7  ", "ms", 7.0, 7.0 },
        { "\t7\n", "ms", 7.0, 7.0 }, // every ASCII blank, line ends too
        { "\r\n\v8 \f", "ms", 8.0, 8.0 },
        { "50 ms", "ms", none, 50.0 },
        { "50ms", "ms", none, 50.0 },
        { " 50 MS ", "ms", none, 50.0 }, // the unit's case ignored
        { "50 ms", " ms ", none, 50.0 }, // and the unit's own blanks
        { "75 %", "%", none, 75.0 },
        { "5 Tn", "Tn", none, 5.0 },
        { "50", "", 50.0, 50.0 },
        { "50 dB", "ms", none, none }, // another unit
        { "50 %", "", none, none },    // a unit where there is none
        { "50 m s", "ms", none, none },
        { "50 ms ms", "ms", none, none },
        { "ms", "ms", none, none },
        { "1e", "ms", none, none }, // an exponent without digits is stray text
        { "1e+", "ms", none, none },
        { "1.2.3", "ms", none, none },
        { "1,5", "ms", none, none },
        { "0x10", "ms", none, none }, // no hexadecimal
        { "inf", "ms", none, none },  // no infinities, no not-a-number
        { "-infinity", "ms", none, none },
        { "nan", "ms", none, none },
        { "1e999", "ms", none, none }, // beyond a double is no number either
        { "-1e999", "ms", none, none },
        { "1" + std::string (400, '0'), "ms", none, none },
        { "1e-999", "ms", 0.0, 0.0 }, // below the smallest double: as near as one comes
        { "-0.000001e-999", "ms", -0.0, -0.0 },
        { "0." + std::string (400, '0') + "1", "ms", 0.0, 0.0 },
        { "4.9e-324", "ms", 4.9e-324, 4.9e-324 },
        { "", "ms", none, none },
        { "   ", "ms", none, none },
        { "-", "ms", none, none },
        { ".", "ms", none, none },
        { "-.e1", "ms", none, none },
        { "\xc2\xa0"
          "5",
          "ms", none, none }, // a no-break space is no blank
        { "5\xc2\xa0ms", "ms", none, none },
        { "\xd9\xa1\xd9\xa2", "ms", none, none }, // digits of another script
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("\"" + c.text + "\" with unit \"" + c.unit + "\"");
        EXPECT_EQ (ParamText::readPlainNumber (c.text), c.plain);
        EXPECT_EQ (ParamText::readQuantity (c.text, c.unit), c.quantity);

        // What follows the leading number is what the unit is checked against.
        std::string_view rest;
        const auto leading = ParamText::leadingPlainNumber (c.text, &rest);
        if (c.quantity.has_value())
        {
            EXPECT_EQ (leading, c.quantity);
            EXPECT_TRUE (rest.empty() || ParamText::sameIgnoringCase (rest, ParamText::withoutBlanks (c.unit)));
        }
    }
}

// A host that runs in a language whose numbers have a decimal comma still hears
// "12.5" as twelve and a half.
TEST (ParamText, ReadsTheDecimalPointWhateverTheNumberFormatOfTheProcess)
{
    // The system may carry no such locale: make one in the private HOME.
    const auto folder = tarnello::test::privateHome() / "locales";
    const auto made = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    std::filesystem::create_directories (folder);
    std::system (made.c_str());
    setenv ("LOCPATH", folder.c_str(), 1);
    const std::string before = std::setlocale (LC_NUMERIC, nullptr);
    if (std::setlocale (LC_NUMERIC, "de_DE.UTF-8") == nullptr)
    {
        unsetenv ("LOCPATH");
        GTEST_SKIP() << "no locale with a decimal comma could be made";
    }
    ASSERT_EQ (std::string (std::localeconv()->decimal_point), ",");

    EXPECT_EQ (ParamText::readPlainNumber ("12.5"), 12.5);
    EXPECT_EQ (ParamText::readQuantity ("0.25 ms", "ms"), 0.25);
    EXPECT_EQ (ParamText::readPlainNumber ("-1.5e2"), -150.0);
    EXPECT_EQ (ParamText::readPlainNumber ("12,5"), std::nullopt);

    std::setlocale (LC_NUMERIC, before.c_str());
    unsetenv ("LOCPATH");
}

TEST (ParamText, ReadsAChoiceByItsTextOrItsIndex)
{
    const std::vector<std::string> notes { "1/64", "1/2", "1", "1 D" };
    struct Case
    {
        const char* text;
        std::optional<double> index;
    };
    const Case cases[] = {
        { "1/2", 1.0 }, { " 1 d ", 3.0 },               // case ignored, blanks trimmed
        { "1", 2.0 },                                   // a choice whose text is a number: that choice, not an index
        { " 1 ", 2.0 }, { "0", 0.0 },                   // any other number is an index
        { "3", 3.0 },   { "01", 1.0 },    { "7", 7.0 }, // whether or not there is a choice at it
        { "1.5", 1.5 }, { "1/5", none },                // neither a choice nor a number
        { "", none },   { "0x1", none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ParamText::readChoice (c.text, notes), c.index) << "\"" << c.text << "\"";
}
} // namespace

// tarnello-host describe, run as the user runs it.

#include "tests/support/HostRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// This Run holds the output already split into lines, unlike tarnello::test::Run, which keeps it
// as one string.
struct Run
{
    int exitCode = -1;
    std::vector<std::string> lines;
};

Run RunHost (const std::string& arguments)
{
    const auto run = tarnello::test::runHost (arguments);
    return { run.exitCode, run.lines() };
}

// rfind from position 0 can only match at the start of a line, so this counts lines that begin
// with prefix. "components 169" has no space after "component", so it is not counted among the
// component lines.
size_t CountStartingWith (const std::vector<std::string>& lines, const std::string& prefix)
{
    size_t count = 0;
    for (const auto& line : lines)
        if (line.rfind (prefix, 0) == 0)
            ++count;
    return count;
}

// Only a whole line that equals the given text counts. A line with anything more around it does
// not.
bool Has (const std::vector<std::string>& lines, const std::string& line)
{
    return std::find (lines.begin(), lines.end(), line) != lines.end();
}

TEST (DescribeCommand, PrintsWhatTheBundleRegistered)
{
    const auto run = RunHost (std::string ("describe --bundle '") + TARNELLO_STANDIN_BUNDLE + "'");
    ASSERT_EQ (run.exitCode, 0);
    EXPECT_TRUE (Has (run.lines, "effect com.Halvory.Tarnello"));
    EXPECT_TRUE (Has (run.lines, "manufacturer Halvory"));
    EXPECT_TRUE (Has (run.lines, "packages \"Vazu Duzor\" \"Tarnello\" version 0x00010000"));
    EXPECT_TRUE (Has (run.lines, "names \"Tarnello\""));
    EXPECT_TRUE (Has (run.lines, "category 0x00002030"));
    EXPECT_TRUE (Has (run.lines, "procedures 1 0"));
    EXPECT_TRUE (Has (run.lines, "components 169"));
    // There must be one "component " line for each of the 169 components the summary line
    // announces.
    EXPECT_EQ (CountStartingWith (run.lines, "component "), 169u);
    // Component 14 is checked in full, formats, fields and native properties, so any change in how
    // it is described or printed fails here.
    EXPECT_TRUE (Has (
        run.lines,
        "component 14: in 0x00010002 out 0x00000001 fields 0:AudioIn 1:AudioOut 2:AudioBufferLength 3:DataInPort(4,1) "
        "4:PrivateData(8,0) 5:PrivateData(4,0) 6:PrivateData(8,0) 7:PrivateData(8,0) | native properties 11='Hlvr' "
        "12='Trnl' 60=1 51=0x00010002 52=0x00000001 13='jccb' 14='jycb' 304=1 309=1"));
}

TEST (DescribeCommand, ReportsAMissingBundle)
{
    const auto run = RunHost ("describe --bundle /no/such/Tarnello.aaxplugin");
    // A bundle that cannot be found gives exit 1, unlike the exit 2 of the usage errors below. The
    // first line must name the problem.
    EXPECT_EQ (run.exitCode, 1);
    ASSERT_FALSE (run.lines.empty());
    EXPECT_NE (run.lines[0].find ("no bundle library"), std::string::npos);
}

TEST (DescribeCommand, RejectsUnknownCommandsAndOptions)
{
    // An empty command line, an unknown command and an unknown option each end with exit 2.
    EXPECT_EQ (RunHost ("").exitCode, 2);
    EXPECT_EQ (RunHost ("transmogrify").exitCode, 2);
    EXPECT_EQ (RunHost ("describe --colour").exitCode, 2);
}

#ifdef TARNELLO_PRODUCT_BUNDLE
// This test is built only when TARNELLO_PRODUCT_BUNDLE is defined. describe is given no --bundle,
// so it must find the product bundle by itself.
TEST (DescribeCommand, DescribesTheProductBundleByDefault)
{
    const auto run = RunHost ("describe");
    ASSERT_EQ (run.exitCode, 0);
    EXPECT_TRUE (Has (run.lines, "effect com.Halvory.Tarnello"));
    EXPECT_TRUE (Has (run.lines, "names \"Tarnello\""));
    EXPECT_TRUE (Has (run.lines, "manufacturer Halvory"));
    // One component per pair of formats the product's layout rules accept.
    EXPECT_GT (CountStartingWith (run.lines, "component "), 0u);
}
#endif
} // namespace

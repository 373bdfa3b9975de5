// tarnello-host on what a hostile host or a careless user leaves behind: crafted
// state chunks, and files planted where the settings file goes. Every command ends
// within seconds with status 0 or 2, and a plug-in scan (describe) always succeeds.

#include "tests/support/HostRun.h"
#include "tests/support/XmlText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace
{
using namespace tarnello::test;

// Far longer than any of these runs takes; a run that hangs is killed there and fails.
constexpr double runLimitSeconds = 30.0;

void writeFile (const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories (path.parent_path());
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (bytes.data(), (std::streamsize) bytes.size());
}

std::string readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
}

bool endedWithZeroOrTwo (const Run& run)
{
    return run.exitCode == 0 || run.exitCode == 2;
}
} // namespace

TEST (HostileFiles, CraftedStateChunksEndEveryRunWithinSeconds)
{
    const auto folder = artifact ("hostile-states");
    std::filesystem::create_directories (folder);
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        { "twelve megabytes of a million attribute names",
          "<state><slots><zeravoro index=\"0\" Mix=\"25.0\" attachments=\"\"" + attributeNames (1000000)
              + "/></slots></state>" },
        { "nested 200,000 levels deep", "<state><slots>" + repeated ("<zeravoro index=\"0\">", 200000) },
        { "a self-referencing entity",
          "<!DOCTYPE state [<!ENTITY a \"x&a;\">]><state preset=\"&a;\"><slots><zeravoro index=\"0\"/></slots></state>" },
        { "an instruction, a comment and text inside an element", "<state><slots><?x?><!-- c -->,</slots></state>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto state = folder / "state.bin";
        writeFile (state, stateEnvelope (c.text));
        const auto run = runHost ("render --out '" + (folder / "out.wav").string() + "' --state '" + state.string()
                                      + "' " + bundleOption,
                                  {}, runLimitSeconds);
        EXPECT_EQ (run.exitCode, 2) << run.output;
    }
}

// A state the product takes, it gives back in a form it takes again; a plug-in that
// gives back none is told as such, never as a state of no known module.
TEST (HostileFiles, AStateTakenIsGivenBackInAFormTakenAgain)
{
    const auto folder = artifact ("state-given-back");
    std::filesystem::create_directories (folder);
    const auto file = [&folder] (const char* name) { return (folder / name).string(); };

    // Just inside the bounds of a state, the preset's name taking up the rest.
    const std::string head = "<state preset=\"";
    const std::string tail =
        "\" presetGroup=\"G\"><slots><zeravoro index=\"0\" Mix=\"25.0\" attachments=\"\"/></slots></state>";
    writeFile (file ("taken.state"),
               stateEnvelope (head + std::string ((1u << 20) - 60 - head.size() - tail.size(), 'n') + tail));

    const auto first = runHost ("render --out '" + file ("first.wav") + "' --state '" + file ("taken.state")
                                    + "' --save-state '" + file ("given.state") + "' " + bundleOption,
                                {}, runLimitSeconds);
    ASSERT_EQ (first.exitCode, 0) << first.output;
    const auto again = runHost ("render --out '" + file ("again.wav") + "' --state '" + file ("given.state")
                                    + "' --save-state '" + file ("again.state") + "' " + bundleOption,
                                {}, runLimitSeconds);
    ASSERT_EQ (again.exitCode, 0) << again.output;
    const auto given = readFile (file ("given.state"));
    EXPECT_EQ (readFile (file ("again.state")), given);
    EXPECT_NE (given.find ("Mix=\"25"), std::string::npos);

    // The stand-in's processor keeps no state at all.
    const auto standIn = runHost ("render --out '" + file ("stand-in.wav") + "' --state '" + file ("taken.state")
                                      + "' --bundle '" TARNELLO_STANDIN_BUNDLE "'",
                                  {}, runLimitSeconds);
    EXPECT_EQ (standIn.exitCode, 2) << standIn.output;
    EXPECT_NE (standIn.output.find ("gives back no state it takes again"), std::string::npos) << standIn.output;
    EXPECT_EQ (standIn.output.find ("no module"), std::string::npos) << standIn.output;
}

// A host's plug-in scan and a render both read the settings when they create an
// instance: no settings file may crash or hang them.
TEST (HostileFiles, SettingsFilesNeverStopAScanOrARender)
{
    const auto settingsOf = [] (const std::filesystem::path& config) {
        return config / "Halvory" / "tarnello" / "Tarnello.settings";
    };

    std::string keys = "<?xml version=\"1.0\"?><PROPERTIES>";
    for (int i = 0; i < 200000; ++i)
        keys += "<VALUE name=\"key" + std::to_string (i) + "\" val=\"1\"/>";
    keys += "</PROPERTIES>";

    const struct
    {
        const char* what;
        std::function<void (const std::filesystem::path&)> plant;
    } cases[] = {
        { "nested 40,000 levels deep",
          [] (const std::filesystem::path& file)
          { writeFile (file, "<?xml version=\"1.0\"?><PROPERTIES>" + repeated ("<VALUE name=\"n\">", 40000)); } },
        { "a self-referencing entity",
          [] (const std::filesystem::path& file)
          {
              writeFile (file, "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES [<!ENTITY a \"x&a;\">]>"
                               "<PROPERTIES><VALUE name=\"inlineHelp\" val=\"&a;\"/></PROPERTIES>");
          } },
        { "200,000 keys", [&keys] (const std::filesystem::path& file) { writeFile (file, keys); } },
        { "a FIFO",
          [] (const std::filesystem::path& file)
          {
              std::filesystem::create_directories (file.parent_path());
              ASSERT_EQ (::mkfifo (file.c_str(), 0600), 0);
          } },
        { "a link to /dev/zero",
          [] (const std::filesystem::path& file)
          {
              std::filesystem::create_directories (file.parent_path());
              std::filesystem::create_symlink ("/dev/zero", file);
          } },
    };

    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto config = artifact ("hostile-settings-" + std::to_string (round++));
        std::filesystem::remove_all (config);
        c.plant (settingsOf (config));
        const auto environment = "env XDG_CONFIG_HOME='" + config.string() + "'";

        const auto scan = runHost ("describe " + bundleOption, environment, runLimitSeconds);
        EXPECT_EQ (scan.exitCode, 0) << scan.output;
        const auto render = runHost ("render --out '" + (config / "out.wav").string() + "' " + bundleOption,
                                     environment, runLimitSeconds);
        EXPECT_TRUE (endedWithZeroOrTwo (render)) << render.exitCode << ": " << render.output;
    }
}

// The user manual as the build makes it, read the way a user meets it: through a PDF
// reader's text (poppler's pdftotext), its pictures (pdfimages) and its fonts
// (pdffonts), with the panel's texts from the panel's own layout and the host's
// parameter names from the product itself.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "effect/PluginProcessor.h"
#include "framework/PluginPaths.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tarnello::test;

namespace
{
const juce::File manualFile { TARNELLO_MANUAL_PDF };
const juce::File layoutFile { TARNELLO_PANEL_LAYOUT };

// The editor as first opened, in base pixels, and the scale the manual's picture is drawn at.
constexpr int editorWidth = 786;
constexpr int editorHeight = 304;
constexpr int pictureScale = 2;

juce::String quoted (const juce::File& file)
{
    return "'" + file.getFullPathName().replace ("'", "'\\''") + "'";
}

// A poppler tool's output; a tool that is missing or fails ends the test.
std::string run (const juce::String& commandLine)
{
    const auto folder = privateHome() / "manual-tools";
    std::filesystem::create_directories (folder);
    const auto result = runCommandLine (commandLine.toStdString(), folder);
    if (result.status != 0)
        ADD_FAILURE() << commandLine << " ended with status " << result.status << " (poppler-utils installed?):\n"
                      << result.out;
    return result.out;
}

// The manual's text with every run of white space made one blank, so that a name
// the reader broke over two lines is still found.
juce::String flowingText()
{
    const auto raw = juce::String::fromUTF8 (
        run ("pdftotext -enc UTF-8 " + quoted (manualFile) + " - 2>/dev/null").c_str());
    juce::String flowing;
    bool blank = false;
    for (auto c : raw)
    {
        const bool space = juce::CharacterFunctions::isWhitespace (c) || c == 0xA0;
        if (space && ! blank)
            flowing << ' ';
        else if (! space)
            flowing << juce::String::charToString (c);
        blank = space;
    }
    return flowing;
}

// The manual's lines as the page shows them, one table row to a line.
juce::StringArray pageLines()
{
    const auto raw = juce::String::fromUTF8 (
        run ("pdftotext -layout -enc UTF-8 " + quoted (manualFile) + " - 2>/dev/null").c_str());
    return juce::StringArray::fromLines (raw);
}

bool isLetter (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c);
}

// `word` standing on its own: "OUT" is not found inside "OUTPUT".
bool containsWord (const juce::String& text, const juce::String& word)
{
    for (int at = text.indexOf (word); at >= 0; at = text.indexOf (at + 1, word))
    {
        const bool freeBefore = at == 0 || ! isLetter (text[at - 1]);
        const int end = at + word.length();
        const bool freeAfter = end >= text.length() || ! isLetter (text[end]);
        if (freeBefore && freeAfter)
            return true;
    }
    return false;
}

// Every text the panel's layout writes on the panel.
juce::StringArray panelTexts()
{
    juce::StringArray texts;
    if (auto layout = juce::XmlDocument::parse (layoutFile))
        for (auto* caption : layout->getChildWithTagNameIterator ("caption"))
            texts.addIfNotAlreadyThere (caption->getStringAttribute ("text"));
    return texts;
}

// The parameter each knob or switch of the panel is bound to.
juce::StringArray panelParameters()
{
    juce::StringArray params;
    if (auto layout = juce::XmlDocument::parse (layoutFile))
        for (auto* control : layout->getChildWithTagNameIterator ("control"))
            params.addIfNotAlreadyThere (control->getStringAttribute ("param"));
    return params;
}

// The host's name of each module parameter, "5. Time" for "Time", as the product binds them.
std::map<juce::String, juce::String> hostNames()
{
    std::map<juce::String, juce::String> names;
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    for (auto* parameter : processor->getParameters())
    {
        const auto name = parameter->getName (100);
        const int dot = name.indexOf (". ");
        if (dot > 0)
            names[name.substring (dot + 2)] = name;
    }
    return names;
}

// The sentences of the manual's text that contain `phrase`.
juce::StringArray sentencesWith (const juce::String& text, const juce::String& phrase)
{
    juce::StringArray found;
    int start = 0;
    for (int i = 0; i <= text.length(); ++i)
    {
        // A full stop ends a sentence where a blank follows it, not inside "5.0" or "1/8".
        const bool end = i == text.length() || (text[i] == '.' && (i + 1 == text.length() || text[i + 1] == ' '));
        if (! end)
            continue;
        const auto sentence = text.substring (start, i).trim();
        if (sentence.contains (phrase))
            found.add (sentence);
        start = i + 1;
    }
    return found;
}

// The units the product's readouts show after a value ("ms" in "240.0 ms"), as the host
// reads them.
juce::StringArray readoutUnits()
{
    juce::StringArray units;
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    for (auto* parameter : processor->getParameters())
        units.addIfNotAlreadyThere (parameter->getLabel().trim());
    units.removeEmptyStrings();
    return units;
}

struct PdfImage
{
    int page = 0, width = 0, height = 0, xPpi = 0, yPpi = 0;
    juce::String colour, encoding;
};

std::vector<PdfImage> images()
{
    std::vector<PdfImage> found;
    const auto lines = juce::StringArray::fromLines (
        juce::String (run ("pdfimages -list " + quoted (manualFile)).c_str()));
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (const auto& line : lines)
    {
        juce::StringArray fields;
        fields.addTokens (line, " ", {});
        fields.removeEmptyStrings();
        if (fields.size() < 14 || ! fields[0].containsOnly ("0123456789") || fields[2] != "image")
            continue;
        found.push_back ({ fields[0].getIntValue(), fields[3].getIntValue(), fields[4].getIntValue(),
                           fields[12].getIntValue(), fields[13].getIntValue(), fields[5], fields[8] });
    }
    return found;
}
} // namespace

TEST (Manual, ShowsTheEditorAsItFirstOpensSharpAndUncompressedByLoss)
{
    ASSERT_TRUE (manualFile.existsAsFile()) << manualFile.getFullPathName();
    const auto pictures = images();
    ASSERT_EQ (pictures.size(), 1u) << "one picture, the editor";
    const auto& picture = pictures.front();
    EXPECT_EQ (picture.page, 1) << "the window is shown where the manual begins";
    EXPECT_EQ (picture.width, editorWidth * pictureScale);
    EXPECT_EQ (picture.height, editorHeight * pictureScale);
    EXPECT_EQ (picture.colour, "rgb");
    EXPECT_NE (picture.encoding, "jpeg") << "compressed with loss: the panel's fine lines blur";
    EXPECT_GE (picture.xPpi, 200) << "printed, the picture would look soft";
    EXPECT_EQ (picture.xPpi, picture.yPpi) << "stretched";

    // What a reader sees of it: the editor's own colours where the editor paints them.
    const auto folder = juce::File (juce::String ((privateHome() / "manual-picture").string()));
    folder.createDirectory();
    run ("pdfimages -png -f 1 -l 1 " + quoted (manualFile) + " " + quoted (folder.getChildFile ("picture")));
    const auto extracted = folder.getChildFile ("picture-000.png");
    const auto image = juce::ImageFileFormat::loadFrom (extracted);
    ASSERT_TRUE (image.isValid()) << "the picture could not be taken out of the manual";
    extracted.copyFileTo (juce::File (juce::String ((artifactsFolder ("resources") / "manual-picture.png").string())));

    const auto at = [&] (int x, int y) {
        return image.getPixelAt (x * pictureScale + 1, y * pictureScale + 1).getARGB();
    };
    EXPECT_EQ (at (200, 20), 0xFF161616u) << "the editor's background, left of the preset bar";
    EXPECT_EQ (at (editorWidth / 2 - 100, 8), 0xFF2B2B2Bu) << "the preset bar";
    EXPECT_EQ (at (238, 38 + 100), 0xFF181818u) << "the delay panel, between two of its groups";
}

TEST (Manual, GivesTheFoldersOfPresetsAndSettingsAsTheyAreTypedInAShell)
{
    const auto text = flowingText();
    ASSERT_TRUE (text.isNotEmpty());

    // The folders as this build uses them, written from the home folder the way a shell takes them.
    const juce::File config (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    ASSERT_TRUE (config.isDirectory());
    const auto fromConfig = [&] (const juce::File& f) { return "~/.config/" + f.getRelativePathFrom (config); };
    const auto presets = fromConfig (juce::File (PluginPaths::getPresetsDir()));
    const auto settings = fromConfig (PluginPaths::getSettingsOptions().getDefaultFile());

    EXPECT_TRUE (text.contains (presets + "/")) << presets;
    EXPECT_TRUE (text.contains (settings)) << settings;
    EXPECT_TRUE (text.contains ("cp -r ~/.config/")) << "the example command";
    EXPECT_FALSE (text.containsChar (0x02DC)) << "a small tilde instead of \"~\": the path fails in a shell";
}

TEST (Manual, NamesEveryTextOfThePanelAndEachControlBesideItsHostParameter)
{
    const auto text = flowingText();
    ASSERT_TRUE (text.isNotEmpty());

    const auto texts = panelTexts();
    ASSERT_FALSE (texts.isEmpty()) << layoutFile.getFullPathName();
    for (const auto& panelText : texts)
        EXPECT_TRUE (containsWord (text, panelText)) << "the manual never names \"" << panelText << "\"";

    // Each knob and switch by the name the panel writes under it, and its parameter.
    const std::map<juce::String, juce::String> controls {
        { "Time", "TIME" },        { "Time Note", "NOTE" }, { "Delay Sync", "SYNC" }, { "Feedback", "FEEDBACK" },
        { "Modulation", "DEPTH" }, { "Tone", "TONE" },      { "Low Cut", "LOW CUT" }, { "Drive", "DRIVE" },
        { "LR Offset", "OFFSET" }, { "Mix", "MIX" },        { "Output", "OUTPUT" },
    };
    const auto params = panelParameters();
    for (const auto& param : params)
        EXPECT_EQ (controls.count (param), 1u) << "a control for \"" << param << "\" that this test does not know";

    const auto host = hostNames();
    const auto lines = pageLines();
    for (const auto& [param, caption] : controls)
    {
        SCOPED_TRACE (caption);
        EXPECT_TRUE (params.contains (param)) << "no control on the panel";
        EXPECT_TRUE (texts.contains (caption)) << "not written on the panel";
        ASSERT_EQ (host.count (param), 1u) << "the host shows no parameter \"" << param << "\"";
        const auto& hostName = host.at (param);
        bool paired = false;
        for (const auto& line : lines)
            paired = paired || (containsWord (line, caption) && line.contains (hostName));
        EXPECT_TRUE (paired) << "no line names " << caption << " beside \"" << hostName << "\"";
    }
}

TEST (Manual, CarriesEveryFontItUses)
{
    const auto lines = juce::StringArray::fromLines (juce::String (run ("pdffonts " + quoted (manualFile)).c_str()));
    int fonts = 0;
    for (const auto& line : lines)
    {
        // name type encoding emb sub uni object ID
        juce::StringArray fields;
        fields.addTokens (line, " ", {});
        fields.removeEmptyStrings();
        if (fields.size() < 6 || line.startsWith ("name") || line.startsWith ("---"))
            continue;
        ++fonts;
        const auto embedded = fields[fields.size() - 5];
        EXPECT_EQ (embedded, "yes") << "not embedded: " << line;
    }
    EXPECT_GE (fonts, 2) << "the manual's text lies in no font a reader can be given";
}

TEST (Manual, SaysWhatEveryUnitOfAReadoutStandsForUnlessAnyReaderKnowsIt)
{
    const auto text = flowingText();
    ASSERT_TRUE (text.isNotEmpty());
    const juce::StringArray known { "ms", "%", "dB", "Hz" };

    const auto units = readoutUnits();
    ASSERT_TRUE (units.contains ("ms")) << "the product shows no unit the test can see";
    ASSERT_FALSE (units.size() == 2 && units.contains ("%")) << units.joinIntoString (" ").toStdString();
    for (const auto& unit : units)
    {
        if (known.contains (unit))
            continue;
        SCOPED_TRACE (unit);
        EXPECT_TRUE (containsWord (text, unit)) << "the manual never names the unit";
        bool told = false;
        for (const auto& sentence : sentencesWith (text, unit))
            told = told || (containsWord (sentence, unit) && sentence.contains ("short for"));
        EXPECT_TRUE (told) << "no sentence says what " << unit << " is short for";
    }
}

TEST (Manual, TellsWhatThePresetMenuShowsOfAGroupWithoutPresets)
{
    const auto text = flowingText();
    ASSERT_TRUE (text.isNotEmpty());

    // The menu lists a group only while some group holds presets, and one that holds none
    // greyed out: a reader with an empty group must not look for its menu in vain.
    for (const auto& sentence : sentencesWith (text, "menu of its own"))
        EXPECT_TRUE (sentence.contains ("holds presets")) << "every group is promised a menu: " << sentence;

    const auto noPresets = sentencesWith (text, "No presets found");
    ASSERT_FALSE (noPresets.isEmpty()) << "the manual never quotes the menu's \"No presets found\"";
    bool groupsMentioned = false;
    for (const auto& sentence : noPresets)
        groupsMentioned = groupsMentioned || sentence.contains ("groups exist");
    EXPECT_TRUE (groupsMentioned) << "it does not say that groups without presets leave the menu empty";

    bool emptyGroupTold = false;
    for (const auto& sentence : sentencesWith (text, "greyed out"))
        emptyGroupTold = emptyGroupTold || sentence.contains ("group with no preset");
    EXPECT_TRUE (emptyGroupTold) << "it does not say how a group with no preset is listed";
}

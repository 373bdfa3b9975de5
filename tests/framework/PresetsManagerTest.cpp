// The preset store: group files in a presets folder, read back into groups and
// presets, written in place or first, renamed, removed, and new group files.

#include <gtest/gtest.h>

#include "framework/AtomicFileWriter.h"
#include "framework/PlainXml.h"
#include "framework/RackPresetsManager.h"
#include "framework/StateManager.h"
#include "framework/UserFilesLock.h"
#include "tests/framework/FakeRack.h"
#include "tests/support/FifoWatchdog.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnvironment.h"

#include <atomic>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using tarnello::test::FakeRack;

// Builds a group file text with one preset per pair, each storing its value in slots/fake. Every
// preset's own group attribute is "written-group", so the tests can tell it apart from the group
// name the store takes from the root.
juce::String groupFile (const juce::String& name, std::initializer_list<std::pair<const char*, int>> presets)
{
    juce::XmlElement root ("Group");
    root.setAttribute ("name", name);
    for (const auto& [presetName, value] : presets)
    {
        auto* preset = root.createNewChildElement ("Preset");
        preset->setAttribute ("name", presetName);
        preset->setAttribute ("group", "written-group");
        preset->createNewChildElement ("slots")->createNewChildElement ("fake")->setAttribute ("value", value);
    }
    return root.toString();
}

// The names and values of the presets in a group file, in document order.
std::vector<std::pair<juce::String, int>> presetsIn (const juce::File& file)
{
    // A preset without slots or a module child is reported with -1, so presets that carry no state
    // still show up in the list.
    std::vector<std::pair<juce::String, int>> result;
    if (auto root = juce::parseXML (file))
    {
        for (auto* preset : root->getChildIterator())
        {
            int value = -1;
            if (auto* slots = preset->getChildByName ("slots"))
                if (auto* module = slots->getFirstChildElement())
                    value = module->getIntAttribute ("value");
            result.emplace_back (preset->getStringAttribute ("name"), value);
        }
    }
    return result;
}

using Contents = std::vector<std::pair<juce::String, int>>;

// A group of `count` presets with names long enough that the file takes a few pages.
juce::String largeGroupFile (const juce::String& name, int count)
{
    // Each preset name is about 40 characters long, so 40 presets fill more than one 4096-byte
    // page and 3000 make a file that takes a while to read and write.
    juce::XmlElement root ("Group");
    root.setAttribute ("name", name);
    for (int i = 0; i < count; ++i)
    {
        auto* preset = root.createNewChildElement ("Preset");
        preset->setAttribute ("name", "A preset with a long descriptive name " + juce::String (i));
        preset->setAttribute ("group", name);
        preset->createNewChildElement ("slots")->createNewChildElement ("fake")->setAttribute ("value", i);
    }
    return root.toString();
}

// Returns the whole file as bytes, for checks that a failed write left the file unchanged byte for
// byte.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

class PresetStore : public ::testing::Test
{
protected:
    FakeRack rack;
    // The save and load callbacks forward to the fake rack, whose value is what the presets store.
    // A test may replace these callbacks with its own.
    StateManager stateManager { 32, [this] (juce::XmlElement* e) { rack.save (e); },
                                [this] (juce::XmlElement* e) { rack.load (e); }, [] {} };
    juce::File folder;
    std::unique_ptr<RackPresetsManager> store;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets its own folder, named after the test. The folder is deleted first so that
        // files left by an earlier run cannot show up in the listing.
        folder = juce::File (juce::String ((tarnello::test::privateHome() / "presets").string()))
                     .getChildFile (juce::String (info->name()));
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        // The store is created only after the folder exists, with the folder as its presets
        // folder.
        store = std::make_unique<RackPresetsManager> (&stateManager, "tarnello", folder.getFullPathName());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const juce::String& fileName, const juce::String& text)
    {
        auto file = folder.getChildFile (fileName);
        // The parent is created first so that names such as "sub/deep.presets" can be written. A
        // failed write is reported but does not stop the test.
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    // Makes the preset of that name current, as picking it from the menu does.
    void pick (const juce::String& name, const juce::String& group)
    {
        // parsePresets reads the folder only when the list is not already parsed. A caller that
        // has changed files since the last read must clear parsed first, as several tests do.
        store->parsePresets();
        for (auto* preset : store->presets)
            if (preset->name == name && preset->groupName == group)
                return store->loadStateFromPreset (preset->index);
        // This is reached only when no preset matches both names. FAIL returns from this helper
        // only; the test that called it goes on.
        FAIL() << "no preset " << name << " in " << group;
    }

    static juce::Time localTime (int year, int month, int day, int hours, int minutes, int seconds)
    {
        // juce::Time counts months from 0 here, so month 1 is February; the final true makes the
        // time local.
        return juce::Time (year, month, day, hours, minutes, seconds, 0, true);
    }
};
} // namespace

TEST_F (PresetStore, TwoGroupFilesListTheFirstFilesPresetsThenTheSecondsWithConsecutiveIndices)
{
    // b is written before a, yet a is listed first: groups follow their file names, not the order
    // in which the files were made.
    write ("b.presets", groupFile ("Beta", { { "B1", 3 } }));
    write ("a.presets", groupFile ("Alpha", { { "A1", 1 }, { "A2", 2 } }));

    store->parsePresets();

    ASSERT_EQ (store->groups.size(), 2);
    EXPECT_EQ (store->groups[0].name, "Alpha");
    EXPECT_EQ (store->groups[0].file, folder.getChildFile ("a.presets").getFullPathName());
    EXPECT_EQ (store->groups[1].name, "Beta");

    struct Expected
    {
        const char* name;
        int groupIndex;
        const char* groupName;
        int value;
    };
    // Preset indices run across groups: Alpha's two presets take 0 and 1, and Beta's single preset
    // takes 2.
    const Expected expected[] = { { "A1", 0, "Alpha", 1 }, { "A2", 0, "Alpha", 2 }, { "B1", 1, "Beta", 3 } };
    ASSERT_EQ (store->presets.size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const auto& p = *store->presets[i];
        EXPECT_EQ (p.name, expected[i].name);
        EXPECT_EQ (p.index, i);
        EXPECT_EQ (p.groupIndex, expected[i].groupIndex);
        // The group's own name, not the preset's "group" attribute.
        EXPECT_EQ (p.groupName, expected[i].groupName);
        ASSERT_NE (p.state, nullptr);
        EXPECT_EQ (p.state->getTagName(), "Preset");
        EXPECT_EQ (p.state->getChildByName ("slots")->getFirstChildElement()->getIntAttribute ("value"),
                   expected[i].value);
    }
}

TEST_F (PresetStore, FileOfAnotherRootIsListedAsAGroupWithNoPresets)
{
    // A file whose root is not Group still gives a group under its name attribute, but none of its
    // presets are listed. A Group root without a name gives an empty group name.
    write ("a-bank.presets", "<Bank name=\"Old Bank\"><Preset name=\"Hidden\"><slots/></Preset></Bank>");
    write ("b-noname.presets", "<Group><Preset name=\"Nameless\"><slots/></Preset></Group>");

    store->parsePresets();

    ASSERT_EQ (store->groups.size(), 2);
    EXPECT_EQ (store->groups[0].name, "Old Bank");
    EXPECT_EQ (store->groups[1].name, "");
    ASSERT_EQ (store->presets.size(), 1);
    EXPECT_EQ (store->presets[0]->name, "Nameless");
    EXPECT_EQ (store->presets[0]->index, 0);
    EXPECT_EQ (store->presets[0]->groupIndex, 1);
}

TEST_F (PresetStore, TagsAreReadIgnoringCase)
{
    // Group and Preset tags match in any case. The Other element is skipped, and indices count
    // presets only, so "two" gets index 1.
    write ("lower.presets", "<group name=\"G\"><preset name=\"one\"><slots/></preset>"
                            "<Other name=\"skipped\"/><PRESET name=\"two\"/></group>");

    store->parsePresets();

    ASSERT_EQ (store->presets.size(), 2);
    EXPECT_EQ (store->presets[0]->name, "one");
    EXPECT_EQ (store->presets[1]->name, "two");
    EXPECT_EQ (store->presets[1]->index, 1);
}

TEST_F (PresetStore, FilesThatCannotBeReadAreSkipped)
{
    write ("good.presets", groupFile ("Good", { { "P", 1 } }));
    write ("not-xml.presets", "this is not XML");
    write ("empty.presets", "");
    // These files fail to parse, and each must be skipped without its group showing up at all.
    write ("truncated.presets", "<Group name=\"Cut\"><Preset name=\"P\"><slo");
    {
        // Nested far deeper than a parser that recurses per level can follow.
        juce::MemoryOutputStream deep;
        deep << "<Group name=\"Deep\"><Preset name=\"P\">";
        for (int i = 0; i < 200000; ++i)
            deep << "<slots>";
        write ("nested.presets", deep.toString());
    }
    // These bytes are not text at all and start with a zero byte.
    const char binary[] = { '\x00', '\xff', '\x7f', '<', '\x01' };
    ASSERT_TRUE (folder.getChildFile ("binary.presets").replaceWithData (binary, sizeof (binary)));
    // A link to a file that does not exist cannot be read, so it is skipped like the rest.
    ASSERT_EQ (symlink ("/nonexistent/target.presets",
                        folder.getChildFile ("dangling.presets").getFullPathName().toRawUTF8()),
               0);
    // Not listed: a subfolder's files, a folder named like a group file, another extension.
    write ("sub/deep.presets", groupFile ("Deep", { { "D", 1 } }));
    write ("folder.presets/inner.presets", groupFile ("Inner", { { "I", 1 } }));
    write ("notes.txt", groupFile ("Text", { { "T", 1 } }));

    store->parsePresets();

    // Of all these files only good.presets gives a group: the listing neither enters subfolders
    // nor takes other extensions.
    ASSERT_EQ (store->groups.size(), 1);
    EXPECT_EQ (store->groups[0].name, "Good");
    ASSERT_EQ (store->presets.size(), 1);
    EXPECT_EQ (store->presets[0]->name, "P");
}

TEST_F (PresetStore, MissingFolderListsNothing)
{
    // A store pointed at a folder that does not exist lists no groups and no presets instead of
    // failing.
    RackPresetsManager missing (&stateManager, "tarnello", folder.getChildFile ("absent").getFullPathName());
    missing.parsePresets();
    EXPECT_TRUE (missing.groups.isEmpty());
    EXPECT_TRUE (missing.presets.isEmpty());
}

TEST_F (PresetStore, FolderIsReadOnceUntilAWrite)
{
    write ("a.presets", groupFile ("A", { { "P", 1 } }));
    store->parsePresets();
    EXPECT_TRUE (store->parsed);

    // A file added after the listing is not seen, because the folder is read once and the list is
    // kept while parsed stays true.
    write ("b.presets", groupFile ("B", { { "Q", 2 } }));
    store->parsePresets();
    EXPECT_EQ (store->groups.size(), 1);

    // A successful save clears parsed, so the next parsePresets reads the folder again. It then
    // finds b.presets and the new preset: 2 groups and 3 presets.
    ASSERT_TRUE (store->saveStateToPreset (0, "New"));
    EXPECT_FALSE (store->parsed);
    store->parsePresets();
    EXPECT_EQ (store->groups.size(), 2);
    EXPECT_EQ (store->presets.size(), 3);
}

TEST_F (PresetStore, LoadingAPresetMakesItCurrentAndLoadsItsState)
{
    write ("a.presets", groupFile ("Alpha", { { "A1", 11 }, { "A2", 22 } }));
    store->parsePresets();

    // Index 1 is A2. Its value 22 reaches the rack through the load callback, with the Preset
    // element as the root.
    store->loadStateFromPreset (1);

    EXPECT_EQ (rack.value, 22);
    EXPECT_EQ (rack.lastLoadedRootTag, "Preset");
    const auto& current = store->currentPreset;
    EXPECT_EQ (current.name, "A2");
    EXPECT_EQ (current.index, 1);
    EXPECT_EQ (current.groupName, "Alpha");
    EXPECT_EQ (current.groupIndex, 0);
    ASSERT_NE (current.state, nullptr);
    // currentPreset holds its own state object, separate from the listed preset's.
    EXPECT_NE (current.state.get(), store->presets[1]->state.get());

    // Indices outside the list are ignored: no further load happens and the current preset stays
    // as it was.
    for (int outside : { -1, 2, 1000 })
    {
        store->loadStateFromPreset (outside);
        EXPECT_EQ (rack.loads, 1) << outside;
        EXPECT_EQ (store->currentPreset.name, "A2") << outside;
    }
}

TEST_F (PresetStore, SavingUnderANewNamePutsThePresetFirst)
{
    const auto file = write ("a.presets", groupFile ("Alpha", { { "Old", 1 } }));
    store->parsePresets();
    rack.value = 5;

    // The rack's value 5 is saved as a new preset named "New".
    ASSERT_TRUE (store->saveStateToPreset (0, "New"));

    // A preset with a new name goes to the front of the group, before the existing Old.
    EXPECT_EQ (presetsIn (file), (Contents { { "New", 5 }, { "Old", 1 } }));
    auto root = juce::parseXML (file);
    auto* saved = root->getFirstChildElement();
    // The saved element carries exactly two attributes, name and then group, and group holds the
    // group's own name.
    ASSERT_EQ (saved->getNumAttributes(), 2);
    EXPECT_EQ (saved->getAttributeName (0), "name");
    EXPECT_EQ (saved->getAttributeName (1), "group");
    EXPECT_EQ (saved->getStringAttribute ("group"), "Alpha");

    const auto& current = store->currentPreset;
    EXPECT_EQ (current.name, "New");
    // The new preset's index stays -1 until the list is read again.
    EXPECT_EQ (current.index, -1);
    EXPECT_EQ (current.groupName, "Alpha");
    EXPECT_EQ (current.groupIndex, 0);
    ASSERT_NE (current.state, nullptr);
    EXPECT_TRUE (current.state->isEquivalentTo (saved, false));

    // The index is found again once the list is re-read.
    store->matchOnLoadPluginWithPreset();
    EXPECT_EQ (store->currentPreset.index, 0);
    EXPECT_EQ (store->presets[0]->name, "New");
}

TEST_F (PresetStore, SavingUnderAnExistingNameReplacesItsContentInPlace)
{
    // Besides its slots, B carries an extra attribute and an extra child.
    const auto file =
        write ("a.presets",
               "<Group name=\"Alpha\"><Preset name=\"A\"/>"
               "<Preset name=\"B\" group=\"Alpha\" note=\"kept\"><slots><fake value=\"1\"/></slots><extra/></Preset>"
               "<Preset name=\"C\"/></Group>");
    store->parsePresets();
    rack.value = 9;

    ASSERT_TRUE (store->saveStateToPreset (0, "B"));

    // B keeps its place between A and C and now holds 9; A and C have no slots, which is why they
    // show -1.
    EXPECT_EQ (presetsIn (file), (Contents { { "A", -1 }, { "B", 9 }, { "C", -1 } }));
    auto root = juce::parseXML (file);
    auto* replaced = root->getChildElement (1);
    // The replaced preset keeps its attributes, but its children are replaced by the saved state:
    // extra is gone and only slots remains.
    EXPECT_EQ (replaced->getStringAttribute ("note"), "kept");
    EXPECT_EQ (replaced->getNumChildElements(), 1);
}

TEST_F (PresetStore, GroupFilesAreWrittenWithTheXmlDeclarationAndCrLfLineEnds)
{
    const auto file = write ("a.presets", groupFile ("Alpha", {}));
    store->parsePresets();
    ASSERT_TRUE (store->saveStateToPreset (0, "New"));

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Group name=\"Alpha\">\r\n"))
        << text;
    EXPECT_TRUE (text.endsWith ("</Group>\r\n"));
    // Every line feed must follow a carriage return. The first line feed comes after the
    // declaration, so i − 1 is never negative.
    for (int i = text.indexOfChar ('\n'); i >= 0; i = text.indexOfChar (i + 1, '\n'))
        ASSERT_EQ (text[i - 1], '\r') << "bare line feed at " << i;
}

TEST_F (PresetStore, SavingIntoAGroupThatCannotTakeItChangesNothing)
{
    write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    // This file's root is not Group, so the group is listed but cannot take presets.
    const auto bank = write ("b.presets", "<Bank name=\"Bank\"/>");
    store->parsePresets();
    // P in Alpha becomes current, so each refusal below can be checked against it.
    store->loadStateFromPreset (0);
    const auto before = bank.loadFileAsString();

    // A file that no longer reads, after the list was made.
    const auto broken = write ("c.presets", groupFile ("Broken", {}));
    // Clearing parsed makes the store list c.presets. The file is broken only after that, so it
    // fails when a save reads it again.
    store->parsed = false;
    store->parsePresets();
    ASSERT_TRUE (broken.replaceWithText ("not XML"));

    struct Case
    {
        const char* what;
        int groupIndex;
        const char* name;
    };
    // Index 3 is past the three groups, index 1 is the Bank file and index 2 the broken one. Empty
    // and blank names are refused for any group.
    const Case cases[] = {
        { "index past the end", 3, "X" }, { "negative index, new name", -1, "X" },
        { "root is not Group", 1, "X" },  { "file does not parse", 2, "X" },
        { "empty name", 0, "" },          { "blank name", 0, "  " },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (store->saveStateToPreset (c.groupIndex, c.name)) << c.what;
        EXPECT_EQ (store->currentPreset.name, "P") << c.what;
        EXPECT_EQ (store->currentPreset.index, 0) << c.what;
        EXPECT_EQ (store->currentPreset.groupName, "Alpha") << c.what;
    }
    // Neither the Bank file nor the broken file was rewritten, and Alpha still holds only P.
    EXPECT_EQ (bank.loadFileAsString(), before);
    EXPECT_EQ (broken.loadFileAsString(), "not XML");
    EXPECT_EQ (presetsIn (folder.getChildFile ("a.presets")), (Contents { { "P", 1 } }));
}

TEST_F (PresetStore, FailedWriteIsReportedAndLeavesTheCurrentPresetAndTheFile)
{
    // Readable, but the temporary file JUCE writes beside it needs a longer name
    // than the file system allows, so every write of it fails.
    const auto longName = juce::String::repeatedString ("g", 245) + ".presets";
    const auto file = folder.getChildFile (longName);
    {
        // The file is written through a stream, because replaceWithText writes a temporary file
        // beside the target first and would fail here as well.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out.writeText (groupFile ("Long", { { "P", 1 }, { "Q", 2 } }), false, false, nullptr);
    }
    const auto before = file.loadFileAsString();
    pick ("P", "Long");
    ASSERT_EQ (store->currentPreset.name, "P");
    rack.value = 42;

    // Each of the five operations writes this file, and each fails and reports false.
    EXPECT_FALSE (store->saveStateToPreset (0, "New"));
    EXPECT_FALSE (store->saveStateToPreset (0, "P"));
    EXPECT_FALSE (store->updateCurrentPreset());
    EXPECT_FALSE (store->renameCurrentPreset ("Renamed"));
    EXPECT_FALSE (store->removePreset());

    const auto& current = store->currentPreset;
    EXPECT_EQ (current.name, "P");
    EXPECT_EQ (current.index, 0);
    EXPECT_EQ (current.groupName, "Long");
    EXPECT_EQ (current.groupIndex, 0);
    EXPECT_EQ (current.state->getChildByName ("slots")->getFirstChildElement()->getIntAttribute ("value"), 1);
    EXPECT_EQ (file.loadFileAsString(), before);
    // Nothing was written, so the list stays parsed and is not read again.
    EXPECT_TRUE (store->parsed);
}

TEST_F (PresetStore, RemoveAndRenameDoNothingWithoutACurrentGroup)
{
    const auto file = write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    const auto before = file.loadFileAsString();
    store->parsePresets();
    // A name alone, with no group name or index, leaves no group to remove the preset from or
    // rename it in.
    store->currentPreset.name = "P";

    EXPECT_FALSE (store->removePreset());
    EXPECT_FALSE (store->renameCurrentPreset ("New"));
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (store->currentPreset.name, "P");
}

TEST_F (PresetStore, RemoveAndRenameOfAPresetNoLongerInItsFileWriteNothingAndForgetItWhileUpdateStoresItAgain)
{
    const auto file = write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    // Restores P, clears parsed so that pick sees it, makes P current, and then rewrites the file
    // without P.
    const auto pickThenLoseIt = [&] {
        ASSERT_TRUE (file.replaceWithText (groupFile ("Alpha", { { "P", 1 } })));
        store->parsed = false;
        pick ("P", "Alpha");
        // Another instance removes it.
        ASSERT_TRUE (file.replaceWithText (groupFile ("Alpha", { { "Other", 2 } })));
    };

    struct Case
    {
        const char* what;
        std::function<bool()> operation;
    };
    const Case cases[] = {
        { "rename", [this] { return store->renameCurrentPreset ("New"); } },
        { "remove", [this] { return store->removePreset(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        pickThenLoseIt();
        const auto before = file.loadFileAsString();

        rack.value = 9;
        EXPECT_FALSE (c.operation());
        // Rename and remove both refuse with the same reason and forget the current preset, since
        // the preset it names is no longer in the file.
        EXPECT_EQ (store->getLastFailure(), "The preset is no longer in its group");
        EXPECT_EQ (file.loadFileAsString(), before);
        EXPECT_EQ (store->currentPreset.name, "");
        EXPECT_EQ (store->currentPreset.groupName, "");
    }

    // Update stores the sound under the name the bar shows, first in its group, as a
    // save under that name would.
    pickThenLoseIt();
    // Unlike rename and remove, update writes P again, first in its group, and P stays current.
    rack.value = 9;
    EXPECT_TRUE (store->updateCurrentPreset());
    EXPECT_EQ (presetsIn (file), (Contents { { "P", 9 }, { "Other", 2 } }));
    EXPECT_EQ (store->currentPreset.name, "P");
    EXPECT_EQ (store->currentPreset.groupName, "Alpha");
    // A successful operation clears the last failure.
    EXPECT_EQ (store->getLastFailure(), "");
}

TEST_F (PresetStore, RenamedPresetGoesByItsNewNameForUpdateAndRemove)
{
    const auto file = write ("a.presets", groupFile ("Alpha", { { "Keep", 1 }, { "Old", 2 } }));
    pick ("Old", "Alpha");

    // After the rename the current preset's state carries the new name too, so update and remove
    // look for New in the file.
    ASSERT_TRUE (store->renameCurrentPreset ("New"));
    EXPECT_EQ (store->currentPreset.name, "New");
    EXPECT_EQ (store->currentPreset.state->getStringAttribute ("name"), "New");
    EXPECT_EQ (presetsIn (file), (Contents { { "Keep", 1 }, { "New", 2 } }));
    // The rename wrote the file, so parsed is cleared.
    EXPECT_FALSE (store->parsed);

    rack.value = 7;
    ASSERT_TRUE (store->updateCurrentPreset());
    EXPECT_EQ (presetsIn (file), (Contents { { "Keep", 1 }, { "New", 7 } }));

    ASSERT_TRUE (store->removePreset());
    EXPECT_EQ (presetsIn (file), (Contents { { "Keep", 1 } }));
}

TEST_F (PresetStore, UpdateFindsTheGroupByNameWhenItsIndexIsStale)
{
    const auto beta = write ("x.presets", groupFile ("Beta", { { "P", 1 } }));
    const auto gamma = write ("y.presets", groupFile ("Gamma", { { "P", 2 } }));
    pick ("P", "Gamma");
    // Gamma is the second of the two files, x and y.
    ASSERT_EQ (store->currentPreset.groupIndex, 1);

    // A new group sorts first, so Gamma moves to index 2 and index 1 is Beta's.
    const auto alpha = store->createGroupFile ("Alpha");
    ASSERT_TRUE (alpha.existsAsFile());

    rack.value = 30;
    // Update finds Gamma by the current group name and writes there, not into Beta at the stale
    // index. It also corrects groupIndex to 2.
    ASSERT_TRUE (store->updateCurrentPreset());
    EXPECT_EQ (presetsIn (gamma), (Contents { { "P", 30 } }));
    EXPECT_EQ (presetsIn (beta), (Contents { { "P", 1 } }));
    EXPECT_EQ (presetsIn (alpha), Contents {});
    EXPECT_EQ (store->currentPreset.groupIndex, 2);
    EXPECT_EQ (store->currentPreset.groupName, "Gamma");

    // After a host state load both indices are -1; the dialog's own call still lands in Gamma.
    store->currentPreset.index = -1;
    store->currentPreset.groupIndex = -1;
    rack.value = 31;
    // Even with groupIndex at -1, saving under the current preset's name lands in its group, found
    // by name.
    ASSERT_TRUE (store->saveStateToPreset (store->currentPreset.groupIndex, store->currentPreset.name));
    EXPECT_EQ (presetsIn (gamma), (Contents { { "P", 31 } }));
    EXPECT_EQ (presetsIn (beta), (Contents { { "P", 1 } }));

    // Update likewise finds the group by its name when the index is -1.
    store->currentPreset.groupIndex = -1;
    rack.value = 32;
    ASSERT_TRUE (store->updateCurrentPreset());
    EXPECT_EQ (presetsIn (gamma), (Contents { { "P", 32 } }));
}

TEST_F (PresetStore, UpdateWithoutACurrentPresetOrItsGroupDoesNothing)
{
    const auto file = write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    // Nothing is current yet, so update refuses.
    EXPECT_FALSE (store->updateCurrentPreset());

    // Names alone (from a host's state) of a group that is not there: nothing to write
    // into, and nothing current any more.
    store->currentPreset.name = "P";
    store->currentPreset.groupName = "Gone";
    EXPECT_FALSE (store->updateCurrentPreset());
    EXPECT_EQ (presetsIn (file), (Contents { { "P", 1 } }));
    // The group named in the current preset cannot be found, so update reports why and clears the
    // group name.
    EXPECT_EQ (store->getLastFailure(), "The group file is gone");
    EXPECT_EQ (store->currentPreset.groupName, "");
}

TEST_F (PresetStore, MatchingAfterAStateLoadFindsTheIndicesOrForgetsThePreset)
{
    write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    write ("b.presets", groupFile ("Beta", { { "P", 2 }, { "Q", 3 } }));

    struct Case
    {
        const char* name;
        const char* group;
        int index;
        int groupIndex;
        const char* nameAfter;
    };
    // The overall indices are P in Alpha 0, P in Beta 1 and Q in Beta 2. A preset not found in the
    // named group clears the name and leaves both indices at -1. The same happens with an empty
    // name.
    const Case cases[] = {
        { "Q", "Beta", 2, 1, "Q" },   { "P", "Beta", 1, 1, "P" },  { "P", "Gone", -1, -1, "" },
        { "Q", "Alpha", -1, -1, "" }, { "", "Alpha", -1, -1, "" },
    };

    for (const auto& c : cases)
    {
        // Each case starts from a reset current preset.
        store->currentPreset.reset();
        store->currentPreset.name = c.name;
        store->currentPreset.groupName = c.group;
        store->matchOnLoadPluginWithPreset();
        EXPECT_EQ (store->currentPreset.index, c.index) << c.name << " in " << c.group;
        EXPECT_EQ (store->currentPreset.groupIndex, c.groupIndex) << c.name << " in " << c.group;
        EXPECT_EQ (store->currentPreset.name, c.nameAfter) << c.name << " in " << c.group;
    }

    // An index already known is kept as it is.
    store->currentPreset.name = "Anything";
    store->currentPreset.groupName = "Alpha";
    store->currentPreset.index = 0;
    // With index 0 already set, matching does no lookup, so even a name that no group holds is
    // kept.
    store->matchOnLoadPluginWithPreset();
    EXPECT_EQ (store->currentPreset.name, "Anything");
}

TEST_F (PresetStore, GroupLookupsMatchTheNameExactly)
{
    const auto file = write ("a.presets", groupFile ("Alpha", {}));
    // Both files are named Alpha; the lookups take the first one, a.presets.
    write ("b.presets", groupFile ("Alpha", {}));
    store->parsePresets();

    EXPECT_TRUE (store->existsGroup ("Alpha"));
    // Case and trailing blanks both count: only the exact name matches.
    EXPECT_FALSE (store->existsGroup ("alpha"));
    EXPECT_FALSE (store->existsGroup ("Alpha "));
    EXPECT_EQ (store->getFileFromGroupName ("Alpha"), file.getFullPathName());
    EXPECT_EQ (store->getFileFromGroupName ("ALPHA"), "");
}

TEST_F (PresetStore, RemovingAGroupDeletesItsFile)
{
    const auto a = write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    const auto b = write ("b.presets", groupFile ("Beta", { { "Q", 1 } }));
    store->parsePresets();

    // Indices outside the two groups are refused, and parsed stays set because nothing was
    // written.
    EXPECT_FALSE (store->removeGroup (2));
    EXPECT_FALSE (store->removeGroup (-1));
    EXPECT_TRUE (store->parsed);

    // Deleting a group file clears parsed. After a new read Beta is the only group, and its
    // preset's groupIndex moves down to 0.
    EXPECT_TRUE (store->removeGroup (0));
    EXPECT_FALSE (a.exists());
    EXPECT_TRUE (b.exists());
    EXPECT_FALSE (store->parsed);
    store->parsePresets();
    ASSERT_EQ (store->groups.size(), 1);
    EXPECT_EQ (store->groups[0].name, "Beta");
    EXPECT_EQ (store->presets[0]->groupIndex, 0);
}

TEST_F (PresetStore, RemovingTheCurrentPresetsGroupForgetsTheCurrentPreset)
{
    write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    const auto beta = write ("b.presets", groupFile ("Beta", { { "Q", 2 } }));
    pick ("P", "Alpha");

    // Another group goes: the current preset stays, and Update still reaches Alpha.
    ASSERT_TRUE (store->removeGroup (1));
    EXPECT_FALSE (beta.exists());
    EXPECT_EQ (store->currentPreset.name, "P");
    EXPECT_EQ (store->currentPreset.groupName, "Alpha");

    // The list is read again after Beta's removal, which leaves Alpha as group 0.
    store->parsePresets();
    ASSERT_TRUE (store->removeGroup (0));
    // Removing the current preset's group forgets the current preset entirely, so update has no
    // group to write into.
    EXPECT_EQ (store->currentPreset.name, "");
    EXPECT_EQ (store->currentPreset.groupName, "");
    EXPECT_EQ (store->currentPreset.groupIndex, -1);
    EXPECT_FALSE (store->updateCurrentPreset());
    // No group file is left, so the failed update did not create one.
    EXPECT_TRUE (
        juce::File (store->presetsFolder).findChildFiles (juce::File::findFiles, false, "*.presets").isEmpty());
}

TEST_F (PresetStore, RenamingAGroupRewritesItsFileAndTheCurrentPresetsGroup)
{
    const auto alpha = write ("a.presets", groupFile ("Alpha", { { "P", 1 }, { "Q", 2 } }));
    const auto beta = write ("b.presets", groupFile ("Beta", { { "R", 3 } }));
    pick ("P", "Alpha");

    // The name is trimmed, so Beta's file ends up named "Delta". Renaming a group other than the
    // current preset's leaves the current group name as it was.
    ASSERT_TRUE (store->renameGroup (1, "  Delta "));
    EXPECT_EQ (store->currentPreset.groupName, "Alpha") << "another group was renamed";
    EXPECT_FALSE (store->parsed);

    store->parsePresets();
    // Renaming the current preset's group carries the new name into the current preset.
    ASSERT_TRUE (store->renameGroup (0, "Gamma"));
    EXPECT_EQ (store->currentPreset.groupName, "Gamma");

    const auto root = juce::parseXML (alpha);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("name"), "Gamma");
    // The rename rewrites only the root's name: both presets stay where they were and the
    // declaration is written again.
    EXPECT_EQ (presetsIn (alpha), (Contents { { "P", 1 }, { "Q", 2 } }));
    EXPECT_TRUE (alpha.loadFileAsString().startsWith ("<?xml"));
    EXPECT_EQ (juce::parseXML (beta)->getStringAttribute ("name"), "Delta");

    // Update after the rename writes into the renamed file, under the preset's own name.
    rack.value = 9;
    // Update reaches the renamed file through the group's new name and replaces P there.
    ASSERT_TRUE (store->updateCurrentPreset());
    EXPECT_EQ (presetsIn (alpha), (Contents { { "P", 9 }, { "Q", 2 } }));
    // The list is read again, and it shows only the new name.
    store->parsePresets();
    EXPECT_TRUE (store->existsGroup ("Gamma"));
    EXPECT_FALSE (store->existsGroup ("Alpha"));
}

TEST_F (PresetStore, RenamingAGroupRefusesWhatItCannotDo)
{
    const auto alpha = write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    write ("b.presets", groupFile ("Beta", {}));
    const auto bank = write ("c.presets", "<Bank name=\"Bank\"/>");
    store->parsePresets();
    ASSERT_EQ (store->groups.size(), 3);
    const auto alphaText = alpha.loadFileAsString();

    struct Case
    {
        int group;
        const char* name;
    };
    // Refused here: empty and blank names, a name another group has, the group's own current name,
    // an index past the end, a negative index, and the Bank file whose root is not Group. None of
    // these writes anything, so parsed stays set.
    for (const auto& c : { Case { 0, "" }, Case { 0, "   " }, Case { 0, "Beta" }, Case { 0, "Alpha" },
                           Case { 3, "New" }, Case { -1, "New" }, Case { 2, "New" } })
    {
        EXPECT_FALSE (store->renameGroup (c.group, c.name)) << c.group << " '" << c.name << "'";
        EXPECT_TRUE (store->parsed);
    }
    EXPECT_EQ (alpha.loadFileAsString(), alphaText);
    EXPECT_EQ (bank.loadFileAsString(), "<Bank name=\"Bank\"/>");

    // Names are taken only exactly: a name that differs in case is free.
    EXPECT_TRUE (store->renameGroup (0, "beta"));
    EXPECT_EQ (juce::parseXML (alpha)->getStringAttribute ("name"), "beta");
}

TEST_F (PresetStore, NewGroupFileNameRunsTheLocalTimeFiguresTogether)
{
    struct Case
    {
        int year, month, day, hours, minutes, seconds;
        const char* expected;
    };
    // The figures run together without padding: year, day of the year counted from 0, hours,
    // minutes and seconds. Month 1 is February, so 15 February is day 31 + 14 = 45, and the
    // figures are 2026, 45, 9, 5, 7.
    const Case cases[] = {
        { 2026, 1, 15, 9, 5, 7, "tarnello-202645957.presets" }, // day 45 counted from 0
        { 2026, 0, 1, 0, 0, 0, "tarnello-20260000.presets" },
        { 2025, 11, 31, 23, 59, 59, "tarnello-2025364235959.presets" },
        { 2024, 11, 31, 12, 0, 30, "tarnello-202436512030.presets" }, // a leap year
    };

    // 31 December is day 364 in 2025 but day 365 in the leap year 2024.
    for (const auto& c : cases)
        EXPECT_EQ (PresetsManager::groupFileNameFor ("tarnello",
                                                     localTime (c.year, c.month, c.day, c.hours, c.minutes, c.seconds)),
                   juce::String (c.expected));
}

TEST_F (PresetStore, NewGroupFileHoldsOnlyTheTrimmedNameAndIsListed)
{
    store->parsePresets();
    // The group name is trimmed before it is stored; the file name comes from the given time
    // alone.
    const auto file = store->createGroupFile ("  My Group  ", localTime (2026, 1, 15, 9, 5, 7));

    EXPECT_EQ (file, folder.getChildFile ("tarnello-202645957.presets"));
    ASSERT_TRUE (file.existsAsFile());
    // A new group file holds only the declaration and an empty Group element with the name.
    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Group name=\"My Group\"/>\r\n");
    // Creating a file clears parsed, so the next listing shows the new group.
    EXPECT_FALSE (store->parsed);
    store->parsePresets();
    EXPECT_TRUE (store->existsGroup ("My Group"));

    for (const char* blank : { "", "   " })
        EXPECT_EQ (store->createGroupFile (blank), juce::File()) << "'" << blank << "'";
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetStore, NewGroupNeverOverwritesAGroupOfTheSameFileName)
{
    const auto now = localTime (2026, 1, 15, 9, 5, 7);
    const auto first = store->createGroupFile ("One", now);
    store->parsePresets();
    rack.value = 3;
    // A preset is saved into the first file, so an overwrite of that file would show.
    ASSERT_TRUE (store->saveStateToPreset (0, "Kept"));

    const auto second = store->createGroupFile ("Two", now);
    const auto third = store->createGroupFile ("Three", now);

    // A file name that is already taken gets -2, then -3, appended, and the first file keeps its
    // preset.
    EXPECT_EQ (second.getFileName(), "tarnello-202645957-2.presets");
    EXPECT_EQ (third.getFileName(), "tarnello-202645957-3.presets");
    EXPECT_EQ (presetsIn (first), (Contents { { "Kept", 3 } }));

    // Day 1 at 11:05:07 and day 11 at 1:05:07 give the same figures.
    const auto dayOne = localTime (2026, 0, 2, 11, 5, 7);
    const auto dayEleven = localTime (2026, 0, 12, 1, 5, 7);
    ASSERT_EQ (PresetsManager::groupFileNameFor ("tarnello", dayOne),
               PresetsManager::groupFileNameFor ("tarnello", dayEleven));
    const auto early = store->createGroupFile ("Early", dayOne);
    store->parsePresets();
    int earlyIndex = -1;
    // Early's index depends on where its file name sorts, so the group is looked up by name.
    for (int i = 0; i < store->groups.size(); ++i)
        if (store->groups[i].name == "Early")
            earlyIndex = i;
    rack.value = 4;
    ASSERT_TRUE (store->saveStateToPreset (earlyIndex, "E"));

    // Late maps to the same file name as Early, so it must get another one and leave Early's file
    // and preset as they are.
    const auto late = store->createGroupFile ("Late", dayEleven);
    EXPECT_NE (early, late);
    EXPECT_EQ (juce::parseXML (early)->getStringAttribute ("name"), "Early");
    EXPECT_EQ (presetsIn (early), (Contents { { "E", 4 } }));

    store->parsePresets();
    juce::StringArray names;
    for (const auto& g : store->groups)
        names.add (g.name);
    // The names are sorted case-sensitively, so the check does not depend on the order of the
    // files.
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), "Early,Late,One,Three,Two");
}

TEST_F (PresetStore, NewGroupThatCannotBeWrittenGivesNoFile)
{
    const auto blocker = write ("regular-file", "not a folder");
    // The presets folder would lie under a regular file, so it can never be made.
    RackPresetsManager blocked (&stateManager, "tarnello", blocker.getChildFile ("Presets").getFullPathName());

    // createGroupFile signals failure with an empty File and leaves the blocking file as it was.
    EXPECT_EQ (blocked.createGroupFile ("Group"), juce::File());
    EXPECT_TRUE (blocker.existsAsFile());
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
}

TEST_F (PresetStore, SavingAndLoadingHoldTheStateLock)
{
    write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    store->parsePresets();

    // What a host thread would see while the callbacks run.
    auto lockTakenElsewhere = [this] {
        std::atomic<bool> entered { false };
        std::thread host ([&] {
            if (stateManager.stateLock.tryEnter())
            {
                entered = true;
                stateManager.stateLock.exit();
            }
        });
        host.join();
        return ! entered.load();
    };

    bool heldWhileSaving = false, heldWhileLoading = false;
    // Both callbacks are replaced so that, while they run, they note whether the lock is held and
    // then do their usual work.
    stateManager.saveState = [&] (juce::XmlElement* e) {
        heldWhileSaving = lockTakenElsewhere();
        rack.save (e);
    };
    stateManager.loadState = [&] (juce::XmlElement* e) {
        heldWhileLoading = lockTakenElsewhere();
        rack.load (e);
    };

    store->loadStateFromPreset (0);
    ASSERT_TRUE (store->saveStateToPreset (0, "New"));

    EXPECT_TRUE (heldWhileLoading);
    EXPECT_TRUE (heldWhileSaving);
    // After both calls the lock is free again.
    EXPECT_FALSE (lockTakenElsewhere());
}

//==============================================================================
// Every operation acts on the preset or group the user chose, and on nothing else.

TEST_F (PresetStore, RenameToANameTakenInTheGroupIsRefusedSoUpdateAndRemoveHitOnlyTheCurrentPreset)
{
    const auto file = write ("a.presets", groupFile ("Alpha", { { "Dirty", 70 }, { "Clean", 50 } }));
    pick ("Clean", "Alpha");
    const auto before = file.loadFileAsString();

    // Renaming onto a name another preset in the group already has is refused and writes nothing.
    // Update and remove then touch only Clean.
    EXPECT_FALSE (store->renameCurrentPreset ("Dirty"));
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (store->currentPreset.name, "Clean");

    rack.value = 55;
    ASSERT_TRUE (store->updateCurrentPreset());
    EXPECT_EQ (presetsIn (file), (Contents { { "Dirty", 70 }, { "Clean", 55 } }));

    ASSERT_TRUE (store->removePreset());
    EXPECT_EQ (presetsIn (file), (Contents { { "Dirty", 70 } }));
}

TEST_F (PresetStore, OfTwoPresetsOfOneNameInAFileOnlyThePickedOneIsUpdatedRenamedOrRemoved)
{
    // Two of one name can only come from a file written by hand or by another program.
    const auto file = write ("a.presets", groupFile ("Alpha", { { "Twin", 1 }, { "Twin", 2 }, { "Other", 3 } }));
    store->parsePresets();
    // Index 1 is the second Twin, whose value is 2.
    store->loadStateFromPreset (1);
    ASSERT_EQ (rack.value, 2);

    rack.value = 20;
    ASSERT_TRUE (store->updateCurrentPreset());
    // Only the picked Twin, the second in the file, is written; the first Twin keeps 1. So the
    // current preset is told apart from its twin of the same name.
    EXPECT_EQ (presetsIn (file), (Contents { { "Twin", 1 }, { "Twin", 20 }, { "Other", 3 } }));

    ASSERT_TRUE (store->renameCurrentPreset ("Solo"));
    EXPECT_EQ (presetsIn (file), (Contents { { "Twin", 1 }, { "Solo", 20 }, { "Other", 3 } }));

    ASSERT_TRUE (store->removePreset());
    EXPECT_EQ (presetsIn (file), (Contents { { "Twin", 1 }, { "Other", 3 } }));
}

TEST_F (PresetStore, TwoGroupsOfOneNameEachKeepTheirOwnPresets)
{
    const auto first = write ("a.presets", groupFile ("Drums", { { "Kick", 1 } }));
    const auto second = write ("b.presets", groupFile ("Drums", { { "Kick", 2 }, { "Snare", 3 } }));
    store->parsePresets();
    // Index 1 is Kick in b.presets, the second Drums file.
    store->loadStateFromPreset (1);
    ASSERT_EQ (rack.value, 2);

    rack.value = 20;
    ASSERT_TRUE (store->updateCurrentPreset());
    ASSERT_TRUE (store->renameCurrentPreset ("Tom"));
    // Update and rename wrote only the second file, even though both groups share the name Drums.
    EXPECT_EQ (presetsIn (second), (Contents { { "Tom", 20 }, { "Snare", 3 } }));
    EXPECT_EQ (presetsIn (first), (Contents { { "Kick", 1 } }));

    ASSERT_TRUE (store->removePreset());
    EXPECT_EQ (presetsIn (second), (Contents { { "Snare", 3 } }));
    EXPECT_EQ (presetsIn (first), (Contents { { "Kick", 1 } }));
}

TEST_F (PresetStore, NewAndRenamedGroupsTakeNoNameAGroupFileAlreadyHas)
{
    const auto alpha = write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    store->parsePresets();
    const auto alphaText = alpha.loadFileAsString();

    // Another instance, whose list this one has not read, makes "Drums".
    RackPresetsManager other (&stateManager, "tarnello", folder.getFullPathName());
    ASSERT_TRUE (other.createGroupFile ("Drums", localTime (2026, 1, 15, 9, 5, 7)).existsAsFile());

    // This is refused even though this store's list predates Drums and its file name, a second
    // later, differs. The refusal comes from the other file's group name, not from a clash of file
    // names or from this store's list.
    EXPECT_EQ (store->createGroupFile ("Drums", localTime (2026, 1, 15, 9, 5, 8)), juce::File());
    EXPECT_FALSE (store->renameGroup (0, "Drums"));

    EXPECT_EQ (alpha.loadFileAsString(), alphaText);
    store->parsed = false;
    // Re-reading the folder shows only Alpha and a single Drums.
    store->parsePresets();
    int drums = 0;
    for (const auto& group : store->groups)
        drums += group.name == "Drums" ? 1 : 0;
    EXPECT_EQ (drums, 1);
    EXPECT_EQ (store->groups.size(), 2);
}

//==============================================================================
// A write that fails leaves the file as it was and says so.

TEST_F (PresetStore, AFullDiskLeavesTheGroupFileAsItWasAndSaysSo)
{
    // A 128 KiB disk is mounted for this test; without root it cannot be mounted and the test is
    // skipped.
    tarnello::test::SmallDisk disk (tarnello::test::privateHome() / "small-disk-store", 128 * 1024);
    if (! disk.mounted())
        GTEST_SKIP() << "mounting a small disk needs root";

    RackPresetsManager onDisk (&stateManager, "tarnello", disk.folder().getFullPathName());
    const auto file = disk.folder().getChildFile ("tarnello-1.presets");
    ASSERT_TRUE (file.replaceWithText (largeGroupFile ("Alpha", 40)));
    const auto before = bytesOf (file);
    // The file is larger than one 4096-byte page, so rewriting it needs more than the room left
    // below.
    ASSERT_GT (before.getSize(), 4096u);
    onDisk.parsePresets();
    // Index 3 becomes current, so update and rename have a preset to write.
    onDisk.loadStateFromPreset (3);

    // Room for one page: the write of the grown file stops after it.
    disk.fill (4096);
    rack.value = 99;

    // All three writes fail on the full disk and report false.
    EXPECT_FALSE (onDisk.saveStateToPreset (0, "New"));
    EXPECT_FALSE (onDisk.updateCurrentPreset());
    EXPECT_FALSE (onDisk.renameCurrentPreset ("A much longer name than the preset had before it"));

    EXPECT_EQ (bytesOf (file), before);
    // Only the group file remains; no partly written file stays beside it.
    EXPECT_EQ (disk.fileNames(), juce::StringArray ("tarnello-1.presets")) << "a temporary file was left";
    EXPECT_EQ (onDisk.currentPreset.name, "A preset with a long descriptive name 3");
    EXPECT_TRUE (onDisk.parsed);
}

TEST_F (PresetStore, AReadOnlyGroupFileIsNeitherWrittenNorMadeWritableNorDeleted)
{
    const auto file = write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    // The file is made read-only for everyone.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);
    pick ("P", "Alpha");
    const auto before = bytesOf (file);
    rack.value = 5;

    EXPECT_FALSE (store->saveStateToPreset (0, "New"));
    EXPECT_FALSE (store->updateCurrentPreset());
    EXPECT_FALSE (store->renameCurrentPreset ("Q"));
    EXPECT_FALSE (store->removePreset());
    // Renaming and removing the group are refused as well.
    EXPECT_FALSE (store->renameGroup (0, "Beta"));
    store->parsePresets();
    EXPECT_FALSE (store->removeGroup (0));
    // The reason given is that the file is read-only.
    EXPECT_EQ (store->getLastFailure(), "The group file is read-only");

    EXPECT_EQ (bytesOf (file), before);
    struct stat info
    {
    };
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // The mode is unchanged, so no operation changed the file's permissions.
    EXPECT_EQ (info.st_mode & 07777, 0444u);
    EXPECT_EQ (store->currentPreset.name, "P");
}

TEST_F (PresetStore, AGroupFileThatIsALinkIsWrittenThroughToItsTarget)
{
    // The target lies outside the folder's listing, so the group is listed once.
    const auto target = write ("elsewhere/group.xml", groupFile ("Alpha", { { "P", 1 } }));
    const auto link = folder.getChildFile ("a.presets");
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    store->parsePresets();
    ASSERT_EQ (store->groups.size(), 1);

    rack.value = 5;
    ASSERT_TRUE (store->saveStateToPreset (0, "New"));
    ASSERT_TRUE (store->renameGroup (0, "Beta"));

    // After a save and a group rename the link is still a link to the same target, and the target
    // holds both changes.
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (link.getLinkedTarget(), target);
    EXPECT_EQ (presetsIn (target), (Contents { { "New", 5 }, { "P", 1 } }));
    EXPECT_EQ (juce::parseXML (target)->getStringAttribute ("name"), "Beta");
}

TEST_F (PresetStore, AWriteKilledMidwayLeavesNoSecondGroupBehind)
{
    // Where a write would put its temporary file: the write is stopped before the swap.
    struct StopsBeforeTheSwap : AtomicFileWriter::Io
    {
        juce::String temporary;
        int open (const char* path, int flags, mode_t mode) override
        {
            // Records the path of the temporary file the writer opens.
            temporary = path;
            return Io::open (path, flags, mode);
        }
        int rename (const char*, const char*) override
        {
            // Renaming fails with EINTR, so the temporary file is never put in place of the group
            // file.
            errno = EINTR;
            return -1;
        }
    } io;

    const auto file = write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    store->parsePresets();
    {
        const AtomicFileWriter::ScopedIoForTesting scoped (io);
        EXPECT_FALSE (store->saveStateToPreset (0, "New"));
    }
    ASSERT_TRUE (io.temporary.isNotEmpty());
    // The temporary file is made in the presets folder itself, beside the group file.
    EXPECT_EQ (juce::File (io.temporary).getParentDirectory(), folder);

    // What a killed write would have left there: a whole copy of the group.
    ASSERT_TRUE (juce::File (io.temporary).replaceWithText (groupFile ("Alpha", { { "New", 2 }, { "P", 1 } })));
    store->parsed = false;
    store->parsePresets();
    ASSERT_EQ (store->groups.size(), 1);
    // The one group listed comes from a.presets.
    EXPECT_EQ (juce::File (store->groups[0].file), file);
}

//==============================================================================
// Files in the presets folder that are no group files are skipped like unreadable ones.

TEST_F (PresetStore, FifosDevicesAndHugeFilesInTheFolderAreSkippedAtOnce)
{
    write ("good.presets", groupFile ("Good", { { "P", 1 } }));
    const auto fifo = folder.getChildFile ("fifo.presets");
    // Opening this named pipe to read would wait for a writer.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    // These are links to character devices that give endless bytes, random bytes or none.
    for (const char* device : { "/dev/zero", "/dev/urandom", "/dev/null" })
        ASSERT_EQ (
            ::symlink (
                device,
                folder.getChildFile (juce::File (device).getFileName() + ".presets").getFullPathName().toRawUTF8()),
            0);
    {
        // A group file that reads as XML, far larger than any the store writes (sparse).
        const auto huge = write ("huge.presets", groupFile ("Huge", { { "H", 1 } }));
        // The file is extended to 3 GiB without writing its blocks, far past any size a group file
        // may have.
        ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), (off_t) 3 << 30), 0);
    }

    {
        const tarnello::test::FifoWatchdog watchdog ({ fifo });
        store->parsePresets();
        // fired() tells whether the listing was held up by the pipe.
        EXPECT_FALSE (watchdog.fired()) << "the listing waited on a FIFO";
    }

    // Only good.presets gives a group.
    ASSERT_EQ (store->groups.size(), 1);
    EXPECT_EQ (store->groups[0].name, "Good");
    ASSERT_EQ (store->presets.size(), 1);
}

TEST_F (PresetStore, GroupFilesWithVeryManyPresetsOrNamesAreListedQuickly)
{
    // Many presets, within what a group file may hold: every one listed, each found
    // again by its own name.
    {
        juce::MemoryOutputStream text;
        text << "<Group name=\"Many\">";
        // This file has 10000 presets, within the bounds of a group file.
        for (int i = 0; i < 10000; ++i)
            text << "<Preset name=\"P" << i << "\"><slots><fake value=\"" << i << "\"/></slots></Preset>";
        text << "</Group>";
        write ("many.presets", text.toString());
    }
    // Past the bounds: a million distinct attribute names, which JUCE's parser would
    // pool one by one in quadratic time, and more elements than a group may hold.
    {
        juce::MemoryOutputStream text;
        text << "<Group name=\"Names\"><Preset name=\"N\"";
        // This file puts a million attributes on one preset.
        for (int i = 0; i < 1000000; ++i)
            text << " a" << i << "=\"\"";
        text << "/></Group>";
        write ("names.presets", text.toString());
    }
    {
        juce::MemoryOutputStream text;
        text << "<Group name=\"Crowd\">";
        // This file has 40000 presets, more elements than a group may hold.
        for (int i = 0; i < 40000; ++i)
            text << "<Preset name=\"C" << i << "\"/>";
        text << "</Group>";
        write ("crowd.presets", text.toString());
    }

    store->parsePresets();

    // Both oversized files are skipped whole; only Many is listed, with every one of its presets.
    ASSERT_EQ (store->groups.size(), 1);
    EXPECT_EQ (store->groups[0].name, "Many");
    EXPECT_EQ (store->presets.size(), 10000);
    store->currentPreset.name = "P9999";
    store->currentPreset.groupName = "Many";
    // The last preset is found by its name, at index 9999.
    store->matchOnLoadPluginWithPreset();
    EXPECT_EQ (store->currentPreset.index, 9999);
}

TEST_F (PresetStore, ASaveThatWouldTakeTheGroupPastWhatIsReadBackIsRefused)
{
    // One preset short of the group file's size bound: one more would make the file
    // unreadable, and the whole group would drop out of the menu.
    const auto bound = (int) PlainXml::limitsFor (PlainXml::Source::groupFile).maxBytes;
    const juce::String head ("<Group name=\"Full\"><Preset name=\"Big\"><slots><fake value=\"1\" pad=\"");
    const juce::String tail ("\"/></slots></Preset></Group>");
    // The file is 64 bytes under the group-file size bound, which is less than one more preset
    // needs.
    const auto padding = juce::String::repeatedString ("x", bound - 64 - head.length() - tail.length());
    const auto file = write ("full.presets", head + padding + tail);
    const auto before = file.loadFileAsString();
    pick ("Big", "Full");

    EXPECT_FALSE (store->saveStateToPreset (0, "One More"));
    // The save is refused before anything is written, with the reason given.
    EXPECT_EQ (store->getLastFailure(), "The group is full");
    // The comparison uses == inside EXPECT_TRUE, so a failure does not print the whole near-bound
    // file.
    EXPECT_TRUE (file.loadFileAsString() == before) << "the group file changed";

    store->parsed = false;
    // The group still reads back, with its single preset.
    store->parsePresets();
    ASSERT_EQ (store->groups.size(), 1);
    EXPECT_EQ (store->presets.size(), 1);
}

TEST_F (PresetStore, EveryChangeOfTheFolderFailsAndSaysWhyWhenItsLockCannotBeTaken)
{
    const auto alpha = write ("a.presets", groupFile ("Alpha", { { "P", 1 } }));
    pick ("P", "Alpha");
    const auto lock = UserFilesLock::getLockFile();
    ASSERT_TRUE (lock.getParentDirectory().createDirectory());
    // A symbolic link is placed where the lock file goes, and every change must refuse to take a
    // lock through it.
    ASSERT_EQ (::symlink ("elsewhere", lock.getFullPathName().toRawUTF8()), 0);
    const auto before = bytesOf (alpha);

    struct Case
    {
        const char* what;
        std::function<bool()> operation;
    };
    const Case cases[] = {
        { "save", [this] { return store->saveStateToPreset (0, "New"); } },
        { "update", [this] { return store->updateCurrentPreset(); } },
        { "rename", [this] { return store->renameCurrentPreset ("Renamed"); } },
        { "remove", [this] { return store->removePreset(); } },
        { "create group", [this] { return store->createGroupFile ("Beta") != juce::File(); } },
        { "rename group", [this] { return store->renameGroup (0, "Gamma"); } },
        { "delete group", [this] { return store->removeGroup (0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rack.value = 7;
        EXPECT_FALSE (c.operation());
        // Each refusal gives the link as its reason.
        EXPECT_TRUE (store->getLastFailure().endsWith (" is a link")) << store->getLastFailure();
        EXPECT_TRUE (bytesOf (alpha) == before);
        // The folder still holds only a.presets, so no new group file was made.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles),
                   1);
        EXPECT_EQ (store->currentPreset.name, "P");
    }
    EXPECT_TRUE (lock.isSymbolicLink());
    ::unlink (lock.getFullPathName().toRawUTF8());
}

//==============================================================================
// Instances in two processes share the folder.

TEST_F (PresetStore, TwoProcessesChangingTheFolderAtOnceLoseNothingAndGiveNoNameTwice)
{
    // A group large enough that reading and writing it takes a while, as a user's large
    // group does: each process saves its own presets into it, as "Save New Preset"
    // does, and tries to make a group "Shared".
    const auto big = write ("big.presets", largeGroupFile ("Big", 3000));
    constexpr int savesEach = 12;
    // Each process's outcome adds madeShared once if it made the Shared group, plus one for each
    // failed save. With at most 12 failures the two parts stay apart: 112 means it made Shared and
    // every save failed, and 100 means it made Shared and no save failed.
    constexpr int madeShared = 100;

    int start[2];
    // The pipe is a starting gate: each process blocks on a one-byte read until the parent writes
    // two bytes, so both start together.
    ASSERT_EQ (::pipe (start), 0);
    const auto work = [&] (const juce::String& who) {
        char go = 0;
        if (::read (start[0], &go, 1) != 1)
            return -1;

        // Each process uses its own store on the shared folder.
        RackPresetsManager own (&stateManager, "tarnello", folder.getFullPathName());
        int outcome = own.createGroupFile ("Shared") != juce::File() ? madeShared : 0;
        for (int i = 0; i < savesEach; ++i)
        {
            // The list is read again before each save, because the other process's writes and the
            // new Shared group may move Big's index.
            own.parsePresets();
            rack.value = i;
            // findGroupIndex locates Big by name, and every failed save adds one to the outcome.
            if (! own.saveStateToPreset (own.findGroupIndex ("Big", -1), who + " " + juce::String (i)))
                ++outcome;
        }
        return outcome;
    };

    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    // The child exits with its outcome as its status, which fits because the outcome stays below
    // 256.
    if (child == 0)
        ::_exit (work ("child"));

    // The two bytes open the gate for both processes; the parent reads the second one itself.
    ASSERT_EQ (::write (start[1], "gg", 2), 2);
    const int parentOutcome = work ("parent");
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ::close (start[0]);
    ::close (start[1]);
    ASSERT_TRUE (WIFEXITED (status));
    const int childOutcome = WEXITSTATUS (status);

    // Neither process had a failed save.
    EXPECT_EQ (parentOutcome % madeShared, 0) << "saves the parent was told had failed";
    EXPECT_EQ (childOutcome % madeShared, 0) << "saves the child was told had failed";
    // Exactly one process made the group Shared; the other was refused the name.
    EXPECT_EQ (parentOutcome / madeShared + childOutcome / madeShared, 1) << "groups named \"Shared\" made";

    std::map<juce::String, int> counts;
    for (const auto& [name, value] : presetsIn (big))
        ++counts[name];
    // Every original preset and all 24 saved ones are in Big, each under a distinct name.
    EXPECT_EQ (counts.size(), 3000u + 2 * savesEach);
    juce::StringArray lost;
    // Each saved name must appear exactly once: none lost and none written twice.
    for (const juce::String who : { "parent", "child" })
        for (int i = 0; i < savesEach; ++i)
            if (counts[who + " " + juce::String (i)] != 1)
                lost.add (who + " " + juce::String (i));
    EXPECT_TRUE (lost.isEmpty()) << "lost: " << lost.joinIntoString (", ");

    store->parsePresets();
    int shared = 0;
    for (const auto& group : store->groups)
        shared += group.name == "Shared" ? 1 : 0;
    // The folder holds exactly one group named Shared.
    EXPECT_EQ (shared, 1);
}

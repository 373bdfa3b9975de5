// Registration through the built bundle: what the host is told when every
// interface is there, when each one is left out in turn, and which stem-format
// pairs become components.

#include "tests/host/BundleSupport.h"

#include "host/HostObject.h"
#include "host/StandInHost.h"

#include "aax/acf/AAXIDs.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
using tarnello::host::CollectionRecord;
using tarnello::host::HostConfig;
using tarnello::host::HostObjectBase;
using tarnello::host::StandInHost;
using tarnello::test::standInBundle;

// These are the trace texts a failure on a null object leaves, in this order: first the check that
// threw, then the place that caught it. Several interface cases and the null host unknown expect
// exactly this pair.
const std::string kNullObjectCheck = "AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)";
const std::string kNullObjectCaught = "AAXRegisterPlugin exception caught: AAX_ERROR_NULL_OBJECT (-20004)";
// This caught trace appears alone in the "factory answers null" case, whose result is -20042
// rather than -20004.
const std::string kUnknownCaught = "AAXRegisterPlugin exception caught: unknown";

// The stand-in processor's formats up to 0x000C0008, paired with each other.
constexpr size_t kClassicPairs = 13 * 13;

// Every test here uses the bundle from standInBundle(). SetUp starts it for a fresh StandInHost
// and TearDown shuts it down for that host, so a test that moves the bundle to another host must
// move it back before it ends.
class Registration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The live object count is taken before startup. TearDown can then check that startup, the
        // test's registrations and shutdown together leave no host object behind.
        liveBefore = HostObjectBase::liveObjects();
        ASSERT_EQ (bundle.startup (host.unknown()), ACF_OK);
    }

    void TearDown() override
    {
        // TearDown checks three things: shutdown must succeed, canUnloadNow must answer 0, and the
        // live count must be back to its value from before SetUp.
        EXPECT_EQ (bundle.shutdown (host.unknown()), ACF_OK);
        EXPECT_EQ (bundle.canUnloadNow (host.unknown()), 0);
        EXPECT_EQ (HostObjectBase::liveObjects(), liveBefore);
    }

    // Registers and releases the definition; the host keeps its record.
    ACFRESULT Register (IACFUnknown* hostUnknown)
    {
        IACFPluginDefinition* definition = nullptr;
        const ACFRESULT result = bundle.registerPlugin (hostUnknown, &definition);
        // A definition must come back exactly when the result is ACF_OK. On any failure it must
        // stay null.
        EXPECT_EQ (definition != nullptr, result == ACF_OK);
        // The test's own reference is dropped at once, so the live object checks are not thrown
        // off by a definition the test still holds.
        if (definition != nullptr)
            definition->Release();
        return result;
    }

    // Only the messages of the recorded traces are kept, in order, so each case can compare them
    // with its expected list as a whole.
    std::vector<std::string> TraceTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& trace : host.traces())
            texts.push_back (trace.message);
        return texts;
    }

    // This counts the components of the first effect in the latest collection. It gives 0 when
    // there is no collection or the collection holds no effect, which is how cases that record no
    // effect expect a count of 0.
    size_t ComponentCount() const
    {
        auto record = host.lastCollection();
        if (record == nullptr || record->effects.empty())
            return 0;
        return record->effects[0].components.size();
    }

    // The bundle is bound to what standInBundle() returns, while host is a fresh member for each
    // test.
    tarnello::host::Bundle& bundle = standInBundle();
    StandInHost host;
    int liveBefore = 0;
};

TEST_F (Registration, FullHostReceivesTheWholeDescription)
{
    // With every interface present, registration must succeed and leave neither a trace nor an
    // assert on the host.
    ASSERT_EQ (Register (host.unknown()), ACF_OK);
    EXPECT_TRUE (host.traces().empty());
    EXPECT_TRUE (host.asserts().empty());

    const auto record = host.lastCollection();
    ASSERT_NE (record, nullptr);
    ASSERT_EQ (record->effects.size(), 1u);
    const auto& effect = record->effects[0];
    EXPECT_EQ (effect.effectID, "com.Halvory.Tarnello");
    EXPECT_EQ (effect.names, std::vector<std::string> { "Tarnello" });
    EXPECT_EQ (effect.categories, std::vector<uint32_t> { 0x2030 });
    EXPECT_TRUE (effect.meters.empty());
    EXPECT_TRUE (effect.resources.empty());
    ASSERT_EQ (effect.procPtrs.size(), 2u);
    EXPECT_EQ (effect.procPtrs[0].second, 1);
    EXPECT_EQ (effect.procPtrs[1].second, 0);
    EXPECT_NE (effect.procPtrs[0].first, nullptr);
    EXPECT_NE (effect.procPtrs[1].first, nullptr);
    EXPECT_EQ (record->manufacturerName, "Halvory");
    EXPECT_EQ (record->packageNames, (std::vector<std::string> { "Vazu Duzor", "Tarnello" }));
    EXPECT_EQ (record->packageVersion, 0x10000u);

    // There are 169 components, one for each pair of the 13 classic formats. Each must have eight
    // fields numbered 0 to 7 and exactly one process procedure that is set.
    ASSERT_EQ (effect.components.size(), kClassicPairs);
    std::set<int32_t> nativeIDs;
    for (const auto& component : effect.components)
    {
        ASSERT_EQ (component.fields.size(), 8u);
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ (component.fields[i].field, i);
        ASSERT_EQ (component.processProcs.size(), 1u);
        EXPECT_NE (component.processProcs[0].processProc, nullptr);
        std::vector<uint32_t> ids;
        // The ids are collected in the order properties.values yields them. The expected list
        // therefore checks their order as well as which ids are present.
        for (const auto& [id, value] : component.processProcs[0].properties.values)
            ids.push_back (id);
        EXPECT_EQ (ids, (std::vector<uint32_t> { 11, 12, 60, 51, 52, 13, 14, 304, 309 }));
        EXPECT_EQ (*component.processProcs[0].properties.find (11), 0x486C7672);
        // insert returns false for a value already seen, so property 13 must differ between any
        // two of the 169 components.
        EXPECT_TRUE (nativeIDs.insert (*component.processProcs[0].properties.find (13)).second);
    }
}

TEST_F (Registration, EachInterfaceLeftOutInTurn)
{
    // Each case gives what is left out, how a freshly reset HostConfig is changed, the result
    // expected, the trace texts in order, whether an effect reaches the host, and how many
    // components it carries.
    const struct
    {
        const char* name;
        std::function<void (HostConfig&)> leaveOut;
        ACFRESULT result;
        std::vector<std::string> traces;
        // Whether the effect is recorded does not follow from the result. Leaving out the plug-in
        // definition fails with -20004 yet the host already holds the whole effect. Leaving out an
        // effect descriptor succeeds with no effect recorded at all.
        bool effectRecorded;
        size_t components;
    } cases[] = {
        { "nothing", [] (HostConfig&) {}, 0, {}, true, kClassicPairs },
        { "component factory",
          [] (HostConfig& c) { c.omit (IID_IACFComponentFactory); },
          -20004,
          { kNullObjectCheck, kNullObjectCaught },
          false,
          0 },
        { "factory answers null",
          [] (HostConfig& c) { c.nullFactoryOnSuccess = true; },
          -20042,
          { kUnknownCaught },
          false,
          0 },
        { "collection creation",
          [] (HostConfig& c) { c.failCreation (AAXCompID_AAXCollection); },
          -20004,
          { kNullObjectCheck, kNullObjectCaught },
          false,
          0 },
        { "collection interface",
          [] (HostConfig& c) { c.omit (IID_IAAXCollectionV1); },
          -20004,
          { kNullObjectCheck, kNullObjectCaught },
          false,
          0 },
        { "plug-in definition",
          [] (HostConfig& c) { c.omit (IID_IACFPluginDefinition); },
          -20004,
          { kNullObjectCheck, kNullObjectCaught },
          true,
          kClassicPairs },
        { "effect descriptor creation",
          [] (HostConfig& c) { c.failCreation (AAXCompID_AAXEffectDescriptor); },
          0,
          {},
          false,
          0 },
        { "effect descriptor", [] (HostConfig& c) { c.omit (IID_IAAXEffectDescriptorV1); }, 0, {}, false, 0 },
        { "effect descriptor version 2",
          [] (HostConfig& c) { c.omit (IID_IAAXEffectDescriptorV2); },
          0,
          {},
          true,
          kClassicPairs },
        { "component descriptor creation",
          [] (HostConfig& c) { c.failCreation (AAXCompID_AAXComponentDescriptor); },
          0,
          {},
          true,
          0 },
        { "component descriptor", [] (HostConfig& c) { c.omit (IID_IAAXComponentDescriptorV1); }, 0, {}, true, 0 },
        { "component descriptor version 2",
          [] (HostConfig& c) { c.omit (IID_IAAXComponentDescriptorV2); },
          0,
          {},
          true,
          kClassicPairs },
        { "component descriptor version 3",
          [] (HostConfig& c) { c.omit (IID_IAAXComponentDescriptorV3); },
          0,
          {},
          true,
          kClassicPairs },
        { "property map creation",
          [] (HostConfig& c) { c.failCreation (AAXCompID_AAXPropertyMap); },
          0,
          {},
          true,
          kClassicPairs },
        { "property map version 2", [] (HostConfig& c) { c.omit (IID_IAAXPropertyMapV2); }, 0, {}, true, kClassicPairs },
        { "property map version 3", [] (HostConfig& c) { c.omit (IID_IAAXPropertyMapV3); }, 0, {}, true, kClassicPairs },
        { "description host", [] (HostConfig& c) { c.omit (IID_IAAXDescriptionHostV1); }, 0, {}, true, kClassicPairs },
        { "host definition", [] (HostConfig& c) { c.omit (IID_IACFDefinition); }, 0, {}, true, kClassicPairs },
        { "feature info", [] (HostConfig& c) { c.omit (IID_IAAXFeatureInfoV1); }, 0, {}, true, kClassicPairs },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Records and config are reset before each case. One case's collection or omission
        // therefore cannot carry into the next, and the "nothing" case runs on the default config.
        host.clearRecords();
        host.config() = {};
        c.leaveOut (host.config());
        // The count is taken per case, so each case alone must release every object it created,
        // whether registration failed or not.
        const int liveAtStart = HostObjectBase::liveObjects();

        EXPECT_EQ (Register (host.unknown()), c.result);
        EXPECT_EQ (TraceTexts(), c.traces);
        // Only the null-object check trace is expected at priority 0x4000000. Every other trace,
        // including both caught messages, is expected at 0x8000000.
        for (const auto& trace : host.traces())
            EXPECT_EQ (trace.priority, trace.message == kNullObjectCheck ? 0x4000000 : 0x8000000);

        const auto record = host.lastCollection();
        // An effect counts as recorded only when a collection exists and holds at least one
        // effect. A collection left without effects, as when effect descriptor creation fails,
        // gives false.
        const bool effectRecorded = record != nullptr && ! record->effects.empty();
        EXPECT_EQ (effectRecorded, c.effectRecorded);
        EXPECT_EQ (ComponentCount(), c.components);
        // Every component the host received can be run.
        if (effectRecorded)
        {
            for (const auto& component : record->effects[0].components)
                for (const auto& proc : component.processProcs)
                    EXPECT_NE (proc.processProc, nullptr);
        }
        EXPECT_EQ (HostObjectBase::liveObjects(), liveAtStart);
    }
    // The config is restored to its default so that TearDown's shutdown runs against a host with
    // nothing left out.
    host.config() = {};
}

TEST_F (Registration, PartialHostsGetPartialDescriptions)
{
    // Without effect descriptors the package is still named.
    host.config().failCreation (AAXCompID_AAXEffectDescriptor);
    // Failing effect descriptor creation still returns ACF_OK. The collection still names the
    // manufacturer and carries both package names.
    ASSERT_EQ (Register (host.unknown()), ACF_OK);
    auto record = host.lastCollection();
    ASSERT_NE (record, nullptr);
    EXPECT_TRUE (record->effects.empty());
    EXPECT_EQ (record->manufacturerName, "Halvory");
    EXPECT_EQ (record->packageNames.size(), 2u);

    // Without property maps the components come without properties but with their procedure.
    host.clearRecords();
    // The config is reset before the next omission. Otherwise effect descriptor creation would
    // still fail and there would be no components to check.
    host.config() = {};
    host.config().failCreation (AAXCompID_AAXPropertyMap);
    ASSERT_EQ (Register (host.unknown()), ACF_OK);
    record = host.lastCollection();
    ASSERT_EQ (record->effects.size(), 1u);
    for (const auto& component : record->effects[0].components)
    {
        ASSERT_EQ (component.processProcs.size(), 1u);
        EXPECT_TRUE (component.processProcs[0].properties.values.empty());
        EXPECT_NE (component.processProcs[0].processProc, nullptr);
    }
}

TEST_F (Registration, HostServicesLeftOutSilenceTheTraces)
{
    // This is a second host without host services. The bundle is moved from the fixture's host to
    // this one and moved back at the end, so TearDown's shutdown for host still follows a startup
    // for host.
    StandInHost quiet;
    quiet.config().omit (IID_IAAXHostServicesV1);
    bundle.shutdown (host.unknown());
    ASSERT_EQ (bundle.startup (quiet.unknown()), ACF_OK);
    // The plug-in definition is left out only after startup, so startup succeeds. Registration
    // then fails with -20004 as in the interface cases, but here no trace is recorded.
    quiet.config().omit (IID_IACFPluginDefinition);

    IACFPluginDefinition* definition = nullptr;
    EXPECT_EQ (bundle.registerPlugin (quiet.unknown(), &definition), -20004);
    EXPECT_TRUE (quiet.traces().empty());
    bundle.shutdown (quiet.unknown());
    ASSERT_EQ (bundle.startup (host.unknown()), ACF_OK);
}

TEST_F (Registration, StemFormatFeatureChoosesTheComponents)
{
    // everyFormat maps each main stem format to otherValue, except stereo, which gets stereoValue.
    // For example, everyFormat (2, 0) gives 2 for stereo and 0 for every other format.
    auto everyFormat = [] (int32_t stereoValue, int32_t otherValue) {
        std::map<int32_t, int32_t> values;
        for (const auto format : AAX::kMainStemFormats)
            values[format] = format == AAX::kStemFormat_Stereo ? stereoValue : otherValue;
        return values;
    };

    // Value 2 only for stereo: exactly one component, stereo in and stereo out.
    host.config().stemFormatFeature.present = true;
    host.config().stemFormatFeature.values = everyFormat (2, 0);
    ASSERT_EQ (Register (host.unknown()), ACF_OK);
    auto record = host.lastCollection();
    ASSERT_EQ (record->effects.size(), 1u);
    ASSERT_EQ (record->effects[0].components.size(), 1u);
    const auto& stereo = record->effects[0].components[0].processProcs.at (0).properties;
    // Properties 51 and 52 of the single component hold its input and output format, both stereo
    // here.
    EXPECT_EQ (*stereo.find (51), AAX::kStemFormat_Stereo);
    EXPECT_EQ (*stereo.find (52), AAX::kStemFormat_Stereo);

    // Every format supported: the newer ones pair too.
    host.clearRecords();
    host.config().stemFormatFeature.values = everyFormat (2, 2);
    ASSERT_EQ (Register (host.unknown()), ACF_OK);
    // With every format answering 2, the count is the square of the number of main formats.
    EXPECT_EQ (ComponentCount(), std::size (AAX::kMainStemFormats) * std::size (AAX::kMainStemFormats));

    // Without the feature, only the classic formats.
    host.clearRecords();
    // Only present is cleared; the values from the step before stay in the config. The count of
    // kClassicPairs shows that the feature's values are not used when it is absent.
    host.config().stemFormatFeature.present = false;
    ASSERT_EQ (Register (host.unknown()), ACF_OK);
    EXPECT_EQ (ComponentCount(), kClassicPairs);
    // No component's property 51 or 52 may go beyond kStemFormat_7_1.
    for (const auto& component : host.lastCollection()->effects[0].components)
        for (const uint32_t id : { 51u, 52u })
            EXPECT_LE (*component.processProcs.at (0).properties.find (id), AAX::kStemFormat_7_1);
}

TEST_F (Registration, SecondRegistrationDescribesTheSame)
{
    ASSERT_EQ (Register (host.unknown()), ACF_OK);
    ASSERT_EQ (Register (host.unknown()), ACF_OK);
    // collections keeps one record per registration, so two registrations give two records. They
    // are compared by component count and effect names.
    const auto collections = host.collections();
    ASSERT_EQ (collections.size(), 2u);
    ASSERT_EQ (collections[0]->effects.size(), 1u);
    ASSERT_EQ (collections[1]->effects.size(), 1u);
    EXPECT_EQ (collections[0]->effects[0].components.size(), collections[1]->effects[0].components.size());
    EXPECT_EQ (collections[0]->effects[0].names, collections[1]->effects[0].names);
}

TEST_F (Registration, WithoutHostUnknownFailsWithNullObject)
{
    // A null host unknown fails with -20004 and leaves the same two null-object traces as the
    // interface cases that end in that result.
    EXPECT_EQ (Register (nullptr), -20004);
    EXPECT_EQ (TraceTexts(), (std::vector<std::string> { kNullObjectCheck, kNullObjectCaught }));
}
} // namespace

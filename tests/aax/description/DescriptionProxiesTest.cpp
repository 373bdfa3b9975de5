// The description-phase proxies against the stand-in host, in process: the
// codes for missing versions, the property-map rules, the procedure fallback
// and the references they give back.

#include "aax/component/AAX_CHostServices.h"
#include "aax/component/ACFEntryPoints.h"
#include "aax/description/AAX_HostFactory.h"
#include "aax/description/AAX_VCollection.h"
#include "aax/description/AAX_VComponentDescriptor.h"
#include "aax/description/AAX_VDescriptionHost.h"
#include "aax/description/AAX_VEffectDescriptor.h"
#include "aax/description/AAX_VPropertyMap.h"

#include "host/HostObjects.h"
#include "host/StandInHost.h"

#include "tests/support/HostObjectLeakCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using tarnello::host::StandInHost;

void TestProcess (void* const[], const void*) {}
int32_t TestInit (const void*, int32_t)
{
    return 0;
}

// Returns the property snapshot of the procedure the host registered last. The caller must first
// make sure processProcs is not empty, because back() on an empty vector is undefined; the one
// caller asserts a size of one first.
const tarnello::host::PropertySnapshot& LastNativeProperties (const tarnello::host::ComponentRecord& record)
{
    return record.processProcs.back().properties;
}

// Each test gets its own StandInHost. SetUp restarts the leak check so that only host objects made
// during the test are counted. TearDown calls AAX::Shutdown with null, which pairs with the
// Startup that the AddProcessProc fixture performs.
class DescriptionProxies : public ::testing::Test
{
protected:
    void SetUp() override { leaks.restart(); }
    void TearDown() override { AAX::Shutdown (nullptr); }

    // Create can give null, as when the unknown is null or the host has no component factory.
    // Callers therefore assert before use, and the unique_ptr deletes the proxy at the end of
    // scope.
    std::unique_ptr<AAX_VPropertyMap> NewMap()
    {
        return std::unique_ptr<AAX_VPropertyMap> (AAX_VPropertyMap::Create (host.unknown()));
    }

    StandInHost host;
    tarnello::test::HostObjectLeakCheck leaks;
};

TEST_F (DescriptionProxies, StemFormatsNewerThanTheHostKnowsAreRefusedWithoutADescriptionHost)
{
    // Each case pairs a property id and value with the code that AddProperty must answer when the
    // host lacks the description-host interface. With that interface, every case is expected to
    // succeed.
    const struct
    {
        uint32_t id;
        AAX_CPropertyValue value;
        AAX_Result withoutDescriptionHost;
    } cases[] = {
        { 51, 0x000D000A, AAX_ERROR_PROPERTY_UNDEFINED },
        { 52, 0x000D000A, AAX_ERROR_PROPERTY_UNDEFINED },
        { 51, 0x000D0000, AAX_ERROR_PROPERTY_UNDEFINED },
        { 52, 0x00130010, AAX_ERROR_PROPERTY_UNDEFINED },
        { 51, -1, AAX_ERROR_PROPERTY_UNDEFINED },
        { 51, static_cast<AAX_CPropertyValue> (0xFFFF0000u), AAX_SUCCESS }, // any format
        { 52, static_cast<AAX_CPropertyValue> (0xFF9C0000u), AAX_SUCCESS }, // no format
        { 51, 0x000CFFFF, AAX_SUCCESS },
        { 52, 0x000C0008, AAX_SUCCESS },
        { 51, 0, AAX_SUCCESS },
        { 12, 0x000D000A, AAX_SUCCESS }, // only the stem-format ids are checked
    };

    // This host omits IID_IAAXDescriptionHostV1, so its map proxy reports no description host.
    // newMap comes from the fixture host, which offers every interface.
    StandInHost oldHost;
    oldHost.config().omit (IID_IAAXDescriptionHostV1);
    std::unique_ptr<AAX_VPropertyMap> oldMap (AAX_VPropertyMap::Create (oldHost.unknown()));
    auto newMap = NewMap();
    ASSERT_NE (oldMap, nullptr);
    ASSERT_NE (newMap, nullptr);
    EXPECT_FALSE (oldMap->HasDescriptionHost());
    EXPECT_TRUE (newMap->HasDescriptionHost());

    for (const auto& c : cases)
    {
        // Prints the id and the value in hex, so a failing case can be told apart from the others.
        SCOPED_TRACE (testing::Message() << c.id << " = " << std::hex << c.value);
        EXPECT_EQ (oldMap->AddProperty (c.id, c.value), c.withoutDescriptionHost);
        // The seed value is never checked; only the result of GetProperty is. A refused add must
        // leave nothing that can be found, and an accepted add must leave the id present.
        AAX_CPropertyValue stored = 12345;
        EXPECT_EQ (oldMap->GetProperty (c.id, &stored) != 0, c.withoutDescriptionHost == AAX_SUCCESS);
        // Clears the id so that the next case using the same id starts with it absent and is not
        // helped by an earlier stored value.
        oldMap->RemoveProperty (c.id);
        EXPECT_EQ (newMap->AddProperty (c.id, c.value), AAX_SUCCESS);
    }
}

// Without version 3, the proxy keeps ids 36 through 43 in its own storage. Id 35, just below that
// range, and id 44, just above it, are refused as unimplemented.
TEST_F (DescriptionProxies, PointerPropertiesWithoutVersion3StayInTheProxy)
{
    host.config().omit (IID_IAAXPropertyMapV3);
    auto map = NewMap();
    ASSERT_NE (map, nullptr);
    int target = 0;
    const void* pointer = &target;

    for (uint32_t id = 36; id <= 43; ++id)
        EXPECT_EQ (map->AddPointerProperty (id, pointer), AAX_SUCCESS) << id;
    EXPECT_EQ (map->AddPointerProperty (44, pointer), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (map->AddPointerProperty (35, pointer), AAX_ERROR_UNIMPLEMENTED);

    const void* read = nullptr;
    EXPECT_TRUE (map->GetPointerProperty (36, &read));
    EXPECT_EQ (read, pointer);
    EXPECT_FALSE (map->GetPointerProperty (44, &read));
    // A null output pointer makes the read fail even though id 36 is stored.
    EXPECT_FALSE (map->GetPointerProperty (36, nullptr));

    // A later pointer replaces the first.
    int other = 0;
    EXPECT_EQ (map->AddPointerProperty (36, static_cast<const void*> (&other)), AAX_SUCCESS);
    EXPECT_TRUE (map->GetPointerProperty (36, &read));
    EXPECT_EQ (read, &other);

    // The text form forwards to the pointer form.
    const char* name = "module.so";
    EXPECT_EQ (map->AddPointerProperty (39, name), AAX_SUCCESS);
    EXPECT_TRUE (map->GetPointerProperty (39, &read));
    EXPECT_EQ (read, name);

    // Nothing of it reached the host's map.
    const auto* hostMap = tarnello::host::HostPropertyMap::from (map->GetIUnknown());
    ASSERT_NE (hostMap, nullptr);
    EXPECT_TRUE (hostMap->snapshot().pointers.empty());
}

// The fixture host omits nothing, so version 3 is present and even id 44, which is refused without
// it, is accepted. It lands in the host's map as exactly one pointer entry.
TEST_F (DescriptionProxies, PointerPropertiesWithVersion3ReachTheHost)
{
    auto map = NewMap();
    int target = 0;
    EXPECT_EQ (map->AddPointerProperty (44, static_cast<const void*> (&target)), AAX_SUCCESS);
    const void* read = nullptr;
    EXPECT_TRUE (map->GetPointerProperty (44, &read));
    EXPECT_EQ (read, &target);
    const auto* hostMap = tarnello::host::HostPropertyMap::from (map->GetIUnknown());
    ASSERT_NE (hostMap, nullptr);
    ASSERT_EQ (hostMap->snapshot().pointers.size(), 1u);
}

// Each case removes map versions. QueryInterface for the newest version that remains must give
// back the very object that the proxy exposes as its unknown.
TEST_F (DescriptionProxies, MapIsPassedAsItsNewestVersion)
{
    const struct
    {
        const char* name;
        std::vector<acfIID> omitted;
        acfIID expected;
    } cases[] = {
        { "all versions", {}, IID_IAAXPropertyMapV3 },
        { "without version 3", { IID_IAAXPropertyMapV3 }, IID_IAAXPropertyMapV2 },
        { "version 1 only", { IID_IAAXPropertyMapV3, IID_IAAXPropertyMapV2 }, IID_IAAXPropertyMapV1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StandInHost partial;
        for (const auto& iid : c.omitted)
            partial.config().omit (iid);
        std::unique_ptr<AAX_VPropertyMap> map (AAX_VPropertyMap::Create (partial.unknown()));
        ASSERT_NE (map->GetIUnknown(), nullptr);
        void* expected = nullptr;
        ASSERT_EQ (map->GetIUnknown()->QueryInterface (c.expected, &expected), ACF_OK);
        EXPECT_EQ (expected, static_cast<void*> (map->GetIUnknown()));
        // QueryInterface added a reference to the returned interface. Releasing it keeps the
        // host's reference counts balanced.
        static_cast<IACFUnknown*> (expected)->Release();
    }
    // A null map gives a null unknown rather than failing.
    EXPECT_EQ (AAX_PropertyMapUnknown (nullptr), nullptr);
}

// Runs twice, with and without map version 3, so that pointers kept in the host map and pointers
// kept in the proxy are both duplicated.
TEST_F (DescriptionProxies, DuplicateCopiesIntegerAndPointerPropertiesInRange)
{
    for (const bool withVersion3 : { true, false })
    {
        SCOPED_TRACE (withVersion3 ? "with version 3" : "without version 3");
        StandInHost partial;
        if (! withVersion3)
            partial.config().omit (IID_IAAXPropertyMapV3);
        AAX_VComponentDescriptor component (partial.unknown());

        AAX_VPropertyMap* source = component.NewPropertyMap();
        ASSERT_NE (source, nullptr);
        int target = 0;
        source->AddProperty (11, 0x486C7672);
        source->AddPointerProperty (36, static_cast<const void*> (&target));
        source->AddProperty (9, 1);   // below the copied range
        source->AddProperty (402, 1); // above it

        // The copy is a new map. Ids 11 and 36 are copied, while ids 9 and 402 lie outside the
        // copied range and are dropped.
        AAX_VPropertyMap* copy = component.DuplicatePropertyMap (source);
        ASSERT_NE (copy, nullptr);
        ASSERT_NE (copy, source);
        AAX_CPropertyValue value = 0;
        EXPECT_TRUE (copy->GetProperty (11, &value));
        EXPECT_EQ (value, 0x486C7672);
        const void* pointer = nullptr;
        EXPECT_TRUE (copy->GetPointerProperty (36, &pointer));
        EXPECT_EQ (pointer, &target);
        EXPECT_FALSE (copy->GetProperty (9, &value));
        EXPECT_FALSE (copy->GetProperty (402, &value));

        const auto* hostCopy = tarnello::host::HostPropertyMap::from (copy->GetIUnknown());
        ASSERT_NE (hostCopy, nullptr);
        // Only id 11 reaches the host copy's values. The pointer at id 36 is not counted among the
        // integer values.
        EXPECT_EQ (hostCopy->snapshot().values.size(), 1u);
        EXPECT_EQ (component.DuplicatePropertyMap (nullptr), nullptr);
    }
}

// Without the component factory, this descriptor cannot make a map. Duplicating a valid source
// made by another descriptor therefore also gives null.
TEST_F (DescriptionProxies, DuplicateWithoutAFactoryGivesNull)
{
    StandInHost partial;
    partial.config().omit (IID_IACFComponentFactory);
    AAX_VComponentDescriptor component (partial.unknown());
    EXPECT_EQ (component.NewPropertyMap(), nullptr);

    AAX_VComponentDescriptor full (host.unknown());
    AAX_VPropertyMap* source = full.NewPropertyMap();
    source->AddProperty (11, 1);
    EXPECT_EQ (component.DuplicatePropertyMap (source), nullptr);
}

// For each omitted interface, a call is expected to succeed unless the version-1 interface it uses
// is missing, which answers NULL_OBJECT. Calls that also need a later version answer UNIMPLEMENTED
// when either version is missing.
TEST_F (DescriptionProxies, MissingVersionsAnswerTheirCodes)
{
    struct Case
    {
        const char* name;
        acfIID omitted;
    };
    const Case cases[] = {
        { "collection", IID_IAAXCollectionV1 },
        { "effect descriptor", IID_IAAXEffectDescriptorV1 },
        { "effect descriptor version 2", IID_IAAXEffectDescriptorV2 },
        { "component descriptor", IID_IAAXComponentDescriptorV1 },
        { "component descriptor version 2", IID_IAAXComponentDescriptorV2 },
        { "component descriptor version 3", IID_IAAXComponentDescriptorV3 },
        { "property map", IID_IAAXPropertyMapV1 },
        { "property map version 2", IID_IAAXPropertyMapV2 },
        { "feature info", IID_IAAXFeatureInfoV1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StandInHost partial;
        // Makes the host offer the stem-format feature, so AcquireFeatureProperties gives an
        // object in every case.
        partial.config().stemFormatFeature.present = true;
        partial.config().omit (c.omitted);
        auto missing = [&c] (const acfIID& iid) { return c.omitted == iid; };

        AAX_VCollection collection (partial.unknown());
        const AAX_Result collectionCode = missing (IID_IAAXCollectionV1) ? AAX_ERROR_NULL_OBJECT : AAX_SUCCESS;
        EXPECT_EQ (collection.SetManufacturerName ("Halvory"), collectionCode);
        EXPECT_EQ (collection.AddPackageName ("Tarnello"), collectionCode);
        EXPECT_EQ (collection.SetPackageVersion (1), collectionCode);
        EXPECT_EQ (collection.SetProperties (nullptr), collectionCode);

        // The effect proxy is made even when its interface is missing. Only the calls on it fail.
        AAX_VEffectDescriptor* effect = collection.NewDescriptor();
        ASSERT_NE (effect, nullptr); // always made
        const bool effectV1 = ! missing (IID_IAAXEffectDescriptorV1);
        const AAX_Result effectCode = effectV1 ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
        EXPECT_EQ (effect->AddName ("Tarnello"), effectCode);
        EXPECT_EQ (effect->AddCategory (0x2030), effectCode);
        EXPECT_EQ (effect->AddCategoryBypassParameter (0x2030, "MasterBypassID"), effectCode);
        EXPECT_EQ (effect->AddProcPtr (reinterpret_cast<void*> (&TestProcess), 0), effectCode);
        EXPECT_EQ (effect->AddResourceInfo (1, "page"), effectCode);
        EXPECT_EQ (effect->AddMeterDescription (1, "meter", nullptr), effectCode);
        EXPECT_EQ (effect->SetProperties (nullptr), effectCode);
        // This call needs version 2 as well as version 1. If either is missing, the expected code
        // is UNIMPLEMENTED rather than NULL_OBJECT.
        EXPECT_EQ (effect->AddControlMIDINode (1, 0, "midi", 1),
                   effectV1 && ! missing (IID_IAAXEffectDescriptorV2) ? AAX_SUCCESS : AAX_ERROR_UNIMPLEMENTED);

        AAX_VComponentDescriptor* component = effect->NewComponentDescriptor();
        const bool componentV1 = ! missing (IID_IAAXComponentDescriptorV1);
        const AAX_Result componentCode = componentV1 ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
        EXPECT_EQ (component->Clear(), componentCode);
        EXPECT_EQ (component->AddAudioIn (0), componentCode);
        EXPECT_EQ (component->AddAudioOut (1), componentCode);
        EXPECT_EQ (component->AddAudioBufferLength (2), componentCode);
        EXPECT_EQ (component->AddSampleRate (3), componentCode);
        EXPECT_EQ (component->AddClock (4), componentCode);
        EXPECT_EQ (component->AddSideChainIn (5), componentCode);
        EXPECT_EQ (component->AddDataInPort (6, 4, 1), componentCode);
        EXPECT_EQ (component->AddAuxOutputStem (0, AAX::kStemFormat_Stereo, "Aux"), componentCode);
        EXPECT_EQ (component->AddPrivateData (7, 8, 0), componentCode);
        EXPECT_EQ (component->AddDmaInstance (8, 0), componentCode);
        const AAX_CTypeID meters[] = { 1, 2 };
        EXPECT_EQ (component->AddMeters (9, meters, 2), componentCode);
        EXPECT_EQ (component->AddMIDINode (10, 0, "midi", 1), componentCode);
        EXPECT_EQ (component->AddReservedField (11, 0), componentCode);
        // Like AddControlMIDINode, AddTemporaryData needs component version 2, so a missing
        // version 1 or version 2 answers UNIMPLEMENTED.
        EXPECT_EQ (component->AddTemporaryData (12, 4),
                   componentV1 && ! missing (IID_IAAXComponentDescriptorV2) ? AAX_SUCCESS : AAX_ERROR_UNIMPLEMENTED);
        EXPECT_EQ (component->AddProcessProc_TI ("chip.dll", "Process", nullptr), componentCode);

        AAX_VPropertyMap* map = component->NewPropertyMap();
        ASSERT_NE (map, nullptr); // the factory answers, so the proxy exists
        const bool mapV1 = ! missing (IID_IAAXPropertyMapV1);
        EXPECT_EQ (map->AddProperty (13, 7), mapV1 ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT);
        AAX_CPropertyValue value = 0;
        EXPECT_EQ (map->GetProperty (13, &value) != 0, mapV1);
        EXPECT_EQ (map->RemoveProperty (13), mapV1 ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT);
        const acfUID ids[] = { IID_IACFUnknown };
        const bool mapV2 = mapV1 && ! missing (IID_IAAXPropertyMapV2);
        // The id-array calls need map version 2. Both a missing version 1 and a missing version 2
        // turn the add into UNIMPLEMENTED and make the read fail.
        EXPECT_EQ (map->AddPropertyWithIDArray (20, ids, 1), mapV2 ? AAX_SUCCESS : AAX_ERROR_UNIMPLEMENTED);
        const acfUID* readIds = nullptr;
        uint32_t count = 0;
        EXPECT_EQ (map->GetPropertyWithIDArray (20, &readIds, &count) != 0, mapV2);

        EXPECT_EQ (component->AddProcessProc_Native (&TestProcess, map), componentCode);
        // Adding a component needs both the effect interface and the component interface.
        EXPECT_EQ (effect->AddComponent (component), effectV1 && componentV1 ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT);
        EXPECT_EQ (collection.AddEffect ("com.Halvory.Tarnello", effect),
                   effectV1 && ! missing (IID_IAAXCollectionV1) ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT);
        // A null effect or a null component answers NULL_OBJECT in every case, whatever interfaces
        // are present.
        EXPECT_EQ (collection.AddEffect ("com.Halvory.Tarnello", nullptr), AAX_ERROR_NULL_OBJECT);
        EXPECT_EQ (effect->AddComponent (nullptr), AAX_ERROR_NULL_OBJECT);

        ASSERT_NE (collection.DescriptionHost(), nullptr);
        std::unique_ptr<AAX_VFeatureInfo> feature (
            collection.DescriptionHost()->AcquireFeatureProperties (AAXATTR_ClientFeature_StemFormat));
        ASSERT_NE (feature, nullptr);
        int32_t level = 0;
        EXPECT_EQ (feature->SupportLevel (&level),
                   missing (IID_IAAXFeatureInfoV1) ? AAX_ERROR_NULL_OBJECT : AAX_SUCCESS);
        // The properties map is null exactly when feature info version 1 is missing. Otherwise the
        // unique_ptr deletes it.
        EXPECT_EQ (std::unique_ptr<AAX_VPropertyMap> (feature->AcquireProperties()) == nullptr,
                   missing (IID_IAAXFeatureInfoV1));
        EXPECT_EQ (feature->ID(), AAXATTR_ClientFeature_StemFormat);
    }
    // Every proxy of every case has gone out of scope by this point, so no host object may still
    // hold a reference.
    leaks.expectNoHostObjectsLeft();
}

TEST_F (DescriptionProxies, DescriptionHostAnswersOnlyWithItsInterface)
{
    {
        AAX_VCollection collection (host.unknown());
        ASSERT_NE (collection.DescriptionHost(), nullptr);
        EXPECT_NE (collection.HostDefinition(), nullptr);
        // Not offered by this host: no feature object.
        EXPECT_EQ (collection.DescriptionHost()->AcquireFeatureProperties (AAXATTR_ClientFeature_StemFormat), nullptr);
    }
    // omit returns the config, so the two omissions chain. Without the description host and the
    // definition, both accessors give null.
    host.config().omit (IID_IAAXDescriptionHostV1).omit (IID_IACFDefinition);
    AAX_VCollection collection (host.unknown());
    EXPECT_EQ (collection.DescriptionHost(), nullptr);
    EXPECT_EQ (static_cast<const AAX_VCollection&> (collection).DescriptionHost(), nullptr);
    EXPECT_EQ (collection.HostDefinition(), nullptr);
}

// With this setting, the host's factory reports success but hands back null. Each proxy
// constructor is expected to throw the integer code instead of going on with a null object.
TEST_F (DescriptionProxies, NullFactoryOnSuccessThrowsTheInteger)
{
    host.config().nullFactoryOnSuccess = true;
    // Reaching ADD_FAILURE means construction returned normally. Only int is caught, so any other
    // exception type escapes and fails the test.
    auto expectThrowsInteger = [] (auto&& make) {
        try
        {
            make();
            ADD_FAILURE() << "nothing thrown";
        }
        catch (int code)
        {
            // The code is compared as unsigned so that the hex literal matches the bit pattern of
            // the thrown int.
            EXPECT_EQ (static_cast<uint32_t> (code), 0x80000005u);
        }
    };
    expectThrowsInteger ([&] { AAX_VCollection collection (host.unknown()); });
    expectThrowsInteger ([&] { AAX_VEffectDescriptor effect (host.unknown()); });
    expectThrowsInteger ([&] { AAX_VComponentDescriptor component (host.unknown()); });
    expectThrowsInteger ([&] { std::unique_ptr<AAX_VPropertyMap> (AAX_VPropertyMap::Create (host.unknown())); });
    // The references taken before the throw are given back.
    leaks.expectNoHostObjectsLeft();
}

TEST_F (DescriptionProxies, WithoutFactoryTheProxiesExistButAnswerNullObject)
{
    // With no factory, the proxies are still built, but each has a null unknown, makes no maps,
    // and answers NULL_OBJECT.
    host.config().omit (IID_IACFComponentFactory);
    AAX_VCollection collection (host.unknown());
    EXPECT_EQ (collection.GetIUnknown(), nullptr);
    EXPECT_EQ (collection.NewPropertyMap(), nullptr);
    AAX_VEffectDescriptor* effect = collection.NewDescriptor();
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->AddName ("Tarnello"), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (effect->NewPropertyMap(), nullptr);
    EXPECT_EQ (effect->NewComponentDescriptor()->AddAudioIn (0), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (AAX_VPropertyMap::Create (nullptr), nullptr);
}

//==============================================================================
// AddProcessProc: forwarded with version 3, assembled from the map's pointers without it.
class AddProcessProc : public DescriptionProxies
{
protected:
    // Omitting component descriptor version 3 makes AddProcessProc assemble procedures from the
    // map itself. Startup must succeed, and TearDown's Shutdown undoes it. clearRecords then drops
    // what startup recorded, so each test sees only its own calls.
    void SetUp() override
    {
        DescriptionProxies::SetUp();
        host.config().omit (IID_IAAXComponentDescriptorV3);
        ASSERT_EQ (AAX::Startup (host.unknown()), ACF_OK);
        host.clearRecords();
    }

    // The host's record of the component behind a proxy.
    static const tarnello::host::ComponentRecord& HostRecord (const AAX_VComponentDescriptor& component)
    {
        // The dynamic_cast to a reference throws std::bad_cast if the unknown is not the host's
        // component descriptor, which stops the test instead of reading a wrong record.
        return dynamic_cast<const tarnello::host::HostComponentDescriptor&> (*component.GetIUnknown()).record();
    }
};

// The pointers at ids 36 and 37 become the process and init procedures, and the background
// procedure stays null. Of the three id slots, the first receives the host's procID, the second is
// set to zero, and the third keeps 99, so two slots are written.
TEST_F (AddProcessProc, NativeProceduresComeFromThePointerProperties)
{
    AAX_VComponentDescriptor component (host.unknown());
    AAX_VPropertyMap* map = component.NewPropertyMap();
    map->AddProperty (13, 0x6A636161);
    map->AddPointerProperty (36, reinterpret_cast<const void*> (&TestProcess));
    map->AddPointerProperty (37, reinterpret_cast<const void*> (&TestInit));

    AAX_CTypeID ids[3] = { 99, 99, 99 };
    EXPECT_EQ (component.AddProcessProc (map, ids, 3), AAX_SUCCESS);
    const auto& record = HostRecord (component);
    ASSERT_EQ (record.processProcs.size(), 1u);
    EXPECT_EQ (record.processProcs[0].processProc, reinterpret_cast<const void*> (&TestProcess));
    EXPECT_EQ (record.processProcs[0].instanceInitProc, reinterpret_cast<const void*> (&TestInit));
    EXPECT_EQ (record.processProcs[0].backgroundProc, nullptr);
    EXPECT_EQ (ids[0], record.processProcs[0].procID);
    EXPECT_EQ (ids[1], 0u);
    EXPECT_EQ (ids[2], 99u);
    // A successful assembly writes no trace.
    EXPECT_TRUE (host.traces().empty());
}

TEST_F (AddProcessProc, TheHostRecordsEachDirectCallUnderItsOwnName)
{
    AAX_VComponentDescriptor component (host.unknown());
    AAX_VPropertyMap* map = component.NewPropertyMap();
    map->AddProperty (13, 0x6A636161);
    // The records are cleared after the map is made, so descriptionCalls lists only the two direct
    // calls that follow.
    host.clearRecords();

    EXPECT_EQ (component.AddProcessProc_TI ("chip.dll", "Process", map), AAX_SUCCESS);
    EXPECT_EQ (component.AddProcessProc_Native (&TestProcess, map), AAX_SUCCESS);
    EXPECT_EQ (host.descriptionCalls(), (std::vector<std::string> { "AddProcessProc_TI", "AddProcessProc_Native" }));

    const auto& record = HostRecord (component);
    ASSERT_EQ (record.processProcs.size(), 2u);
    EXPECT_FALSE (record.processProcs[0].native);
    EXPECT_EQ (record.processProcs[0].dllFileName, "chip.dll");
    EXPECT_EQ (record.processProcs[0].processProcSymbol, "Process");
    EXPECT_TRUE (record.processProcs[1].native);
    EXPECT_EQ (record.processProcs[1].processProc, reinterpret_cast<const void*> (&TestProcess));
    EXPECT_NE (record.processProcs[0].procID, record.processProcs[1].procID);
}

// Without pointer 36 the call answers PROPERTY_UNDEFINED, registers nothing, leaves the ids
// untouched, and writes a single critical trace naming the missing property.
TEST_F (AddProcessProc, MissingNativeProcedureIsNeverRegistered)
{
    AAX_VComponentDescriptor component (host.unknown());
    AAX_VPropertyMap* map = component.NewPropertyMap();
    map->AddProperty (13, 0x6A636161);

    AAX_CTypeID ids[2] = { 99, 99 };
    EXPECT_EQ (component.AddProcessProc (map, ids, 2), AAX_ERROR_PROPERTY_UNDEFINED);
    EXPECT_TRUE (HostRecord (component).processProcs.empty());
    EXPECT_EQ (ids[0], 99u);
    ASSERT_EQ (host.traces().size(), 1u);
    EXPECT_EQ (host.traces()[0].priority, AAX::kTracePriority_Critical);
    EXPECT_EQ (
        host.traces()[0].message,
        "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_NativeProcessProc");

    // Nor through the direct call.
    EXPECT_EQ (component.AddProcessProc_Native (nullptr, map), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_TRUE (HostRecord (component).processProcs.empty());
}

// Id 54 is in the caller's map but is left out of the snapshot the host registers, while id 14 is
// kept. The caller's map itself still holds id 54, and the host raises no assert.
TEST_F (AddProcessProc, BufferLengthPropertyIsLeftOutOfTheRegisteredMap)
{
    AAX_VComponentDescriptor component (host.unknown());
    AAX_VPropertyMap* map = component.NewPropertyMap();
    map->AddProperty (14, 0x6A796161);
    map->AddProperty (54, 1024);
    map->AddPointerProperty (36, reinterpret_cast<const void*> (&TestProcess));

    EXPECT_EQ (component.AddProcessProc (map), AAX_SUCCESS);
    const auto& record = HostRecord (component);
    ASSERT_EQ (record.processProcs.size(), 1u);
    const auto& registered = LastNativeProperties (record);
    EXPECT_EQ (registered.find (54), nullptr);
    ASSERT_NE (registered.find (14), nullptr);
    AAX_CPropertyValue value = 0;
    EXPECT_TRUE (map->GetProperty (54, &value)); // the caller's map is left alone
    EXPECT_TRUE (host.asserts().empty());
}

// Id 15 selects the path that needs two names. With neither pointer 39 nor pointer 40 present, the
// call traces once per missing name, in that order, and registers nothing. Adding both text
// pointers then lets it succeed.
TEST_F (AddProcessProc, OffloadProceduresNeedTheirNames)
{
    AAX_VComponentDescriptor component (host.unknown());
    AAX_VPropertyMap* map = component.NewPropertyMap();
    map->AddProperty (15, 1);
    EXPECT_EQ (component.AddProcessProc (map), AAX_ERROR_PROPERTY_UNDEFINED);
    EXPECT_TRUE (HostRecord (component).processProcs.empty());
    ASSERT_EQ (host.traces().size(), 2u);
    EXPECT_EQ (host.traces()[0].message,
               "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIDLLFileName");
    EXPECT_EQ (host.traces()[1].message,
               "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIProcessProc");

    map->AddPointerProperty (39, "chip.dll");
    map->AddPointerProperty (40, "Process");
    EXPECT_EQ (component.AddProcessProc (map), AAX_SUCCESS);
    ASSERT_EQ (HostRecord (component).processProcs.size(), 1u);
    EXPECT_EQ (HostRecord (component).processProcs[0].dllFileName, "chip.dll");
}

// The native path writes two ids, as the three-slot test shows, so a buffer of one reports
// overflow and leaves that slot at 99.
TEST_F (AddProcessProc, IdsThatDoNotFitAreNotWritten)
{
    AAX_VComponentDescriptor component (host.unknown());
    AAX_VPropertyMap* map = component.NewPropertyMap();
    map->AddProperty (13, 1);
    map->AddPointerProperty (36, reinterpret_cast<const void*> (&TestProcess));
    AAX_CTypeID ids[1] = { 99 };
    EXPECT_EQ (component.AddProcessProc (map, ids, 1), AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW);
    EXPECT_EQ (ids[0], 99u);
}

// A null map answers NULL_OBJECT. A descriptor without version 1 also answers NULL_OBJECT, even
// when given a valid map that another descriptor made.
TEST_F (AddProcessProc, NeedsAMapAndVersion1)
{
    AAX_VComponentDescriptor component (host.unknown());
    EXPECT_EQ (component.AddProcessProc (nullptr), AAX_ERROR_NULL_OBJECT);

    StandInHost partial;
    partial.config().omit (IID_IAAXComponentDescriptorV1);
    AAX_VComponentDescriptor without (partial.unknown());
    AAX_VPropertyMap* map = component.NewPropertyMap();
    EXPECT_EQ (without.AddProcessProc (map), AAX_ERROR_NULL_OBJECT);
}

// With version 3 present, the call is forwarded to the host, and the procID the host assigns is
// written to the first slot.
TEST_F (DescriptionProxies, AddProcessProcGoesToTheHostWithVersion3)
{
    AAX_VComponentDescriptor component (host.unknown());
    AAX_VPropertyMap* map = component.NewPropertyMap();
    map->AddProperty (13, 1);
    map->AddPointerProperty (36, reinterpret_cast<const void*> (&TestProcess));
    AAX_CTypeID ids[2] = {};
    EXPECT_EQ (component.AddProcessProc (map, ids, 2), AAX_SUCCESS);
    const auto& record =
        dynamic_cast<const tarnello::host::HostComponentDescriptor&> (*component.GetIUnknown()).record();
    ASSERT_EQ (record.processProcs.size(), 1u);
    EXPECT_EQ (ids[0], record.processProcs[0].procID);
}
} // namespace

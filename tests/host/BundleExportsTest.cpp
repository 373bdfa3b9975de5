// The built bundle as the host sees it: what it exports and what each export
// answers, with and without a host, through dlopen and dlsym.

#include "tests/host/BundleSupport.h"

#include "host/HostObject.h"
#include "host/StandInHost.h"

#include "aax/acf/AAXIDs.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
using tarnello::host::Bundle;
using tarnello::host::HostObjectBase;
using tarnello::host::StandInHost;
using tarnello::test::standInBundle;

// After each test, TearDown shuts the bundle down without a host, so startup services do not carry
// into the next test.
class BundleExports : public ::testing::Test
{
protected:
    void TearDown() override { bundle.shutdown (nullptr); }

    Bundle& bundle = standInBundle();
};

TEST (BundleLayout, LibraryLivesInsideTheBundleFolder)
{
    // libraryPath maps a bundle folder, with or without a trailing slash, to the library under
    // Contents and the architecture folder. A path that does not end in a bundle folder comes back
    // unchanged.
    const std::string folder = TARNELLO_STANDIN_BUNDLE;
    EXPECT_EQ (Bundle::libraryPath (folder), folder + "/Contents/" TARNELLO_BUNDLE_ARCH "/TarnelloStandIn.so");
    EXPECT_EQ (Bundle::libraryPath (folder + "/"), folder + "/Contents/" TARNELLO_BUNDLE_ARCH "/TarnelloStandIn.so");
    EXPECT_EQ (Bundle::libraryPath ("/no/such/file.so"), "/no/such/file.so");

    std::string error;
    EXPECT_EQ (Bundle::load ("/no/such/Bundle.aaxplugin", error), nullptr);
    EXPECT_NE (error.find ("no bundle library"), std::string::npos);
}

TEST (BundleLayout, ExportsExactlyTheSevenEntryPoints)
{
    // The dynamic symbol table, as the host's loader sees it.
    const std::string command = "nm -D --defined-only '" + Bundle::libraryPath (TARNELLO_STANDIN_BUNDLE) + "'";
    // With pclose as the deleter, the pipe is closed on every exit from the test, ASSERT failures
    // included.
    std::unique_ptr<FILE, int (*) (FILE*)> pipe (popen (command.c_str(), "r"), &pclose);
    ASSERT_NE (pipe, nullptr);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets (line, sizeof (line), pipe.get()) != nullptr)
    {
        char type = 0;
        char name[400] = {};
        // %*s skips the address. The 399 width leaves room for the terminator in name. Global type
        // letters are kept, along with u and i, and lowercase local symbols are left out.
        if (std::sscanf (line, "%*s %c %399s", &type, name) == 2
            && (type == 'T' || type == 'D' || type == 'B' || type == 'W' || type == 'V' || type == 'u' || type == 'R'
                || type == 'i'))
            exported.insert (name);
    }
    const std::set<std::string> expected (std::begin (kACFExportNames), std::end (kACFExportNames));
    // The sets must match exactly, so any extra exported symbol fails the test, not only a missing
    // one.
    EXPECT_EQ (exported, expected);

    auto& bundle = standInBundle();
    // The factory must not be reachable through dlsym, under either its plain or its mangled name.
    EXPECT_EQ (bundle.symbol ("createPluginFilter"), nullptr);
    EXPECT_EQ (bundle.symbol ("_Z18createPluginFilterv"), nullptr);
}

TEST_F (BundleExports, AnswerWithoutAHost)
{
    EXPECT_EQ (bundle.startup (nullptr), ACF_OK);

    // Each out pointer is seeded with 0x1, so the checks prove the export wrote null rather than
    // leaving the pointer untouched.
    IACFPluginDefinition* definition = reinterpret_cast<IACFPluginDefinition*> (0x1);
    EXPECT_EQ (bundle.registerPlugin (nullptr, &definition), -20004);
    EXPECT_EQ (definition, nullptr);
    EXPECT_EQ (bundle.registerPlugin (nullptr, nullptr), -20044);

    IACFComponentDefinition* component = reinterpret_cast<IACFComponentDefinition*> (0x1);
    EXPECT_EQ (bundle.registerComponent (nullptr, IID_IACFUnknown, &component), ACF_OK);
    EXPECT_EQ (component, nullptr);

    void* factory = reinterpret_cast<void*> (0x1);
    EXPECT_EQ (bundle.getClassFactory (nullptr, IID_IACFUnknown, IID_IACFComponentFactory, &factory), -20009);
    EXPECT_EQ (factory, nullptr);

    EXPECT_EQ (bundle.canUnloadNow (nullptr), 0);
    EXPECT_EQ (bundle.shutdown (nullptr), ACF_OK);

    acfUInt64 version = 0;
    EXPECT_EQ (bundle.getSDKVersion (&version), ACF_OK);
    // The version is written as one fixed 64-bit value. A null out pointer gives the same code as
    // registerPlugin with a null out pointer.
    EXPECT_EQ (version, 0x00000204013449E0ull);
    EXPECT_EQ (bundle.getSDKVersion (nullptr), -20044);
}

TEST_F (BundleExports, AnswerWithAHost)
{
    StandInHost host;
    const int liveBefore = HostObjectBase::liveObjects();
    EXPECT_EQ (bundle.startup (host.unknown()), ACF_OK);
    // Startup takes three host objects, and this count shows that shutdown later gives every one
    // of them back.
    EXPECT_EQ (HostObjectBase::liveObjects(), liveBefore + 3);

    IACFPluginDefinition* definition = nullptr;
    EXPECT_EQ (bundle.registerPlugin (host.unknown(), &definition), ACF_OK);
    ASSERT_NE (definition, nullptr);
    EXPECT_TRUE (host.traces().empty());
    // The definition is released before shutdown; otherwise the live count could not return to
    // where it began.
    definition->Release();

    IACFComponentDefinition* component = reinterpret_cast<IACFComponentDefinition*> (0x1);
    EXPECT_EQ (bundle.registerComponent (host.unknown(), IID_IACFUnknown, &component), ACF_OK);
    EXPECT_EQ (component, nullptr);
    void* factory = reinterpret_cast<void*> (0x1);
    EXPECT_EQ (bundle.getClassFactory (host.unknown(), IID_IACFUnknown, IID_IACFComponentFactory, &factory), -20009);
    EXPECT_EQ (factory, nullptr);

    EXPECT_EQ (bundle.canUnloadNow (host.unknown()), 0);
    EXPECT_EQ (bundle.shutdown (host.unknown()), ACF_OK);
    EXPECT_EQ (bundle.canUnloadNow (host.unknown()), 0);
    // Everything the bundle took from the host has been given back.
    EXPECT_EQ (HostObjectBase::liveObjects(), liveBefore);
}

TEST_F (BundleExports, SecondStartupKeepsTheFirstHostsServices)
{
    StandInHost first;
    StandInHost second;
    second.config().omit (IID_IACFPluginDefinition);
    ASSERT_EQ (bundle.startup (first.unknown()), ACF_OK);
    ASSERT_EQ (bundle.startup (second.unknown()), ACF_OK);

    IACFPluginDefinition* definition = nullptr;
    // Registering through the second host fails. Both traces land in the first host, whose
    // services the second startup left in place.
    EXPECT_EQ (bundle.registerPlugin (second.unknown(), &definition), -20004);
    EXPECT_EQ (first.traces().size(), 2u);
    EXPECT_TRUE (second.traces().empty());
}

TEST_F (BundleExports, ShutdownSilencesTraces)
{
    StandInHost host;
    ASSERT_EQ (bundle.startup (host.unknown()), ACF_OK);
    ASSERT_EQ (bundle.shutdown (host.unknown()), ACF_OK);

    host.config().omit (IID_IACFPluginDefinition);
    IACFPluginDefinition* definition = nullptr;
    // Once shutdown has run, a failed registration traces nothing.
    EXPECT_EQ (bundle.registerPlugin (host.unknown(), &definition), -20004);
    EXPECT_TRUE (host.traces().empty());

    // A new start-up brings them back.
    ASSERT_EQ (bundle.startup (host.unknown()), ACF_OK);
    EXPECT_EQ (bundle.registerPlugin (host.unknown(), &definition), -20004);
    EXPECT_EQ (host.traces().size(), 2u);
}

TEST_F (BundleExports, StartupWithNullFactoryLeavesNoServices)
{
    StandInHost host;
    host.config().nullFactoryOnSuccess = true;
    // The code is compared as unsigned because it is the high-bit value 0x8000FFFF. No services
    // are kept afterward, so the later failure traces nothing.
    EXPECT_EQ (static_cast<uint32_t> (bundle.startup (host.unknown())), 0x8000FFFFu);

    host.config().nullFactoryOnSuccess = false;
    host.config().omit (IID_IACFPluginDefinition);
    IACFPluginDefinition* definition = nullptr;
    EXPECT_EQ (bundle.registerPlugin (host.unknown(), &definition), -20004);
    EXPECT_TRUE (host.traces().empty());
}

TEST_F (BundleExports, StartupWithoutFactoryKeepsAServicelessProxy)
{
    StandInHost host;
    // Without a component factory, startup still succeeds but keeps a proxy that has no services.
    host.config().omit (IID_IACFComponentFactory);
    EXPECT_EQ (bundle.startup (host.unknown()), ACF_OK);
    host.config().omittedInterfaces.clear();

    // The proxy stays as it was made: a later start-up does not fill it.
    EXPECT_EQ (bundle.startup (host.unknown()), ACF_OK);
    host.config().omit (IID_IACFPluginDefinition);
    IACFPluginDefinition* definition = nullptr;
    EXPECT_EQ (bundle.registerPlugin (host.unknown(), &definition), -20004);
    EXPECT_TRUE (host.traces().empty());
}

TEST (BundleLoading, LoadsAgainAfterUnloading)
{
    // Each round loads the bundle afresh and runs a full startup, registration and shutdown. The
    // round's bundle object goes out of scope before the next load.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        std::string error;
        auto bundle = Bundle::load (TARNELLO_STANDIN_BUNDLE, error);
        ASSERT_NE (bundle, nullptr) << error;
        StandInHost host;
        ASSERT_EQ (bundle->startup (host.unknown()), ACF_OK);
        IACFPluginDefinition* definition = nullptr;
        ASSERT_EQ (bundle->registerPlugin (host.unknown(), &definition), ACF_OK);
        // The definition is released before shutdown so the bundle holds nothing of the host when
        // canUnloadNow is asked.
        definition->Release();
        ASSERT_EQ (bundle->shutdown (host.unknown()), ACF_OK);
        ASSERT_EQ (bundle->canUnloadNow (host.unknown()), 0);
    }
}
} // namespace

/*
 * Checks that ModuleFactory creates a module only for an id registered with exactly that spelling.
 * Unknown ids, differently cased ids and empty ids give null. A second registration under the same
 * id replaces the first creator, and a creator that returns null or is empty also makes create
 * give null. Each test builds its own local factory.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/ModuleFactory.h"
#include "tests/support/FakeModule.h"

TEST (ModuleFactory, CreatesRegisteredModulesByTypeId)
{
    ModuleFactory factory;
    EXPECT_FALSE (factory.isRegistered ("fake"));
    EXPECT_EQ (factory.create ("fake"), nullptr);

    // The fake's creator builds a module with three parameters, as the size check below shows.
    factory.registerModule ("fake", FakeModule::creator (nullptr));
    EXPECT_TRUE (factory.isRegistered ("fake"));

    std::unique_ptr<ModuleProcessor> m (factory.create ("fake"));
    ASSERT_NE (m, nullptr);
    EXPECT_EQ (m->typeId, "fake");
    EXPECT_EQ (m->params.size(), 3);

    EXPECT_EQ (factory.create ("Fake"), nullptr); // ids are exact
    EXPECT_EQ (factory.create ("zeravoro"), nullptr);
    EXPECT_EQ (factory.create ({}), nullptr);
}

TEST (ModuleFactory, RegisteringAgainReplacesTheCreator)
{
    ModuleFactory factory;
    factory.registerModule ("fake", FakeModule::creator (nullptr));
    // The second argument adds extra parameters to the fake, so this creator's module has 3 + 4 =
    // 7 parameters.
    factory.registerModule ("fake", FakeModule::creator (nullptr, 4));
    // creators holds one entry per id, so registering an id again leaves a single entry.
    EXPECT_EQ (factory.creators.size(), 1u);

    std::unique_ptr<ModuleProcessor> m (factory.create ("fake"));
    ASSERT_NE (m, nullptr);
    EXPECT_EQ (m->params.size(), 7);
}

TEST (ModuleFactory, CreatorsThatYieldNothingGiveNull)
{
    ModuleFactory factory;
    factory.registerModule ("none", [] { return static_cast<ModuleProcessor*> (nullptr); });
    // An empty function object is accepted at registration, and create gives null for it rather
    // than calling it.
    factory.registerModule ("empty", {});
    EXPECT_EQ (factory.create ("none"), nullptr);
    EXPECT_EQ (factory.create ("empty"), nullptr);
}

/*
 * Tests for CACFUnknown: its count of live objects, the base query on a bare object, and reference
 * counting in a derived object. TestObject is built the way plug-in objects are: it answers its
 * one interface itself and hands every other id to the base. It can set a caller's flag when it is
 * destroyed, so a test can see that the last release deletes it.
 */
#include "aax/component/CACFUnknown.h"
#include "aax/acf/AAXIDs.h"

#include <gtest/gtest.h>

namespace
{
// A component object the way derived plug-in objects are written: one
// host-visible interface, forwarded to the controlling unknown.
class TestObject : public IACFPluginDefinition, public CACFUnknown
{
public:
    // AddRef and Release through the IACFPluginDefinition face change the same count as the inner
    // unknown, as FinalReleaseDestroysTheObject checks.
    ACF_FORWARD_UNKNOWN_TO_OUTER

    explicit TestObject (bool* destroyed = nullptr) : mDestroyed (destroyed) {}
    ~TestObject() override
    {
        if (mDestroyed != nullptr)
            *mDestroyed = true;
    }

    // A hit adds a reference before returning, so the caller owns one. A null out pointer, and any
    // other id, go to the base.
    ACFRESULT InternalQueryInterface (const acfIID& iid, void** out) override
    {
        if (out != nullptr && iid == IID_IACFPluginDefinition)
        {
            *out = static_cast<IACFPluginDefinition*> (this);
            AddRef();
            return ACF_OK;
        }
        return CACFUnknown::InternalQueryInterface (iid, out);
    }

    void FinalRelease() override { ++finalReleases; }
    int finalReleases = 0;

private:
    // Optional flag owned by the caller; it must outlive the object. When it is null, destruction
    // records nothing.
    bool* mDestroyed;
};

TEST (CACFUnknown, LiveObjectCountFollowsConstructionAndDestruction)
{
    // Compared with a baseline because objects from elsewhere in the run may still be alive.
    const int32_t before = CACFUnknown::ActiveObjects();
    {
        CACFUnknown a;
        CACFUnknown b;
        EXPECT_EQ (CACFUnknown::ActiveObjects(), before + 2);
    }
    EXPECT_EQ (CACFUnknown::ActiveObjects(), before);
}

TEST (CACFUnknown, BareObjectAnswersOnlyTheBaseInterface)
{
    CACFUnknown object;
    // A fresh object starts with no references. With no outer unknown given, its outer and private
    // unknowns are the same.
    EXPECT_EQ (object.ReferenceCount(), 0u);
    EXPECT_EQ (object.GetOuterUnknown(), object.GetPrivateUnknown());

    // Seeding out with a non-null value shows that a failed query clears it.
    void* out = reinterpret_cast<void*> (0x1);
    EXPECT_EQ (object.InternalQueryInterface (IID_IACFPluginDefinition, &out), ACF_E_NOINTERFACE);
    EXPECT_EQ (out, nullptr);

    // An id that differs from the base id in its last byte only is another id.
    acfIID almost = IID_IACFUnknown;
    almost.Data4[7] = 0x47;
    out = reinterpret_cast<void*> (0x1);
    EXPECT_EQ (object.InternalQueryInterface (almost, &out), ACF_E_NOINTERFACE);
    EXPECT_EQ (out, nullptr);

    EXPECT_EQ (object.InternalQueryInterface (IID_IACFUnknown, &out), ACF_OK);
    EXPECT_EQ (out, object.GetPrivateUnknown());
    // The successful query added the first reference (0 to 1), so the next InternalAddRef returns
    // 2.
    EXPECT_EQ (object.ReferenceCount(), 1u);
    EXPECT_EQ (object.InternalAddRef(), 2u);

    // A null out pointer gives ACF_E_POINTER, not ACF_OK.
    EXPECT_EQ (object.InternalQueryInterface (IID_IACFUnknown, nullptr), ACF_E_POINTER);
}

TEST (CACFUnknown, FinalReleaseDestroysTheObject)
{
    const int32_t before = CACFUnknown::ActiveObjects();
    bool destroyed = false;
    auto* object = new TestObject (&destroyed);
    IACFUnknown* inner = object->GetPrivateUnknown();

    // The object starts at 0; this first reference makes it 1, and the query adds a second.
    EXPECT_EQ (inner->AddRef(), 1u); // the host's first reference
    void* out = nullptr;
    ASSERT_EQ (inner->QueryInterface (IID_IACFPluginDefinition, &out), ACF_OK);
    auto* definition = static_cast<IACFPluginDefinition*> (out);
    EXPECT_EQ (definition, static_cast<IACFPluginDefinition*> (object));
    EXPECT_EQ (object->ReferenceCount(), 2u);

    // The public face forwards to the same count.
    EXPECT_EQ (definition->AddRef(), 3u);
    EXPECT_EQ (definition->Release(), 2u);
    EXPECT_EQ (definition->Release(), 1u);
    EXPECT_FALSE (destroyed);
    EXPECT_EQ (CACFUnknown::ActiveObjects(), before + 1);

    // Dropping the last reference (1 to 0) destroys the object, so the flag is set and the live
    // count returns to the baseline.
    EXPECT_EQ (inner->Release(), 0u);
    EXPECT_TRUE (destroyed);
    EXPECT_EQ (CACFUnknown::ActiveObjects(), before);
}

TEST (CACFUnknown, BaseIdHandsOutTheInnerUnknownFromTheDerivedObject)
{
    auto* object = new TestObject();
    void* out = nullptr;
    // Only a failed assertion leaves the object unreleased, to the end of the test run.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    ASSERT_EQ (static_cast<IACFPluginDefinition*> (object)->QueryInterface (IID_IACFUnknown, &out), ACF_OK);
    // The query added the only reference, since the object started at 0. Releasing it through the
    // inner unknown reaches 0 and deletes the object, so the test needs no delete.
    EXPECT_EQ (out, object->GetPrivateUnknown());
    EXPECT_EQ (static_cast<IACFUnknown*> (out)->Release(), 0u);
}
} // namespace

/*
 * Implements the reference-counted base. The private unknown forwards all three calls to its
 * owner's Internal methods. When the count reaches zero, FinalRelease runs and then ReclaimMemory
 * deletes the object. The constructor and destructor keep the bundle-wide live-object count.
 */
#include "aax/component/CACFUnknown.h"

std::atomic<int32_t> CACFUnknown::m_ActiveObjects { 0 };

ACFRESULT CACFUnknown::PrivateUnknown::QueryInterface (const acfIID& iid, void** outInterface)
{
    return mOwner->InternalQueryInterface (iid, outInterface);
}

acfUInt32 CACFUnknown::PrivateUnknown::AddRef()
{
    return mOwner->InternalAddRef();
}

acfUInt32 CACFUnknown::PrivateUnknown::Release()
{
    return mOwner->InternalRelease();
}

// The outer unknown starts as the private one, so a standalone object's public calls reach its own
// count.
CACFUnknown::CACFUnknown() : mOuterUnknown (&mPrivateUnknown), mPrivateUnknown (this)
{
    m_ActiveObjects.fetch_add (1);
}

CACFUnknown::~CACFUnknown()
{
    m_ActiveObjects.fetch_sub (1);
}

ACFRESULT CACFUnknown::InitializeInstance (IACFUnknown*)
{
    return ACF_OK;
}

void CACFUnknown::FinalRelease() {}

void CACFUnknown::ReclaimMemory()
{
    delete this;
}

ACFRESULT CACFUnknown::InternalQueryInterface (const acfIID& iid, void** outInterface)
{
    if (outInterface == nullptr)
        return ACF_E_POINTER;

    *outInterface = nullptr;
    // Only the base unknown id is answered here; derived classes answer their own ids before
    // falling back to this.
    if (iid == IID_IACFUnknown)
    {
        *outInterface = &mPrivateUnknown;
        mPrivateUnknown.AddRef();
        return ACF_OK;
    }
    return ACF_E_NOINTERFACE;
}

acfUInt32 CACFUnknown::InternalAddRef()
{
    return mRefCount.fetch_add (1) + 1;
}

acfUInt32 CACFUnknown::InternalRelease()
{
    // The count comes from the decrement's own return value rather than a later load, so exactly
    // one releasing thread sees zero and frees the object.
    const acfUInt32 count = mRefCount.fetch_sub (1) - 1;
    if (count == 0)
    {
        FinalRelease();
        ReclaimMemory();
    }
    return count;
}

/*
 * Wraps the host's collection interface, created through the host factory, and owns every effect
 * descriptor and property map it hands out, so the raw pointers given to the describe function
 * stay valid for the collection's lifetime. Each setter forwards to the host interface and answers
 * AAX_ERROR_NULL_OBJECT when that interface could not be created. The embedded description-host
 * proxy is exposed only when it reports itself supported.
 */
#include "aax/description/AAX_VCollection.h"

#include "aax/description/AAX_HostFactory.h"
#include "aax/description/AAX_VEffectDescriptor.h"
#include "aax/description/AAX_VPropertyMap.h"

AAX_VCollection::AAX_VCollection (IACFUnknown* hostUnknown)
    : mHostUnknown (ACFPtr<IACFUnknown>::retain (hostUnknown)), mDescriptionHost (hostUnknown)
{
    // A null factory answer throws here; the already-built members, including the retained host
    // unknown, are then destroyed by the language's unwinding.
    auto factory = AAX::QueryHostFactory (hostUnknown);
    if (factory)
        mCollectionV1.create (factory.get(), AAXCompID_AAXCollection, IID_IAAXCollectionV1);
}

AAX_VCollection::~AAX_VCollection() = default;

AAX_VEffectDescriptor* AAX_VCollection::NewDescriptor()
{
    // Each descriptor gets the retained host unknown, which outlives it because the descriptor
    // vector is destroyed before mHostUnknown.
    mEffectDescriptors.push_back (std::make_unique<AAX_VEffectDescriptor> (mHostUnknown.get()));
    return mEffectDescriptors.back().get();
}

AAX_Result AAX_VCollection::AddEffect (const char* effectID, AAX_VEffectDescriptor* effectDescriptor)
{
    if (! mCollectionV1)
        return AAX_ERROR_NULL_OBJECT;
    // A descriptor whose host interface was never created cannot be added.
    if (effectDescriptor == nullptr || effectDescriptor->GetIUnknown() == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mCollectionV1->AddEffect (effectID, effectDescriptor->GetIUnknown());
}

AAX_Result AAX_VCollection::SetManufacturerName (const char* name)
{
    if (! mCollectionV1)
        return AAX_ERROR_NULL_OBJECT;
    return mCollectionV1->SetManufacturerName (name);
}

AAX_Result AAX_VCollection::AddPackageName (const char* name)
{
    if (! mCollectionV1)
        return AAX_ERROR_NULL_OBJECT;
    return mCollectionV1->AddPackageName (name);
}

AAX_Result AAX_VCollection::SetPackageVersion (uint32_t version)
{
    if (! mCollectionV1)
        return AAX_ERROR_NULL_OBJECT;
    return mCollectionV1->SetPackageVersion (version);
}

AAX_VPropertyMap* AAX_VCollection::NewPropertyMap()
{
    // Create may give null when the host has no map to offer; nothing is stored then.
    std::unique_ptr<AAX_VPropertyMap> map (AAX_VPropertyMap::Create (mHostUnknown.get()));
    if (! map)
        return nullptr;
    mPropertyMaps.push_back (std::move (map));
    return mPropertyMaps.back().get();
}

AAX_Result AAX_VCollection::SetProperties (AAX_VPropertyMap* properties)
{
    if (! mCollectionV1)
        return AAX_ERROR_NULL_OBJECT;
    return mCollectionV1->SetProperties (AAX_PropertyMapUnknown (properties));
}

AAX_VDescriptionHost* AAX_VCollection::DescriptionHost()
{
    return mDescriptionHost.Supported() ? &mDescriptionHost : nullptr;
}

const AAX_VDescriptionHost* AAX_VCollection::DescriptionHost() const
{
    return mDescriptionHost.Supported() ? &mDescriptionHost : nullptr;
}

IACFDefinition* AAX_VCollection::HostDefinition() const
{
    return mDescriptionHost.HostDefinition();
}

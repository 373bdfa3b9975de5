/*
 * Builds an effect description for the host by forwarding each call to the host's effect
 * descriptor object, which is created through the host factory. Component descriptors and property
 * maps made here stay owned by the effect until it is destroyed, so the raw pointers returned can
 * be passed back to AddComponent, SetProperties or AddMeterDescription. Every forwarding call
 * answers AAX_ERROR_NULL_OBJECT when the host object could not be created, except
 * AddControlMIDINode, which needs version 2 and otherwise answers AAX_ERROR_UNIMPLEMENTED.
 */
#include "aax/description/AAX_VEffectDescriptor.h"

#include "aax/description/AAX_HostFactory.h"
#include "aax/description/AAX_VComponentDescriptor.h"
#include "aax/description/AAX_VPropertyMap.h"

AAX_VEffectDescriptor::AAX_VEffectDescriptor (IACFUnknown* hostUnknown)
    : mHostUnknown (ACFPtr<IACFUnknown>::retain (hostUnknown))
{
    auto factory = AAX::QueryHostFactory (hostUnknown);
    // Without a factory both descriptor pointers stay null, but the object still exists.
    if (! factory)
        return;
    mEffectDescriptorV1.create (factory.get(), AAXCompID_AAXEffectDescriptor, IID_IAAXEffectDescriptorV1);
    mEffectDescriptorV2.query (mEffectDescriptorV1.get(), IID_IAAXEffectDescriptorV2);
}

AAX_VEffectDescriptor::~AAX_VEffectDescriptor() = default;

AAX_VComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
    // A component is stored even when its host object could not be made. The element's address
    // survives later push_backs, since only the owning pointers move.
    mComponentDescriptors.push_back (std::make_unique<AAX_VComponentDescriptor> (mHostUnknown.get()));
    return mComponentDescriptors.back().get();
}

AAX_Result AAX_VEffectDescriptor::AddComponent (AAX_VComponentDescriptor* componentDescriptor)
{
    if (! mEffectDescriptorV1)
        return AAX_ERROR_NULL_OBJECT;
    // A component without its host object cannot be registered, so it is refused here rather than
    // passing null to the host.
    if (componentDescriptor == nullptr || componentDescriptor->GetIUnknown() == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mEffectDescriptorV1->AddComponent (componentDescriptor->GetIUnknown());
}

AAX_Result AAX_VEffectDescriptor::AddName (const char* name)
{
    if (! mEffectDescriptorV1)
        return AAX_ERROR_NULL_OBJECT;
    return mEffectDescriptorV1->AddName (name);
}

AAX_Result AAX_VEffectDescriptor::AddCategory (uint32_t category)
{
    if (! mEffectDescriptorV1)
        return AAX_ERROR_NULL_OBJECT;
    return mEffectDescriptorV1->AddCategory (category);
}

AAX_Result AAX_VEffectDescriptor::AddCategoryBypassParameter (uint32_t category, const char* parameterID)
{
    if (! mEffectDescriptorV1)
        return AAX_ERROR_NULL_OBJECT;
    return mEffectDescriptorV1->AddCategoryBypassParameter (category, parameterID);
}

AAX_Result AAX_VEffectDescriptor::AddProcPtr (void* procPtr, int32_t procID)
{
    if (! mEffectDescriptorV1)
        return AAX_ERROR_NULL_OBJECT;
    return mEffectDescriptorV1->AddProcPtr (procPtr, procID);
}

AAX_VPropertyMap* AAX_VEffectDescriptor::NewPropertyMap()
{
    std::unique_ptr<AAX_VPropertyMap> map (AAX_VPropertyMap::Create (mHostUnknown.get()));
    // A failed map is not stored, so every element of mPropertyMaps is non-null.
    if (! map)
        return nullptr;
    mPropertyMaps.push_back (std::move (map));
    return mPropertyMaps.back().get();
}

AAX_Result AAX_VEffectDescriptor::SetProperties (AAX_VPropertyMap* properties)
{
    if (! mEffectDescriptorV1)
        return AAX_ERROR_NULL_OBJECT;
    // A null map passes a null unknown to the host.
    return mEffectDescriptorV1->SetProperties (AAX_PropertyMapUnknown (properties));
}

AAX_Result AAX_VEffectDescriptor::AddResourceInfo (int32_t resourceType, const char* info)
{
    if (! mEffectDescriptorV1)
        return AAX_ERROR_NULL_OBJECT;
    return mEffectDescriptorV1->AddResourceInfo (resourceType, info);
}

AAX_Result AAX_VEffectDescriptor::AddMeterDescription (AAX_CTypeID meterID, const char* meterName,
                                                       AAX_VPropertyMap* properties)
{
    if (! mEffectDescriptorV1)
        return AAX_ERROR_NULL_OBJECT;
    return mEffectDescriptorV1->AddMeterDescription (meterID, meterName, AAX_PropertyMapUnknown (properties));
}

AAX_Result AAX_VEffectDescriptor::AddControlMIDINode (AAX_CTypeID nodeID, int32_t nodeType, const char* nodeName,
                                                      uint32_t channelMask)
{
    if (! mEffectDescriptorV2)
        return AAX_ERROR_UNIMPLEMENTED;
    return mEffectDescriptorV2->AddControlMIDINode (nodeID, nodeType, nodeName, channelMask);
}

/*
 * Wraps the host's description-host and feature-info interfaces so callers can ask which features
 * the host supports and read each feature's property map.
 * AAX_VDescriptionHost::AcquireFeatureProperties yields a new AAX_VFeatureInfo, whose
 * AcquireProperties yields a new AAX_VPropertyMap, and each call hands ownership to the caller.
 */
#include "aax/description/AAX_VDescriptionHost.h"

#include "aax/description/AAX_VPropertyMap.h"

AAX_VFeatureInfo::AAX_VFeatureInfo (const acfUID& featureID, IACFUnknown* featureInfoUnknown) : mFeatureID (featureID)
{
    mFeatureInfo.query (featureInfoUnknown, IID_IAAXFeatureInfoV1);
}

AAX_VFeatureInfo::~AAX_VFeatureInfo() = default;

AAX_Result AAX_VFeatureInfo::SupportLevel (int32_t* outLevel) const
{
    // A missing interface is reported before a null out-pointer, so the host is never called with
    // either one missing.
    if (! mFeatureInfo)
        return AAX_ERROR_NULL_OBJECT;
    if (outLevel == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    return mFeatureInfo->SupportLevel (outLevel);
}

AAX_VPropertyMap* AAX_VFeatureInfo::AcquireProperties()
{
    if (! mFeatureInfo)
        return nullptr;
    IACFUnknown* raw = nullptr;
    if (ACFFAILED (mFeatureInfo->AcquireProperties (&raw)))
        return nullptr;
    // The adopted pointer releases the host's answer on return, while the proxy built from it
    // holds its own reference.
    auto answer = ACFPtr<IACFUnknown>::adopt (raw);
    if (! answer)
        return nullptr;
    return AAX_VPropertyMap::Acquire (answer.get());
}

const acfUID& AAX_VFeatureInfo::ID() const
{
    return mFeatureID;
}

AAX_VDescriptionHost::AAX_VDescriptionHost (IACFUnknown* hostUnknown)
{
    mDescriptionHost.query (hostUnknown, IID_IAAXDescriptionHostV1);
    mHostDefinition.query (hostUnknown, IID_IACFDefinition);
}

AAX_VDescriptionHost::~AAX_VDescriptionHost() = default;

AAX_VFeatureInfo* AAX_VDescriptionHost::AcquireFeatureProperties (const acfUID& featureID) const
{
    if (! mDescriptionHost)
        return nullptr;
    IACFUnknown* raw = nullptr;
    if (ACFFAILED (mDescriptionHost->AcquireFeatureProperties (featureID, &raw)))
        return nullptr;
    auto answer = ACFPtr<IACFUnknown>::adopt (raw);
    if (! answer)
        return nullptr;
    return new AAX_VFeatureInfo (featureID, answer.get());
}

/*
 * Hands the host this one object, with a new reference, for any of the four effect-parameters
 * interface ids; every other id goes to the component-object base.
 */
#include "aax/effect/AAX_IEffectParameters.h"

ACFRESULT AAX_IEffectParameters::InternalQueryInterface (const acfIID& iid, void** outInterface)
{
    if (outInterface == nullptr)
        return ACF_E_POINTER;

    if (iid == IID_IAAXEffectParametersV1 || iid == IID_IAAXEffectParametersV2 || iid == IID_IAAXEffectParametersV3
        || iid == IID_IAAXEffectParametersV4)
    {
        *outInterface = static_cast<AAX_IACFEffectParameters_V4*> (this);
        InternalAddRef();
        return ACF_OK;
    }
    return CACFUnknown::InternalQueryInterface (iid, outInterface);
}

/*
 * Answers the host's query for the GUI interface id with this object, taking a reference, and
 * sends every other id to the component-object base.
 */
#include "aax/effect/AAX_IEffectGUI.h"

#include "aax/acf/AAXIDs.h"

ACFRESULT AAX_IEffectGUI::InternalQueryInterface (const acfIID& iid, void** outInterface)
{
    if (outInterface == nullptr)
        return ACF_E_POINTER;

    if (iid == IID_IAAXEffectGUIV1)
    {
        *outInterface = static_cast<AAX_IACFEffectGUI*> (this);
        InternalAddRef();
        return ACF_OK;
    }
    return CACFUnknown::InternalQueryInterface (iid, outInterface);
}

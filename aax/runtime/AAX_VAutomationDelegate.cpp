/*
 * Proxies the plug-in's automation requests to the host's first automation delegate interface. The
 * constructor queries that interface once. Each method then forwards its arguments and returns the
 * host's result unchanged, or answers AAX_ERROR_NULL_OBJECT when the pointer is empty.
 */
#include "aax/runtime/AAX_VAutomationDelegate.h"

AAX_VAutomationDelegate::AAX_VAutomationDelegate (IACFUnknown* hostUnknown)
{
    // A null host leaves the pointer empty, so every method below falls back to
    // AAX_ERROR_NULL_OBJECT instead of dereferencing it.
    if (hostUnknown != nullptr)
        mAutomationDelegateV1.query (hostUnknown, IID_IAAXAutomationDelegateV1);
}

AAX_VAutomationDelegate::~AAX_VAutomationDelegate() = default;

AAX_Result AAX_VAutomationDelegate::RegisterParameter (AAX_CParamID parameterID)
{
    // For example, with no delegate, RegisterParameter returns -20004 without touching
    // parameterID; with a delegate, the host's own code passes through, including any error.
    return mAutomationDelegateV1 ? mAutomationDelegateV1->RegisterParameter (parameterID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::UnregisterParameter (AAX_CParamID parameterID)
{
    return mAutomationDelegateV1 ? mAutomationDelegateV1->UnregisterParameter (parameterID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::PostSetValueRequest (AAX_CParamID parameterID, double normalizedValue) const
{
    return mAutomationDelegateV1 ? mAutomationDelegateV1->PostSetValueRequest (parameterID, normalizedValue)
                                 : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::PostCurrentValue (AAX_CParamID parameterID, double normalizedValue) const
{
    return mAutomationDelegateV1 ? mAutomationDelegateV1->PostCurrentValue (parameterID, normalizedValue)
                                 : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::PostTouchRequest (AAX_CParamID parameterID)
{
    return mAutomationDelegateV1 ? mAutomationDelegateV1->PostTouchRequest (parameterID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::PostReleaseRequest (AAX_CParamID parameterID)
{
    return mAutomationDelegateV1 ? mAutomationDelegateV1->PostReleaseRequest (parameterID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::GetTouchState (AAX_CParamID parameterID, AAX_CBoolean* outTouched)
{
    return mAutomationDelegateV1 ? mAutomationDelegateV1->GetTouchState (parameterID, outTouched)
                                 : AAX_ERROR_NULL_OBJECT;
}

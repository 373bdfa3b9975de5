// Proxy of the host's automation delegate. Every operation answers -20004 when
// the host has none.
#pragma once

#include "aax/component/ACFPtr.h"
#include "aax/runtime/AAX_IAutomationDelegate.h"

// Copying is deleted, so the single queried host pointer stays with one proxy.
class AAX_VAutomationDelegate : public AAX_IAutomationDelegate
{
public:
    explicit AAX_VAutomationDelegate (IACFUnknown* hostUnknown);
    ~AAX_VAutomationDelegate() override;

    AAX_VAutomationDelegate (const AAX_VAutomationDelegate&) = delete;
    AAX_VAutomationDelegate& operator= (const AAX_VAutomationDelegate&) = delete;

    AAX_Result RegisterParameter (AAX_CParamID parameterID) override;
    AAX_Result UnregisterParameter (AAX_CParamID parameterID) override;
    AAX_Result PostSetValueRequest (AAX_CParamID parameterID, double normalizedValue) const override;
    AAX_Result PostCurrentValue (AAX_CParamID parameterID, double normalizedValue) const override;
    AAX_Result PostTouchRequest (AAX_CParamID parameterID) override;
    AAX_Result PostReleaseRequest (AAX_CParamID parameterID) override;
    AAX_Result GetTouchState (AAX_CParamID parameterID, AAX_CBoolean* outTouched) override;

    // Lets a caller test for the delegate before calling, rather than inferring its absence from a
    // -20004 result.
    bool HasAutomationDelegate() const noexcept { return static_cast<bool> (mAutomationDelegateV1); }

private:
    // Empty when the host was null or did not answer the query; each forwarding method tests it
    // before use.
    ACFPtr<IAAXAutomationDelegateV1> mAutomationDelegateV1;
};

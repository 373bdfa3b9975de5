/*
 * Forwards editor-window calls to two host view-container interfaces, both queried once from the
 * view unknown. The view queries, modifiers, resizing and single-parameter mouse handling need
 * mViewContainerV1. Multi-parameter mouse handling needs mViewContainerV2. Each method picks its
 * own fallback when its pointer is empty, so the result alone does not always show whether the
 * host was reached.
 */
#include "aax/runtime/AAX_VViewContainer.h"

AAX_VViewContainer::AAX_VViewContainer (IACFUnknown* viewUnknown)
{
    // A null view unknown leaves both pointers empty.
    if (viewUnknown == nullptr)
        return;

    mViewContainerV1.query (viewUnknown, IID_IAAXViewContainerV1);
    mViewContainerV2.query (viewUnknown, IID_IAAXViewContainerV2);
}

AAX_VViewContainer::~AAX_VViewContainer() = default;

int32_t AAX_VViewContainer::GetType()
{
    // Without V1 the type is 0 and GetPtr below returns nullptr, so a caller must handle both
    // before using the native view.
    return mViewContainerV1 ? mViewContainerV1->GetType() : 0;
}

void* AAX_VViewContainer::GetPtr()
{
    return mViewContainerV1 ? mViewContainerV1->GetPtr() : nullptr;
}

AAX_Result AAX_VViewContainer::GetModifiers (uint32_t* outModifiers)
{
    return mViewContainerV1 ? mViewContainerV1->GetModifiers (outModifiers) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::SetViewSize (AAX_Point& size)
{
    // The one call whose fallback is AAX_SUCCESS: with no container the resize is dropped, yet the
    // caller is told it worked.
    return mViewContainerV1 ? mViewContainerV1->SetViewSize (size) : AAX_SUCCESS;
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDown (AAX_CParamID parameterID, uint32_t modifiers)
{
    return mViewContainerV1 ? mViewContainerV1->HandleParameterMouseDown (parameterID, modifiers)
                            : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDrag (AAX_CParamID parameterID, uint32_t modifiers)
{
    return mViewContainerV1 ? mViewContainerV1->HandleParameterMouseDrag (parameterID, modifiers)
                            : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::HandleParameterMouseUp (AAX_CParamID parameterID, uint32_t modifiers)
{
    return mViewContainerV1 ? mViewContainerV1->HandleParameterMouseUp (parameterID, modifiers)
                            : AAX_ERROR_UNIMPLEMENTED;
}

// The multi-parameter handlers take parameterIDs with count entries and need mViewContainerV2,
// whether or not V1 is present.
AAX_Result AAX_VViewContainer::HandleMultipleParametersMouseDown (const AAX_CParamID* parameterIDs, uint32_t count,
                                                                  uint32_t modifiers)
{
    return mViewContainerV2 ? mViewContainerV2->HandleMultipleParametersMouseDown (parameterIDs, count, modifiers)
                            : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::HandleMultipleParametersMouseDrag (const AAX_CParamID* parameterIDs, uint32_t count,
                                                                  uint32_t modifiers)
{
    return mViewContainerV2 ? mViewContainerV2->HandleMultipleParametersMouseDrag (parameterIDs, count, modifiers)
                            : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VViewContainer::HandleMultipleParametersMouseUp (const AAX_CParamID* parameterIDs, uint32_t count,
                                                                uint32_t modifiers)
{
    return mViewContainerV2 ? mViewContainerV2->HandleMultipleParametersMouseUp (parameterIDs, count, modifiers)
                            : AAX_ERROR_UNIMPLEMENTED;
}

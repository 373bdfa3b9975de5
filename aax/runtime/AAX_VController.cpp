/*
 * Implements AAX_IController as a proxy over the host's controller interfaces. The constructor
 * queries each controller version, both page-table controllers and a component factory once, and
 * every method then forwards to the version that offers it. Methods of the first version answer
 * AAX_ERROR_NULL_OBJECT when that version is missing, while methods of later versions answer
 * AAX_ERROR_UNIMPLEMENTED. Table copies run through CopyTable, which creates a blank host page
 * table, lets a page-table controller fill it, and wraps it in a new AAX_VPageTable.
 */
#include "aax/runtime/AAX_VController.h"

#include "aax/runtime/AAX_VPageTable.h"

AAX_VController::AAX_VController (IACFUnknown* hostUnknown)
{
    // With no host, every pointer stays empty, so each method returns its fallback code and each
    // table copy returns null.
    if (hostUnknown == nullptr)
        return;

    // Each query stands alone: a host may answer the first version and not the later ones, and
    // only the methods of the missing versions degrade.
    mControllerV1.query (hostUnknown, IID_IAAXControllerV1);
    mControllerV2.query (hostUnknown, IID_IAAXControllerV2);
    mControllerV3.query (hostUnknown, IID_IAAXControllerV3);
    mPageTableController.query (hostUnknown, IID_IAAXPageTableController);
    mPageTableControllerV2.query (hostUnknown, IID_IAAXPageTableControllerV2);
    // A host without a factory only loses the table copies; the rest of the
    // controller keeps working, so its refusal is not an error here.
    mComponentFactory.query (hostUnknown, IID_IACFComponentFactory);
}

AAX_VController::~AAX_VController() = default;

AAX_Result AAX_VController::GetEffectID (AAX_IString* outEffectID) const
{
    return mControllerV1 ? mControllerV1->GetEffectID (outEffectID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetSampleRate (AAX_CSampleRate* outSampleRate) const
{
    return mControllerV1 ? mControllerV1->GetSampleRate (outSampleRate) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetInputStemFormat (AAX_EStemFormat* outFormat) const
{
    return mControllerV1 ? mControllerV1->GetInputStemFormat (outFormat) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetOutputStemFormat (AAX_EStemFormat* outFormat) const
{
    return mControllerV1 ? mControllerV1->GetOutputStemFormat (outFormat) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetSignalLatency (int32_t* outSamples) const
{
    return mControllerV1 ? mControllerV1->GetSignalLatency (outSamples) : AAX_ERROR_NULL_OBJECT;
}

// Forwarded as given; no range check is made here, so any value reaches the host unchanged.
AAX_Result AAX_VController::SetSignalLatency (int32_t samples)
{
    return mControllerV1 ? mControllerV1->SetSignalLatency (samples) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetCycleCount (uint32_t whichCycleCount, AAX_CPropertyValue* outCount) const
{
    return mControllerV1 ? mControllerV1->GetCycleCount (whichCycleCount, outCount) : AAX_ERROR_NULL_OBJECT;
}

// Both arrays must hold numValues entries; the proxy passes the pointers on without reading them.
AAX_Result AAX_VController::SetCycleCount (uint32_t* whichCycleCounts, AAX_CPropertyValue* counts, int32_t numValues)
{
    return mControllerV1 ? mControllerV1->SetCycleCount (whichCycleCounts, counts, numValues) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetTODLocation (AAX_CTransportCounter* outTODLocation) const
{
    return mControllerV1 ? mControllerV1->GetTODLocation (outTODLocation) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::PostPacket (AAX_CFieldIndex field, const void* payload, uint32_t payloadSize)
{
    return mControllerV1 ? mControllerV1->PostPacket (field, payload, payloadSize) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::SendNotification (AAX_CTypeID type, const void* data, uint32_t size)
{
    // Needs the second controller version, so a host with only the first answers
    // AAX_ERROR_UNIMPLEMENTED here, not AAX_ERROR_NULL_OBJECT. Callers can read that as an
    // unsupported feature rather than a missing controller.
    return mControllerV2 ? mControllerV2->SendNotification (type, data, size) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::SendNotification (AAX_CTypeID type)
{
    // Represents "no payload" as a null pointer with size 0, so this form shares the version check
    // and the result of the three-argument form.
    return SendNotification (type, nullptr, 0);
}

AAX_Result AAX_VController::GetCurrentMeterValue (AAX_CTypeID meterID, float* outValue) const
{
    return mControllerV1 ? mControllerV1->GetCurrentMeterValue (meterID, outValue) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetMeterPeakValue (AAX_CTypeID meterID, float* outValue) const
{
    return mControllerV1 ? mControllerV1->GetMeterPeakValue (meterID, outValue) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ClearMeterPeakValue (AAX_CTypeID meterID) const
{
    return mControllerV1 ? mControllerV1->ClearMeterPeakValue (meterID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetMeterCount (uint32_t* outCount) const
{
    return mControllerV1 ? mControllerV1->GetMeterCount (outCount) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetMeterClipped (AAX_CTypeID meterID, AAX_CBoolean* outClipped) const
{
    return mControllerV1 ? mControllerV1->GetMeterClipped (meterID, outClipped) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::ClearMeterClipped (AAX_CTypeID meterID) const
{
    return mControllerV1 ? mControllerV1->ClearMeterClipped (meterID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetNextMIDIPacket (AAX_CFieldIndex* outPort, AAX_CMidiPacket* outPacket)
{
    // Both outputs are filled by the host; with no first-version controller they are left
    // untouched and -20004 comes back.
    return mControllerV1 ? mControllerV1->GetNextMIDIPacket (outPort, outPacket) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VController::GetHybridSignalLatency (int32_t* outSamples) const
{
    return mControllerV2 ? mControllerV2->GetHybridSignalLatency (outSamples) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::GetCurrentAutomationTimestamp (AAX_CTransportCounter* outTimestamp) const
{
    return mControllerV2 ? mControllerV2->GetCurrentAutomationTimestamp (outTimestamp) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::GetHostName (AAX_IString* outHostName) const
{
    return mControllerV2 ? mControllerV2->GetHostName (outHostName) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::GetPlugInTargetPlatform (AAX_CTargetPlatform* outPlatform) const
{
    // Only the third version backs this method and GetIsAudioSuite, so a host offering just
    // versions one and two returns -20009.
    return mControllerV3 ? mControllerV3->GetPlugInTargetPlatform (outPlatform) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VController::GetIsAudioSuite (AAX_CBoolean* outIsAudioSuite) const
{
    return mControllerV3 ? mControllerV3->GetIsAudioSuite (outIsAudioSuite) : AAX_ERROR_UNIMPLEMENTED;
}

// Copy is any callable that takes the blank table and returns an ACF result; each of the four
// public copy methods passes a lambda that calls one page-table controller method.
template <class Copy>
AAX_IPageTable* AAX_VController::CopyTable (Copy&& copy) const
{
    ACFPtr<IAAXPageTableV2> table;
    // The factory creates an empty page-table component of the second version. With no factory, or
    // if creation fails, table stays empty and the copy ends with null.
    if (mComponentFactory)
        table.create (mComponentFactory.get(), AAXCompID_PageTable, IID_IAAXPageTableV2);
    if (! table)
        return nullptr;

    // A failed copy returns null here, so a half-filled table never reaches the caller.
    if (ACFFAILED (copy (table.get())))
        return nullptr;

    // The proxy takes references of its own; ours goes when `table` does.
    return new AAX_VPageTable (table.get());
}

AAX_IPageTable* AAX_VController::CreateTableCopyForEffect (AAX_CPropertyValue manufacturerID,
                                                           AAX_CPropertyValue productID, AAX_CPropertyValue plugInID,
                                                           uint32_t tableType, int32_t tablePageSize) const
{
    // Checked before CopyTable so that no table is created when there is no controller to fill it.
    if (! mPageTableController)
        return nullptr;
    // Capturing by reference works because CopyTable calls the lambda before it returns, while
    // every argument is still alive.
    return CopyTable ([&] (IACFUnknown* table) {
        return mPageTableController->CopyTableForEffect (manufacturerID, productID, plugInID, tableType, tablePageSize,
                                                         table);
    });
}

AAX_IPageTable* AAX_VController::CreateTableCopyForLayout (const char* effectID, const char* layoutName,
                                                           uint32_t tableType, int32_t tablePageSize) const
{
    if (! mPageTableController)
        return nullptr;
    return CopyTable ([&] (IACFUnknown* table) {
        return mPageTableController->CopyTableForLayout (effectID, layoutName, tableType, tablePageSize, table);
    });
}

AAX_IPageTable* AAX_VController::CreateTableCopyForEffectFromFile (const char* filePath, int32_t filePathEncoding,
                                                                   AAX_CPropertyValue manufacturerID,
                                                                   AAX_CPropertyValue productID,
                                                                   AAX_CPropertyValue plugInID, uint32_t tableType,
                                                                   int32_t tablePageSize) const
{
    // File-based copies need the second page-table controller; the first is not consulted as a
    // fallback, so a host without the second gets null.
    if (! mPageTableControllerV2)
        return nullptr;
    return CopyTable ([&] (IACFUnknown* table) {
        return mPageTableControllerV2->CopyTableForEffectFromFile (filePath, filePathEncoding, manufacturerID,
                                                                   productID, plugInID, tableType, tablePageSize,
                                                                   table);
    });
}

AAX_IPageTable* AAX_VController::CreateTableCopyForLayoutFromFile (const char* filePath, int32_t filePathEncoding,
                                                                   const char* layoutName, uint32_t tableType,
                                                                   int32_t tablePageSize) const
{
    if (! mPageTableControllerV2)
        return nullptr;
    // Takes the same path as the other copies: null when the controller or factory is missing or
    // the host's copy fails, and otherwise a new AAX_VPageTable for the caller to own.
    return CopyTable ([&] (IACFUnknown* table) {
        return mPageTableControllerV2->CopyTableForLayoutFromFile (filePath, filePathEncoding, layoutName, tableType,
                                                                   tablePageSize, table);
    });
}

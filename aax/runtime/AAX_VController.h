// Proxy of the host's controller for one effect instance. It holds every
// controller version the host offers, the two page-table controllers and the
// host's component factory; an operation on a missing version answers a code.
#pragma once

#include "aax/component/ACFPtr.h"
#include "aax/runtime/AAX_IController.h"

// Implements AAX_IController for one effect instance by forwarding each call to the host
// controller version that carries it; the accessors are const, while the setters, posting,
// notification and MIDI reading are not.
class AAX_VController : public AAX_IController
{
public:
    // A null host unknown leaves every version missing.
    explicit AAX_VController (IACFUnknown* hostUnknown);
    // Whatever the body does, the ACFPtr members are then destroyed in reverse declaration order.
    ~AAX_VController() override;

    // Copying is deleted so that each set of host interfaces has exactly one proxy that releases
    // it.
    AAX_VController (const AAX_VController&) = delete;
    AAX_VController& operator= (const AAX_VController&) = delete;

    AAX_Result GetEffectID (AAX_IString* outEffectID) const override;
    AAX_Result GetSampleRate (AAX_CSampleRate* outSampleRate) const override;
    AAX_Result GetInputStemFormat (AAX_EStemFormat* outFormat) const override;
    AAX_Result GetOutputStemFormat (AAX_EStemFormat* outFormat) const override;
    AAX_Result GetSignalLatency (int32_t* outSamples) const override;
    AAX_Result SetSignalLatency (int32_t samples) override;
    AAX_Result GetCycleCount (uint32_t whichCycleCount, AAX_CPropertyValue* outCount) const override;
    // Unlike GetCycleCount, which reads one value, this takes whichCycleCounts and counts as
    // pointers that share the single length numValues.
    AAX_Result SetCycleCount (uint32_t* whichCycleCounts, AAX_CPropertyValue* counts, int32_t numValues) override;
    AAX_Result GetTODLocation (AAX_CTransportCounter* outTODLocation) const override;
    AAX_Result PostPacket (AAX_CFieldIndex field, const void* payload, uint32_t payloadSize) override;
    AAX_Result SendNotification (AAX_CTypeID type, const void* data, uint32_t size) override;
    // Overload for a notification with no payload, beside the one above that carries data of size
    // bytes.
    AAX_Result SendNotification (AAX_CTypeID type) override;
    AAX_Result GetCurrentMeterValue (AAX_CTypeID meterID, float* outValue) const override;
    AAX_Result GetMeterPeakValue (AAX_CTypeID meterID, float* outValue) const override;
    AAX_Result ClearMeterPeakValue (AAX_CTypeID meterID) const override;
    AAX_Result GetMeterCount (uint32_t* outCount) const override;
    AAX_Result GetMeterClipped (AAX_CTypeID meterID, AAX_CBoolean* outClipped) const override;
    AAX_Result ClearMeterClipped (AAX_CTypeID meterID) const override;
    // Non-const, unlike the other Get methods, so it cannot be reached through a const controller.
    AAX_Result GetNextMIDIPacket (AAX_CFieldIndex* outPort, AAX_CMidiPacket* outPacket) override;
    AAX_Result GetHybridSignalLatency (int32_t* outSamples) const override;
    AAX_Result GetCurrentAutomationTimestamp (AAX_CTransportCounter* outTimestamp) const override;
    AAX_Result GetHostName (AAX_IString* outHostName) const override;
    AAX_Result GetPlugInTargetPlatform (AAX_CTargetPlatform* outPlatform) const override;
    AAX_Result GetIsAudioSuite (AAX_CBoolean* outIsAudioSuite) const override;

    // The four table-copy methods name the source table in one of two ways: by the manufacturer,
    // product and plug-in property values, or by effect ID and layout name. Each way also has a
    // variant that reads from filePath in filePathEncoding, and all four take tableType and
    // tablePageSize.
    AAX_IPageTable* CreateTableCopyForEffect (AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                              AAX_CPropertyValue plugInID, uint32_t tableType,
                                              int32_t tablePageSize) const override;
    AAX_IPageTable* CreateTableCopyForLayout (const char* effectID, const char* layoutName, uint32_t tableType,
                                              int32_t tablePageSize) const override;
    AAX_IPageTable* CreateTableCopyForEffectFromFile (const char* filePath, int32_t filePathEncoding,
                                                      AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                                      AAX_CPropertyValue plugInID, uint32_t tableType,
                                                      int32_t tablePageSize) const override;
    AAX_IPageTable* CreateTableCopyForLayoutFromFile (const char* filePath, int32_t filePathEncoding,
                                                      const char* layoutName, uint32_t tableType,
                                                      int32_t tablePageSize) const override;

    // Reports only mControllerV1; the later versions, the page-table controllers and the factory
    // are not consulted, so true does not promise that every operation is available.
    bool HasController() const noexcept { return static_cast<bool> (mControllerV1); }

private:
    // Const, so the const table-copy methods are able to call it; the callable is taken by
    // forwarding reference.
    template <class Copy>
    AAX_IPageTable* CopyTable (Copy&& copy) const;

    // Declared oldest first, so that they are released newest first.
    ACFPtr<IAAXControllerV1> mControllerV1;
    ACFPtr<IAAXControllerV2> mControllerV2;
    ACFPtr<IAAXControllerV3> mControllerV3;
    // Held in pointers separate from the controller versions, so each may be present or empty
    // whatever the others hold.
    ACFPtr<IAAXPageTableController> mPageTableController;
    ACFPtr<IAAXPageTableControllerV2> mPageTableControllerV2;
    // Declared last, so it is released first, before any controller version.
    ACFPtr<IACFComponentFactory> mComponentFactory;
};

// Our own stand-in for the host application's run-time interfaces: the string
// and chunk types that cross the boundary, the host's controller, page tables,
// transport, automation delegate and view container, and the plug-in's
// effect-parameters and GUI interfaces that the host calls. Every multi-version
// interface derives from its previous version.
#pragma once

#include "aax/acf/AAXDescriptionInterfaces.h"

#include <cstddef>

using AAX_CParamID = const char*;
using AAX_CSampleRate = float;
using AAX_CTransportCounter = int64_t;
using AAX_EParameterType = int32_t;
using AAX_EParameterOrientation = int32_t;
using AAX_EUpdateSource = int32_t;
using AAX_EFrameRate = int32_t;
using AAX_EFeetFramesRate = int32_t;
using AAX_CTargetPlatform = int32_t;
using AAX_EPlugInStrings = int32_t;
using AAX_EHighlightColor = int32_t;

// Only declared here, so code including this header can pass AAX_IParameter pointers around, as
// GetParameter does with AAX_IParameter**, but cannot size the object or call into it.
class AAX_IParameter; // the plug-in's parameter object, opaque to the host

// The string interface through which names and texts cross the boundary.
class AAX_IString
{
public:
    // Default and copy construction are public and defaulted so implementations can be built and
    // copied, while both assignment operators below are pure virtual and every implementation must
    // write them.
    AAX_IString() = default;
    AAX_IString (const AAX_IString&) = default;
    // Public and virtual, unlike the protected non-virtual destructors of every other interface
    // here, so an AAX_IString can be deleted through this base pointer.
    virtual ~AAX_IString() = default;
    virtual uint32_t Length() const = 0;
    virtual uint32_t MaxLength() const = 0;
    virtual const char* Get() const = 0;
    virtual void Set (const char* text) = 0;
    // Being virtual, a = b written on AAX_IString references dispatches to a's implementation,
    // which sees b only through this interface.
    virtual AAX_IString& operator= (const AAX_IString& other) = 0;
    virtual AAX_IString& operator= (const char* text) = 0;
};

// A settings chunk as the host lays it out: a 56-byte header, then fSize data bytes.
struct AAX_SPlugInChunk
{
    // The six 4-byte fields from here through fChunkID take 24 bytes and fName 32 more, which is
    // the 56 the static_assert below checks.
    int32_t fSize; // number of data bytes after the header
    int32_t fVersion;
    uint32_t fManID;
    uint32_t fProdID;
    uint32_t fPlugID;
    uint32_t fChunkID;
    // A fixed 32-byte array inside the header, so the name's length is bounded by it and never
    // moves the fields around it.
    char fName[32];
    // One element only, so the member has an address; sizeof(AAX_SPlugInChunk) therefore counts
    // this byte plus padding, and a chunk with n data bytes spans kPlugInChunkHeaderSize + n
    // bytes, e.g. 56 + 100 = 156, not sizeof plus n.
    char fData[1]; // fSize bytes in the host's allocation
};
constexpr uint32_t kPlugInChunkHeaderSize = 56;
// Stops the build if padding or a changed field ever moves fData away from byte 56, the header
// layout the host uses.
static_assert (offsetof (AAX_SPlugInChunk, fData) == kPlugInChunkHeaderSize, "the chunk header is 56 bytes");

// Two 4-byte fields, four data bytes and a one-byte flag make 13 bytes of members, which the
// alignment of the uint32_t fields pads to 16 on common ABIs; adding or reordering members changes
// that layout.
struct AAX_CMidiPacket
{
    uint32_t mTimestamp;
    uint32_t mLength;
    uint8_t mData[4];
    AAX_CBoolean mIsImmediate;
};

// vert comes before horz, so AAX_Point{ 300.0f, 500.0f } sets vert to 300 and horz to 500;
// swapping the arguments swaps the axes.
struct AAX_Point
{
    float vert;
    float horz;
};
// An origin plus an extent, not two corners: a rect at top 10, left 20, 100 wide and 50 high is {
// 10, 20, 100, 50 }.
struct AAX_Rect
{
    float top;
    float left;
    float width;
    float height;
};

// Every member, the counts, the sample total and the clock included, is a pointer, so a reader
// must dereference each one; the struct holds no values of its own.
struct AAX_SHybridRenderInfo
{
    float** mAudioInputs;
    int32_t* mNumAudioInputs;
    float** mAudioOutputs;
    int32_t* mNumAudioOutputs;
    int32_t* mNumSamples;
    int64_t* mClock;
};

//==============================================================================
// Controller.
class IAAXControllerV1 : public IACFUnknown
{
public:
    // Each result comes back through a pointer parameter while the return is an ACFRESULT; text
    // results are written into an AAX_IString that the caller supplies.
    virtual ACFRESULT GetEffectID (AAX_IString* outEffectID) const = 0;
    virtual ACFRESULT GetSampleRate (AAX_CSampleRate* outSampleRate) const = 0;
    virtual ACFRESULT GetInputStemFormat (AAX_EStemFormat* outFormat) const = 0;
    virtual ACFRESULT GetOutputStemFormat (AAX_EStemFormat* outFormat) const = 0;
    virtual ACFRESULT GetSignalLatency (int32_t* outSamples) const = 0;
    virtual ACFRESULT SetSignalLatency (int32_t samples) = 0;
    virtual ACFRESULT GetCycleCount (uint32_t whichCycleCount, AAX_CPropertyValue* outCount) const = 0;
    // Non-const, unlike GetCycleCount, and takes numValues entries through two pointers, one of
    // cycle-count selectors and one of counts.
    virtual ACFRESULT SetCycleCount (uint32_t* whichCycleCounts, AAX_CPropertyValue* counts, int32_t numValues) = 0;
    virtual ACFRESULT GetTODLocation (AAX_CTransportCounter* outTODLocation) const = 0;
    // The field is an AAX_CFieldIndex, the same type the component descriptor's Add calls take,
    // and the payload is payloadSize raw bytes.
    virtual ACFRESULT PostPacket (AAX_CFieldIndex field, const void* payload, uint32_t payloadSize) = 0;
    virtual ACFRESULT GetCurrentMeterValue (AAX_CTypeID meterID, float* outValue) const = 0;
    virtual ACFRESULT GetMeterPeakValue (AAX_CTypeID meterID, float* outValue) const = 0;
    // Declared const although it clears a value, so an implementation that keeps peaks in its own
    // members needs them mutable; ClearMeterClipped below is the same.
    virtual ACFRESULT ClearMeterPeakValue (AAX_CTypeID meterID) const = 0;
    virtual ACFRESULT GetMeterCount (uint32_t* outCount) const = 0;
    virtual ACFRESULT GetMeterClipped (AAX_CTypeID meterID, AAX_CBoolean* outClipped) const = 0;
    virtual ACFRESULT ClearMeterClipped (AAX_CTypeID meterID) const = 0;
    // Non-const, unlike the meter queries, and fills both the port index and the packet through
    // its two pointers.
    virtual ACFRESULT GetNextMIDIPacket (AAX_CFieldIndex* outPort, AAX_CMidiPacket* outPacket) = 0;

protected:
    // Protected and non-virtual, so code holding only an interface pointer cannot delete the
    // object; how and when it is destroyed is left to the implementing object.
    ~IAAXControllerV1() = default;
};

// Adds its methods after all of V1's, so a V2 pointer works wherever a V1 pointer is expected; as
// with any interface called through virtual functions across a binary boundary, declaration order
// fixes the vtable slots, and reordering or inserting methods changes the layout the other side
// sees.
class IAAXControllerV2 : public IAAXControllerV1
{
public:
    // Same parameters as AAX_IACFEffectParameters::NotificationReceived: a type id and size bytes
    // of data.
    virtual ACFRESULT SendNotification (AAX_CTypeID type, const void* data, uint32_t size) = 0;
    virtual ACFRESULT GetHybridSignalLatency (int32_t* outSamples) const = 0;
    virtual ACFRESULT GetCurrentAutomationTimestamp (AAX_CTransportCounter* outTimestamp) const = 0;
    virtual ACFRESULT GetHostName (AAX_IString* outHostName) const = 0;

protected:
    ~IAAXControllerV2() = default;
};

class IAAXControllerV3 : public IAAXControllerV2
{
public:
    virtual ACFRESULT GetPlugInTargetPlatform (AAX_CTargetPlatform* outPlatform) const = 0;
    virtual ACFRESULT GetIsAudioSuite (AAX_CBoolean* outIsAudioSuite) const = 0;

protected:
    ~IAAXControllerV3() = default;
};

// Copies the host's page tables into a page table the plug-in created.
class IAAXPageTableController : public IACFUnknown
{
public:
    // outTable is a plain IACFUnknown*, not a pointer to a pointer, so nothing comes back through
    // it; the object passed in is the one written to. The three ids are AAX_CPropertyValue, the
    // value type of kProperty_ManufacturerID, kProperty_ProductID and the plug-in id properties.
    virtual ACFRESULT CopyTableForEffect (AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                          AAX_CPropertyValue plugInID, uint32_t tableType, int32_t tablePageSize,
                                          IACFUnknown* outTable) const = 0;
    // Chooses the source table by an effect id string and a layout name instead of the three
    // numeric ids.
    virtual ACFRESULT CopyTableForLayout (const char* effectID, const char* layoutName, uint32_t tableType,
                                          int32_t tablePageSize, IACFUnknown* outTable) const = 0;

protected:
    ~IAAXPageTableController() = default;
};

// Derives directly from IACFUnknown, not from IAAXPageTableController, so a pointer to it offers
// only the two from-file methods and an object offering both needs both bases.
class IAAXPageTableControllerV2 : public IACFUnknown
{
public:
    // Puts a file path and its encoding ahead of the same ids, table type, page size and target
    // table that CopyTableForEffect takes.
    virtual ACFRESULT CopyTableForEffectFromFile (const char* filePath, int32_t filePathEncoding,
                                                  AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                                  AAX_CPropertyValue plugInID, uint32_t tableType,
                                                  int32_t tablePageSize, IACFUnknown* outTable) const = 0;
    virtual ACFRESULT CopyTableForLayoutFromFile (const char* filePath, int32_t filePathEncoding,
                                                  const char* layoutName, uint32_t tableType, int32_t tablePageSize,
                                                  IACFUnknown* outTable) const = 0;

protected:
    ~IAAXPageTableControllerV2() = default;
};

//==============================================================================
// Page table.
class IAAXPageTableV1 : public IACFUnknown
{
public:
    virtual ACFRESULT Clear() = 0;
    virtual ACFRESULT Empty (AAX_CBoolean* outEmpty) const = 0;
    virtual ACFRESULT GetNumPages (int32_t* outNumPages) const = 0;
    virtual ACFRESULT InsertPage (int32_t page) = 0;
    virtual ACFRESULT RemovePage (int32_t page) = 0;
    virtual ACFRESULT GetNumMappedParameterIDs (int32_t page, int32_t* outNumParameterIDs) const = 0;
    virtual ACFRESULT ClearMappedParameter (int32_t page, int32_t slot) = 0;
    virtual ACFRESULT GetMappedParameterID (int32_t page, int32_t slot, AAX_IString* outParameterID) const = 0;
    // Pages and slots are plain int32_t positions; this places a parameter id at one page and
    // slot, and GetMappedParameterID reads it back into an AAX_IString.
    virtual ACFRESULT MapParameterID (AAX_CParamID parameterID, int32_t page, int32_t slot) = 0;

protected:
    ~IAAXPageTableV1() = default;
};

class IAAXPageTableV2 : public IAAXPageTableV1
{
public:
    virtual ACFRESULT GetNumParametersWithNameVariations (int32_t* outNumParameters) const = 0;
    virtual ACFRESULT GetNameVariationParameterIDAtIndex (int32_t index, AAX_IString* outParameterID) const = 0;
    virtual ACFRESULT GetNumNameVariationsForParameter (AAX_CParamID parameterID, int32_t* outNumVariations) const = 0;
    // Returns both a name and its length for an index; GetParameterNameVariationOfLength below
    // looks a name up by such a length instead.
    virtual ACFRESULT GetParameterNameVariationAtIndex (AAX_CParamID parameterID, int32_t index, AAX_IString* outName,
                                                        int32_t* outLength) const = 0;
    virtual ACFRESULT GetParameterNameVariationOfLength (AAX_CParamID parameterID, int32_t length,
                                                         AAX_IString* outName) const = 0;
    virtual ACFRESULT ClearParameterNameVariations() = 0;
    virtual ACFRESULT ClearNameVariationsForParameter (AAX_CParamID parameterID) = 0;
    // Takes the name as a const reference to the string interface along with the length it is
    // filed under.
    virtual ACFRESULT SetParameterNameVariation (AAX_CParamID parameterID, const AAX_IString& name, int32_t length) = 0;

protected:
    ~IAAXPageTableV2() = default;
};

//==============================================================================
// Transport.
class IAAXTransportV1 : public IACFUnknown
{
public:
    virtual ACFRESULT GetCurrentTempo (double* outTempo) const = 0;
    virtual ACFRESULT GetCurrentMeter (int32_t* outNumerator, int32_t* outDenominator) const = 0;
    // Reports through bool*, unlike the AAX_CBoolean used elsewhere, so the callee writes a C++
    // bool rather than a uint8_t.
    virtual ACFRESULT IsTransportPlaying (bool* outIsPlaying) const = 0;
    virtual ACFRESULT GetCurrentTickPosition (int64_t* outTickPosition) const = 0;
    virtual ACFRESULT GetCurrentLoopPosition (bool* outLooping, int64_t* outStartTick, int64_t* outEndTick) const = 0;
    virtual ACFRESULT GetCurrentNativeSampleLocation (int64_t* outSampleLocation) const = 0;
    // This and GetBarBeatPosition take a sample location as their last argument instead of reading
    // the current position.
    virtual ACFRESULT GetCustomTickPosition (int64_t* outTickPosition, int64_t sampleLocation) const = 0;
    virtual ACFRESULT GetBarBeatPosition (int32_t* outBars, int32_t* outBeats, int64_t* outDisplayTicks,
                                          int64_t sampleLocation) const = 0;
    virtual ACFRESULT GetTicksPerQuarter (uint32_t* outTicks) const = 0;
    virtual ACFRESULT GetCurrentTicksPerBeat (uint32_t* outTicks) const = 0;

protected:
    ~IAAXTransportV1() = default;
};

class IAAXTransportV2 : public IAAXTransportV1
{
public:
    virtual ACFRESULT GetTimelineSelectionStartPosition (int64_t* outSampleLocation) const = 0;
    virtual ACFRESULT GetTimeCodeInfo (AAX_EFrameRate* outFrameRate, int32_t* outOffset) const = 0;
    virtual ACFRESULT GetFeetFramesInfo (AAX_EFeetFramesRate* outRate, int64_t* outOffset) const = 0;
    virtual ACFRESULT IsMetronomeEnabled (int32_t* outEnabled) const = 0;

protected:
    ~IAAXTransportV2() = default;
};

class IAAXTransportV3 : public IAAXTransportV2
{
public:
    // The same outputs as GetTimeCodeInfo but with a 64-bit offset.
    virtual ACFRESULT GetHDTimeCodeInfo (AAX_EFrameRate* outFrameRate, int64_t* outOffset) const = 0;

protected:
    ~IAAXTransportV3() = default;
};

//==============================================================================
// Automation delegate: the plug-in's requests to the host about its parameters.
class IAAXAutomationDelegateV1 : public IACFUnknown
{
public:
    // Parameters are named by AAX_CParamID strings throughout; the two value posts are const and
    // carry a normalized double, while registration, touch and release are non-const.
    virtual ACFRESULT RegisterParameter (AAX_CParamID parameterID) = 0;
    virtual ACFRESULT UnregisterParameter (AAX_CParamID parameterID) = 0;
    virtual ACFRESULT PostSetValueRequest (AAX_CParamID parameterID, double normalizedValue) const = 0;
    virtual ACFRESULT PostCurrentValue (AAX_CParamID parameterID, double normalizedValue) const = 0;
    virtual ACFRESULT PostTouchRequest (AAX_CParamID parameterID) = 0;
    virtual ACFRESULT PostReleaseRequest (AAX_CParamID parameterID) = 0;
    virtual ACFRESULT GetTouchState (AAX_CParamID parameterID, AAX_CBoolean* outTouched) = 0;

protected:
    ~IAAXAutomationDelegateV1() = default;
};

//==============================================================================
// View container: the host's window for the plug-in's view.
class IAAXViewContainerV1 : public IACFUnknown
{
public:
    // This and GetPtr return their value directly rather than an ACFRESULT, so they carry no
    // failure code.
    virtual int32_t GetType() = 0;
    virtual void* GetPtr() = 0;
    virtual ACFRESULT GetModifiers (uint32_t* outModifiers) = 0;
    // Takes a non-const AAX_Point reference, vert then horz, so the callee is able to write to it.
    virtual ACFRESULT SetViewSize (AAX_Point& size) = 0;
    virtual ACFRESULT HandleParameterMouseDown (AAX_CParamID parameterID, uint32_t modifiers) = 0;
    virtual ACFRESULT HandleParameterMouseDrag (AAX_CParamID parameterID, uint32_t modifiers) = 0;
    virtual ACFRESULT HandleParameterMouseUp (AAX_CParamID parameterID, uint32_t modifiers) = 0;

protected:
    ~IAAXViewContainerV1() = default;
};

class IAAXViewContainerV2 : public IAAXViewContainerV1
{
public:
    // Each of these takes an array of count parameter ids plus the modifiers, the multi-id
    // counterpart of a V1 handler.
    virtual ACFRESULT HandleMultipleParametersMouseDown (const AAX_CParamID* parameterIDs, uint32_t count,
                                                         uint32_t modifiers) = 0;
    virtual ACFRESULT HandleMultipleParametersMouseDrag (const AAX_CParamID* parameterIDs, uint32_t count,
                                                         uint32_t modifiers) = 0;
    virtual ACFRESULT HandleMultipleParametersMouseUp (const AAX_CParamID* parameterIDs, uint32_t count,
                                                       uint32_t modifiers) = 0;

protected:
    ~IAAXViewContainerV2() = default;
};

//==============================================================================
// The plug-in's effect-parameters object, as the host calls it.
class AAX_IACFEffectParameters : public IACFUnknown
{
public:
    // The host asks for this interface by the fixed IID_IAAXEffectParametersV1; V2 to V4 below
    // have their own fixed ids.
    virtual ACFRESULT Initialize (IACFUnknown* hostUnknown) = 0;
    virtual ACFRESULT Uninitialize() = 0;
    virtual ACFRESULT NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) = 0;
    virtual ACFRESULT GetNumberOfParameters (int32_t* outCount) const = 0;
    virtual ACFRESULT GetMasterBypassParameter (AAX_IString* outID) const = 0;
    virtual ACFRESULT GetParameterIsAutomatable (AAX_CParamID id, AAX_CBoolean* outAutomatable) const = 0;
    virtual ACFRESULT GetParameterNumberOfSteps (AAX_CParamID id, int32_t* outSteps) const = 0;
    virtual ACFRESULT GetParameterName (AAX_CParamID id, AAX_IString* outName) const = 0;
    virtual ACFRESULT GetParameterNameOfLength (AAX_CParamID id, AAX_IString* outName, int32_t length) const = 0;
    virtual ACFRESULT GetParameterDefaultNormalizedValue (AAX_CParamID id, double* outValue) const = 0;
    virtual ACFRESULT SetParameterDefaultNormalizedValue (AAX_CParamID id, double value) = 0;
    virtual ACFRESULT GetParameterType (AAX_CParamID id, AAX_EParameterType* outType) const = 0;
    virtual ACFRESULT GetParameterOrientation (AAX_CParamID id, AAX_EParameterOrientation* outOrientation) const = 0;
    // The only call here that hands out an object pointer, an AAX_IParameter that the host cannot
    // look into.
    virtual ACFRESULT GetParameter (AAX_CParamID id, AAX_IParameter** outParameter) = 0;
    virtual ACFRESULT GetParameterIndex (AAX_CParamID id, int32_t* outIndex) const = 0;
    virtual ACFRESULT GetParameterIDFromIndex (int32_t index, AAX_IString* outID) const = 0;
    virtual ACFRESULT GetParameterValueInfo (AAX_CParamID id, int32_t selector, int32_t* outValue) const = 0;
    // Text arrives as a const AAX_IString reference and the value leaves through a double;
    // GetParameterStringFromValue goes the other way and adds a maxLength.
    virtual ACFRESULT GetParameterValueFromString (AAX_CParamID id, double* outValue,
                                                   const AAX_IString& text) const = 0;
    virtual ACFRESULT GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* outText,
                                                   int32_t maxLength) const = 0;
    virtual ACFRESULT GetParameterValueString (AAX_CParamID id, AAX_IString* outText, int32_t maxLength) const = 0;
    virtual ACFRESULT GetParameterNormalizedValue (AAX_CParamID id, double* outValue) const = 0;
    virtual ACFRESULT SetParameterNormalizedValue (AAX_CParamID id, double value) = 0;
    virtual ACFRESULT SetParameterNormalizedRelative (AAX_CParamID id, double delta) = 0;
    virtual ACFRESULT TouchParameter (AAX_CParamID id) = 0;
    virtual ACFRESULT ReleaseParameter (AAX_CParamID id) = 0;
    virtual ACFRESULT UpdateParameterTouch (AAX_CParamID id, AAX_CBoolean touchState) = 0;
    virtual ACFRESULT UpdateParameterNormalizedValue (AAX_CParamID id, double value, AAX_EUpdateSource source) = 0;
    virtual ACFRESULT UpdateParameterNormalizedRelative (AAX_CParamID id, double delta) = 0;
    virtual ACFRESULT GenerateCoefficients() = 0;
    virtual ACFRESULT ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t dataSize) const = 0;
    virtual ACFRESULT GetNumberOfChunks (int32_t* outCount) const = 0;
    virtual ACFRESULT GetChunkIDFromIndex (int32_t index, AAX_CTypeID* outChunkID) const = 0;
    // GetChunkSize reports a size for a chunk id and GetChunk fills an AAX_SPlugInChunk, whose
    // fSize counts only the bytes after its 56-byte header.
    virtual ACFRESULT GetChunkSize (AAX_CTypeID chunkID, uint32_t* outSize) const = 0;
    virtual ACFRESULT GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* outChunk) const = 0;
    virtual ACFRESULT SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
    virtual ACFRESULT CompareActiveChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* outIsEqual) const = 0;
    virtual ACFRESULT GetNumberOfChanges (int32_t* outChanges) const = 0;
    virtual ACFRESULT TimerWakeup() = 0;
    // Takes numValues input floats and a separate output pointer for a curve type; V3's
    // GetCurveDataMeterIds and GetCurveDataDisplayRange are keyed by the same curve type.
    virtual ACFRESULT GetCurveData (AAX_CTypeID curveType, const float* values, uint32_t numValues,
                                    float* outValues) const = 0;
    virtual ACFRESULT GetCustomData (AAX_CTypeID dataBlockID, uint32_t size, void* data, uint32_t* outSize) const = 0;
    virtual ACFRESULT SetCustomData (AAX_CTypeID dataBlockID, uint32_t size, const void* data) = 0;
    virtual ACFRESULT DoMIDITransfers() = 0;

protected:
    ~AAX_IACFEffectParameters() = default;
};

// Each version appends to the previous one, so a V4 pointer also answers every earlier call; the
// host tells them apart by IID_IAAXEffectParametersV2 to V4.
class AAX_IACFEffectParameters_V2 : public AAX_IACFEffectParameters
{
public:
    virtual ACFRESULT RenderAudio_Hybrid (AAX_SHybridRenderInfo* renderInfo) = 0;
    // The packet is a non-const reference, so the callee is able to change it;
    // UpdateControlMIDINodes is the same but keyed by node id instead of field.
    virtual ACFRESULT UpdateMIDINodes (AAX_CFieldIndex field, AAX_CMidiPacket& packet) = 0;
    virtual ACFRESULT UpdateControlMIDINodes (AAX_CTypeID nodeID, AAX_CMidiPacket& packet) = 0;

protected:
    ~AAX_IACFEffectParameters_V2() = default;
};

class AAX_IACFEffectParameters_V3 : public AAX_IACFEffectParameters_V2
{
public:
    virtual ACFRESULT GetCurveDataMeterIds (AAX_CTypeID curveType, uint32_t* outXMeterID,
                                            uint32_t* outYMeterID) const = 0;
    virtual ACFRESULT GetCurveDataDisplayRange (AAX_CTypeID curveType, float* outXMin, float* outXMax, float* outYMin,
                                                float* outYMax) const = 0;

protected:
    ~AAX_IACFEffectParameters_V3() = default;
};

class AAX_IACFEffectParameters_V4 : public AAX_IACFEffectParameters_V3
{
public:
    // Const, and takes the host and the page table as bare unknowns beside the table type and page
    // size that IAAXPageTableController's copy calls also take.
    virtual ACFRESULT UpdatePageTable (uint32_t tableType, int32_t tablePageSize, IACFUnknown* hostUnknown,
                                       IACFUnknown* pageTableUnknown) const = 0;

protected:
    ~AAX_IACFEffectParameters_V4() = default;
};

//==============================================================================
// The plug-in's GUI object, as the host calls it.
class AAX_IACFEffectGUI : public IACFUnknown
{
public:
    // Asked for by IID_IAAXEffectGUIV1; this interface has a single version.
    virtual ACFRESULT Initialize (IACFUnknown* hostUnknown) = 0;
    virtual ACFRESULT Uninitialize() = 0;
    virtual ACFRESULT NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) = 0;
    // The container arrives as a bare IACFUnknown; IAAXViewContainerV1 and V2 above are the
    // container interfaces declared here.
    virtual ACFRESULT SetViewContainer (IACFUnknown* viewContainer) = 0;
    // Fills an AAX_Point, vert then horz, the same type IAAXViewContainerV1::SetViewSize takes.
    virtual ACFRESULT GetViewSize (AAX_Point* outSize) const = 0;
    // The rectangle is top, left, width and height, per AAX_Rect, not two corners.
    virtual ACFRESULT Draw (AAX_Rect* drawRect) = 0;
    virtual ACFRESULT TimerWakeup() = 0;
    virtual ACFRESULT ParameterUpdated (AAX_CParamID parameterID) = 0;
    virtual ACFRESULT GetCustomLabel (AAX_EPlugInStrings selector, AAX_IString* outString) const = 0;
    virtual ACFRESULT SetControlHighlightInfo (AAX_CParamID parameterID, AAX_CBoolean isHighlighted,
                                               AAX_EHighlightColor colour) = 0;

protected:
    ~AAX_IACFEffectGUI() = default;
};

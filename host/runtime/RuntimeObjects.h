// The stand-in host's objects for a running effect instance: the controller
// (with its page-table controllers), the transport, the automation delegate,
// page tables and the view container, and the instance context that the
// effect's Initialize receives as its host unknown.
//
// Settings a test or the renderer changes while the plug-in runs, and every
// record, are safe to touch from any thread: the audio thread posts packets
// and parameter requests through these objects too.
#pragma once

#include "host/HostObject.h"

#include "aax/acf/AAXRuntimeInterfaces.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tarnello::host
{
// The record of one PostPacket call: the field index and the payload bytes. The payload sits in a
// vector the record owns, so the bytes stay valid after the plug-in's own buffer is gone.
struct PostedPacket
{
    AAX_CFieldIndex field = 0;
    std::vector<uint8_t> payload;
};

// The record of one SendNotification call: the notification type and a vector of bytes the record
// owns.
struct HostNotification
{
    AAX_CTypeID type = 0;
    std::vector<uint8_t> data;
};

// Answers the plug-in's controller and page-table-controller queries from state a test can set,
// and records what the plug-in posts and sends. The scalar settings are atomics, so a test can
// change them while the audio thread reads them. The packet list, the per-field latest payloads
// and the notifications all sit behind mLock.
class HostController : public HostObject<IAAXControllerV3, IAAXPageTableController, IAAXPageTableControllerV2>
{
public:
    using HostObject::HostObject;

    // AAX_CSampleRate is a float here, which matches the 48000.0f default. The transport keeps its
    // own double rate in a separate field.
    void setSampleRate (AAX_CSampleRate rate) noexcept { mSampleRate.store (rate); }
    void setStemFormats (AAX_EStemFormat input, AAX_EStemFormat output) noexcept;
    // Both values are atomic loads, so a test can poll them while the plug-in runs. Both start at
    // 0.
    int32_t signalLatency() const noexcept { return mLatency.load(); }
    int latencyReports() const noexcept { return mLatencyReports.load(); }

    // Every post, oldest first; the latest payload of one field.
    std::vector<PostedPacket> packets() const;
    // Returns a copy by value. mLatest holds one entry per field index, so it keeps only the
    // newest payload of each field, while mPackets keeps the whole sequence.
    std::vector<uint8_t> latestPacket (AAX_CFieldIndex field) const;
    // Copies the latest payload of `field` into `dest` (at most `size` bytes); false when none was posted.
    bool copyLatestPacket (AAX_CFieldIndex field, void* dest, size_t size) const;
    // Returns the caller's own copy of the recorded notifications, taken from state the audio
    // thread may still be adding to.
    std::vector<HostNotification> notifications() const;

    // What the host's page-table copies answer.
    void setPageTableCopyResult (ACFRESULT result) noexcept { mCopyResult.store (result); }

    ACFRESULT GetEffectID (AAX_IString* outEffectID) const override;
    ACFRESULT GetSampleRate (AAX_CSampleRate* outSampleRate) const override;
    ACFRESULT GetInputStemFormat (AAX_EStemFormat* outFormat) const override;
    ACFRESULT GetOutputStemFormat (AAX_EStemFormat* outFormat) const override;
    ACFRESULT GetSignalLatency (int32_t* outSamples) const override;
    ACFRESULT SetSignalLatency (int32_t samples) override;
    ACFRESULT GetCycleCount (uint32_t whichCycleCount, AAX_CPropertyValue* outCount) const override;
    ACFRESULT SetCycleCount (uint32_t* whichCycleCounts, AAX_CPropertyValue* counts, int32_t numValues) override;
    ACFRESULT GetTODLocation (AAX_CTransportCounter* outTODLocation) const override;
    // This is the call the audio thread makes to post packets. Its records share mLock with the
    // readers above, so a test can take a snapshot while posts continue.
    ACFRESULT PostPacket (AAX_CFieldIndex field, const void* payload, uint32_t payloadSize) override;
    ACFRESULT GetCurrentMeterValue (AAX_CTypeID meterID, float* outValue) const override;
    ACFRESULT GetMeterPeakValue (AAX_CTypeID meterID, float* outValue) const override;
    ACFRESULT ClearMeterPeakValue (AAX_CTypeID meterID) const override;
    ACFRESULT GetMeterCount (uint32_t* outCount) const override;
    ACFRESULT GetMeterClipped (AAX_CTypeID meterID, AAX_CBoolean* outClipped) const override;
    ACFRESULT ClearMeterClipped (AAX_CTypeID meterID) const override;
    ACFRESULT GetNextMIDIPacket (AAX_CFieldIndex* outPort, AAX_CMidiPacket* outPacket) override;
    ACFRESULT SendNotification (AAX_CTypeID type, const void* data, uint32_t size) override;
    ACFRESULT GetHybridSignalLatency (int32_t* outSamples) const override;
    ACFRESULT GetCurrentAutomationTimestamp (AAX_CTransportCounter* outTimestamp) const override;
    ACFRESULT GetHostName (AAX_IString* outHostName) const override;
    ACFRESULT GetPlugInTargetPlatform (AAX_CTargetPlatform* outPlatform) const override;
    ACFRESULT GetIsAudioSuite (AAX_CBoolean* outIsAudioSuite) const override;

    ACFRESULT CopyTableForEffect (AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                  AAX_CPropertyValue plugInID, uint32_t tableType, int32_t tablePageSize,
                                  IACFUnknown* outTable) const override;
    ACFRESULT CopyTableForLayout (const char* effectID, const char* layoutName, uint32_t tableType,
                                  int32_t tablePageSize, IACFUnknown* outTable) const override;
    ACFRESULT CopyTableForEffectFromFile (const char* filePath, int32_t filePathEncoding,
                                          AAX_CPropertyValue manufacturerID, AAX_CPropertyValue productID,
                                          AAX_CPropertyValue plugInID, uint32_t tableType, int32_t tablePageSize,
                                          IACFUnknown* outTable) const override;
    ACFRESULT CopyTableForLayoutFromFile (const char* filePath, int32_t filePathEncoding, const char* layoutName,
                                          uint32_t tableType, int32_t tablePageSize,
                                          IACFUnknown* outTable) const override;

protected:
    void* findInterface (const acfIID& iid) override;

private:
    // Takes only the destination table. Nothing it returns can depend on the manufacturer,
    // product, plug-in, layout or file keys that the four public copy calls receive.
    ACFRESULT copyTable (IACFUnknown* outTable) const;

    // The defaults describe a stereo-in, stereo-out session at 48 kHz with zero latency. Each
    // setting is its own atomic, so setters and queries need no lock.
    std::atomic<AAX_CSampleRate> mSampleRate { 48000.0f };
    std::atomic<AAX_EStemFormat> mInputFormat { AAX::kStemFormat_Stereo };
    std::atomic<AAX_EStemFormat> mOutputFormat { AAX::kStemFormat_Stereo };
    std::atomic<int32_t> mLatency { 0 };
    std::atomic<int> mLatencyReports { 0 };
    // Set to ACF_OK from the start, so page-table copies report success until a test stores
    // another result.
    std::atomic<ACFRESULT> mCopyResult { ACF_OK };

    // Mutable so the const readers and const overrides can lock it. It guards the three containers
    // below.
    mutable std::mutex mLock;
    std::vector<PostedPacket> mPackets;
    // An ordered map keyed by field index, holding exactly one payload vector per field that has
    // an entry.
    std::map<AAX_CFieldIndex, std::vector<uint8_t>> mLatest;
    std::vector<HostNotification> mNotifications;
};

// The tempo a host starts a session at, until the user sets another.
constexpr double kSessionTempo = 120.0;

// Reports the transport from four atomics: tempo, play state, sample position and sample rate. The
// class holds no other fields, so the meter, loop, time-code and metronome answers have no setter
// here.
class HostTransport : public HostObject<IAAXTransportV3>
{
public:
    using HostObject::HostObject;

    void setTempo (double bpm) noexcept { mTempo.store (bpm); }
    void setPlaying (bool playing) noexcept { mPlaying.store (playing); }
    // Moves the play position; the tick position follows the tempo.
    void setSamplePosition (int64_t samples, double sampleRate) noexcept;

    ACFRESULT GetCurrentTempo (double* outTempo) const override;
    ACFRESULT GetCurrentMeter (int32_t* outNumerator, int32_t* outDenominator) const override;
    ACFRESULT IsTransportPlaying (bool* outIsPlaying) const override;
    ACFRESULT GetCurrentTickPosition (int64_t* outTickPosition) const override;
    ACFRESULT GetCurrentLoopPosition (bool* outLooping, int64_t* outStartTick, int64_t* outEndTick) const override;
    ACFRESULT GetCurrentNativeSampleLocation (int64_t* outSampleLocation) const override;
    ACFRESULT GetCustomTickPosition (int64_t* outTickPosition, int64_t sampleLocation) const override;
    ACFRESULT GetBarBeatPosition (int32_t* outBars, int32_t* outBeats, int64_t* outDisplayTicks,
                                  int64_t sampleLocation) const override;
    ACFRESULT GetTicksPerQuarter (uint32_t* outTicks) const override;
    ACFRESULT GetCurrentTicksPerBeat (uint32_t* outTicks) const override;
    ACFRESULT GetTimelineSelectionStartPosition (int64_t* outSampleLocation) const override;
    ACFRESULT GetTimeCodeInfo (AAX_EFrameRate* outFrameRate, int32_t* outOffset) const override;
    ACFRESULT GetFeetFramesInfo (AAX_EFeetFramesRate* outRate, int64_t* outOffset) const override;
    ACFRESULT IsMetronomeEnabled (int32_t* outEnabled) const override;
    ACFRESULT GetHDTimeCodeInfo (AAX_EFrameRate* outFrameRate, int64_t* outOffset) const override;

    // AAX counts 960000 ticks per quarter note. At kSessionTempo a quarter lasts 0.5 s, which is
    // 24000 samples at 48000 Hz. So 24000 samples span 960000 ticks, or 40 ticks per sample.
    static constexpr int64_t kTicksPerQuarter = 960000;

protected:
    void* findInterface (const acfIID& iid) override;

private:
    int64_t ticksAt (int64_t sampleLocation) const noexcept;

    // The transport starts stopped, at sample 0 and kSessionTempo. mSampleRate is this object's
    // own rate, separate from HostController's.
    std::atomic<double> mTempo { kSessionTempo };
    std::atomic<bool> mPlaying { false };
    std::atomic<int64_t> mSamplePosition { 0 };
    std::atomic<double> mSampleRate { 48000.0 };
};

// One request the plug-in made about a parameter.
struct AutomationEvent
{
    // There is one kind for each delegate call that leaves a record. Only PostSetValueRequest and
    // PostCurrentValue take a value, so the other kinds carry the 0.0 default.
    enum class Kind
    {
        Register,
        Unregister,
        Touch,
        SetRequest,
        CurrentValue,
        Release
    };
    Kind kind;
    std::string id;
    double value = 0.0;

    // The value is compared with plain double ==. An expected event must therefore carry exactly
    // the value the plug-in posted, and an event holding NaN never matches, not even itself.
    bool operator== (const AutomationEvent& other) const
    {
        return kind == other.kind && id == other.id && value == other.value;
    }
};

// Records the plug-in's requests and answers set requests by calling the
// effect's UpdateParameterNormalizedValue: at once, or when the queue is pumped.
class HostAutomationDelegate : public HostObject<IAAXAutomationDelegateV1>
{
public:
    // The mode decides whether PostSetValueRequest answers inside the call or leaves the request
    // in mQueue for pump. It is an atomic, so a test may switch it while requests arrive.
    enum class Mode
    {
        Immediate,
        Queued
    };

    using HostObject::HostObject;

    void setMode (Mode mode) noexcept { mMode.store (mode); }
    // The effect that hears the answers; the delegate keeps no reference to it.
    void setTarget (AAX_IACFEffectParameters* effect) noexcept { mTarget.store (effect); }
    // Answers the queued set requests in order; returns how many.
    int pump();

    // events returns a copy of the record list; clearEvents empties it. registered returns a copy
    // of the set. isTouched reads the per-id touch counts.
    std::vector<AutomationEvent> events() const;
    void clearEvents();
    std::set<std::string> registered() const;
    bool isTouched (const std::string& id) const;

    ACFRESULT RegisterParameter (AAX_CParamID parameterID) override;
    ACFRESULT UnregisterParameter (AAX_CParamID parameterID) override;
    ACFRESULT PostSetValueRequest (AAX_CParamID parameterID, double normalizedValue) const override;
    ACFRESULT PostCurrentValue (AAX_CParamID parameterID, double normalizedValue) const override;
    ACFRESULT PostTouchRequest (AAX_CParamID parameterID) override;
    ACFRESULT PostReleaseRequest (AAX_CParamID parameterID) override;
    ACFRESULT GetTouchState (AAX_CParamID parameterID, AAX_CBoolean* outTouched) override;

protected:
    void* findInterface (const acfIID& iid) override;

private:
    // Declared const so the const overrides PostSetValueRequest and PostCurrentValue can call it.
    // That is also why mEvents and mQueue are mutable. value defaults to 0.0 for the kinds that
    // have none.
    void record (AutomationEvent::Kind kind, AAX_CParamID id, double value = 0.0) const;

    std::atomic<Mode> mMode { Mode::Immediate };
    // nullptr until setTarget is called. It is an atomic so the target can change while the audio
    // thread posts set requests.
    std::atomic<AAX_IACFEffectParameters*> mTarget { nullptr };

    // Mutable so const calls can lock it. It guards every container below.
    mutable std::mutex mLock;
    mutable std::vector<AutomationEvent> mEvents;
    // Pending set requests as id text and normalized value. The id is copied into a std::string,
    // so a queued entry does not depend on the plug-in's id pointer staying valid. A deque lets
    // pump take the oldest request first, keeping request order.
    mutable std::deque<std::pair<std::string, double>> mQueue;
    // A set, so registering the same id twice leaves a single entry.
    std::set<std::string> mRegistered;
    // Holds an int per id rather than the plain membership that mRegistered keeps.
    std::map<std::string, int> mTouches;
};

// A page table: pages of parameter ids by slot, and short-name variations.
class HostPageTable : public HostObject<IAAXPageTableV2>
{
public:
    using HostObject::HostObject;

    ACFRESULT Clear() override;
    ACFRESULT Empty (AAX_CBoolean* outEmpty) const override;
    ACFRESULT GetNumPages (int32_t* outNumPages) const override;
    ACFRESULT InsertPage (int32_t page) override;
    ACFRESULT RemovePage (int32_t page) override;
    ACFRESULT GetNumMappedParameterIDs (int32_t page, int32_t* outNumParameterIDs) const override;
    ACFRESULT ClearMappedParameter (int32_t page, int32_t slot) override;
    ACFRESULT GetMappedParameterID (int32_t page, int32_t slot, AAX_IString* outParameterID) const override;
    ACFRESULT MapParameterID (AAX_CParamID parameterID, int32_t page, int32_t slot) override;
    ACFRESULT GetNumParametersWithNameVariations (int32_t* outNumParameters) const override;
    ACFRESULT GetNameVariationParameterIDAtIndex (int32_t index, AAX_IString* outParameterID) const override;
    ACFRESULT GetNumNameVariationsForParameter (AAX_CParamID parameterID, int32_t* outNumVariations) const override;
    ACFRESULT GetParameterNameVariationAtIndex (AAX_CParamID parameterID, int32_t index, AAX_IString* outName,
                                                int32_t* outLength) const override;
    ACFRESULT GetParameterNameVariationOfLength (AAX_CParamID parameterID, int32_t length,
                                                 AAX_IString* outName) const override;
    ACFRESULT ClearParameterNameVariations() override;
    ACFRESULT ClearNameVariationsForParameter (AAX_CParamID parameterID) override;
    ACFRESULT SetParameterNameVariation (AAX_CParamID parameterID, const AAX_IString& name, int32_t length) override;

protected:
    void* findInterface (const acfIID& iid) override;

private:
    // Guards both containers. It is mutable so the const getters can lock it.
    mutable std::mutex mLock;
    // Indexed by page number. Each page maps slot to parameter id, so slots can be sparse and a
    // slot with no entry holds no mapping.
    std::vector<std::map<int32_t, std::string>> mPages;
    // Maps a parameter id to its short names, keyed by an int. Each parameter holds at most one
    // name per key.
    std::map<std::string, std::map<int32_t, std::string>> mNameVariations;
};

// The host window for the editor; it records the parameter mouse events it hears.
class HostViewContainer : public HostObject<IAAXViewContainerV2>
{
public:
    // The view type and the native handle are fixed here for the container's whole life. Both
    // fields are const.
    HostViewContainer (StandInHost& host, int32_t type, void* nativeView)
        : HostObject (host), mType (type), mNativeView (nativeView)
    {
    }

    AAX_Point viewSize() const;
    std::vector<std::string> mouseEvents() const;

    // These read without taking the lock, which is sound only because both fields are const.
    int32_t GetType() override { return mType; }
    void* GetPtr() override { return mNativeView; }
    ACFRESULT GetModifiers (uint32_t* outModifiers) override;
    ACFRESULT SetViewSize (AAX_Point& size) override;
    ACFRESULT HandleParameterMouseDown (AAX_CParamID parameterID, uint32_t modifiers) override;
    ACFRESULT HandleParameterMouseDrag (AAX_CParamID parameterID, uint32_t modifiers) override;
    ACFRESULT HandleParameterMouseUp (AAX_CParamID parameterID, uint32_t modifiers) override;
    ACFRESULT HandleMultipleParametersMouseDown (const AAX_CParamID* parameterIDs, uint32_t count,
                                                 uint32_t modifiers) override;
    ACFRESULT HandleMultipleParametersMouseDrag (const AAX_CParamID* parameterIDs, uint32_t count,
                                                 uint32_t modifiers) override;
    ACFRESULT HandleMultipleParametersMouseUp (const AAX_CParamID* parameterIDs, uint32_t count,
                                               uint32_t modifiers) override;

protected:
    void* findInterface (const acfIID& iid) override;

private:
    // Handles one parameter id at a time and stores each event as text in mMouseEvents under
    // mLock. mouseEvents returns a copy of that list.
    ACFRESULT recordMouse (const char* kind, AAX_CParamID parameterID);

    const int32_t mType;
    void* const mNativeView;
    mutable std::mutex mLock;
    // Starts at zero by zero. viewSize reads it under mLock.
    AAX_Point mSize { 0.0f, 0.0f };
    std::vector<std::string> mMouseEvents;
};

// The host unknown of one effect instance. It hands out its controller,
// transport and automation delegate, is itself the component factory, and
// gives the instance's GUI object the instance's effect-parameters object.
class InstanceContext : public HostObject<IACFComponentFactory>
{
public:
    // Explicit, so a StandInHost never converts into a context by accident.
    explicit InstanceContext (StandInHost& host);
    ~InstanceContext() override;

    // These dereference their pointer without a check. They rely on all three pointers being set
    // for as long as the context lives.
    HostController& controller() const noexcept { return *mController; }
    HostTransport& transport() const noexcept { return *mTransport; }
    HostAutomationDelegate& automation() const noexcept { return *mAutomation; }

    // The effect handed out for the effect-parameters ids; the context keeps no
    // reference to it (the effect holds the context's objects).
    void setEffect (AAX_IACFEffectParameters* effect) noexcept { mEffect.store (effect); }

    ACFRESULT QueryInterface (const acfIID& iid, void** outInterface) override;
    ACFRESULT CreateInstance (const acfCLSID& componentID, IACFUnknown* outer, const acfIID& iid,
                              void** outInterface) override;

protected:
    void* findInterface (const acfIID& iid) override;

private:
    HostController* mController;
    HostTransport* mTransport;
    HostAutomationDelegate* mAutomation;
    // An atomic so setEffect may run while another thread queries the context. It holds nullptr
    // until it is set.
    std::atomic<AAX_IACFEffectParameters*> mEffect { nullptr };
};

// Adds the run-time components (the page table) to the host's factory.
void registerRuntimeComponents (StandInHost& host);
} // namespace tarnello::host

/*
 * Adapts a JUCE AudioProcessor to the host's effect-parameters interface. Create builds the
 * processor, and EffectInit reads the host's sample rate and stem formats through PreparePlugin,
 * then mirrors each JUCE parameter, plus an owned master bypass, as a host parameter. Host writes
 * flow through SetParameterNormalizedValue or UpdateParameterNormalizedValue into
 * SetJuceParameter, while the listener callbacks push the processor's own changes, gestures and
 * attribute changes back to the host; a thread-local marker stops a pushed value from echoing
 * back. The processor's state travels as one extra chunk, which GetChunkSize serialises and
 * GetChunk hands over on the same thread. ProcessCallback walks the host's instance contexts and
 * calls Process, which copies inputs to outputs and runs the processor in slices.
 */
#include "aax/bridge/BridgeProcessor.h"

#include "aax/bridge/EffectDescription.h"
#include "aax/bridge/StemFormats.h"

#include "aax/parameters/AAX_CLinearTaperDelegate.h"
#include "aax/parameters/AAX_CNumberDisplayDelegate.h"
#include "aax/parameters/AAX_CParameter.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace tarnello::aax
{
namespace
{
// Field indices into the host's per-instance context. ResetFieldData fills the instance and
// prepared fields, and the master bypass packet is registered on the bypass field.
constexpr AAX_CFieldIndex kBypassField = 3;
constexpr AAX_CFieldIndex kInstanceField = 4;
constexpr AAX_CFieldIndex kPreparedField = 5;
constexpr AAX_CFieldIndex kMeterTapField = 6;
// Lengths asked of JUCE parameters for the full host name and the shortened one.
constexpr int kMaxNameLength = 31;
constexpr int kShortNameLength = 4;
// Host ticks per quarter note. A tick count divided by this gives the PPQ position and loop points
// in getPosition, so 1920000 ticks are 2.0 quarters.
constexpr double kTicksPerQuarter = 960000.0;

// Every position that reaches the processor or the host lies in 0..1; a NaN is 0.
double toPosition (double value) noexcept
{
    // NaN must be caught first because both comparisons below are false for it, so it would come
    // back unchanged. For example, -0.2 gives 0, 1.7 gives 1 and 0.4 stays 0.4.
    if (std::isnan (value))
        return 0.0;
    return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
}

// Names are cut here: the processor's parameters may give more than they are asked for.
juce::String cutTo (const juce::String& text, int length)
{
    // A length of 0 or below gives an empty string rather than being passed on to substring.
    return length <= 0 ? juce::String() : text.substring (0, length);
}

// Clamps a JUCE step count into 1..kMaxParameterSteps, so a parameter reporting 0 steps still gets
// 1 and a huge count is capped.
uint32_t cappedSteps (int steps) noexcept
{
    return static_cast<uint32_t> (juce::jlimit (1, BridgeProcessor::kMaxParameterSteps, steps));
}

// The parameter whose change is being pushed into the processor on this thread,
// so that its own change notification does not go back to the host.
struct PushInProgress
{
    // Owner and index are both compared, so a push by another BridgeProcessor on the same thread
    // does not hide this one's notification for the same index.
    const BridgeProcessor* owner = nullptr;
    int index = -1;
};
// Thread-local, so a push on one thread never suppresses a notification raised on another.
thread_local PushInProgress tPush;

class ScopedPush
{
public:
    // Saves the previous marker and restores it on destruction, so nested pushes unwind to the
    // outer one.
    ScopedPush (const BridgeProcessor* owner, int index) : mPrevious (tPush) { tPush = { owner, index }; }
    ~ScopedPush() { tPush = mPrevious; }
    ScopedPush (const ScopedPush&) = delete;
    ScopedPush& operator= (const ScopedPush&) = delete;

private:
    PushInProgress mPrevious;
};

// Makes createPluginFilter see the AAX wrapper type while the processor is built, and resets it on
// scope exit, even when construction throws.
class ScopedWrapperType
{
public:
    ScopedWrapperType() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX); }
    ~ScopedWrapperType() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
    ScopedWrapperType (const ScopedWrapperType&) = delete;
    ScopedWrapperType& operator= (const ScopedWrapperType&) = delete;
};
} // namespace

//==============================================================================
BridgeProcessor::BridgeProcessor (std::unique_ptr<juce::AudioProcessor> processor) : mProcessor (std::move (processor))
{
    // The processor asks this object for transport positions through getPosition and reports
    // changes to the listener methods below; the destructor undoes both in reverse order.
    mProcessor->setPlayHead (this);
    mProcessor->addListener (this);
}

BridgeProcessor::~BridgeProcessor()
{
    mProcessor->removeListener (this);
    mProcessor->setPlayHead (nullptr);
    // exchange(false) both tests and clears the flag, so releaseResources runs at most once per
    // preparation, even if Uninitialize already ran.
    if (mIsPrepared.exchange (false))
        mProcessor->releaseResources();
}

BridgeProcessor* BridgeProcessor::Create()
{
    // Keeps JUCE's GUI support initialised while the product's constructor runs; it lasts only for
    // this call.
    const juce::ScopedJuceInitialiser_GUI libraryInitialiser;
    std::unique_ptr<juce::AudioProcessor> processor;
    // An exception from the product's constructor, like a null processor, turns into a null result
    // for the caller.
    try
    {
        const ScopedWrapperType wrapperType;
        processor.reset (createPluginFilter());
    }
    catch (...)
    {
        return nullptr;
    }
    if (processor == nullptr)
        return nullptr;
    return new BridgeProcessor (std::move (processor));
}

//==============================================================================
AAX_Result BridgeProcessor::Uninitialize()
{
    // The lookup tables hold raw pointers into the processor's parameters and are emptied before
    // resources are released and the base uninitialises.
    mParametersByID.clear();
    mParameterIDs.clear();
    if (mIsPrepared.exchange (false))
        mProcessor->releaseResources();
    return AAX_CEffectParameters::Uninitialize();
}

AAX_Result BridgeProcessor::EffectInit()
{
    AAX_CSampleRate sampleRate = 0.0f;
    if (const AAX_Result result = Controller()->GetSampleRate (&sampleRate); result != AAX_SUCCESS)
        return result;
    // A rate of 0, a negative rate or NaN fails here, since NaN > 0 is false.
    if (! (sampleRate > 0.0f))
        return AAX_ERROR_INVALID_ARGUMENT;
    mSampleRate = sampleRate;

    // Preparation comes before the parameters, so a failed layout leaves no host parameters
    // registered.
    if (const AAX_Result result = PreparePlugin(); result != AAX_SUCCESS)
        return result;

    AddAudioProcessorParameters();
    return AAX_SUCCESS;
}

AAX_Result BridgeProcessor::PreparePlugin()
{
    auto* controller = Controller();
    if (controller == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;

    AAX_EStemFormat inputFormat = AAX::kStemFormat_None;
    AAX_EStemFormat outputFormat = AAX::kStemFormat_None;
    if (const AAX_Result result = controller->GetInputStemFormat (&inputFormat); result != AAX_SUCCESS)
        return result;
    if (const AAX_Result result = controller->GetOutputStemFormat (&outputFormat); result != AAX_SUCCESS)
        return result;

    auto& processor = getPluginInstance();
    auto layout = processor.getBusesLayout();
    // Only bus 0 in each direction takes the host's stem format; any further buses keep the
    // processor's current layout.
    if (processor.getBusCount (true) > 0)
        layout.inputBuses.getReference (0) = ChannelSetForStemFormat (inputFormat);
    if (processor.getBusCount (false) > 0)
        layout.outputBuses.getReference (0) = ChannelSetForStemFormat (outputFormat);

    const bool layoutChanged = layout != processor.getBusesLayout();
    // An unsupported layout, or a changed one that setBusesLayout refuses, releases a prepared
    // processor and reports unimplemented, so Process then leaves the copied inputs in the
    // outputs.
    if (! processor.checkBusesLayoutSupported (layout) || (layoutChanged && ! processor.setBusesLayout (layout)))
    {
        if (mIsPrepared.exchange (false))
            processor.releaseResources();
        return AAX_ERROR_UNIMPLEMENTED;
    }

    // Re-preparing happens on a layout change or when not yet prepared. The pointer arrays get the
    // larger of the input and output counts, e.g. 2 in and 6 out give 6 slots, and the MIDI buffer
    // is reserved here rather than in the audio path.
    if (layoutChanged || ! mIsPrepared.load())
    {
        if (mIsPrepared.exchange (false))
            processor.releaseResources();
        processor.setRateAndBufferSizeDetails (mSampleRate, kMaxBlockSize);
        processor.prepareToPlay (mSampleRate, kMaxBlockSize);
        const auto channels = static_cast<size_t> (
            juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()));
        mChannels.assign (channels, nullptr);
        mSliceChannels.assign (channels, nullptr);
        mMidi.ensureSize (2048);
        mMidi.clear();
    }

    // Latency is reported on every call, even when nothing was re-prepared. The flag is set only
    // after every step above succeeded.
    controller->SetSignalLatency (processor.getLatencySamples());
    mIsPrepared.store (true);
    return AAX_SUCCESS;
}

void BridgeProcessor::AddAudioProcessorParameters()
{
    // Rebuilt from scratch each time. mParameterIDs is indexed by JUCE parameter index, so its
    // order must follow getParameters, with the bypass appended last.
    mParameterIDs.clear();
    mParametersByID.clear();

    std::vector<juce::AudioProcessorParameter*> parameters;
    for (auto* parameter : getPluginInstance().getParameters())
        parameters.push_back (parameter);
    // The bypass is created once and kept across rebuilds, so its pointer stays stable for the
    // identity checks here and in SetChunk.
    if (mOwnedBypassParameter == nullptr)
        mOwnedBypassParameter = std::make_unique<juce::AudioParameterBool> (juce::ParameterID (kMasterBypassID, 1),
                                                                            "Master Bypass", false);
    parameters.push_back (mOwnedBypassParameter.get());

    for (size_t index = 0; index < parameters.size(); ++index)
    {
        auto* parameter = parameters[index];
        const bool isBypass = parameter == mOwnedBypassParameter.get();
        // The host id is the JUCE paramID when one is set and non-empty; otherwise it is the
        // position as a decimal string, e.g. "3". The bypass always uses kMasterBypassID.
        juce::String id = isBypass ? juce::String (kMasterBypassID) : juce::String (static_cast<int> (index));
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
            withID != nullptr && ! isBypass)
            if (withID->paramID.isNotEmpty())
                id = withID->paramID;

        // Every host parameter runs on a linear 0..1 taper. Its default is the JUCE default
        // clamped to that range, and automatability is copied from JUCE.
        auto* aaxParameter = new AAX_CParameter<float> (
            id.toRawUTF8(), AAX_CString (cutTo (parameter->getName (kMaxNameLength), kMaxNameLength).toRawUTF8()),
            static_cast<float> (toPosition (parameter->getDefaultValue())),
            AAX_CLinearTaperDelegate<float, 0> (0.0f, 1.0f), AAX_CNumberDisplayDelegate<float, 3u, 0u>(),
            parameter->isAutomatable());
        aaxParameter->AddShortenedName (
            AAX_CString (cutTo (parameter->getName (kShortNameLength), kShortNameLength).toRawUTF8()));
        aaxParameter->SetNumberOfSteps (cappedSteps (parameter->getNumSteps()));
        aaxParameter->SetType (parameter->isDiscrete() ? AAX_eParameterType_Discrete : AAX_eParameterType_Continuous);
        aaxParameter->SetOrientation (parameter->isOrientationInverted() ? AAX_eParameterOrientation_Inverted
                                                                         : AAX_eParameterOrientation_Default);

        const std::string key = aaxParameter->Identifier();
        // Kept by JUCE index; an id the host already knows gives the parameter no host face.
        const bool added = mParameterManager.AddParameter (aaxParameter);
        // An empty string keeps the place of a refused parameter, so IDForIndex returns null for
        // that index and its notifications reach no host parameter.
        mParameterIDs.push_back (added ? key : std::string());
        if (! added)
            continue;
        // The host starts from what the processor holds, which may be a stored default state.
        mParameterManager.GetParameterByID (key.c_str())->UpdateNormalizedValue (toPosition (parameter->getValue()));

        // Only accepted parameters enter mParametersByID, the table the host-facing getters and
        // setters search. The bypass packet is registered only when the bypass itself was
        // accepted.
        mParametersByID.emplace (key, parameter);
        if (isBypass)
            mPacketDispatcher.RegisterPacket (kMasterBypassID, kBypassField);
    }
}

void BridgeProcessor::SyncParameterAttributes (AAX_IParameter& aaxParameter,
                                               const juce::AudioProcessorParameter& parameter)
{
    // Each attribute is written only when it differs. Names are compared as std::string, and
    // defaults as floats, so a tiny double difference does not rewrite the default.
    const auto name = cutTo (parameter.getName (kMaxNameLength), kMaxNameLength);
    if (aaxParameter.Name().StdString() != name.toStdString())
        aaxParameter.SetName (AAX_CString (name.toRawUTF8()));

    const AAX_EParameterType type = parameter.isDiscrete() ? AAX_eParameterType_Discrete
                                                           : AAX_eParameterType_Continuous;
    if (aaxParameter.GetType() != type)
        aaxParameter.SetType (type);

    // The same cap as at registration: a rebound parameter may report far more steps.
    const uint32_t steps = cappedSteps (parameter.getNumSteps());
    if (aaxParameter.GetNumberOfSteps() != steps)
        aaxParameter.SetNumberOfSteps (steps);

    const double defaultValue = toPosition (parameter.getDefaultValue());
    if (! juce::approximatelyEqual (static_cast<float> (aaxParameter.GetNormalizedDefaultValue()),
                                    static_cast<float> (defaultValue)))
        aaxParameter.SetNormalizedDefaultValue (defaultValue);
}

juce::AudioProcessorParameter* BridgeProcessor::FindParameter (AAX_CParamID id) const
{
    if (id == nullptr)
        return nullptr;
    // Lookup by host id. A null or unknown id gives nullptr, and the callers below then fall back
    // to the base class.
    const auto found = mParametersByID.find (id);
    return found != mParametersByID.end() ? found->second : nullptr;
}

AAX_CParamID BridgeProcessor::IDForIndex (int parameterIndex) const
{
    // A negative index, one past the end, or a refused parameter's empty placeholder all give
    // nullptr. The returned pointer stays valid until mParameterIDs is rebuilt or cleared.
    if (parameterIndex < 0 || static_cast<size_t> (parameterIndex) >= mParameterIDs.size()
        || mParameterIDs[static_cast<size_t> (parameterIndex)].empty())
        return nullptr;
    return mParameterIDs[static_cast<size_t> (parameterIndex)].c_str();
}

void BridgeProcessor::SetJuceParameter (AAX_CParamID id, double position)
{
    auto* parameter = FindParameter (id);
    if (parameter == nullptr)
        return;
    const auto value = static_cast<float> (toPosition (position));
    // A value equal to the current one is dropped, so a host echo of what the processor already
    // holds raises no notification.
    if (value == parameter->getValue())
        return;

    // The marker makes audioProcessorParameterChanged ignore the notification this setValue
    // triggers, which would otherwise write the value back to the host parameter. setValue alone
    // does not notify, hence the explicit send to listeners.
    const ScopedPush push (this, parameter->getParameterIndex());
    parameter->setValue (value);
    parameter->sendValueChangedMessageToListeners (value);
}

//==============================================================================
void BridgeProcessor::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    // Skips only the change this instance is pushing on this thread, for exactly that index.
    if (tPush.owner == this && tPush.index == parameterIndex)
        return;
    // Changes that come from the processor, such as its editor, are clamped to 0..1 and written to
    // the matching host parameter.
    if (auto* aaxParameter = mParameterManager.GetParameterByID (IDForIndex (parameterIndex)))
        aaxParameter->SetValueWithFloat (static_cast<float> (toPosition (newValue)));
}

void BridgeProcessor::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    // Gesture begin and end become the host's touch and release of the same parameter; indices
    // without a host id are ignored.
    if (const auto* id = IDForIndex (parameterIndex))
        TouchParameter (id);
}

void BridgeProcessor::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    if (const auto* id = IDForIndex (parameterIndex))
        ReleaseParameter (id);
}

void BridgeProcessor::audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details)
{
    // Each processor change bumps the plug-in change count, whatever the details say.
    mNumPlugInChanges.fetch_add (1, std::memory_order_relaxed);

    // On parameterInfoChanged, every mirrored parameter's name, type, steps and default are synced
    // again.
    if (details.parameterInfoChanged)
        for (const auto& [id, parameter] : mParametersByID)
            if (auto* aaxParameter = mParameterManager.GetParameterByID (id.c_str()))
                SyncParameterAttributes (*aaxParameter, *parameter);

    if (details.latencyChanged && Controller() != nullptr)
        Controller()->SetSignalLatency (processor->getLatencySamples());

    // A non-parameter state change raises the count that GetNumberOfChanges adds to the base's.
    if (details.nonParameterStateChanged)
        mNumSetDirtyCalls.fetch_add (1, std::memory_order_relaxed);
}

//==============================================================================
AAX_Result BridgeProcessor::NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size)
{
    return AAX_CEffectParameters::NotificationReceived (type, data, size);
}

AAX_Result BridgeProcessor::GetParameterNumberOfSteps (AAX_CParamID id, int32_t* outSteps) const
{
    if (const auto* parameter = FindParameter (id))
    {
        // The null check on the output applies only to processor-backed ids; every other id goes
        // to the base.
        if (outSteps == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;
        *outSteps = static_cast<int32_t> (cappedSteps (parameter->getNumSteps()));
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetParameterNumberOfSteps (id, outSteps);
}

AAX_Result BridgeProcessor::GetParameterName (AAX_CParamID id, AAX_IString* outName) const
{
    if (const auto* parameter = FindParameter (id))
    {
        if (outName == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;
        // The full name is asked for at kMaxNameLength and cut again in case the parameter returns
        // more.
        outName->Set (cutTo (parameter->getName (kMaxNameLength), kMaxNameLength).toRawUTF8());
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetParameterName (id, outName);
}

AAX_Result BridgeProcessor::GetParameterNameOfLength (AAX_CParamID id, AAX_IString* outName, int32_t length) const
{
    if (const auto* parameter = FindParameter (id))
    {
        // A null output here reports a string-conversion error, not a null-argument one.
        if (outName == nullptr)
            return AAX_ERROR_INVALID_STRING_CONVERSION;
        outName->Set (cutTo (parameter->getName (length), length).toRawUTF8());
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetParameterNameOfLength (id, outName, length);
}

AAX_Result BridgeProcessor::GetParameterDefaultNormalizedValue (AAX_CParamID id, double* outValue) const
{
    if (const auto* parameter = FindParameter (id))
    {
        if (outValue == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;
        *outValue = toPosition (parameter->getDefaultValue());
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetParameterDefaultNormalizedValue (id, outValue);
}

AAX_Result BridgeProcessor::GetParameterValueFromString (AAX_CParamID id, double* outValue,
                                                         const AAX_IString& text) const
{
    if (const auto* parameter = FindParameter (id))
    {
        // JUCE's text classes trust their UTF-8 and read past the end of a broken sequence.
        const char* utf8 = text.Get();
        const auto length = text.Length();
        // The text must have a pointer, a length that fits in an int, and valid UTF-8 before a
        // juce::String is made from it.
        if (utf8 == nullptr || length > static_cast<uint32_t> (std::numeric_limits<int>::max())
            || ! juce::CharPointer_UTF8::isValidString (utf8, static_cast<int> (length)))
            return AAX_ERROR_INVALID_STRING_CONVERSION;
        const float value = parameter->getValueForText (juce::String::fromUTF8 (utf8, static_cast<int> (length)));
        // A text that JUCE turns into a non-finite value is a conversion error. A finite result is
        // clamped into 0..1.
        if (outValue == nullptr || ! std::isfinite (value))
            return AAX_ERROR_INVALID_STRING_CONVERSION;
        *outValue = toPosition (value);
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetParameterValueFromString (id, outValue, text);
}

AAX_Result BridgeProcessor::GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* outText,
                                                         int32_t maxLength) const
{
    if (const auto* parameter = FindParameter (id))
    {
        if (outText == nullptr)
            return AAX_ERROR_INVALID_STRING_CONVERSION;
        // The host's value is clamped before JUCE formats it, and the text is cut to maxLength
        // even if the parameter returns more.
        const auto text = parameter->getText (static_cast<float> (toPosition (value)), maxLength);
        outText->Set (cutTo (text, maxLength).toRawUTF8());
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetParameterStringFromValue (id, value, outText, maxLength);
}

AAX_Result BridgeProcessor::GetParameterNormalizedValue (AAX_CParamID id, double* outValue) const
{
    if (const auto* parameter = FindParameter (id))
    {
        if (outValue == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;
        *outValue = toPosition (parameter->getValue());
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetParameterNormalizedValue (id, outValue);
}

AAX_Result BridgeProcessor::SetParameterNormalizedValue (AAX_CParamID id, double value)
{
    // An id the manager does not know fails before anything changes. Otherwise the host parameter
    // is updated first, its packets are marked dirty without the host, and then the processor gets
    // the same clamped position.
    auto* aaxParameter = mParameterManager.GetParameterByID (id);
    if (aaxParameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    const double position = toPosition (value);
    aaxParameter->SetValueWithFloat (static_cast<float> (position));
    MarkPacketsDirtyWithoutHost (id);
    SetJuceParameter (id, position);
    return AAX_SUCCESS;
}

AAX_Result BridgeProcessor::SetParameterNormalizedRelative (AAX_CParamID id, double delta)
{
    double value = 0.0;
    // Reads the current value, adds delta and clamps, e.g. 0.9 plus 0.3 sets 1.0. Ids the
    // processor does not back are read from the base.
    if (const AAX_Result result = GetParameterNormalizedValue (id, &value); result != AAX_SUCCESS)
        return result;
    return SetParameterNormalizedValue (id, toPosition (value + delta));
}

AAX_Result BridgeProcessor::UpdateParameterNormalizedValue (AAX_CParamID id, double value, AAX_EUpdateSource source)
{
    const AAX_Result result = AAX_CEffectParameters::UpdateParameterNormalizedValue (id, value, source);
    // Once the base accepts the update, the processor gets the value the host parameter now holds,
    // not the raw argument.
    if (result == AAX_SUCCESS)
        if (const auto* aaxParameter = mParameterManager.GetParameterByID (id))
            SetJuceParameter (id, aaxParameter->GetNormalizedValue());
    return result;
}

//==============================================================================
AAX_Result BridgeProcessor::ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t dataSize) const
{
    // A null buffer of size 0 counts as success; with any other size it is a null-argument error.
    if (data == nullptr)
        return dataSize == 0 ? AAX_SUCCESS : AAX_ERROR_NULL_ARGUMENT;

    switch (field)
    {
        case kInstanceField:
        {
            // The field holds the instance's address: a pointer's bytes, not the object's.
            auto* self = const_cast<BridgeProcessor*> (this);
            // The buffer must hold at least a pointer; bytes beyond it are zeroed.
            if (dataSize < sizeof (self)) // NOLINT(bugprone-sizeof-expression)
                return AAX_ERROR_INVALID_ARGUMENT;
            std::memset (data, 0, dataSize);
            std::memcpy (data, &self, sizeof (self)); // NOLINT(bugprone-sizeof-expression)
            return AAX_SUCCESS;
        }
        case kPreparedField:
        {
            if (dataSize < sizeof (int32_t))
                return AAX_ERROR_INVALID_ARGUMENT;
            // Reading this field prepares the processor on the spot. The resulting 1 or 0 goes
            // into every whole 32-bit slot, e.g. a 10-byte buffer gets it at offsets 0 and 4, with
            // its last two bytes zero.
            const int32_t prepared = const_cast<BridgeProcessor*> (this)->PreparePlugin() == AAX_SUCCESS ? 1 : 0;
            std::memset (data, 0, dataSize);
            for (uint32_t offset = 0; offset + sizeof (int32_t) <= dataSize; offset += sizeof (int32_t))
                std::memcpy (static_cast<uint8_t*> (data) + offset, &prepared, sizeof (prepared));
            return AAX_SUCCESS;
        }
        // The meter field, like any field not handled above, is left to the base class.
        case kMeterTapField: // no meters: null tap pointers
        default: return AAX_CEffectParameters::ResetFieldData (field, data, dataSize);
    }
}

//==============================================================================
AAX_Result BridgeProcessor::GetNumberOfChunks (int32_t* outCount) const
{
    const AAX_Result result = AAX_CEffectParameters::GetNumberOfChunks (outCount);
    // One extra chunk, the processor's own state, follows the base's chunks.
    if (result == AAX_SUCCESS)
        *outCount += 1;
    return result;
}

AAX_Result BridgeProcessor::GetChunkIDFromIndex (int32_t index, AAX_CTypeID* outChunkID) const
{
    int32_t ownChunks = 0;
    AAX_CEffectParameters::GetNumberOfChunks (&ownChunks);
    // The state chunk sits just past the base's chunks, e.g. with 2 base chunks it is index 2.
    // Every other index goes to the base.
    if (index != ownChunks)
        return AAX_CEffectParameters::GetChunkIDFromIndex (index, outChunkID);
    if (outChunkID == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *outChunkID = kStateChunkID;
    return AAX_SUCCESS;
}

AAX_Result BridgeProcessor::GetChunkSize (AAX_CTypeID chunkID, uint32_t* outSize) const
{
    if (chunkID != kStateChunkID)
        return AAX_CEffectParameters::GetChunkSize (chunkID, outSize);
    if (outSize == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // The state is serialised once here and kept per calling thread. The GetChunk that follows on
    // the same thread then hands over exactly the bytes this size describes, even if the state
    // changes in between or another thread asks meanwhile.
    juce::MemoryBlock state;
    getPluginInstance().getStateInformation (state);
    // A state beyond the int32 range is refused, because GetChunk stores the size in a signed
    // 32-bit field.
    if (state.getSize() > static_cast<size_t> (std::numeric_limits<int32_t>::max()))
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    *outSize = static_cast<uint32_t> (state.getSize());
    const std::lock_guard<std::mutex> lock (mChunkLock);
    mPreparedChunks[std::this_thread::get_id()] = std::move (state);
    return AAX_SUCCESS;
}

AAX_Result BridgeProcessor::GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* outChunk) const
{
    if (chunkID != kStateChunkID)
        return AAX_CEffectParameters::GetChunk (chunkID, outChunk);
    if (outChunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    juce::MemoryBlock state;
    {
        const std::lock_guard<std::mutex> lock (mChunkLock);
        const auto prepared = mPreparedChunks.find (std::this_thread::get_id());
        // Without an earlier GetChunkSize on this thread there is nothing to hand over. The
        // prepared state is removed, so a second GetChunk on the same thread also fails.
        if (prepared == mPreparedChunks.end())
            return kNoChunkPrepared;
        state = std::move (prepared->second);
        mPreparedChunks.erase (prepared);
    }
    outChunk->fSize = static_cast<int32_t> (state.getSize());
    state.copyTo (outChunk->fData, 0, state.getSize());
    return AAX_SUCCESS;
}

AAX_Result BridgeProcessor::SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID != kStateChunkID)
    {
        const AAX_Result result = AAX_CEffectParameters::SetChunk (chunkID, chunk);
        // Without a host to answer, the values were taken at once and go straight on to the processor.
        if (result == AAX_SUCCESS && ParameterAutomationDelegate() == nullptr)
            for (const auto& [id, parameter] : mParametersByID)
                if (const auto* aaxParameter = mParameterManager.GetParameterByID (id.c_str()))
                    SetJuceParameter (id.c_str(), aaxParameter->GetNormalizedValue());
        return result;
    }

    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    // A negative size is refused; a size of 0 is passed on to setStateInformation as it is.
    if (chunk->fSize < 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    getPluginInstance().setStateInformation (chunk->fData, chunk->fSize);

    // The host learns every restored value; the bypass is the host's own.
    for (const auto& [id, parameter] : mParametersByID)
        if (parameter != mOwnedBypassParameter.get())
            if (auto* aaxParameter = mParameterManager.GetParameterByID (id.c_str()))
                aaxParameter->SetValueWithFloat (static_cast<float> (toPosition (parameter->getValue())));
    return AAX_SUCCESS;
}

AAX_Result BridgeProcessor::GetNumberOfChanges (int32_t* outChanges) const
{
    const AAX_Result result = AAX_CEffectParameters::GetNumberOfChanges (outChanges);
    // Non-parameter changes counted in audioProcessorChanged are added to the base's count.
    if (result == AAX_SUCCESS)
        *outChanges += mNumSetDirtyCalls.load (std::memory_order_relaxed);
    return result;
}

//==============================================================================
juce::Optional<juce::AudioPlayHead::PositionInfo> BridgeProcessor::getPosition() const
{
    PositionInfo info;
    const auto* transport = Transport();
    // With no transport, an empty PositionInfo is returned, which is still a present optional.
    if (transport == nullptr)
        return info;

    double bpm = 0.0;
    // A tempo of 0 has a meaning of its own to the module; only an unusable one is left out.
    if (transport->GetCurrentTempo (&bpm) == AAX_SUCCESS && std::isfinite (bpm) && bpm >= 0.0)
        info.setBpm (bpm);

    int32_t numerator = 4, denominator = 4;
    // The meter is used only when both parts are positive; otherwise no time signature is set.
    if (transport->GetCurrentMeter (&numerator, &denominator) == AAX_SUCCESS && numerator > 0 && denominator > 0)
        info.setTimeSignature (TimeSignature { numerator, denominator });

    bool playing = false;
    info.setIsPlaying (transport->IsTransportPlaying (&playing) == AAX_SUCCESS && playing);

    int64_t samples = 0;
    // When stopped, the selection start is tried first; when playing, or if that fails, the
    // current sample location is used. Seconds are samples over the prepared rate, e.g. 96000
    // samples at 48000 Hz give 2.0 s.
    const bool hasSamples = (! info.getIsPlaying()
                             && transport->GetTimelineSelectionStartPosition (&samples) == AAX_SUCCESS)
                            || transport->GetCurrentNativeSampleLocation (&samples) == AAX_SUCCESS;
    if (hasSamples)
    {
        info.setTimeInSamples (samples);
        if (mSampleRate > 0.0)
            info.setTimeInSeconds (static_cast<double> (samples) / mSampleRate);
    }

    int64_t ticks = 0;
    // When playing, ticks are asked for at the sample position found above; otherwise, or on
    // failure, the current tick position is used.
    const bool hasTicks = (info.getIsPlaying() && transport->GetCustomTickPosition (&ticks, samples) == AAX_SUCCESS)
                          || transport->GetCurrentTickPosition (&ticks) == AAX_SUCCESS;
    if (hasTicks)
        info.setPpqPosition (static_cast<double> (ticks) / kTicksPerQuarter);

    bool looping = false;
    int64_t loopStart = 0, loopEnd = 0;
    // Loop points arrive in ticks and are turned into quarter notes like the PPQ position.
    if (transport->GetCurrentLoopPosition (&looping, &loopStart, &loopEnd) == AAX_SUCCESS)
    {
        info.setIsLooping (looping);
        info.setLoopPoints (LoopPoints { static_cast<double> (loopStart) / kTicksPerQuarter,
                                         static_cast<double> (loopEnd) / kTicksPerQuarter });
    }
    return info;
}

//==============================================================================
void BridgeProcessor::ProcessCallback (void* const instancesBegin[], const void* instancesEnd)
{
    // The host passes a range [instancesBegin, instancesEnd) of context pointers. A context is
    // skipped when any pointer it needs is null or its buffer length is not positive.
    if (instancesBegin == nullptr)
        return;
    const auto* end = static_cast<void* const*> (instancesEnd);
    for (const auto* it = instancesBegin; it < end; ++it)
    {
        const auto* context = static_cast<const AlgorithmContext*> (*it);
        if (context == nullptr || context->instance == nullptr || *context->instance == nullptr)
            continue;
        if (context->bufferLength == nullptr || *context->bufferLength <= 0)
            continue;
        if (context->inputChannels == nullptr || context->outputChannels == nullptr)
            continue;

        // The packet is a float: only 0.5 and above bypass, so -0.0 and NaN do not.
        bool bypassed = false;
        if (context->bypass != nullptr)
        {
            float value = 0.0f;
            std::memcpy (&value, context->bypass, sizeof (value));
            bypassed = value >= 0.5f;
        }
        // The context's prepared flag and the instance's own flag must both hold before the
        // processor runs.
        const bool prepared = context->isPrepared != nullptr && *context->isPrepared != 0;

        (*context->instance)
            ->Process (context->inputChannels, context->outputChannels, *context->bufferLength, bypassed, prepared);
    }
}

void BridgeProcessor::Process (float* const* inputs, float* const* outputs, int numSamples, bool bypassed,
                               bool prepared)
{
    auto& processor = getPluginInstance();
    const int numIns = processor.getTotalNumInputChannels();
    const int numOuts = processor.getTotalNumOutputChannels();
    const int numChans = juce::jmax (numIns, numOuts);
    // No channels, or more than the prepared arrays hold, leaves the host's buffers untouched.
    if (numChans == 0 || static_cast<size_t> (numChans) > mChannels.size())
        return;
    // Any null channel pointer ends the call before anything is copied.
    for (int ch = 0; ch < numIns; ++ch)
        if (inputs[ch] == nullptr)
            return;
    for (int ch = 0; ch < numOuts; ++ch)
        if (outputs[ch] == nullptr)
            return;

    // The processor works in place on the outputs, which start as the inputs.
    const auto bytes = static_cast<size_t> (numSamples) * sizeof (float);
    // Outputs become the working channels. An input is copied only when the host gave a separate
    // buffer, and outputs without a matching input are zeroed. Inputs past the outputs are used
    // directly, e.g. 2 in and 1 out give slot 0 the output holding input 0, and slot 1 input 1
    // itself.
    for (int ch = 0; ch < numOuts; ++ch)
    {
        mChannels[static_cast<size_t> (ch)] = outputs[ch];
        if (ch < numIns)
        {
            if (outputs[ch] != inputs[ch])
                std::memcpy (outputs[ch], inputs[ch], bytes);
        }
        else
        {
            std::memset (outputs[ch], 0, bytes);
        }
    }
    for (int ch = numOuts; ch < numIns; ++ch)
        mChannels[static_cast<size_t> (ch)] = inputs[ch];

    // When not prepared, the outputs already hold the copied inputs, so the audio passes through
    // unchanged.
    if (! prepared || ! mIsPrepared.load (std::memory_order_relaxed))
        return;

    // Runs in slices of at most kMaxBlockSize, the block size the processor was prepared with;
    // e.g. with a limit of 512, 1200 samples run as 512, 512 and 176.
    for (int start = 0; start < numSamples; start += kMaxBlockSize)
    {
        const int length = juce::jmin (kMaxBlockSize, numSamples - start);
        for (int ch = 0; ch < numChans; ++ch)
            mSliceChannels[static_cast<size_t> (ch)] = mChannels[static_cast<size_t> (ch)] + start;
        // The AudioBuffer refers to the slice pointers without copying, so the processor writes
        // straight into the host's outputs.
        juce::AudioBuffer<float> buffer (mSliceChannels.data(), numChans, length);
        // MIDI is cleared for every slice: no events come from the host, and events the processor
        // adds are not kept.
        mMidi.clear();
        // A bypassed block still goes through the processor, via processBlockBypassed.
        if (bypassed)
            processor.processBlockBypassed (buffer, mMidi);
        else
            processor.processBlock (buffer, mMidi);
    }
}
} // namespace tarnello::aax

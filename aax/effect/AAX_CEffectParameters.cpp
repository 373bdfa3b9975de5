/*
 * Implements the effect-parameters object of a plug-in instance. It answers the host's parameter
 * queries by looking each parameter up in the parameter manager, by identifier or by index.
 * Initialize builds the controller, automation delegate and transport from the host object, binds
 * the manager and packet dispatcher to them, then runs EffectInit; Uninitialize releases them
 * again so Initialize can run once more. A set request goes through the host's automation delegate
 * when there is one, and the host's later UpdateParameterNormalizedValue applies it, marks the
 * packets that read it and counts the change. Parameter state is saved and restored as one chunk
 * of typed name/value entries, with the master bypass left out. GetChunkSize must come before
 * GetChunk, because GetChunk writes only a chunk of the size last reported.
 */
#include "aax/effect/AAX_CEffectParameters.h"

#include "aax/component/AAX_CHostServices.h"
#include "aax/runtime/AAX_IPageTable.h"
#include "aax/runtime/AAX_VPageTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Narrows a stored double for a float parameter without leaving the float range.
float toFloat (double value) noexcept
{
    // NaN passes through as NaN, because std::clamp gives no defined result for it.
    if (std::isnan (value))
        return std::numeric_limits<float>::quiet_NaN();
    // Infinities and out-of-range doubles land on the edge: 1e40 becomes the largest float and
    // -inf becomes its negative, instead of turning into infinity.
    const double limit = static_cast<double> (std::numeric_limits<float>::max());
    return static_cast<float> (std::clamp (value, -limit, limit));
}

// The relative moves clamp the upper bound first, then the lower.
double clampPosition (double value) noexcept
{
    // Worked cases: 0.8 + 0.3 gives 1.1, which becomes 1.0; -0.2 becomes 0.0; NaN fails the
    // comparison inside std::min, so it becomes 1.0.
    return std::max (0.0, std::min (1.0, value));
}

// The form that decides how a parameter is written to, read from and compared with the chunk; None
// means no getter succeeded and the parameter is skipped.
enum class ValueForm
{
    None,
    Float,
    Int32,
    Bool,
    Double,
    String
};

// A parameter's own value form, tried in the fixed order float, int32, bool, double, string.
ValueForm valueFormOf (const AAX_IParameter& parameter, float& f, int32_t& i, bool& b, double& d, AAX_CString& s)
{
    // The first getter that succeeds decides the form, and only its out-argument then holds the
    // current value; the others keep what the caller put in them.
    if (parameter.GetValueAsFloat (&f))
        return ValueForm::Float;
    if (parameter.GetValueAsInt32 (&i))
        return ValueForm::Int32;
    if (parameter.GetValueAsBool (&b))
        return ValueForm::Bool;
    if (parameter.GetValueAsDouble (&d))
        return ValueForm::Double;
    if (parameter.GetValueAsString (&s))
        return ValueForm::String;
    return ValueForm::None;
}
} // namespace

AAX_CEffectParameters::AAX_CEffectParameters() = default;

AAX_CEffectParameters::~AAX_CEffectParameters()
{
    mFilteredParameters.clear();
    // Parameters unregister from the automation delegate as they go, so they go first.
    mParameterManager.RemoveAllParameters();
    mPacketDispatcher.Clear();
}

// Null before Initialize, after Uninitialize, and whenever the host object offers no delegate, so
// every caller must handle null.
AAX_IAutomationDelegate* AAX_CEffectParameters::ParameterAutomationDelegate() const noexcept
{
    return mAutomationDelegate != nullptr && mAutomationDelegate->HasAutomationDelegate() ? mAutomationDelegate.get()
                                                                                          : nullptr;
}

AAX_Result AAX_CEffectParameters::Initialize (IACFUnknown* hostUnknown)
{
    // A second call would register every parameter and packet again.
    if (mInitialized)
        return AAX_ERROR_NOT_INITIALIZED;
    // Set before EffectInit so that the cleanup on failure, through Uninitialize, clears the flag
    // again.
    mInitialized = true;

    mController = std::make_unique<AAX_VController> (hostUnknown);
    mAutomationDelegate = std::make_unique<AAX_VAutomationDelegate> (hostUnknown);
    mTransport = std::make_unique<AAX_VTransport> (hostUnknown);

    // Without the host's delegate a set request would go nowhere; parameters then set at once.
    mParameterManager.Initialize (ParameterAutomationDelegate());
    // The dispatcher takes this object so that its packets can read parameter values when they are
    // built.
    mPacketDispatcher.Initialize (mController.get(), this);

    // A failed start leaves nothing behind, so that the host may simply try again.
    const AAX_Result result = EffectInit();
    if (result != AAX_SUCCESS)
    {
        Uninitialize();
        return result;
    }

    AAX_CString bypassID;
    // This finds the bypass only if EffectInit registered a parameter under the master bypass ID,
    // so a derived EffectInit must add its parameters before this point.
    GetMasterBypassParameter (&bypassID);
    if (bypassID.Length() > 0)
        mFilteredParameters.insert (bypassID.StdString());

    int32_t numParameters = 0;
    GetNumberOfParameters (&numParameters);
    if (numParameters > 0)
    {
        // For example, 10 parameters with a bypass give 9 chunked parameters; with no parameters
        // the previous count is left as it was.
        mNumChunkedParameters = numParameters - static_cast<int32_t> (mFilteredParameters.size());
        AAX_ASSERT (mNumChunkedParameters >= 0);
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    mParameterManager.RemoveAllParameters();
    // The packets read parameters that are gone and post through the controller that goes next.
    mPacketDispatcher.Clear();
    // Rebinds the dispatcher with no controller, so nothing can post to the controller once it is
    // released just below.
    mPacketDispatcher.Initialize (nullptr, this);
    mFilteredParameters.clear();
    mController.reset();
    mAutomationDelegate.reset();
    mTransport.reset();
    // Cleared last so that Initialize can start again from an empty object.
    mInitialized = false;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::EffectInit()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size)
{
    // The preview state is one 32-bit word; anything shorter carries none.
    if (type == kPreviewNotification && data != nullptr && size >= sizeof (int32_t))
    {
        // The notification is ignored when no preview parameter is registered.
        if (auto* preview = mParameterManager.GetParameterByID (kPreviewID))
        {
            int32_t word = 0;
            // memcpy reads the word without assuming the host's buffer is aligned; any nonzero
            // value means preview on.
            std::memcpy (&word, data, sizeof (word));
            preview->SetValueWithBool (word != 0);
        }
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters (int32_t* outCount) const
{
    if (outCount == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *outCount = mParameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter (AAX_IString* outID) const
{
    if (outID == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    // An effect without a bypass parameter reports an empty ID, which Initialize reads as having
    // nothing to filter.
    outID->Set (mParameterManager.GetParameterByID (kMasterBypassID) != nullptr ? kMasterBypassID : "");
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable (AAX_CParamID id, AAX_CBoolean* outAutomatable) const
{
    if (outAutomatable == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *outAutomatable = false;
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    *outAutomatable = parameter->Automatable();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps (AAX_CParamID id, int32_t* outSteps) const
{
    if (outSteps == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    // A step count above INT32_MAX, such as 0x80000000, cannot be returned as int32_t; it gives an
    // overflow error and leaves outSteps unwritten.
    const uint32_t steps = parameter->GetNumberOfSteps();
    if (steps > static_cast<uint32_t> (std::numeric_limits<int32_t>::max()))
        return AAX_ERROR_SIGNED_INT_OVERFLOW;
    *outSteps = static_cast<int32_t> (steps);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName (AAX_CParamID id, AAX_IString* outName) const
{
    if (outName == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const auto* parameter = mParameterManager.GetParameterByID (id);
    // An unknown ID still succeeds and returns an empty name.
    outName->Set (parameter != nullptr ? parameter->Name().Get() : "");
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength (AAX_CParamID id, AAX_IString* outName, int32_t length) const
{
    // A null output here reports a string-conversion error, not a null-argument error.
    if (outName == nullptr)
        return AAX_ERROR_INVALID_STRING_CONVERSION;
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
    {
        outName->Set ("");
        return AAX_SUCCESS;
    }

    // Shortened names can hold several variants separated by newlines, and anything past 255
    // characters is cut off first.
    std::string shortened = parameter->ShortenedName (length).StdString();
    if (shortened.size() > 255)
        shortened.resize (255);
    // An empty name returns success without writing outName, which then keeps its earlier
    // contents.
    if (shortened.empty())
        return AAX_SUCCESS;

    // Each line is a candidate: the longest that fits wins, the first of equals.
    const std::string* best = nullptr;
    std::vector<std::string> lines;
    for (size_t start = 0;;)
    {
        const size_t end = shortened.find ('\n', start);
        // For example, "Frequency\nFreq\nF" splits into "Frequency", "Freq" and "F"; a trailing
        // newline adds one empty line.
        lines.push_back (shortened.substr (start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // With length 5 the lines above give "Freq"; with length 0 only an empty line can fit; a
    // negative length lets no line fit.
    for (const auto& line : lines)
        if (length >= 0 && line.size() <= static_cast<size_t> (length)
            && (best == nullptr || line.size() > best->size()))
            best = &line;

    // If no line fits, a length of 1 or more keeps the first characters of the whole text, which
    // may include a newline.
    if (best != nullptr)
        outName->Set (best->c_str());
    else if (length < 1)
        outName->Set ("");
    else
        outName->Set (shortened.substr (0, static_cast<size_t> (length)).c_str());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue (AAX_CParamID id, double* outValue) const
{
    if (outValue == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    *outValue = parameter->GetNormalizedDefaultValue();
    return AAX_SUCCESS;
}

// The value is passed on as given; any range checking is left to the parameter.
AAX_Result AAX_CEffectParameters::SetParameterDefaultNormalizedValue (AAX_CParamID id, double value)
{
    auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    parameter->SetNormalizedDefaultValue (value);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterType (AAX_CParamID id, AAX_EParameterType* outType) const
{
    if (outType == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    *outType = parameter->GetType();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterOrientation (AAX_CParamID id,
                                                           AAX_EParameterOrientation* outOrientation) const
{
    if (outOrientation == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    *outOrientation = parameter->GetOrientation();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameter (AAX_CParamID id, AAX_IParameter** outParameter)
{
    if (outParameter == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *outParameter = mParameterManager.GetParameterByID (id);
    // Even on failure outParameter is written, with null.
    return *outParameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex (AAX_CParamID id, int32_t* outIndex) const
{
    if (outIndex == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *outIndex = mParameterManager.GetParameterIndex (id);
    return *outIndex >= 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex (int32_t index, AAX_IString* outID) const
{
    if (outID == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    // An index outside the registered range gives null, so the ID is set to empty and an error is
    // returned.
    if (const auto* parameter = mParameterManager.GetParameter (index))
    {
        outID->Set (parameter->Identifier());
        return AAX_SUCCESS;
    }
    outID->Set ("");
    return AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterValueInfo (AAX_CParamID id, int32_t, int32_t* outValue) const
{
    if (outValue == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *outValue = 0;
    // A known ID still returns unimplemented; outValue is zeroed first so the caller never reads
    // garbage.
    if (mParameterManager.GetParameterByID (id) == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString (AAX_CParamID id, double* outValue,
                                                               const AAX_IString& text) const
{
    const auto* parameter = mParameterManager.GetParameterByID (id);
    // The ID is checked before outValue, so an unknown ID with a null outValue reports the bad ID.
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    double value = 0.0;
    // A null outValue is reported as a conversion error, and outValue is written only when the
    // parse succeeds.
    if (outValue == nullptr || ! parameter->GetNormalizedValueFromString (AAX_CString (text.Get()), &value))
        return AAX_ERROR_INVALID_STRING_CONVERSION;
    *outValue = value;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* outText,
                                                               int32_t maxLength) const
{
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    AAX_CString text;
    // The parameter sees maxLength directly; a null outText or a failed conversion both report a
    // conversion error.
    if (outText == nullptr || ! parameter->GetStringFromNormalizedValue (value, maxLength, text))
        return AAX_ERROR_INVALID_STRING_CONVERSION;
    *outText = text;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterValueString (AAX_CParamID id, AAX_IString* outText,
                                                           int32_t maxLength) const
{
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    if (outText == nullptr)
        return AAX_ERROR_INVALID_STRING_CONVERSION;
    AAX_CString text;
    // The result of GetValueString does not change the return value, which is success whenever the
    // parameter and outText exist.
    parameter->GetValueString (maxLength, &text);
    *outText = text;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue (AAX_CParamID id, double* outValue) const
{
    if (outValue == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    *outValue = parameter->GetNormalizedValue();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue (AAX_CParamID id, double value)
{
    auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    // With a host delegate this goes out as a request, and the value changes only when the host
    // calls UpdateParameterNormalizedValue.
    parameter->SetNormalizedValue (value);
    MarkPacketsDirtyWithoutHost (id);
    return AAX_SUCCESS;
}

void AAX_CEffectParameters::MarkPacketsDirtyWithoutHost (AAX_CParamID id)
{
    // With a host delegate its answer marks them; without one the value has changed already.
    if (ParameterAutomationDelegate() != nullptr)
        return;
    // The dispatcher's own lock is held only while the packet is marked.
    const AAX_COwnerAwareMutex::ScopedLock lock (mPacketDispatcher.GetLock());
    mPacketDispatcher.MarkPacketsDirty (id);
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative (AAX_CParamID id, double delta)
{
    double value = 0.0;
    // Reads the current value with the same ID checks, so an unknown ID or a null result stops
    // here with that error.
    const AAX_Result result = GetParameterNormalizedValue (id, &value);
    if (result != AAX_SUCCESS)
        return result;
    return SetParameterNormalizedValue (id, clampPosition (value + delta));
}

AAX_Result AAX_CEffectParameters::TouchParameter (AAX_CParamID id)
{
    auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    // Touch and Release are handed to the parameter as given; the parameter pairs them with the
    // automation delegate.
    parameter->Touch();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter (AAX_CParamID id)
{
    auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    parameter->Release();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterTouch (AAX_CParamID id, AAX_CBoolean)
{
    // Only the ID is checked; the touch state is not stored here.
    return mParameterManager.GetParameterByID (id) != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue (AAX_CParamID id, double value, AAX_EUpdateSource)
{
    auto* parameter = mParameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    // The old value is read before the update so a real change can be told apart from a repeat.
    const double oldValue = parameter->GetNormalizedValue();
    parameter->UpdateNormalizedValue (value);
    {
        const AAX_COwnerAwareMutex::ScopedLock lock (mPacketDispatcher.GetLock());
        // Packets are marked dirty even when the value is unchanged, so the next
        // GenerateCoefficients posts them anyway.
        mPacketDispatcher.MarkPacketsDirty (id);
    }
    // For example, 0.5 to 0.5 adds nothing and 0.5 to 0.6 adds one; a NaN on either side always
    // counts as a change.
    if (oldValue != value || std::isnan (oldValue) || std::isnan (value))
        mNumPlugInChanges.fetch_add (1, std::memory_order_relaxed);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedRelative (AAX_CParamID id, double delta)
{
    double value = 0.0;
    const AAX_Result result = GetParameterNormalizedValue (id, &value);
    if (result != AAX_SUCCESS)
        return result;
    // The update source is passed as 0, since this method is given none.
    return UpdateParameterNormalizedValue (id, clampPosition (value + delta), 0);
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients()
{
    // Sends every packet marked since the last call through the controller bound in Initialize.
    return mPacketDispatcher.PostDirtyPackets();
}

AAX_Result AAX_CEffectParameters::ResetFieldData (AAX_CFieldIndex, void* data, uint32_t dataSize) const
{
    // A zero size succeeds even with null data; the field index is ignored and any other block is
    // set to all zeros.
    if (dataSize == 0)
        return AAX_SUCCESS;
    if (data == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    std::memset (data, 0, dataSize);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks (int32_t* outCount) const
{
    if (outCount == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *outCount = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex (int32_t index, AAX_CTypeID* outChunkID) const
{
    if (outChunkID == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (index != 0)
    {
        *outChunkID = 0;
        return AAX_ERROR_INVALID_CHUNK_INDEX;
    }
    *outChunkID = kControlsChunkID;
    return AAX_SUCCESS;
}

bool AAX_CEffectParameters::IsFiltered (AAX_CParamID id) const
{
    // Matching is by exact identifier text; a null ID is never filtered.
    return id != nullptr && mFilteredParameters.count (id) != 0;
}

void AAX_CEffectParameters::BuildChunkData() const
{
    // Rebuilt from scratch on each call, so the chunk always mirrors the current values in
    // parameter index order.
    mChunkParser.Clear();
    int32_t numParameters = 0;
    GetNumberOfParameters (&numParameters);
    for (int32_t i = 0; i < numParameters; ++i)
    {
        const AAX_IParameter* parameter = mParameterManager.GetParameter (i);
        AAX_ASSERT (NULL != parameter);
        if (parameter == nullptr || IsFiltered (parameter->Identifier()))
            continue;

        float f = 0.0f;
        int32_t n = 0;
        bool b = false;
        double d = 0.0;
        AAX_CString s;
        switch (valueFormOf (*parameter, f, n, b, d, s))
        {
            // Floats are stored widened to double, which is exact, so SetChunk and
            // CompareActiveChunk get the same value back.
            case ValueForm::Float: mChunkParser.AddDouble (parameter->Identifier(), static_cast<double> (f)); break;
            case ValueForm::Int32: mChunkParser.AddInt32 (parameter->Identifier(), n); break;
            // Bools are stored as int32 0 or 1.
            case ValueForm::Bool: mChunkParser.AddInt32 (parameter->Identifier(), b ? 1 : 0); break;
            case ValueForm::Double: mChunkParser.AddDouble (parameter->Identifier(), d); break;
            case ValueForm::String: mChunkParser.AddString (parameter->Identifier(), s.Get()); break;
            case ValueForm::None: break;
        }
    }
}

AAX_Result AAX_CEffectParameters::GetChunkSize (AAX_CTypeID chunkID, uint32_t* outSize) const
{
    if (outSize == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (chunkID != kControlsChunkID)
    {
        *outSize = 0;
        return AAX_ERROR_INVALID_CHUNK_ID;
    }

    // The size depends on the current values, since string entries vary in length, so the list is
    // rebuilt here.
    BuildChunkData();
    const uint64_t size = mChunkParser.GetChunkDataSize();
    // A size above INT32_MAX fails without writing outSize or changing the cached size.
    if (size > static_cast<uint64_t> (std::numeric_limits<int32_t>::max()))
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    // Cached for GetChunk, which refuses any chunk whose size no longer matches this one.
    mChunkSize = static_cast<uint32_t> (size);
    *outSize = mChunkSize;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* outChunk) const
{
    if (chunkID != kControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    if (outChunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // The host sized its buffer from the last size query; anything else would not fit.
    BuildChunkData();
    const uint64_t size = mChunkParser.GetChunkDataSize();
    // If values changed between the two calls, a longer string for example, the sizes differ and
    // the host must ask for the size again.
    if (mChunkSize == 0 || size != mChunkSize)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    outChunk->fVersion = mChunkParser.GetChunkVersion();
    // The name is zeroed first and copied with room left for a terminating zero, so a name as long
    // as the field is still terminated.
    std::memset (outChunk->fName, 0, sizeof (outChunk->fName));
    std::strncpy (outChunk->fName, kControlsChunkName, sizeof (outChunk->fName) - 1);

    const AAX_Result result = mChunkParser.GetChunkData (outChunk, size);
    if (result == AAX_SUCCESS)
        outChunk->fSize = static_cast<int32_t> (size);
    return result;
}

AAX_Result AAX_CEffectParameters::SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID != kControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // A null chunk, a short one or one with the wrong magic loads as an empty list, so no lookup
    // succeeds and every parameter keeps its value.
    mChunkParser.LoadChunk (chunk);

    int32_t numParameters = 0;
    GetNumberOfParameters (&numParameters);
    for (int32_t i = 0; i < numParameters; ++i)
    {
        AAX_IParameter* parameter = mParameterManager.GetParameter (i);
        if (parameter == nullptr || IsFiltered (parameter->Identifier()))
            continue;

        const char* id = parameter->Identifier();
        float f = 0.0f;
        int32_t n = 0;
        bool b = false;
        double d = 0.0;
        AAX_CString s;
        // The parameter's current form picks which stored type to look for; an entry that is
        // missing leaves that parameter unchanged.
        switch (valueFormOf (*parameter, f, n, b, d, s))
        {
            case ValueForm::Float:
                // Stored doubles go through toFloat, so 1e40 becomes the largest float instead of
                // infinity.
                if (mChunkParser.FindDouble (id, &d))
                    parameter->SetValueWithFloat (toFloat (d));
                break;
            case ValueForm::Int32:
                if (mChunkParser.FindInt32 (id, &n))
                    parameter->SetValueWithInt32 (n);
                break;
            case ValueForm::Bool:
                if (mChunkParser.FindInt32 (id, &n))
                    parameter->SetValueWithBool (n != 0);
                break;
            case ValueForm::Double:
                if (mChunkParser.FindDouble (id, &d))
                    parameter->SetValueWithDouble (d);
                break;
            case ValueForm::String:
                if (mChunkParser.FindString (id, &s))
                    parameter->SetValueWithString (s);
                break;
            case ValueForm::None: break;
        }
    }
    // Success is returned whatever the chunk held, even when it held no entries.
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* outIsEqual) const
{
    if (outIsEqual == nullptr || chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (chunk->fChunkID != kControlsChunkID)
    {
        *outIsEqual = true;
        return AAX_SUCCESS;
    }

    *outIsEqual = false;
    // This replaces the list that BuildChunkData last left in the shared parser; GetChunkSize and
    // GetChunk rebuild it before use.
    mChunkParser.LoadChunk (chunk);

    int32_t numParameters = 0;
    GetNumberOfParameters (&numParameters);
    if (numParameters < 1)
    {
        *outIsEqual = true;
        return AAX_SUCCESS;
    }

    for (int32_t i = 0; i < numParameters; ++i)
    {
        const AAX_IParameter* parameter = mParameterManager.GetParameter (i);
        AAX_ASSERT (NULL != parameter);
        // A missing parameter ends the comparison with the result still false.
        if (parameter == nullptr)
            return AAX_SUCCESS;
        if (IsFiltered (parameter->Identifier()))
            continue;

        const char* id = parameter->Identifier();
        float f = 0.0f;
        int32_t n = 0;
        bool b = false;
        double d = 0.0;
        AAX_CString s;
        bool matches = true;
        switch (valueFormOf (*parameter, f, n, b, d, s))
        {
            case ValueForm::Float:
            {
                double stored = 0.0;
                // The comparison is exact: a stored 0.1 differs from a float parameter at 0.1f,
                // whose widened value is 0.100000001490116, but a value the parser wrote from that
                // float matches.
                matches = mChunkParser.FindDouble (id, &stored) && stored == static_cast<double> (f);
                break;
            }
            case ValueForm::Int32:
            {
                int32_t stored = 0;
                matches = mChunkParser.FindInt32 (id, &stored) && stored == n;
                break;
            }
            case ValueForm::Bool:
            {
                int32_t stored = 0;
                // Any nonzero stored value matches true, so a chunk holding 2 equals a bool that
                // is on.
                matches = mChunkParser.FindInt32 (id, &stored) && (b ? stored != 0 : stored == 0);
                break;
            }
            case ValueForm::Double:
            {
                double stored = 0.0;
                matches = mChunkParser.FindDouble (id, &stored) && stored == d;
                break;
            }
            case ValueForm::String:
            {
                AAX_CString stored;
                matches = mChunkParser.FindString (id, &stored) && stored == s;
                break;
            }
            // A parameter with no value form counts as matching; entries in the chunk that no
            // parameter reads are never checked.
            case ValueForm::None: break;
        }
        if (! matches)
            return AAX_SUCCESS;
    }
    *outIsEqual = true;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges (int32_t* outChanges) const
{
    if (outChanges == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const int32_t changes = mNumPlugInChanges.load (std::memory_order_relaxed);
    // A negative counter leaves outChanges as the caller set it while still returning success.
    if (changes >= 0)
        *outChanges = changes;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TimerWakeup()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetCurveData (AAX_CTypeID, const float*, uint32_t, float*) const
{
    // Curve data, hybrid rendering and the meter and display-range queries all report
    // unimplemented; the MIDI hooks accept and do nothing.
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetCustomData (AAX_CTypeID, uint32_t, void*, uint32_t* outSize) const
{
    // No custom data is offered: the size is reported as 0 and nothing is written.
    if (outSize != nullptr)
        *outSize = 0;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetCustomData (AAX_CTypeID, uint32_t, const void*)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::DoMIDITransfers()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::RenderAudio_Hybrid (AAX_SHybridRenderInfo*)
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::UpdateMIDINodes (AAX_CFieldIndex, AAX_CMidiPacket&)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateControlMIDINodes (AAX_CTypeID, AAX_CMidiPacket&)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetCurveDataMeterIds (AAX_CTypeID, uint32_t*, uint32_t*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetCurveDataDisplayRange (AAX_CTypeID, float*, float*, float*, float*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::UpdatePageTable (uint32_t tableType, int32_t tablePageSize, IACFUnknown*,
                                                   IACFUnknown* pageTableUnknown) const
{
    AAX_VPageTable pageTable (pageTableUnknown);
    // With no page table behind the host object the call succeeds without touching anything.
    if (! pageTable.HasPageTable())
        return AAX_SUCCESS;
    // Hands the wrapped table to the typed overload below, which returns unimplemented here.
    return UpdatePageTable (tableType, tablePageSize, pageTable);
}

AAX_Result AAX_CEffectParameters::UpdatePageTable (uint32_t, int32_t, AAX_IPageTable&) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

/*
 * Forwards transport queries to three host transport interfaces, each queried once from the host
 * unknown. Tempo, meter, play state and the tick and sample positions need mTransportV1. Timeline
 * selection, time code, feet and frames, and metronome need mTransportV2, and HD time code needs
 * mTransportV3. The fallback codes differ by version: an empty V1 gives AAX_ERROR_NULL_OBJECT,
 * while an empty V2 or V3 gives AAX_ERROR_UNIMPLEMENTED. In either case no output argument is
 * written.
 */
#include "aax/runtime/AAX_VTransport.h"

AAX_VTransport::AAX_VTransport (IACFUnknown* hostUnknown)
{
    // A null host returns before any query, so all three pointers stay empty.
    if (hostUnknown == nullptr)
        return;

    // Each version is queried separately; a later one is not assumed from an earlier one being
    // present.
    mTransportV1.query (hostUnknown, IID_IAAXTransportV1);
    mTransportV2.query (hostUnknown, IID_IAAXTransportV2);
    mTransportV3.query (hostUnknown, IID_IAAXTransportV3);
}

AAX_VTransport::~AAX_VTransport() = default;

AAX_Result AAX_VTransport::GetCurrentTempo (double* outTempo) const
{
    return mTransportV1 ? mTransportV1->GetCurrentTempo (outTempo) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentMeter (int32_t* outNumerator, int32_t* outDenominator) const
{
    return mTransportV1 ? mTransportV1->GetCurrentMeter (outNumerator, outDenominator) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::IsTransportPlaying (bool* outIsPlaying) const
{
    return mTransportV1 ? mTransportV1->IsTransportPlaying (outIsPlaying) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentTickPosition (int64_t* outTickPosition) const
{
    return mTransportV1 ? mTransportV1->GetCurrentTickPosition (outTickPosition) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentLoopPosition (bool* outLooping, int64_t* outStartTick, int64_t* outEndTick) const
{
    return mTransportV1 ? mTransportV1->GetCurrentLoopPosition (outLooping, outStartTick, outEndTick)
                        : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentNativeSampleLocation (int64_t* outSampleLocation) const
{
    return mTransportV1 ? mTransportV1->GetCurrentNativeSampleLocation (outSampleLocation) : AAX_ERROR_NULL_OBJECT;
}

// sampleLocation is an input here: the tick position is asked for at that sample rather than at
// the current one.
AAX_Result AAX_VTransport::GetCustomTickPosition (int64_t* outTickPosition, int64_t sampleLocation) const
{
    return mTransportV1 ? mTransportV1->GetCustomTickPosition (outTickPosition, sampleLocation) : AAX_ERROR_NULL_OBJECT;
}

// Converts the given sampleLocation to bars, beats and display ticks; without V1 all three outputs
// stay unwritten.
AAX_Result AAX_VTransport::GetBarBeatPosition (int32_t* outBars, int32_t* outBeats, int64_t* outDisplayTicks,
                                               int64_t sampleLocation) const
{
    return mTransportV1 ? mTransportV1->GetBarBeatPosition (outBars, outBeats, outDisplayTicks, sampleLocation)
                        : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetTicksPerQuarter (uint32_t* outTicks) const
{
    return mTransportV1 ? mTransportV1->GetTicksPerQuarter (outTicks) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentTicksPerBeat (uint32_t* outTicks) const
{
    return mTransportV1 ? mTransportV1->GetCurrentTicksPerBeat (outTicks) : AAX_ERROR_NULL_OBJECT;
}

// First of the V2 operations, where the fallback switches to AAX_ERROR_UNIMPLEMENTED.
AAX_Result AAX_VTransport::GetTimelineSelectionStartPosition (int64_t* outSampleLocation) const
{
    return mTransportV2 ? mTransportV2->GetTimelineSelectionStartPosition (outSampleLocation) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::GetTimeCodeInfo (AAX_EFrameRate* outFrameRate, int32_t* outOffset) const
{
    return mTransportV2 ? mTransportV2->GetTimeCodeInfo (outFrameRate, outOffset) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::GetFeetFramesInfo (AAX_EFeetFramesRate* outRate, int64_t* outOffset) const
{
    return mTransportV2 ? mTransportV2->GetFeetFramesInfo (outRate, outOffset) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::IsMetronomeEnabled (int32_t* outEnabled) const
{
    return mTransportV2 ? mTransportV2->IsMetronomeEnabled (outEnabled) : AAX_ERROR_UNIMPLEMENTED;
}

// The only operation on mTransportV3; unlike GetTimeCodeInfo, its offset is 64-bit.
AAX_Result AAX_VTransport::GetHDTimeCodeInfo (AAX_EFrameRate* outFrameRate, int64_t* outOffset) const
{
    return mTransportV3 ? mTransportV3->GetHDTimeCodeInfo (outFrameRate, outOffset) : AAX_ERROR_UNIMPLEMENTED;
}

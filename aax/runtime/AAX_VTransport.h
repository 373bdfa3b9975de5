// Proxy of the host's transport. Version-1 operations answer -20004 when the
// host has no transport, later versions -20009.
#pragma once

#include "aax/component/ACFPtr.h"
#include "aax/runtime/AAX_ITransport.h"

// Implements AAX_ITransport over up to three host transport interfaces; every method is const and
// returns an AAX_Result, with its values in the out arguments.
class AAX_VTransport : public AAX_ITransport
{
public:
    // A null host unknown leaves all three versions empty.
    explicit AAX_VTransport (IACFUnknown* hostUnknown);
    ~AAX_VTransport() override;

    // Copying is deleted so the held host interfaces have a single owner.
    AAX_VTransport (const AAX_VTransport&) = delete;
    AAX_VTransport& operator= (const AAX_VTransport&) = delete;

    AAX_Result GetCurrentTempo (double* outTempo) const override;
    AAX_Result GetCurrentMeter (int32_t* outNumerator, int32_t* outDenominator) const override;
    AAX_Result IsTransportPlaying (bool* outIsPlaying) const override;
    AAX_Result GetCurrentTickPosition (int64_t* outTickPosition) const override;
    AAX_Result GetCurrentLoopPosition (bool* outLooping, int64_t* outStartTick, int64_t* outEndTick) const override;
    AAX_Result GetCurrentNativeSampleLocation (int64_t* outSampleLocation) const override;
    AAX_Result GetCustomTickPosition (int64_t* outTickPosition, int64_t sampleLocation) const override;
    AAX_Result GetBarBeatPosition (int32_t* outBars, int32_t* outBeats, int64_t* outDisplayTicks,
                                   int64_t sampleLocation) const override;
    AAX_Result GetTicksPerQuarter (uint32_t* outTicks) const override;
    AAX_Result GetCurrentTicksPerBeat (uint32_t* outTicks) const override;
    AAX_Result GetTimelineSelectionStartPosition (int64_t* outSampleLocation) const override;
    // Reports its offset as int32_t; GetHDTimeCodeInfo below gives an int64_t offset instead.
    AAX_Result GetTimeCodeInfo (AAX_EFrameRate* outFrameRate, int32_t* outOffset) const override;
    AAX_Result GetFeetFramesInfo (AAX_EFeetFramesRate* outRate, int64_t* outOffset) const override;
    AAX_Result IsMetronomeEnabled (int32_t* outEnabled) const override;
    AAX_Result GetHDTimeCodeInfo (AAX_EFrameRate* outFrameRate, int64_t* outOffset) const override;

private:
    // Needed by every operation from GetCurrentTempo to GetCurrentTicksPerBeat.
    ACFPtr<IAAXTransportV1> mTransportV1;
    // Needed by the timeline selection, time code, feet and frames, and metronome queries.
    ACFPtr<IAAXTransportV2> mTransportV2;
    // Needed by GetHDTimeCodeInfo only.
    ACFPtr<IAAXTransportV3> mTransportV3;
};

#pragma once

// What the stereo block kernel keeps between blocks: the echo stages' settings and
// states with the left line in lane 0 and the right line in lane 1, each line's
// oscillators and ring, and the module's mix. StereoEchoKernel owns it; the kernel's
// builds for each instruction set run a block on it. This header and EchoStages.h are
// all those builds share with the rest of the program, and this one holds no function
// (see ThisBuild in StereoEchoKernelBody.h for why).

#include "effect/dsp/EchoStages.h"

struct LevelMeter;

namespace echokernel
{
typedef double v2d __attribute__ ((vector_size (16)));

// Frames per pass of the oscillators' loop.
constexpr int chunkFrames = 256;

// The phases of LFO 2 and LFO 4 for a chunk, a pair per frame, with room for a pair of
// the widest registers of padding after the last. The pairs of the next block's first
// chunk are summed at the end of a block, beside the last chunk's LFO 1 and LFO 3 (two
// chains side by side instead of one after the other); they hold for `frames` frames
// of a block whose oscillators start at `from` and step by `step`, whatever ran between.
struct PhasesAhead
{
    alignas (64) double pairs[2 * chunkFrames + 16];
    int frames;
    v2d from, step;
};

struct Lanes
{
    // Settings, read again when they change.
    dsp::EchoSettings<v2d> echo;
    dsp::CharacterSettings<v2d> character;
    dsp::LfoSettings<double> lfo[2];
    v2d wet, dry;
    double gainTarget, gainK;
    bool saturationOn;

    // States.
    dsp::EchoState<v2d> echoState;
    dsp::CharacterState<v2d> characterState;
    // The left line's oscillators drive both lines; the right line's run only in the
    // samples where the left line's modulation equals the no-modulation marker.
    dsp::LfoState<double> lfoState[2];
    PhasesAhead ahead;
    dsp::Ring ring[2];

    // The module's, for the block.
    double gain;
    LevelMeter* inputMeter;
    LevelMeter* outputMeter;
    bool stereoIn; // false: channel 0 feeds both lines and both dry paths
};

// One entry per build and sample type.
void runBaseline (Lanes&, float* ch0, float* ch1, int numFrames);
void runBaseline (Lanes&, double* ch0, double* ch1, int numFrames);
void runAvx2 (Lanes&, float* ch0, float* ch1, int numFrames);
void runAvx2 (Lanes&, double* ch0, double* ch1, int numFrames);
void runAvx512 (Lanes&, float* ch0, float* ch1, int numFrames);
void runAvx512 (Lanes&, double* ch0, double* ch1, int numFrames);
} // namespace echokernel

#pragma once

// Both echo lines of the module, and the module's own mix, output gain and meters,
// run in one pass over a block: the left and right lanes share registers, and the
// oscillators are stepped in a loop of their own ahead of the audio. The kernel runs
// the same stages as the lines' own processSample (EchoStages.h); the baseline build
// gives the per-sample path's output bit for bit, and the builds for wider
// instruction sets may differ from it by rounding: the rounding that fused
// multiply-adds save, that of the oscillators' sines taken two registers to a
// division, and in the AVX-512 build that of one product of the saturation's clip,
// summed from other terms.
//
// The kernel keeps the lines' states while it runs them, and hands them back when
// the per-sample path is to run instead. It re-reads the lines' settings only after
// settingsChanged(), and takes the module's mix with every block. The variant is
// chosen at prepare, from what the processor can run.

#include "effect/dsp/StereoEchoBlock.h"
#include "framework/Relaxed.h"

class DelayEcho;
class DezorCharacter;

class StereoEchoKernel
{
public:
    enum class Variant
    {
        perSample, // no kernel: the lines' own processSample, sample by sample
        baseline,  // plain x86-64
        avx2,      // AVX2 with fused multiply-add
        avx512     // AVX-512
    };

    // The module's side of the pass.
    struct Mix
    {
        double wetL, dryL, wetR, dryR;
        double gainTarget, gainK;
    };

    static bool isSupported (Variant variant);
    // The widest variant this processor runs.
    static Variant fastest();
    static const char* getName (Variant variant);

    // Chooses the variant for the blocks to come, one the processor cannot run falling
    // back to the fastest one it can, and takes the lines it will run with their current
    // characters. Whatever the kernel held of the lines it had goes back to them first.
    // Call while no block is running.
    void prepare (Variant variant, DelayEcho& left, DelayEcho& right);
    Variant getVariant() const { return static_cast<Variant> (variant.load()); }

    // The lines' settings have changed: the next block reads them again. On the thread
    // that runs the blocks, like the change itself, or while no block runs.
    void settingsChanged() noexcept { changed = true; }

    // Runs numFrames frames in place and returns true; or hands the lines their states
    // back and returns false, having touched nothing, when it cannot run them now: no
    // variant or no lines chosen, a line has no ring, a line's current character is not
    // the one it took, the characters' saturation switches differ, or the lines' rings
    // differ in length or write position when it takes them. The caller then
    // runs the per-sample path. stereoIn false: channel 0 feeds both lines and both dry
    // paths (mono to stereo), and channel 1 is only written. mix is the module's mix
    // and gain for this block, outputGain its smoothed gain state.
    template <typename Sample>
    bool process (const Mix& mix, double& outputGain, LevelMeter& inputMeter, LevelMeter& outputMeter, Sample* ch0,
                  Sample* ch1, int numFrames, bool stereoIn);

    // Gives the lines the states the kernel has been running, so that their own
    // processSample carries on from where the kernel left off. Audio thread, or while
    // no block runs.
    void handBack();

private:
    bool canRun() const;
    void moveStates (bool toKernel);
    void readSettings();

    Relaxed<int> variant { static_cast<int> (Variant::perSample) };
    DelayEcho* lines[2] = { nullptr, nullptr };
    DezorCharacter* characters[2] = { nullptr, nullptr };
    int characterIndex[2] = { 0, 0 };

    echokernel::Lanes lanes {};
    bool holding = false;
    bool changed = true;
};

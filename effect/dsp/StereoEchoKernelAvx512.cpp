// The stereo block kernel built for one instruction set (flags in CMakeLists.txt).
#define ECHO_KERNEL_ENTRY runAvx512
// 256-bit vectors even here: the oscillators' sines run no faster 512 bits wide (the
// divider takes as long per lane), and the narrower registers keep the clock up.
#define ECHO_KERNEL_LANES 4
// With 32 registers this build's loop waits on the saturator's chain, where the others
// wait on their count of operations: it alone spends operations to shorten the chain.
#define ECHO_KERNEL_SHORT_CHAIN 1
#include "effect/dsp/StereoEchoKernelBody.h"

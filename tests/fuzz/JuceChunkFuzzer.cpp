// libFuzzer target: a 'juce' state chunk from the host, handed to the product's
// state loader as the bridge hands it; the state the product then gives back it
// takes again.

#include "framework/DovrethProcessor.h"
#include "framework/ModuleFactory.h"
#include "framework/PlainXml.h"

#include "tests/fuzz/FuzzProduct.h"

#include <cmath>
#include <cstdlib>
#include <memory>

using fuzz::product;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;

    auto& processor = *product().processor;
    processor.setStateInformation (data, static_cast<int> (size));

    // Every host parameter still answers a position.
    for (auto* parameter : processor.getParameters())
    {
        const float value = parameter->getValue();
        if (! (value >= 0.0f && value <= 1.0f))
            std::abort();
    }

    juce::MemoryBlock given;
    processor.getStateInformation (given);
    if (PlainXml::fromBinary (given.getData(), given.getSize()) == nullptr)
        std::abort();

    // No message loop runs here; let the retired modules go as its timer would.
    if (auto* dovreth = dynamic_cast<DovrethProcessor*> (&processor))
        dovreth->moduleFactory->releasePool.timerCallback();
    return 0;
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "framework/ReleasePool.h"

class ModuleProcessor;
class ModuleParam;

// One of the fixed pool of host-visible parameters "0".."23". It is bound at run
// time to one module parameter and forwards every host call to it; unbound it is
// named by its number alone and ignores the host.
//
// The host may call from any thread while the message thread rebinds, so the
// (module, parameter) pair is published as one immutable Binding through an atomic
// shared pointer: a caller always sees a consistent pair, and its copy keeps the
// module alive for the duration of the call. getValue and setValue, which a host may
// call on its audio thread, read the same pair through a plain pointer instead, since
// libstdc++'s atomic shared-pointer load takes a mutex: they are readers of the pool
// that keeps the modules (the processor's factory pool), and a pair replaced while one
// may be inside goes to that pool, which frees it, and then its module, on a tick
// without one.
class HostParameter : public juce::AudioProcessorParameterWithID
{
public:
    struct Binding
    {
        std::shared_ptr<ModuleProcessor> module;
        ModuleParam* param = nullptr;
    };

    // `retired`, the pool that keeps the bound modules, must outlive every binding.
    HostParameter (int index, ReleasePool& retired);
    ~HostParameter() override;

    // Binds this host parameter to `param` of `module` and points the parameter
    // back at it. A previous binding of this host parameter is cleared first.
    void bind (std::shared_ptr<ModuleProcessor> module, ModuleParam* param);
    // Clears the binding and the bound parameter's back-pointer.
    void unbind();

    std::shared_ptr<const Binding> getBinding() const;
    bool isBound() const;
    ModuleParam* getBoundParam() const;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isMetaParameter() const override;

    const int index;

private:
    // Publishes `next` (null to unbind) and hands back the pair it replaces.
    std::shared_ptr<const Binding> exchangeBinding (std::shared_ptr<const Binding> next);
    // Drops a replaced pair, or leaves it to the pool while a call may still use it.
    void retire (std::shared_ptr<const Binding> previous);

    std::shared_ptr<const Binding> binding;          // accessed only with std::atomic_load / std::atomic_store
    std::atomic<const Binding*> current { nullptr }; // the same pair, for getValue and setValue
    std::mutex rebinding; // one rebinding at a time keeps `current` and `binding` the same pair
    ReleasePool& retired;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostParameter)
};

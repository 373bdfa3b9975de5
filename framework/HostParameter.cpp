#include "framework/HostParameter.h"

#include <cmath>
#include <limits>

#include "framework/ModuleProcessor.h"

namespace
{
// Clears `param`'s back-pointer only while it still points at `host`.
void releaseBackPointer (ModuleParam* param, HostParameter* host)
{
    if (param != nullptr)
    {
        HostParameter* expected = host;
        param->hostParameter.compare_exchange_strong (expected, nullptr, std::memory_order_acq_rel);
    }
}
} // namespace

HostParameter::HostParameter (int hostIndex, ReleasePool& retiredPairs)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { juce::String (hostIndex) }, juce::String()),
      index (hostIndex),
      retired (retiredPairs)
{
}

HostParameter::~HostParameter()
{
    unbind();
}

void HostParameter::bind (std::shared_ptr<ModuleProcessor> module, ModuleParam* param)
{
    if (module == nullptr || param == nullptr)
    {
        unbind();
        return;
    }

    // Keep bindings one-to-one: a parameter bound elsewhere leaves that binding.
    if (auto* other = param->getHostParameter(); other != nullptr && other != this)
        if (other->getBoundParam() == param)
            other->unbind();

    auto previous = exchangeBinding (std::make_shared<const Binding> (Binding { std::move (module), param }));

    if (previous != nullptr && previous->param != param)
        releaseBackPointer (previous->param, this);

    param->hostParameter.store (this, std::memory_order_release);
    retire (std::move (previous));
}

void HostParameter::unbind()
{
    // The old binding keeps its module, and so its parameter, alive while the
    // back-pointer is cleared.
    auto previous = exchangeBinding ({});
    if (previous != nullptr)
        releaseBackPointer (previous->param, this);
    retire (std::move (previous));
}

std::shared_ptr<const HostParameter::Binding> HostParameter::exchangeBinding (std::shared_ptr<const Binding> next)
{
    const std::lock_guard<std::mutex> guard (rebinding);
    // The plain pointer first: whoever drops the old pair does so after this.
    current.store (next.get(), std::memory_order_seq_cst);
    return std::atomic_exchange (&binding, std::move (next));
}

// By value: when no reader can hold the binding, this last owner lets it go here.
void HostParameter::retire (std::shared_ptr<const Binding> previous) // NOLINT(performance-unnecessary-value-param)
{
    if (previous != nullptr && retired.hasReaders())
        retired.add (std::const_pointer_cast<Binding> (previous));
}

std::shared_ptr<const HostParameter::Binding> HostParameter::getBinding() const
{
    auto b = std::atomic_load (&binding);
    if (b != nullptr && b->module != nullptr && b->param != nullptr)
        return b;
    return {};
}

bool HostParameter::isBound() const
{
    return getBinding() != nullptr;
}

ModuleParam* HostParameter::getBoundParam() const
{
    auto b = getBinding();
    return b != nullptr ? b->param : nullptr;
}

float HostParameter::getValue() const
{
    const ReleasePool::Reader reading (retired);
    if (const auto* b = current.load (std::memory_order_seq_cst))
        return (float) b->param->getNormalized();
    return 0.0f;
}

void HostParameter::setValue (float newValue)
{
    const ReleasePool::Reader reading (retired);
    if (const auto* b = current.load (std::memory_order_seq_cst))
        b->param->setNormalized ((double) newValue, false);
}

float HostParameter::getDefaultValue() const
{
    if (auto b = getBinding())
        return (float) b->param->getNormalizedFor (b->param->defaultValue);
    return 0.0f;
}

juce::String HostParameter::getName (int) const
{
    juce::String number (index + 1);
    if (auto b = getBinding())
        return number + ". " + b->param->name;
    return number;
}

juce::String HostParameter::getLabel() const
{
    if (auto b = getBinding())
        return b->param->unit;
    return {};
}

juce::String HostParameter::getText (float normalisedValue, int) const
{
    auto b = getBinding();
    if (b == nullptr)
        return {};

    // The value asked about, as setValue would store it, and not the current one.
    auto& param = *b->param;
    return param.getValueAsStringFor (param.getRealValueFor ((double) normalisedValue));
}

float HostParameter::getValueForText (const juce::String& text) const
{
    auto b = getBinding();
    if (b == nullptr)
    {
        const double v = text.getDoubleValue();
        if (! std::isfinite (v))
            return 0.0f;
        const double limit = (double) std::numeric_limits<float>::max();
        return (float) juce::jlimit (-limit, limit, v);
    }

    // A text that is no value of this parameter gives no position at all, so
    // that the host refuses it instead of setting a value nobody typed.
    auto& param = *b->param;
    const auto v = param.readTypedValue (text);
    if (! v.has_value())
        return std::numeric_limits<float>::quiet_NaN();
    return (float) param.getNormalizedFor (*v);
}

bool HostParameter::isMetaParameter() const
{
    if (auto b = getBinding())
        return b->param->metaParameter;
    return false;
}

// The bundle's seven entry points, the only symbols it exports. Each catches
// whatever the layer lets through, so no exception ever crosses into the host.

#include "aax/component/ACFEntryPoints.h"
#include "aax/results/AAX_Errors.h"

#include "aax/acf/ACFExports.h"

#include "aax/bridge/EffectDescription.h"

#include <type_traits>

// C linkage and default visibility let the host find each entry point by its unmangled name even
// when the rest of the bundle hides its symbols.
#define TARNELLO_ACF_EXPORT extern "C" __attribute__ ((visibility ("default")))

namespace
{
// Runs one forwarding call and turns any exception into AAX_ERROR_UNKNOWN_EXCEPTION; being
// noexcept, nothing thrown by the call can leave it.
template <class Call>
ACFRESULT Guarded (Call&& call) noexcept
{
    try
    {
        return call();
    }
    catch (...)
    {
        return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
}
} // namespace

TARNELLO_ACF_EXPORT ACFRESULT ACFStartup (IACFUnknown* hostUnknown)
{
    // Startup treats a null host unknown as a request to delete the kept proxy, so this export
    // also tears down.
    return Guarded ([&] { return AAX::Startup (hostUnknown); });
}

TARNELLO_ACF_EXPORT ACFRESULT ACFRegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** outDefinition)
{
    // The product's describe function is handed in here, so the registration code does not depend
    // on what the plug-in describes.
    return Guarded ([&] { return AAX::RegisterPlugin (hostUnknown, outDefinition, &tarnello::aax::DescribeProduct); });
}

TARNELLO_ACF_EXPORT ACFRESULT ACFRegisterComponent (IACFUnknown* hostUnknown, const acfCLSID& componentID,
                                                    IACFComponentDefinition** outDefinition)
{
    return Guarded ([&] { return AAX::RegisterComponent (hostUnknown, componentID, outDefinition); });
}

TARNELLO_ACF_EXPORT ACFRESULT ACFGetClassFactory (IACFUnknown* hostUnknown, const acfCLSID& classID, const acfIID& iid,
                                                  void** outFactory)
{
    return Guarded ([&] { return AAX::GetClassFactory (hostUnknown, classID, iid, outFactory); });
}

TARNELLO_ACF_EXPORT ACFRESULT ACFCanUnloadNow (IACFUnknown* hostUnknown)
{
    // Answers the live-object count, so the host sees zero only when no counted object remains.
    return Guarded ([&] { return AAX::CanUnloadNow (hostUnknown); });
}

TARNELLO_ACF_EXPORT ACFRESULT ACFShutdown (IACFUnknown* hostUnknown)
{
    return Guarded ([&] { return AAX::Shutdown (hostUnknown); });
}

TARNELLO_ACF_EXPORT ACFRESULT ACFGetSDKVersion (acfUInt64* outVersion)
{
    // The null check on the output pointer is done inside GetSDKVersion.
    return Guarded ([&] { return AAX::GetSDKVersion (outVersion); });
}

// The exports must keep the host's shapes.
static_assert (std::is_same_v<decltype (&ACFStartup), ACFStartupProc>);
static_assert (std::is_same_v<decltype (&ACFRegisterPlugin), ACFRegisterPluginProc>);
static_assert (std::is_same_v<decltype (&ACFRegisterComponent), ACFRegisterComponentProc>);
static_assert (std::is_same_v<decltype (&ACFGetClassFactory), ACFGetClassFactoryProc>);
static_assert (std::is_same_v<decltype (&ACFCanUnloadNow), ACFCanUnloadNowProc>);
static_assert (std::is_same_v<decltype (&ACFShutdown), ACFShutdownProc>);
static_assert (std::is_same_v<decltype (&ACFGetSDKVersion), ACFGetSDKVersionProc>);

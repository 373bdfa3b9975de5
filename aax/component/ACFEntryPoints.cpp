/*
 * Implements the work behind the exported entry points. Startup builds and publishes the
 * host-services proxy and Shutdown deletes it. RegisterPlugin runs the product's describe function
 * over a collection proxy and hands the host the resulting plug-in definition, tracing every
 * exception it catches and converting it to a result code. Component registration and class
 * factories are not provided, and unload permission follows the live-object count of CACFUnknown.
 */
#include "aax/component/ACFEntryPoints.h"

#include "aax/component/AAX_CHostServices.h"
#include "aax/component/AAX_VHostServices.h"
#include "aax/component/CACFUnknown.h"
#include "aax/description/AAX_VCollection.h"
#include "aax/results/AAX_CheckedResult.h"
#include "aax/results/AAX_Exception.h"

#include "aax/acf/AAXIDs.h"

#include <exception>
#include <memory>

namespace AAX
{
ACFRESULT Startup (IACFUnknown* hostUnknown)
{
    if (hostUnknown == nullptr)
    {
        // A null host unknown tears down any proxy already kept, the same as Shutdown.
        delete sHostServices.exchange (nullptr);
        return ACF_OK;
    }

    // A second Startup while a proxy is published keeps the first one.
    if (AAX_CHostServices::GetAAXHostServices() != nullptr)
        return ACF_OK;

    auto services = std::make_unique<AAX_VHostServices>();
    ACFPtr<IACFComponentFactory> factory;
    // If the host offers no factory, the proxy is still published with every version empty, so
    // traces and assertions then only answer codes.
    if (ACFSUCCEEDED (factory.query (hostUnknown, IID_IACFComponentFactory)))
    {
        // A successful query that yields no factory counts as a host error; the unique_ptr frees
        // the proxy, which is never published.
        if (! factory)
            return ACF_E_UNEXPECTED;
        services->CreateVersions (*factory.get());
    }

    // The factory reference is dropped before publishing; the proxy keeps only the version
    // interfaces it created.
    factory.reset();
    AAX_CHostServices::SetAAXHostServices (services.release());
    return ACF_OK;
}

ACFRESULT RegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** outDefinition, DescribeFunction describe)
{
    // Without a place to put the definition the host could never use the registration.
    if (outDefinition == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *outDefinition = nullptr;

    constexpr const char* kCaught = "AAXRegisterPlugin exception caught: %s";
    try
    {
        // Building the collection can throw the null-factory integer, which only the catch (...)
        // below handles.
        AAX_VCollection collection (hostUnknown);

        AAX_CheckedResult result;
        // The checked result is handed each code so that a failing one can surface as a
        // ResultError, which is caught below and returned as that code.
        result = describe != nullptr ? describe (collection) : AAX_ERROR_NULL_OBJECT;

        ACFPtr<IACFPluginDefinition> definition;
        AAX_Result definitionResult = AAX_ERROR_NULL_OBJECT;
        if (collection.GetIUnknown() != nullptr
            && ACFSUCCEEDED (definition.query (collection.GetIUnknown(), IID_IACFPluginDefinition)) && definition)
            definitionResult = AAX_SUCCESS;
        result = definitionResult;

        *outDefinition = definition.get();
        (*outDefinition)->AddRef();
        return AAX_SUCCESS;
    }
    catch (const AAX::Exception::ResultError& error)
    {
        AAX_CHostServices::Trace (AAX::kTracePriority_Critical, kCaught, error.What().c_str());
        return error.Result();
    }
    catch (const AAX::Exception::Any& error)
    {
        AAX_CHostServices::Trace (AAX::kTracePriority_Critical, kCaught, error.What().c_str());
        return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
    catch (const std::exception& error)
    {
        AAX_CHostServices::Trace (AAX::kTracePriority_Critical, kCaught, error.what());
        return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
    catch (...)
    {
        AAX_CHostServices::Trace (AAX::kTracePriority_Critical, "AAXRegisterPlugin exception caught: unknown");
        return AAX_ERROR_UNKNOWN_EXCEPTION;
    }
}

ACFRESULT RegisterComponent (IACFUnknown*, const acfCLSID&, IACFComponentDefinition** outDefinition)
{
    if (outDefinition != nullptr)
        *outDefinition = nullptr;
    return ACF_OK;
}

ACFRESULT GetClassFactory (IACFUnknown*, const acfCLSID&, const acfIID&, void** outFactory)
{
    if (outFactory != nullptr)
        *outFactory = nullptr;
    return AAX_ERROR_UNIMPLEMENTED;
}

ACFRESULT CanUnloadNow (IACFUnknown*)
{
    // The live count itself is the result, so it is zero only when no CACFUnknown object remains.
    return CACFUnknown::ActiveObjects();
}

ACFRESULT Shutdown (IACFUnknown*)
{
    delete sHostServices.exchange (nullptr);
    return ACF_OK;
}

ACFRESULT GetSDKVersion (acfUInt64* outVersion)
{
    if (outVersion == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *outVersion = kSDKVersion;
    return ACF_OK;
}
} // namespace AAX

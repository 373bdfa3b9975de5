/*
 * Forwards each host service to the interface version that carries it: assertions to version 3,
 * traces to version 1 and stack traces to version 2, answering a code instead when that version
 * was not created.
 */
#include "aax/component/AAX_VHostServices.h"

AAX_VHostServices::~AAX_VHostServices() = default;

void AAX_VHostServices::CreateVersions (IACFComponentFactory& factory)
{
    // Each creation is independent, so a host lacking one version still gets the others.
    mServicesV1.create (&factory, AAXCompID_HostServices, IID_IAAXHostServicesV1);
    mServicesV2.create (&factory, AAXCompID_HostServices, IID_IAAXHostServicesV2);
    mServicesV3.create (&factory, AAXCompID_HostServices, IID_IAAXHostServicesV3);
}

AAX_Result AAX_VHostServices::HandleAssertFailure (const char* file, int32_t line, const char* note, int32_t type) const
{
    if (! mServicesV3)
        return AAX_ERROR_NULL_OBJECT;
    return mServicesV3->HandleAssertFailure (file, line, note, type);
}

AAX_Result AAX_VHostServices::Trace (int32_t priority, const char* message) const
{
    if (! mServicesV1)
        return AAX_ERROR_NULL_OBJECT;
    return mServicesV1->Trace (priority, message);
}

AAX_Result AAX_VHostServices::StackTrace (int32_t traceLevel, int32_t stackTraceLevel, const char* message) const
{
    // A missing version 2 is reported as unimplemented rather than as a null object, unlike the
    // other two services.
    if (! mServicesV2)
        return AAX_ERROR_UNIMPLEMENTED;
    return mServicesV2->StackTrace (traceLevel, stackTraceLevel, message);
}

/*
 * Keeps the process-wide pointer to the host-services proxy and routes trace and assertion calls
 * through it, doing nothing while it is null. Loads use acquire and stores use release, so any
 * thread that reads a proxy published by Startup sees it fully built.
 */
#include "aax/component/AAX_CHostServices.h"

#include "aax/component/AAX_VHostServices.h"

#include <cstdarg>
#include <cstdio>

std::atomic<AAX_VHostServices*> sHostServices { nullptr };

namespace AAX_CHostServices
{
namespace
{
constexpr int kTraceBufferSize = 512;
}

AAX_VHostServices* GetAAXHostServices() noexcept
{
    return sHostServices.load (std::memory_order_acquire);
}

void SetAAXHostServices (AAX_VHostServices* services) noexcept
{
    sHostServices.store (services, std::memory_order_release);
}

void Trace (int32_t priority, const char* format, ...)
{
    auto* services = GetAAXHostServices();
    if (services == nullptr || format == nullptr)
        return;

    char buffer[kTraceBufferSize];
    va_list args;
    va_start (args, format);
    // vsnprintf cuts long text to 511 characters plus the terminator; only a negative count, which
    // marks an encoding error, drops the message.
    const int written = std::vsnprintf (buffer, sizeof (buffer), format, args);
    va_end (args);
    if (written < 0)
        return;

    services->Trace (priority, buffer);
}

void HandleAssertFailure (const char* file, int32_t line, const char* note, int32_t type)
{
    if (auto* services = GetAAXHostServices())
        services->HandleAssertFailure (file, line, note, type);
}
} // namespace AAX_CHostServices

#include "kit/KitMagick.h"

#include "kit/KitFormats.h"
#include "kit/KitLimits.h"

#include <Magick++.h>

#include <chrono>
#include <cstdint>
#include <mutex>

namespace kitmagick {
namespace {

void SetLimits()
{
    using namespace MagickCore;
    // The system policy may lower these further; it can never raise them. A
    // file the library then refuses is reported as too large, as is one
    // beyond the program's own limit.
    SetMagickResourceLimit(WidthResource, KIT_MAX_IMAGE_SIDE);
    SetMagickResourceLimit(HeightResource, KIT_MAX_IMAGE_SIDE);
    SetMagickResourceLimit(AreaResource, MagickSizeType(KIT_MAX_IMAGE_PIXELS));
    SetMagickResourceLimit(MemoryResource, MagickSizeType(1) << 30);
    SetMagickResourceLimit(MapResource, MagickSizeType(2) << 30);
    SetMagickResourceLimit(DiskResource, MagickSizeType(4) << 30);
    SetMagickResourceLimit(ListLengthResource, 1000);
}

// Denies every registered coder that is not ours, every delegate and indirect
// file names. The library refuses a policy when the system already installed
// one; our own gate (IsUsableCoder, coders always named) holds either way.
void SetPolicy()
{
    using namespace MagickCore;
    std::string xml = "<policymap>"
                      "<policy domain=\"delegate\" rights=\"none\" pattern=\"*\"/>"
                      "<policy domain=\"path\" rights=\"none\" pattern=\"@*\"/>";
    ExceptionInfo* exception = AcquireExceptionInfo();
    size_t count = 0;
    const MagickInfo** list = GetMagickInfoList("*", &count, exception);
    for (size_t i = 0; list && i < count; ++i) {
        if (!kitformats::IsAllowedCoder(list[i]->name))
            xml += std::string("<policy domain=\"coder\" rights=\"none\" pattern=\"") + list[i]->name + "\"/>";
    }
    xml += "</policymap>";
    RelinquishMagickMemory(list);
    SetMagickSecurityPolicy(xml.c_str(), exception);
    DestroyExceptionInfo(exception);
}

std::int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

MagickCore::MagickBooleanType DeadlineMonitor(const char*, const MagickCore::MagickOffsetType,
                                              const MagickCore::MagickSizeType, void* data)
{
    const auto deadline = std::int64_t(reinterpret_cast<std::intptr_t>(data));
    return NowMs() < deadline ? MagickCore::MagickTrue : MagickCore::MagickFalse;
}

} // namespace

void EnsureInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        SetLimits();
        SetPolicy();
    });
}

bool IsUsableCoder(const std::string& coder)
{
    if (!kitformats::IsAllowedCoder(coder))
        return false;
    EnsureInitialised();
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    const MagickCore::MagickInfo* info = MagickCore::GetMagickInfo(coder.c_str(), exception);
    const bool delegated = MagickCore::GetDelegateInfo(coder.c_str(), nullptr, exception) != nullptr
        || MagickCore::GetDelegateInfo(nullptr, coder.c_str(), exception) != nullptr;
    MagickCore::DestroyExceptionInfo(exception);
    return info != nullptr && !delegated;
}

void SetDecodeDeadline(MagickCore::ImageInfo* info, int seconds)
{
    // The deadline travels as the monitor's data word, so nothing has to outlive the call.
    const std::int64_t deadline = NowMs() + std::int64_t(seconds) * 1000;
    MagickCore::SetImageInfoProgressMonitor(info, DeadlineMonitor, reinterpret_cast<void*>(std::intptr_t(deadline)));
}

bool DeadlinePassed(const MagickCore::ImageInfo* info)
{
    const auto deadline = std::int64_t(reinterpret_cast<std::intptr_t>(info->client_data));
    return deadline != 0 && NowMs() >= deadline;
}

} // namespace kitmagick

#include "Discovery/MachOSignature.h"

#include <cstddef>
#include <cstdint>

// Reads the input as a main executable would be read, for both slice preferences, so that the
// fat-table path reaches every slice.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const quint32 cpuType : {0x01000007u, 0x0100000cu}) {
        const Signature signature = MachOSignature::read(bytes, cpuType);
        const auto entitlements = MachOSignature::entitlements(bytes, cpuType);
        if (signature.teamID && signature.teamID->isEmpty())
            __builtin_trap();
        if (!signature.appGroups.isEmpty() && !entitlements)
            __builtin_trap();
    }
    return 0;
}

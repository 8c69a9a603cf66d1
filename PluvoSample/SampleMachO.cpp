#include "SampleMachO.h"

namespace SampleMachO {

QByteArray unsignedExecutable()
{
    return {};
}

QByteArray signedExecutable(const SampleSignature &)
{
    return {};
}

} // namespace SampleMachO

#pragma once

#include "Discovery/Signature.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

/// Reads the team and application groups recorded in the embedded code signature of Mach-O bytes
/// (thin or universal). The bytes are untrusted: anything malformed gives a partial signature or
/// `Signature::none()`. Nothing is validated.
namespace MachOSignature {

/// The CPU type of the machine this runs on, as Mach-O headers record it.
quint32 hostCpuType();

/// The signature of `bytes`; of a universal file, the slice for `cpuType` when there is one,
/// else the first slice.
Signature read(QByteArrayView bytes, quint32 cpuType = hostCpuType());

/// The XML entitlements recorded in the signature of the slice `read` chooses, as written;
/// nothing when there are none.
std::optional<QByteArray> entitlements(QByteArrayView bytes, quint32 cpuType = hostCpuType());

} // namespace MachOSignature

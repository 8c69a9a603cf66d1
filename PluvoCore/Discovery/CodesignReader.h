#pragma once

#include "Discovery/SignatureReading.h"

/// Reads a bundle's signature from the code signature embedded in its main executable
/// ("Contents/MacOS/" + `CFBundleExecutable`), without validating it.
class CodesignReader final : public SignatureReading
{
public:
    Signature signature(const QString &bundlePath) const override;
    Signature signatureWithInfo(const QString &bundlePath, const PropertyNode &info) const override;
};

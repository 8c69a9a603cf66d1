#pragma once

#include "Discovery/Signature.h"
#include "System/PropertyList.h"

/// How the catalog asks for a bundle's signature; keeps it free of any one way of reading it.
class SignatureReading
{
public:
    virtual ~SignatureReading() = default;
    /// Never fails: anything unreadable gives `Signature::none()` or a partly empty signature.
    /// Called from several threads at once: the catalog reads bundles side by side.
    virtual Signature signature(const QString &bundlePath) const = 0;
    /// The same signature for a bundle whose Info.plist the caller has read already as `info`, so
    /// that a reader needing it does not read the file again. By default `signature(bundlePath)`.
    virtual Signature signatureWithInfo(const QString &bundlePath, const PropertyNode &) const
    {
        return signature(bundlePath);
    }
};

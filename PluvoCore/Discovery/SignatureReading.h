#pragma once

#include "Discovery/Signature.h"

/// How the catalog asks for a bundle's signature; keeps it free of any one way of reading it.
class SignatureReading
{
public:
    virtual ~SignatureReading() = default;
    /// Never fails: anything unreadable gives `Signature::none()` or a partly empty signature.
    /// Called from several threads at once: the catalog reads bundles side by side.
    virtual Signature signature(const QString &bundlePath) const = 0;
};

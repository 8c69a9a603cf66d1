#pragma once

#include "Platform/Alert.h"

/// Shows alerts: the application does it with message boxes, tests record what was shown. Called
/// on the GUI thread only.
class Alerting
{
public:
    virtual ~Alerting() = default;

    /// Shows the alert in front of everything else and waits; returns the index of the chosen button.
    virtual int show(const Alert &alert) = 0;
};

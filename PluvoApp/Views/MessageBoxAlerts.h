#pragma once

#include "Platform/Alerting.h"

/// Shows alerts as application-modal message boxes.
class MessageBoxAlerts final : public Alerting
{
public:
    int show(const Alert &alert) override;
};

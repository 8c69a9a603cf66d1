#pragma once

#include "Language/Lang.h"

/// Sets the interface language for the life of the scope and puts the previous one back after.
class LanguageScope final
{
public:
    explicit LanguageScope(Lang lang);
    ~LanguageScope();
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;

private:
    Lang m_previous;
};

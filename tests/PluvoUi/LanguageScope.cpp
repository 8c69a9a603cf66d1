/*
 * Reads the old language before the constructor body sets the new one.
 */
#include "LanguageScope.h"

LanguageScope::LanguageScope(Lang lang)
    : m_previous(Lang::current())
{
    Lang::setCurrent(lang);
}

LanguageScope::~LanguageScope()
{
    Lang::setCurrent(m_previous);
}

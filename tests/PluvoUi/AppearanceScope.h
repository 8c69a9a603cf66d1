#pragma once

#include <QPalette>

/// Switches the application to the dark or light palette for the life of the scope, as the
/// system does when the user changes the appearance, and puts the previous palette back after.
class AppearanceScope final
{
public:
    explicit AppearanceScope(bool dark);
    ~AppearanceScope();
    AppearanceScope(const AppearanceScope &) = delete;
    AppearanceScope &operator=(const AppearanceScope &) = delete;

    static void apply(bool dark);

private:
    QPalette m_previous;
};

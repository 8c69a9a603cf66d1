#pragma once

#include <QString>
#include <QStringList>

/// A modal message to the user, as the platform's alerts show it.
struct Alert {
    enum class Style { informational, warning };

    Style style = Style::informational;
    QString message;
    QString informative;
    QStringList buttons; ///< the first is the default; none gives the alert's own single button

    friend bool operator==(const Alert &, const Alert &) = default;
};

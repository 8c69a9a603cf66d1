#pragma once

#include <QEasingCurve>

class QPainter;
class QPixmap;
class QRectF;

/// How an app's icon leaves the list while it is being removed: it fades, shrinks, blurs and rises
/// over 0.7 s with an ease-out. With reduce motion it only becomes transparent, at once.
struct PluvoEffect {
    /// What the effect does to the content at one moment.
    struct State {
        qreal opacity = 1;
        qreal scale = 1;
        qreal blur = 0;
        qreal offsetY = 0;

        friend bool operator==(const State &, const State &) = default;
    };

    static constexpr int durationMs = 700;
    static constexpr QEasingCurve::Type easing = QEasingCurve::OutCubic;

    bool active = false;
    bool reduceMotion = false;

    /// The state `progress` (0 to 1, linear time) of the way from the other value of `active` to
    /// this one. Without animation (reduce motion) every moment is already the end state.
    State at(qreal progress) const;
    /// Where the effect comes to rest for this value of `active`.
    State end() const;

    /// Draws `pixmap` into `rect` as `state` says: scaled about the centre, moved, blurred, faded.
    static void paint(QPainter &painter, const QRectF &rect, const QPixmap &pixmap, State state);

    friend bool operator==(const PluvoEffect &, const PluvoEffect &) = default;
};

#pragma once

#include <QWidget>

/// Says an outcome to assistive technology without moving the focus: a notification that shows
/// again with each new text, as a screen reader expects of a message that appears. It draws
/// nothing.
class Announcer final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Announcer)

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);

Q_SIGNALS:
    void announced(const QString &text);
};

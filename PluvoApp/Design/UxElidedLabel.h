#pragma once

#include "Design/UxColor.h"

#include <QLabel>

/// One line of text that is shortened with an ellipsis where it does not fit; the full text is
/// its tooltip and its accessible name.
class UxElidedLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UxElidedLabel)

public:
    UxElidedLabel(const QString &text, const QFont &font, const UxColor &color, Qt::TextElideMode mode,
        QWidget *parent = nullptr);

    const QString &fullText() const { return m_fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void recolor();

    QString m_fullText;
    UxColor m_color;
    Qt::TextElideMode m_mode;
};

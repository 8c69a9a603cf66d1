#pragma once

#include <QLabel>

/// A small caption in semibold monospaced letters, slightly spaced, in the muted colour.
/// It shows its text as given (callers upper-case it where they want capitals).
class UxFigLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UxFigLabel)

public:
    explicit UxFigLabel(const QString &text, QWidget *parent = nullptr);

    static QFont figFont();

protected:
    bool event(QEvent *event) override;

private:
    void recolor();
};

#pragma once

#include <QWidget>

/// The veil over the window while a sheet is up: it dims what the sheet sets aside, so the sheet
/// reads as in front in either appearance. It covers its parent and lets no click through.
class SheetDimmer final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetDimmer)

public:
    explicit SheetDimmer(QWidget *parent);

    /// Shows the veil over everything else in the parent, or hides it.
    void cover(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

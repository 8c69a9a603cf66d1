#pragma once

#include "Records/ListSort.h"

#include <QComboBox>

/// The filter bar's choice of the list's order: name, size or last use. A combo box, so that the
/// keyboard (arrows, or Alt+Down for the list) and screen readers know it; drawn as a small
/// segment beside the filter's.
class SortPicker final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortPicker)

public:
    explicit SortPicker(QWidget *parent = nullptr);

    ListSort sort() const;
    /// Shows `sort` without announcing a choice.
    void setSort(ListSort sort);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The person chose another order.
    void sortChosen(ListSort sort);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

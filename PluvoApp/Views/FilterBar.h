#pragma once

#include "Records/ListFilter.h"

#include <QWidget>

class QButtonGroup;
class SegmentButton;
class SortPicker;

/// The two-segment picker above the list: all apps or the unused ones, each with its count; and
/// beside it the choice of the list's order.
class FilterBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterBar)

public:
    explicit FilterBar(QWidget *parent = nullptr);

    /// Shows the model's filter and counts.
    void setState(ListFilter filter, qint64 all, qint64 unused);

    SegmentButton *allSegment() const { return m_all; }
    SegmentButton *unusedSegment() const { return m_unused; }
    SortPicker *sortPicker() const { return m_sort; }

Q_SIGNALS:
    void filterChosen(ListFilter filter);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(bool checked, ListFilter filter);

    ListFilter m_showing = ListFilter::all;
    SegmentButton *m_all;
    SegmentButton *m_unused;
    SortPicker *m_sort;
    QButtonGroup *m_group;
};

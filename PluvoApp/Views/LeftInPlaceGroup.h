#pragma once

#include "Records/Leftover.h"

#include <QWidget>

/// The items found that are never moved (in a system area, or shared with another app), under
/// their group label: each path with why it stays, and "Show in Finder" for those in a system
/// area. They have no check box and no size.
class LeftInPlaceGroup final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeftInPlaceGroup)

public:
    /// `home` is written as "~" in the paths.
    LeftInPlaceGroup(const QList<Leftover> &items, const QString &home, QWidget *parent = nullptr);
};

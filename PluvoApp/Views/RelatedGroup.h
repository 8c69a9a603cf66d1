#pragma once

#include "Records/RelatedLeftover.h"

#include <QWidget>

class PathLine;

/// The last group of a detail section: the items likely but not certainly the app's, with a
/// line that says so, each path unticked until the user ticks it and with the rule that tied
/// it to the app.
class RelatedGroup final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RelatedGroup)

public:
    /// `home` is written as "~" in the paths.
    RelatedGroup(const QList<RelatedLeftover> &items, const QString &home, QWidget *parent = nullptr);

    QList<PathLine *> lines() const { return m_lines; }

private:
    QList<PathLine *> m_lines;
};

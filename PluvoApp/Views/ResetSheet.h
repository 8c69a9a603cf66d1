#pragma once

#include "Model/ResetPlanBuilder.h"
#include "Views/SheetView.h"

class PathLine;
class StayingLine;
class UxButton;
class UxLabel;

/// The sheet that resets one app: what a reset does, the app's own items in groups (made again by
/// the app, ticked; the app's data, unticked; shared with another app, and the items never to
/// offer, both staying with no box), what the ticks move, and Cancel (Escape) or Reset (Return).
class ResetSheet final : public SheetView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResetSheet)

public:
    ResetSheet(ResetPlanBuilder builder, const QString &home, QWidget *parent = nullptr);

    const ResetPlanBuilder &builder() const { return m_builder; }
    /// The ticked items as a plan that resets the app; nothing when none is ticked.
    std::optional<RemovalPlan> plan() const { return m_builder.plan(); }

    UxLabel *headline() const { return m_headline; }
    UxLabel *summary() const { return m_summary; }
    /// The lines that can be ticked, in item order.
    QList<PathLine *> pathLines() const { return m_lines; }
    /// The lines that stay whatever is ticked: shared, then never to offer.
    QList<StayingLine *> stayingLines() const { return m_staying; }
    UxButton *cancelButton() const { return m_cancel; }
    UxButton *confirmButton() const { return m_confirm; }

Q_SIGNALS:
    void confirmed();
    void cancelled();

private:
    void addGroup(
        QLayout *column, ResetPlanBuilder::Group group, const QString &title, const QString &note, const QString &home);
    void setTicked(const QString &path, bool ticked);

    ResetPlanBuilder m_builder;
    UxLabel *m_headline;
    UxLabel *m_summary;
    QList<PathLine *> m_lines;
    QList<StayingLine *> m_staying;
    UxButton *m_cancel;
    UxButton *m_confirm;
};

#pragma once

#include <QAccessibleWidget>

class PathCheckBox;

/// What assistive technology reads of a path line's checkbox: a check box with its path as name,
/// its state, "Toggle", and, where the line offers it, "Never offer this item", which runs the
/// line's own command.
class PathCheckBoxAccessible final : public QAccessibleWidget
{
public:
    explicit PathCheckBoxAccessible(PathCheckBox *box);

    /// Makes Qt build this interface for every `PathCheckBox`; once is enough.
    static void install();

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    QString localizedActionDescription(const QString &name) const override;
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &name) const override;

private:
    PathCheckBox *box() const;
    bool offersExclusion() const;
};

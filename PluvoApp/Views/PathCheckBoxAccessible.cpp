/*
 * Gives assistive technology a check box whose actions follow the current state of the box and of
 * the line around it. After `install`, Qt asks `makeInterface` for an interface by class name. The
 * exclusion action is looked up on the parent `PathLine` and handed to it, so nothing is stored
 * here.
 */
#include "Views/PathCheckBoxAccessible.h"

#include "Language/ExclusionWording.h"
#include "Views/PathCheckBox.h"
#include "Views/PathLine.h"

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *makeInterface(const QString &className, QObject *object)
{
    // Null for other classes lets Qt go on to its other factories.
    if (className == QLatin1String(PathCheckBox::staticMetaObject.className()) && object->isWidgetType())
        return new PathCheckBoxAccessible(static_cast<PathCheckBox *>(object));
    return nullptr;
}

} // namespace

PathCheckBoxAccessible::PathCheckBoxAccessible(PathCheckBox *box)
    : QAccessibleWidget(box, QAccessible::CheckBox)
{ }

void PathCheckBoxAccessible::install()
{
    // The static initializer runs once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

PathCheckBox *PathCheckBoxAccessible::box() const
{
    return static_cast<PathCheckBox *>(widget());
}

// Works only while the box is a direct child of its `PathLine`; with any other parent the action
// is not offered.
bool PathCheckBoxAccessible::offersExclusion() const
{
    const auto *line = qobject_cast<const PathLine *>(box()->parentWidget());
    return line && line->isExcludable();
}

QAccessible::State PathCheckBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = box()->isChecked();
    return state;
}

// The two conditions are independent: a disabled box loses the toggle but can still offer the
// exclusion.
QStringList PathCheckBoxAccessible::actionNames() const
{
    QStringList names;
    if (box()->isEnabled())
        names.append(toggleAction());
    if (offersExclusion())
        names.append(ExclusionWording::action());
    return names + QAccessibleWidget::actionNames();
}

QString PathCheckBoxAccessible::localizedActionDescription(const QString &name) const
{
    if (name == ExclusionWording::action())
        return ExclusionWording::actionDescription();
    return QAccessibleWidget::localizedActionDescription(name);
}

// Checks the conditions of `actionNames` again, since the state may have changed after the names
// were read. The cast to `PathLine` relies on `offersExclusion` having just verified the parent's
// type.
void PathCheckBoxAccessible::doAction(const QString &name)
{
    if (name == toggleAction() && box()->isEnabled())
        box()->click();
    else if (name == ExclusionWording::action() && offersExclusion())
        static_cast<PathLine *>(box()->parentWidget())->requestExclusion();
    else
        QAccessibleWidget::doAction(name);
}

QStringList PathCheckBoxAccessible::keyBindingsForAction(const QString &name) const
{
    if (name == toggleAction())
        return {u"Space"_s};
    if (name == ExclusionWording::action())
        return {u"Menu"_s};
    return QAccessibleWidget::keyBindingsForAction(name);
}

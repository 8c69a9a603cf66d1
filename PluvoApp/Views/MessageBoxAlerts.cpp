#include "Views/MessageBoxAlerts.h"

#include <QMessageBox>
#include <QPushButton>

int MessageBoxAlerts::show(const Alert &alert)
{
    QMessageBox box(alert.style == Alert::Style::warning ? QMessageBox::Warning : QMessageBox::Information,
        QStringLiteral("Trellow Pluvo"), alert.message);
    box.setInformativeText(alert.informative);
    QList<QPushButton *> buttons;
    for (qsizetype i = 0; i < alert.buttons.size(); ++i)
        buttons.append(box.addButton(alert.buttons[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    if (buttons.isEmpty())
        buttons.append(box.addButton(QMessageBox::Ok));
    box.setDefaultButton(buttons.first());
    // The alert comes in front of the other applications' windows, as the user must answer it.
    // Raising and activating act on a window that is on screen, so the box is shown first.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    const qsizetype chosen = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return chosen < 0 ? static_cast<int>(buttons.size()) - 1 : static_cast<int>(chosen);
}

#include "Views/MainWindow.h"

#include "Language/Lang.h"
#include "Views/MainView.h"

#include <QMenuBar>

using namespace Qt::StringLiterals;

MainWindow::MainWindow(MainView *view, QWidget *parent)
    : QMainWindow(parent)
    , m_view(view)
{
    setObjectName(u"main"_s);
    setWindowTitle(u"Trellow Pluvo"_s);
    setCentralWidget(m_view);
    menuBar()->setAccessibleName(L(u"메뉴 막대"_s, u"Menu bar"_s));
    // No minimum of its own: the layout takes the view's and adds the menu bar's height.
    resize(initialSize.expandedTo(minimumSizeHint()));
}

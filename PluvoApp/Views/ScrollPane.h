#pragma once

#include <QScrollArea>

/// A scroll area whose scroll bars may come and go. Assistive technology sees it as a plain
/// container: Qt's own interface for scroll areas counts only the scroll bars on screen and reads
/// a child by index without checking it, so a client that asks for a child it counted a moment
/// before a scroll bar hid makes the program crash.
class ScrollPane final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollPane)

public:
    explicit ScrollPane(QWidget *parent = nullptr);
};

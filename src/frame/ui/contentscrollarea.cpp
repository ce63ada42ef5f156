#include "contentscrollarea.h"

#include <QStyle>

ContentScrollArea::ContentScrollArea(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(content->objectName().isEmpty()
                          ? QStringLiteral("ContentScroll")
                          : content->objectName() + QStringLiteral("Scroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(content);
}

QSize ContentScrollArea::sizeHint() const
{
    // QScrollArea caps its hint at a few dozen lines of text; the contents ask for more.
    const QWidget *content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    return content->sizeHint().expandedTo(content->minimumSizeHint())
            .grownBy(contentsMargins());
}

QSize ContentScrollArea::minimumSizeHint() const
{
    // Room for a few lines and both scroll bars: the rest is scrolled to.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(6 * bar, 4 * bar);
}

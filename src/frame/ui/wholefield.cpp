#include "wholefield.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

int wholeFieldWidth(const QLineEdit *field, const QString &text)
{
    // The frame and the style's padding around the text, measured on a wide field.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = QRect(0, 0, 1000, field->sizeHint().height());
    option.lineWidth = field->hasFrame()
        ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
        : 0;
    const int chrome = option.rect.width()
        - field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width();
    const QMargins margins = field->textMargins();
    // QLineEdit keeps two pixels free on either side of its text; measured in fractions,
    // as the text is drawn.
    return int(std::ceil(QFontMetricsF(field->font()).horizontalAdvance(text))) + 4
        + margins.left() + margins.right() + chrome + 1;
}

void showWhole(QLineEdit *field, const QString &text)
{
    field->setText(text);
    field->setCursorPosition(0);
    if (field->isReadOnly() || !field->isEnabled())
        field->setToolTip(text);
    const int needed = std::max(wholeFieldWidth(field, text), field->minimumSizeHint().width());
    if (field->minimumWidth() < needed)
        field->setMinimumWidth(needed);
}

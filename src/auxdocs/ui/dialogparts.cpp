#include "dialogparts.h"

#include <QDateEdit>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

QDateEdit *datePicker(const char *name, QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    return picker;
}

QPushButton *dialogButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

void showWhole(QLineEdit *field, const QString &text)
{
    field->setText(text);
    field->setCursorPosition(0);
    if (field->isReadOnly() || !field->isEnabled())
        field->setToolTip(text);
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
    const int needed = int(std::ceil(QFontMetricsF(field->font()).horizontalAdvance(text))) + 4
        + margins.left() + margins.right() + chrome + 1;
    field->setMinimumWidth(std::max(needed, field->minimumSizeHint().width()));
}

/*
 * Fills combo boxes from the installed printers or from a table column, and gives a control an
 * HTML balloon as its tool tip. The printer list replaces the items of the combo box, while the
 * table values are added to those already there. Both ways end with the first item selected when
 * nothing else fits.
 */
#include "comboboxfill.h"

#include <database/dataaccess.h>
#include <database/mainschema.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>

#include <QComboBox>
#include <QEvent>
#include <QPrinterInfo>
#include <QToolTip>
#include <QWidget>

#include <exception>

void loadPrinters(QComboBox *comboBox, int index, const QStringList &printers)
{
    if (!comboBox)
        return;
    comboBox->clear();
    comboBox->addItems(printers);
    // An index outside the list becomes -1, which leaves the text empty, and the check below then
    // takes the first printer: with three printers, index 5 goes to -1 and then to 0.
    comboBox->setCurrentIndex(index >= 0 && index < comboBox->count() ? index : -1);
    if (comboBox->currentText().isEmpty() && comboBox->count() > 0)
        comboBox->setCurrentIndex(0);
}

void loadPrinters(QComboBox *comboBox, int index)
{
    QStringList printers;
    try {
        printers = QPrinterInfo::availablePrinterNames();
    } catch (const std::exception &error) {
        // After a failure the list is still empty, so the combo box is cleared and keeps no
        // outdated printers.
        getLogging().error(QStringLiteral("CommonCode\\code\\LocalPrinters load ")
                           + QString::fromLocal8Bit(error.what()));
    }
    loadPrinters(comboBox, index, printers);
}

// Blanks and control characters at both ends go.
static QString trimmedValue(const QString &text)
{
    // Both ends move inwards until they meet a character above 0x20; blanks inside stay. For " A B
    // " from ends at 1 and to at 4, giving "A B"; a text of blanks only gives an empty one.
    int from = 0;
    int to = int(text.size());
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

void fillListFromTable(QComboBox *comboBox, const QString &table, const QString &column,
                       const QString &selectText)
{
    if (!comboBox || !isDatabaseUsable())
        return;
    // Names reach the statement only when the schema declares them.
    const TableDefinition *definition = MainSchema::table(table);
    // The column is compared without regard to case, then used in upper case both in the statement
    // and to read the value.
    if (!definition || !definition->columnNames().contains(column, Qt::CaseInsensitive)) {
        getLogging().error(QStringLiteral("CommonCode\\code\\fillListFromTable no column ")
                           + table + QLatin1Char('.') + column);
        return;
    }
    const QString name = column.toUpper();
    DataAccess *cursor = newDataAccess(QStringLiteral("SELECT %1 FROM %2 ORDER BY LOWER(%1)")
                                               .arg(name, QString::fromLatin1(definition->name)));
    for (int i = 0; i < cursor->count(); ++i) {
        const QString value = trimmedValue(cursor->getString(name));
        if (!value.isEmpty())
            comboBox->addItem(value);
        cursor->next();
    }
    cursor->release();
    // MatchFixedString ignores case. A text that is not found gives -1, and the first item is
    // selected below.
    if (!selectText.isEmpty())
        comboBox->setCurrentIndex(comboBox->findText(selectText, Qt::MatchFixedString));
    if (comboBox->currentText().isEmpty() && comboBox->count() > 0)
        comboBox->setCurrentIndex(0);
}

namespace {

// Shows the balloon of one control on the tool-tip event.
class BalloonTip : public QObject
{
public:
    // The control owns the tip, so both end together. The text is escaped before line breaks
    // become <br>; the other way round the tags would be shown as text.
    BalloonTip(QWidget *control, const QString &title, const QString &text)
        : QObject(control)
        , m_html(QStringLiteral("<table style='background-color:#FFFBF0; color:black'><tr>"
                                "<td>&#x2139;&nbsp;<b>%1</b></td></tr><tr><td>%2</td></tr>"
                                "</table>")
                         .arg(title.toHtmlEscaped(),
                              text.toHtmlEscaped().replace(QLatin1Char('\n'),
                                                           QStringLiteral("<br>"))))
    {
        setObjectName(QStringLiteral("balloonTip"));
        control->installEventFilter(this);
    }

    QString html() const { return m_html; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *control = static_cast<QWidget *>(watched);
        const QPoint centre = control->mapToGlobal(control->rect().center());
        QToolTip::showText(centre, m_html, control);
        // True ends the handling here, so the control's own tool tip does not appear over the
        // balloon.
        return true;
    }

private:
    QString m_html;
};

} // namespace

int showBalloonTip(QWidget *control, const QString &title, const QString &text)
{
    if (!control)
        return 0;
    // An earlier tip is removed first, or two filters would answer the same event. The search
    // stops at direct children, so tips of controls nested inside this one stay.
    delete control->findChild<QObject *>(QStringLiteral("balloonTip"),
                                         Qt::FindDirectChildrenOnly);
    auto *tip = new BalloonTip(control, title, text);
    control->setProperty("balloonTipHtml", tip->html());
    return 1;
}

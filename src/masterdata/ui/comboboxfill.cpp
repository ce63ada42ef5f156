/*
 * Fills combo boxes with printer names or a table column's values, and gives controls a rich-text
 * tip. Column values go through a ComboChoiceList around the combo, so the filling code works on a
 * list interface. A tip is an event filter owned by its control: showBalloonTip finds an earlier
 * one by object name, replaces it and copies its HTML into a property of the control.
 */
#include "comboboxfill.h"

#include "combochoicelist.h"

#include <frame/logging.h>
#include <masterdata/listfill.h>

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
    // With 3 printers, index 3 becomes -1, which leaves the text empty, so the next step selects
    // row 0.
    comboBox->setCurrentIndex(index >= 0 && index < comboBox->count() ? index : -1);
    if (comboBox->currentText().isEmpty() && comboBox->count() > 0)
        comboBox->setCurrentIndex(0);
}

void loadPrinters(QComboBox *comboBox, int index)
{
    QStringList printers;
    try {
        // A failure here leaves the list empty, so the combo ends up cleared.
        printers = QPrinterInfo::availablePrinterNames();
    } catch (const std::exception &error) {
        getLogging().error(QStringLiteral("CommonCode\\code\\LocalPrinters load ")
                           + QString::fromLocal8Bit(error.what()));
    }
    loadPrinters(comboBox, index, printers);
}

void fillListFromTable(QComboBox *comboBox, const QString &table, const QString &column,
                       const QString &selectText)
{
    if (!comboBox)
        return;
    ComboChoiceList list(comboBox);
    fillListFromTable(list, table, column, selectText);
}

namespace {

// An empty title shows no title line.
QString balloonHtml(const QString &title, const QString &text)
{
    // Escaping comes first; otherwise the inserted break tags would be escaped too.
    const QString body = text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    const QString titleRow =
            title.isEmpty() ? QString()
                            : QStringLiteral("<tr><td>&#x2139;&nbsp;<b>%1</b></td></tr>")
                                      .arg(title.toHtmlEscaped());
    // Both values go in with one call, so a "%2" within the title is not taken for the body's
    // place.
    return QStringLiteral("<table style='background-color:#FFFBF0; color:black'>%1"
                          "<tr><td>%2</td></tr></table>")
            .arg(titleRow, body);
}

// Shows the balloon of one control on the tool-tip event.
class BalloonTip : public QObject
{
public:
    BalloonTip(QWidget *control, const QString &title, const QString &text)
        : QObject(control)
        , m_html(balloonHtml(title, text))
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
        // Answering true ends the event here, so the control does not show its own tool tip as
        // well.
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
    // Only direct children are searched, so a tip on a nested control survives.
    delete control->findChild<QObject *>(QStringLiteral("balloonTip"),
                                         Qt::FindDirectChildrenOnly);
    auto *tip = new BalloonTip(control, title, text);
    control->setProperty("balloonTipHtml", tip->html());
    return 1;
}

// IssuingTabController: what a save compares and the options of the printout.

#include "issuingtabcontroller.h"

#include "issuingkindpanel.h"
#include "positionscolumns.h"

#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>

// Each value goes in at a fixed place, so two texts can be compared field by field. A recipient
// that is switched off counts as empty, so text left in its field makes no difference. Cells are
// taken through cellText, so lines are compared as the grid shows them.
QString IssuingTabController::documentContent() const
{
    QStringList parts = {m_parties.vendor,
                         m_parties.purchaser,
                         m_parties.recipientEnabled ? m_parties.recipient : QString(),
                         m_header.kind,
                         m_header.placeOfIssue,
                         m_header.paymentForm,
                         m_header.paymentTerm,
                         m_header.issueDate.toString(Qt::ISODate),
                         m_header.saleDate.toString(Qt::ISODate),
                         m_header.paymentDate.toString(Qt::ISODate),
                         m_totals.paid,
                         m_currencyCode,
                         m_rateText};
    const int columns = positionColumns().size();
    for (int row = 0; row < m_positions->rowCount(); ++row) {
        for (int column = 0; column < columns; ++column)
            parts << cellText(row, column);
    }
    // The control character 0x1f keeps neighbouring values apart: "ab" and "c" do not join to the
    // same text as "a" and "bc".
    return parts.join(QChar(0x1f));
}

// ---- Print options ----------------------------------------------------------

void IssuingTabController::printPaidClicked(bool checked)
{
    m_totals.printPaid = checked;
    getPrintSettings()->wplacono = checked;
    announceStateChange();
}

void IssuingTabController::printBillHeaderClicked(bool checked)
{
    // The kind group keeps the box, so the choice survives "Nowy".
    m_kindPanel->printBillHeaderClicked(checked);
    announceStateChange();
}

void IssuingTabController::setHeaderStyle(int index)
{
    m_signatures.headerStyle = index;
    headerStyleChanged(index);
}

// A size missing from the list gets index -1 but is still applied: "12" gives index 9, while "13"
// gives -1 and prints at 13.
void IssuingTabController::setFontSize(const QString &text)
{
    static const QStringList sizes = {"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "14"};
    m_signatures.fontSize = text;
    m_signatures.fontSizeIndex = int(sizes.indexOf(text));
    fontSizeChanged(text);
}

void IssuingTabController::headerStyleChanged(int index)
{
    m_signatures.headerStyle = index;
    // Only index 1 mirrors the header; any other index, -1 included, means the standard one.
    getCommonPrintSettings()->setMirroredHeader(index == 1);
    announceStateChange();
}

void IssuingTabController::fontSizeChanged(const QString &text)
{
    m_signatures.fontSize = text;
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // Text that is no whole number falls back to "9" through setFontSize, which calls this handler
    // again. That inner call parses, stores the size and announces the change, so the outer one
    // must return here.
    if (!ok) {
        setFontSize(QStringLiteral("9"));
        return;
    }
    getCommonPrintSettings()->setFontSize(size);
    announceStateChange();
}

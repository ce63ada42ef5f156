#include "tformenvelope.h"

#include "reportpreview.h"

#include <frame/textconversions.h>
#include <printing/report.h>
#include <printing/reportoutput.h>

#include <QPrintDialog>
#include <QPrinter>

static TFormEnvelope::Output &envelopeOutput()
{
    static TFormEnvelope::Output output;
    return output;
}

void TFormEnvelope::setOutput(Output output)
{
    envelopeOutput() = std::move(output);
}

static void initEnvelopeResources()
{
    Q_INIT_RESOURCE(reports);
}

QString TFormEnvelope::templateName(int format, bool useTray)
{
    static const char *const names[] = {"C4", "C5", "C6", "DL"};
    if (format < 0 || format > 3)
        return QString();
    return QLatin1String(names[format]) + (useTray ? QString() : QStringLiteral("a"));
}

std::unique_ptr<Report> TFormEnvelope::getTemplate(const Envelope::Data &data)
{
    const QString name = templateName(data.format, data.useTray);
    if (name.isEmpty())
        return nullptr;
    initEnvelopeResources();
    return Report::load(QStringLiteral(":/reports/Koperta%1.json").arg(name));
}

QString TFormEnvelope::addressBlock(const Envelope::Person &person, bool withCountry)
{
    QStringList parts{person.company, person.personName, person.streetLine,
                      person.postCode + QLatin1Char(' ') + person.town};
    if (withCountry)
        parts << person.country;
    QString block;
    for (const QString &part : parts) {
        if (part.trimmed().isEmpty())
            continue;
        if (!block.isEmpty())
            block += QStringLiteral("\r\n");
        block += part;
    }
    return quoteReportText(block);
}

static void defaultOutput(const PreparedPages &pages, const Envelope::Data &data, int mode)
{
    if (mode == 0) {
        showReportPreview(pages, data.printerName, QStringLiteral("Koperta"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!data.printerName.isEmpty())
        printer.setPrinterName(data.printerName);
    printer.setDocName(QStringLiteral("Koperta"));
    if (data.showPrinterDialog) {
        QPrintDialog dialog(&printer);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    printReportPages(pages, printer);
}

PreparedPages TFormEnvelope::printEnvelopes(const Envelope::Data &data, int mode)
{
    if (!data.pairs || data.pairs->empty())
        return {};
    std::unique_ptr<Report> report = getTemplate(data);
    if (!report)
        return {};
    ReportObject *logo = report->findObject(QStringLiteral("logo"));
    ReportObject *sender = report->findObject(QStringLiteral("mNadawca"));
    const qreal senderTop = sender ? sender->top : 0;
    // Without the logo the sender moves up into its place: to the top of the
    // small envelope, a little below it on the larger ones.
    const qreal withoutLogo = data.format == Envelope::C6 ? 0 : 4 * 96.0 / 25.4;
    bool first = true;
    for (const Envelope::Pair &pair : *data.pairs) {
        report->setVariable(QStringLiteral("sN"), addressBlock(pair.first, data.printCountry));
        report->setVariable(QStringLiteral("sO"), addressBlock(pair.second, data.printCountry));
        report->setVariable(QStringLiteral("Logo"), data.printLogo);
        if (logo) {
            logo->picture = QImage::fromData(pair.first.logo);
            logo->visible = data.printLogo;
        }
        if (sender)
            sender->top = data.printLogo ? senderTop : withoutLogo;
        report->prepare(first);
        first = false;
    }
    const PreparedPages pages = report->pages();
    if (mode != 0 && mode != 1)
        return pages;
    if (envelopeOutput())
        envelopeOutput()(pages, data, mode);
    else
        defaultOutput(pages, data, mode);
    return pages;
}

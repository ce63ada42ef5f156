/*
 * Loads the program's report templates, fills in the settings they share, and sends a finished
 * report to a preview, a printer or a PDF. A caller fetches a report by index, fills the datasets
 * that belong to the host, then passes the report to outputReport, which sets the common variables
 * before the report is prepared. One registered host serves the free functions at the end, and
 * without it they return empty results. The outcome of the last output stays in the host: a flag
 * for a written PDF and a message for the user.
 */
#include "tformreports.h"

#include "reportoutput.h"
#include "templatehooks.h"

#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/configuration.h>
#include <frame/logging.h>
#include <platform/folders.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

// Resources linked in from a static library may not register themselves, and getReport finds its
// templates under ":/reports/". A free function at global scope, because Q_INIT_RESOURCE cannot be
// used inside a namespace.
static void initPrintingResources()
{
    Q_INIT_RESOURCE(reports);
}

static const char *const s_source = "BrindelCode\\reports\\TFormReports::";

// The position in this table is the template's index, which getReport also hands to
// installTemplateHooks: 0 is "Faktura", 31 is "Zlecenie". Reordering or inserting names shifts
// what callers and hooks mean by a number.
static const char *const s_templates[TFormReports::templateCount] = {
    "Faktura", "FakturaE", "FakturaK", "FakturaKR", "FakturaKU", "FakturaR", "FakturaU",
    "FakturaZ", "Gwarancja", "InvoiceGB", "InvoiceIE", "Kasa", "Ksiega", "NotaKorygujaca",
    "NotaKsiegowa", "Paragon", "Rachunek", "RachunekK", "Rechnung", "RejestrFaktur",
    "Wezwanie", "Wydanie", "Wykres", "ZDluznicy", "ZFakturZak", "ZFaktur", "ZKasa",
    "ZKontrahent", "ZMagazyn", "ZSprzedawca", "ZTowar", "Zlecenie"};

// Report dataset -> the name templates use for it.
static const char *const s_datasets[] = {
    "Sprzedawcy", "Kontrahenci", "pozycje", "stawkiVAT", "Uwagi", "Items", "CorrectedItems",
    "stawkiVATZaliczkowe", "Tmp", "PozycjeWydanie", "WZ", "Wykresy", "ReportData",
    "Zestawienie_Kasa"};

// The host behind the free functions; it is not owned here and may be null.
static TFormReports *s_host = nullptr;

// Print flag 0: grey caption bars, or thin rules in their place.
static bool greyBarsWanted()
{
    return getPrintSettings()->gradient;
}

TFormReports::TFormReports()
{
    initPrintingResources();
    for (const char *name : s_datasets)
        m_datasets.insert(QString::fromLatin1(name), ReportDataset(QString::fromLatin1(name)));
    // The default can be replaced; print() builds the same kind of printer when the factory is
    // empty, and reports an error when the factory returns null.
    m_printerFactory = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    // The first host registers itself; one created while it is registered leaves it in place.
    if (!s_host)
        s_host = this;
}

TFormReports::~TFormReports()
{
    // Only the registered host clears the pointer, so destroying a second one does not cut off the
    // first.
    if (s_host == this)
        s_host = nullptr;
}

void TFormReports::setup(CommonPrintSettings *settings, IConfiguration *configuration)
{
    // Either may be null: the settings then come from getCommonPrintSettings(), the edition is
    // KORTUM_EDITION and the folder suggested for a PDF is empty.
    m_settings = settings;
    m_configuration = configuration;
}

QString TFormReports::templateName(int index)
{
    if (index < 0 || index >= templateCount)
        return QString();
    return QString::fromLatin1(s_templates[index]);
}

int TFormReports::templateIndex(const QString &name)
{
    // The match is exact and case-sensitive: "FakturaK" gives 2, "fakturak" gives -1.
    for (int i = 0; i < templateCount; ++i) {
        if (name == QLatin1String(s_templates[i]))
            return i;
    }
    return -1;
}

std::unique_ptr<Report> TFormReports::getReport(int index)
{
    const QString name = templateName(index);
    if (name.isEmpty())
        return nullptr;
    QString error;
    auto report = Report::load(QStringLiteral(":/reports/%1.json").arg(name), &error);
    if (!report) {
        getLogging().error(QString::fromLatin1(s_source) + QStringLiteral("getReport ")
                           + name + QStringLiteral(": ") + error);
        return nullptr;
    }
    // The report is given the addresses of this host's own entries, not datasets made for it, so
    // reports from one host work on the same data and must not be used after the host is gone.
    for (auto it = m_datasets.cbegin(); it != m_datasets.cend(); ++it)
        report->setDataset(it.key(), &it.value());
    installTemplateHooks(index, *report);
    return report;
}

ReportDataset *TFormReports::dataset(const QString &name)
{
    // An unknown name gives null and adds nothing, so the set of datasets stays as the constructor
    // made it.
    const auto it = m_datasets.find(name);
    return it == m_datasets.end() ? nullptr : &it.value();
}

void TFormReports::setCommonVariables(Report &report)
{
    // Starts a new output: the flag and the message of the previous one must not be taken for this
    // one's.
    m_currentReport = &report;
    m_pdfWritten = false;
    m_outputError.clear();
    CommonPrintSettings *settings = m_settings ? m_settings : getCommonPrintSettings();
    report.setVariable(QStringLiteral("Program"), settings->getProgramLine());
    report.setVariable(QStringLiteral("iModul"),
                       m_configuration ? m_configuration->editionType() : KORTUM_EDITION);
    report.setVariable(QStringLiteral("iCzcionka"), settings->getFontSize());
    report.setVariable(QStringLiteral("Margin"), static_cast<double>(settings->getMargin()));
    report.setVariable(QStringLiteral("Stopka"), settings->getFooter());
    report.setVariable(QStringLiteral("bStylNaglowka"), settings->isMirroredHeader());
    const bool greyBars = greyBarsWanted();
    // Just one of the two is shown, and a template may lack either of them.
    if (ReportObject *bar = report.findObject(QStringLiteral("grbSprzedawca")))
        bar->visible = greyBars;
    if (ReportObject *line = report.findObject(QStringLiteral("LiniaSprzedawca")))
        line->visible = !greyBars;
}

// A name from data must stay a plain file name inside its folder.
static QString safeFileName(const QString &fileName)
{
    // "FV/12/A" becomes "FV_12_A"; a bare ".." becomes empty, so outputReport then uses ".pdf".
    QString name = fileName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.clear();
    return name;
}

// The first value is true only when pages were printed or a PDF was written, so a preview returns
// false even when it was shown. The second is the PDF's path, or just its file name when no path
// was chosen.
TFormReports::Result TFormReports::outputReport(int mode, Report *report,
                                                const QString &fileName)
{
    if (!report)
        return {false, QString()};
    // Must come before any prepare(), since the layout depends on these values, the top margin
    // among them.
    setCommonVariables(*report);
    // A report with no title of its own is titled by its file name
    // ("Zestawienie_dłużników" -> "Zestawienie dłużników"), never by its template's.
    if (!report->hasDocumentTitle() && !fileName.trimmed().isEmpty())
        report->setDocumentTitle(QString(fileName).replace(QLatin1Char('_'), QLatin1Char(' ')));
    const QString name = safeFileName(fileName) + QStringLiteral(".pdf");
    CommonPrintSettings *settings = m_settings ? m_settings : getCommonPrintSettings();
    switch (mode) {
    case ReportPreview:
        report->prepare();
        if (m_previewer)
            m_previewer(report->pages(), settings->getPrinter(), report->documentTitle());
        return {false, QString()};
    case ReportPrint:
        return {print(*report), QString()};
    case ReportPdf: {
        QString path;
        if (settings->isAutoPdf()) {
            path = joinPath(settings->getPdfFolder(), name);
        } else {
            const QString folder = m_configuration ? m_configuration->dataFolder() : QString();
            // No asker, or an empty answer, ends the output without a message: m_outputError stays
            // empty, which tells a cancelled choice from a failed write.
            path = m_pdfFileAsker ? m_pdfFileAsker(joinPath(folder, name)) : QString();
            if (path.isEmpty())
                return {false, name};
        }
        return writePdf(*report, path);
    }
    case ReportMailPdf: {
        // A fresh private folder of its own: the mail service deletes this file and the
        // folder after sending, and a PDF the user saved under the same name must not be
        // the one that goes. The temporary folder may be shared with other users.
        const QString folder = newPrivateFolder(QStringLiteral("mail"));
        if (folder.isEmpty()) {
            getLogging().error(QString::fromLatin1(s_source)
                               + QStringLiteral("outputReport no private temporary folder in ")
                               + temporaryFolder());
            m_outputError = QStringLiteral("Nie udało się utworzyć folderu tymczasowego w:\n%1")
                                    .arg(QDir::toNativeSeparators(temporaryFolder()));
            return {false, QString()};
        }
        return writePdf(*report, joinPath(folder, name));
    }
    default:
        return {false, QString()};
    }
}

void TFormReports::previewPrepared(Report &report)
{
    // Shows pages that are already prepared; neither the variables nor the layout are set again.
    if (report.pages().empty() || !m_previewer)
        return;
    CommonPrintSettings *settings = m_settings ? m_settings : getCommonPrintSettings();
    m_previewer(report.pages(), settings->getPrinter(), report.documentTitle());
}

TFormReports::Result TFormReports::writePdf(Report &report, const QString &path)
{
    QString error;
    // Both failures, no pages and a failed write, fall through to the shared log entry and user
    // message below; only success returns early.
    if (!report.prepare()) {
        error = QStringLiteral("no pages");
    } else if (writeReportPdf(report.pages(), path, &error, report.documentTitle())) {
        m_pdfWritten = true;
        return {m_pdfWritten, path};
    }
    getLogging().error(QString::fromLatin1(s_source) + QStringLiteral("outputReport ") + path
                       + QStringLiteral(": ") + error);
    m_outputError = QStringLiteral("Nie udało się zapisać pliku PDF:\n%1\n(%2)")
                            .arg(QDir::toNativeSeparators(path), error);
    return {false, path};
}

bool TFormReports::print(Report &report)
{
    CommonPrintSettings *settings = m_settings ? m_settings : getCommonPrintSettings();
    const QString wanted = settings->getPrinter();
    // The log gets the technical text and the user the Polish one; the false it returns lets each
    // check below leave in one statement.
    const auto fail = [this](const QString &logText, const QString &userText) {
        getLogging().error(QString::fromLatin1(s_source) + QStringLiteral("outputReport ")
                           + logText);
        m_outputError = userText;
        return false;
    };
    if (!report.prepare())
        return fail(QStringLiteral("no pages"),
                    QStringLiteral("Nie udało się przygotować wydruku."));
    // A printer that is gone must not send the pages to another one unasked.
    if (!wanted.isEmpty() && QPrinterInfo::printerInfo(wanted).isNull())
        return fail(QStringLiteral("no printer ") + wanted,
                    QStringLiteral("Nie znaleziono drukarki \"%1\".").arg(wanted));
    std::unique_ptr<QPrinter> printer = m_printerFactory
            ? m_printerFactory() : std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printer)
        return fail(QStringLiteral("no printer"), QStringLiteral("Brak drukarki."));
    // With no name set, the printer keeps the one it was created with.
    if (!wanted.isEmpty())
        printer->setPrinterName(wanted);
    // Without any printer the system printer is a PDF printer with nowhere to write.
    const bool nowhere = printer->outputFormat() == QPrinter::PdfFormat
            ? printer->outputFileName().isEmpty() : !printer->isValid();
    // A PDF printer that has an output file passes this check; any other kind must be valid.
    if (nowhere)
        return fail(QStringLiteral("no printer ") + printer->printerName(),
                    QStringLiteral("Brak drukarki."));
    // Copies and title have to be set before painting starts the job.
    printer->setCopyCount(settings->getCopies());
    printer->setDocName(report.documentTitle());
    if (!printReportPages(report.pages(), *printer))
        return fail(QStringLiteral("printing failed on ") + printer->printerName(),
                    QStringLiteral("Drukowanie na drukarce \"%1\" nie powiodło się.")
                            .arg(printer->printerName()));
    return true;
}

TFormReports *getFormReports()
{
    return s_host;
}

void setFormReports(TFormReports *host)
{
    // Replaces the registered host whatever it was; null unregisters it, and ownership stays with
    // the caller.
    s_host = host;
}

std::unique_ptr<Report> getReport(int index)
{
    return s_host ? s_host->getReport(index) : nullptr;
}

TFormReports::Result outputReport(int mode, Report *report, const QString &fileName)
{
    // A null report from getReport may be passed straight on: with or without a host the result is
    // false and an empty path.
    return s_host ? s_host->outputReport(mode, report, fileName)
                  : TFormReports::Result(false, QString());
}

QString joinPath(const QString &folder, const QString &name)
{
    // An empty folder must not yield "/name", which would point at the root. Otherwise one
    // separator is added only where none ends the folder: "out" and "a.pdf" give "out/a.pdf", and
    // "out\" gives "out\a.pdf".
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

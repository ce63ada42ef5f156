#pragma once

#include "report.h"
#include "reportdataset.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class CommonPrintSettings;
class IConfiguration;
class QPrinter;

// Output modes of outputReport.
enum ReportOutputMode {
    ReportPreview = 0,
    ReportPrint = 1,
    ReportPdf = 2,
    ReportMailPdf = 3,
    ReportPrepareOnly = 7
};

// The report host: the catalogue of the program's templates, the named report
// datasets the printouts fill, and the outputs (preview, printer, PDF).
// Every template is loaded fresh by getReport, so nothing a printout changes
// carries over to the next output.
class TFormReports
{
public:
    using Result = std::pair<bool, QString>;
    using Previewer = std::function<void(const PreparedPages &pages, const QString &printer,
                                         const QString &title)>;
    // Answers the chosen path, or an empty text when the user cancelled.
    using PdfFileAsker = std::function<QString(const QString &suggestedPath)>;
    // The printer to print on; without one the system's printer in high resolution.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;

    static constexpr int templateCount = 32;

    TFormReports();
    ~TFormReports();

    // Keeps both (not owned) for later printing.
    void setup(CommonPrintSettings *settings, IConfiguration *configuration);

    // "Faktura" for 0 ... "Zlecenie" for 31; empty for any other index.
    static QString templateName(int index);
    // The catalogue index of a template name, or -1.
    static int templateIndex(const QString &name);

    // A fresh copy of template `index` with the host's datasets and the
    // template's hooks; nullptr for an index outside the catalogue or a
    // template that cannot be read.
    std::unique_ptr<Report> getReport(int index);

    // One of the report datasets ("pozycje", "Sprzedawcy", "Kontrahenci",
    // "stawkiVAT", "Uwagi", "Items", "CorrectedItems", "stawkiVATZaliczkowe",
    // "Tmp", "PozycjeWydanie", "WZ", "Wykresy", "ReportData", "Zestawienie_Kasa").
    // Printouts fill them before output; nullptr for another name.
    ReportDataset *dataset(const QString &name);

    // Fills the common variables and outputs `report` in `mode`; `fileName`
    // has no folder and no ".pdf". Answers (success, path of the PDF written).
    Result outputReport(int mode, Report *report, const QString &fileName);
    void setCommonVariables(Report &report);
    // Shows the pages `report` prepared itself (after mode 7) in the preview;
    // nothing when it has none.
    void previewPrepared(Report &report);

    CommonPrintSettings *printSettings() const { return m_settings; }
    IConfiguration *configuration() const { return m_configuration; }
    Report *currentReport() const { return m_currentReport; }
    bool isPdfWritten() const { return m_pdfWritten; }
    // Why the last output wrote or printed nothing, in words for the user; empty
    // when it succeeded, was cancelled or stopped before output.
    QString outputError() const { return m_outputError; }

    // The window side: the program gives the preview window and the file dialog of
    // printing/ui. Without a previewer a preview shows nothing; without an asker a PDF
    // that asks for its path is not written.
    void setPreviewer(Previewer previewer) { m_previewer = std::move(previewer); }
    void setPdfFileAsker(PdfFileAsker asker) { m_pdfFileAsker = std::move(asker); }
    void setPrinterFactory(PrinterFactory factory) { m_printerFactory = std::move(factory); }

private:
    Result writePdf(Report &report, const QString &path);
    bool print(Report &report);

    Report *m_currentReport = nullptr;
    bool m_pdfWritten = false;
    QString m_outputError;
    CommonPrintSettings *m_settings = nullptr;
    IConfiguration *m_configuration = nullptr;
    QMap<QString, ReportDataset> m_datasets;
    Previewer m_previewer;
    PdfFileAsker m_pdfFileAsker;
    PrinterFactory m_printerFactory;
};

// The one report host of the run: the first one constructed, unless replaced.
TFormReports *getFormReports();
void setFormReports(TFormReports *host);

// The host's getReport and outputReport; none and (false, "") without a host.
std::unique_ptr<Report> getReport(int index);
TFormReports::Result outputReport(int mode, Report *report, const QString &fileName);

// `folder` and `name` joined with exactly one separator.
QString joinPath(const QString &folder, const QString &name);

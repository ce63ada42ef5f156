/*
 * Drives the report host from template lookup to finished output and checks what each road leaves
 * behind. The fixture registers its own host through setFormReports, so the free functions
 * getReport and outputReport work against that host, its settings and its configuration. Callbacks
 * given to the host stand where a preview window, a file question or a printer would be, and they
 * note what reached them in fixture fields. A test sets the settings first, fetches a report,
 * outputs it, then compares the returned pair of success flag and path with files on disk, the
 * host's error text and those fields.
 */
#include "pdftext.h"

#include <printing/tformreports.h>

#include <frame/commonprintsettings.h>
#include <frame/configuration.h>

#include <support/testenvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <gtest/gtest.h>

struct ReportHost : ::testing::Test
{
    void SetUp() override
    {
        // The configuration has to exist before host.setup, which is handed its raw pointer.
        configuration.reset(newConfiguration(1, QStringLiteral("2017.00"),
                                             env.path(QStringLiteral("prog/kortum"))));
        host.setup(&settings, configuration.get());
        // Both callbacks capture the fixture itself, which outlives the host it owns, so the
        // captured pointer stays valid for as long as the host can call them.
        host.setPreviewer([this](const PreparedPages &pages, const QString &printer,
                                 const QString &) {
            previewedPages = static_cast<int>(pages.size());
            previewPrinter = printer;
        });
        // Notes the offered path, then returns whatever the test has put in answer; an empty
        // answer plays the user cancelling.
        host.setPdfFileAsker([this](const QString &suggested) {
            suggestedPath = suggested;
            return answer;
        });
        setFormReports(&host);
    }
    // The registered host is a member of the fixture, so the global pointer is cleared before the
    // fixture is destroyed and the next test builds its own.
    void TearDown() override { setFormReports(nullptr); }

    // Members are destroyed in reverse order, so the declaration order matters: the host goes
    // first, then the configuration and the settings it was given pointers to, and the environment
    // with the paths last.
    TestEnvironment env;
    CommonPrintSettings settings;
    // An IConfiguration is given back through release(), so the unique_ptr needs this deleter in
    // place of a plain delete.
    struct Release
    {
        void operator()(IConfiguration *c) const { c->release(); }
    };
    std::unique_ptr<IConfiguration, Release> configuration;
    TFormReports host;
    // Starts at -1 so that a previewer that was not called can be told from one called with zero
    // pages.
    int previewedPages = -1;
    QString previewPrinter;
    QString suggestedPath;
    QString answer;
};

TEST_F(ReportHost, catalogueAnswersTemplatesByIndexOnly)
{
    EXPECT_EQ(TFormReports::templateName(0), QStringLiteral("Faktura"));
    EXPECT_EQ(TFormReports::templateName(16), QStringLiteral("Rachunek"));
    EXPECT_EQ(TFormReports::templateName(31), QStringLiteral("Zlecenie"));
    EXPECT_EQ(TFormReports::templateIndex(QStringLiteral("Paragon")), 15);
    // Index 31 still names a template, so 32 is the first one past it; an index outside the range
    // on either side gives an empty pointer.
    EXPECT_FALSE(getReport(32));
    EXPECT_FALSE(getReport(-1));
    auto bill = getReport(16);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->name(), QStringLiteral("Rachunek"));
    // Every output starts from the stored template: changes do not carry over.
    bill->findObject(QStringLiteral("lblRabat"))->visible = true;
    EXPECT_FALSE(getReport(16)->findObject(QStringLiteral("lblRabat"))->visible);
    // The host's datasets are the ones the template reads.
    ASSERT_TRUE(host.dataset(QStringLiteral("pozycje")));
    EXPECT_EQ(bill->dataset(QStringLiteral("pozycje")), host.dataset(QStringLiteral("pozycje")));
    EXPECT_TRUE(host.dataset(QStringLiteral("Tmp")));
    EXPECT_FALSE(host.dataset(QStringLiteral("dokumentyZaliczka")));
}

TEST_F(ReportHost, commonVariablesComeFromTheSettings)
{
    settings.setProgramLine(QStringLiteral("Kortum Zenwick 2017.00"));
    settings.setFooter(QStringLiteral("stopka"));
    settings.setFontSize(11);
    // The setting 2.5 comes out as 25 in the Margin variable, ten times as much. 2.5 has an exact
    // float value, so the comparison below needs no wider tolerance.
    settings.setMargin(2.5f, true);
    auto bill = getReport(16);
    ASSERT_TRUE(bill);
    // Preparing only hands the variables to the report and makes it the host's current one. The
    // result is false with an empty path because nothing was printed or saved, not because
    // something failed.
    const auto result = outputReport(ReportPrepareOnly, bill.get(), QStringLiteral("x"));
    EXPECT_EQ(result, TFormReports::Result(false, QString()));
    EXPECT_EQ(bill->variable(QStringLiteral("Program")).toString(),
              QStringLiteral("Kortum Zenwick 2017.00"));
    EXPECT_EQ(bill->variable(QStringLiteral("iModul")).toInt(), 1);
    EXPECT_EQ(bill->variable(QStringLiteral("iCzcionka")).toInt(), 11);
    EXPECT_DOUBLE_EQ(bill->variable(QStringLiteral("Margin")).toDouble(), 25);
    // The footer prints only while it is switched on.
    EXPECT_EQ(bill->variableText(QStringLiteral("Stopka")), QString());
    EXPECT_FALSE(bill->variable(QStringLiteral("bStylNaglowka")).toBool());
    EXPECT_EQ(host.currentReport(), bill.get());
    // No pages exist yet at this point; they need the explicit prepare() below.
    EXPECT_EQ(bill->pageCount(), 0);
    // The top margin follows Margin when the template prepares.
    ASSERT_TRUE(bill->prepare());
    // The margin is taken as millimetres and turned into units of 1/96 inch: 25 * 96 / 25.4 is
    // about 94.49.
    EXPECT_NEAR(bill->layout().page.topMargin, 25 * 96 / 25.4, 1e-9);
}

TEST_F(ReportHost, automaticPdfGoesIntoTheSettingsFolder)
{
    const QString folder = env.path(QStringLiteral("PDF"));
    ASSERT_TRUE(QDir().mkpath(folder));
    settings.setAutoPdf(true);
    settings.setPdfFolder(folder); // without a trailing separator
    auto bill = getReport(16);
    ASSERT_TRUE(bill);
    const auto result = outputReport(ReportPdf, bill.get(),
                                     QStringLiteral("Rachunek_12_05_2017_ABC"));
    // The folder was set without a separator, so the host has to put one between it and the name,
    // and it adds the extension as well.
    const QString expected = folder + QStringLiteral("/Rachunek_12_05_2017_ABC.pdf");
    EXPECT_EQ(result, TFormReports::Result(true, expected));
    EXPECT_TRUE(host.isPdfWritten());
    EXPECT_TRUE(pdfText(expected).contains(QStringLiteral("Strona 1/1")));
    // The asker stores every path it is offered, so an empty string here shows that no question
    // was put.
    EXPECT_TRUE(suggestedPath.isEmpty());
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Rachunek_12_05_2017_ABC.pdf"});

    // The trailing separator the settings tab stores gives the same path.
    settings.setPdfFolder(folder + QLatin1Char('/'));
    // The file from the first run is still there, so this also covers writing over an existing
    // PDF. The temporary report lives until the end of the full expression, which keeps the raw
    // pointer valid during the call.
    EXPECT_EQ(outputReport(ReportPdf, getReport(16).get(), QStringLiteral("Rachunek_12_05_2017_ABC")),
              TFormReports::Result(true, expected));
}

TEST_F(ReportHost, pdfWithoutAutomaticFolderAsksAndACancelWritesNothing)
{
    auto bill = getReport(16);
    ASSERT_TRUE(bill);
    answer.clear();
    const auto cancelled = outputReport(ReportPdf, bill.get(), QStringLiteral("Rachunek_1"));
    EXPECT_FALSE(cancelled.first);
    EXPECT_FALSE(host.isPdfWritten());
    // A cancel is the user's choice, not a failure to report.
    EXPECT_TRUE(host.outputError().isEmpty());
    // The suggestion is built even though the user then cancels: the data folder, the given name
    // and the .pdf extension.
    EXPECT_EQ(suggestedPath, configuration->dataFolder() + QStringLiteral("Rachunek_1.pdf"));

    answer = env.path(QStringLiteral("wybrany.pdf"));
    // The same report object is output again after the cancel; one report can serve several
    // outputs.
    EXPECT_EQ(outputReport(ReportPdf, bill.get(), QStringLiteral("Rachunek_1")),
              TFormReports::Result(true, answer));
    EXPECT_TRUE(QFile::exists(answer));

    // A failed write after a good one: the written flag of the first does not leak.
    answer = env.path(QStringLiteral("missing/folder/x.pdf"));
    const auto failed = outputReport(ReportPdf, bill.get(), QStringLiteral("Rachunek_1"));
    EXPECT_FALSE(failed.first);
    EXPECT_FALSE(host.isPdfWritten());
    EXPECT_FALSE(QFile::exists(answer));
    // Only the start of the message is compared, the fixed sentence and the chosen path, which
    // leaves room for further text after them.
    EXPECT_TRUE(host.outputError().startsWith(QStringLiteral("Nie udało się zapisać pliku PDF:\n")
                                              + answer))
            << host.outputError().toStdString();
    // The next output starts without the old failure.
    answer = env.path(QStringLiteral("drugi.pdf"));
    EXPECT_TRUE(outputReport(ReportPdf, bill.get(), QStringLiteral("Rachunek_1")).first);
    EXPECT_TRUE(host.outputError().isEmpty());
}

TEST_F(ReportHost, mailPdfGoesIntoAFolderOfItsOwnAndNamesStayInside)
{
    auto bill = getReport(16);
    ASSERT_TRUE(bill);
    // The PDF the user saved under the same name is not the mail's: the mail service
    // deletes its attachment after sending.
    const QString saved = configuration->dataFolder() + QStringLiteral("Rachunek_2.pdf");
    {
        // The inner block closes the file, and so flushes its content, before the report is
        // output.
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("saved by the user");
    }
    auto result = outputReport(ReportMailPdf, bill.get(), QStringLiteral("Rachunek_2"));
    ASSERT_TRUE(result.first);
    // A fresh folder of its own, owner-only, inside this run's private temporary folder.
    const QFileInfo pdf(result.second);
    EXPECT_EQ(pdf.fileName(), QStringLiteral("Rachunek_2.pdf"));
    EXPECT_TRUE(pdf.exists());
    const QFileInfo folder(pdf.absolutePath());
    // The mail folder sits directly under the temporary folder. The comparison adds the slash
    // because tempFolder() ends with one.
    EXPECT_EQ(folder.absolutePath() + QLatin1Char('/'), configuration->tempFolder());
    EXPECT_TRUE(folder.fileName().startsWith(QStringLiteral("mail-")));
    const QFileDevice::Permissions ownerOnly =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // In Qt's permission bits the digits stand for owner, user, group and other. The mask 0x7077
    // leaves out the user digit, which describes the current user's own access, so an owner-only
    // folder must give exactly 0x7000.
    EXPECT_EQ(folder.permissions() & 0x7077, ownerOnly);
    EXPECT_EQ(QFileInfo(configuration->tempFolder()).permissions() & 0x7077, ownerOnly);
    EXPECT_TRUE(configuration->tempFolder().startsWith(env.path(QStringLiteral("temp/"))));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("saved by the user"));

    // The slash in the name turns into an underscore, so "../Rachunek_2" becomes the single file
    // name ".._Rachunek_2.pdf" and cannot climb out of its folder.
    const auto again = outputReport(ReportMailPdf, bill.get(), QStringLiteral("../Rachunek_2"));
    ASSERT_TRUE(again.first);
    EXPECT_EQ(QFileInfo(again.second).fileName(), QStringLiteral(".._Rachunek_2.pdf"));
    // A second mail gets another folder beside the first, under the same parent, so two
    // attachments do not share a place.
    EXPECT_NE(QFileInfo(again.second).absolutePath(), folder.absoluteFilePath());
    EXPECT_EQ(QFileInfo(QFileInfo(again.second).absolutePath()).absolutePath(),
              folder.absolutePath());
}

TEST_F(ReportHost, previewShowsThePreparedPagesWithTheSettingsPrinter)
{
    settings.setPrinter(QStringLiteral("Biuro"));
    auto bill = getReport(16);
    ASSERT_TRUE(bill);
    // A preview answers false with an empty path although it succeeded; the proof that it ran is
    // the page count the callback stored.
    EXPECT_EQ(outputReport(ReportPreview, bill.get(), QStringLiteral("x")),
              TFormReports::Result(false, QString()));
    EXPECT_EQ(previewedPages, 1);
    EXPECT_EQ(previewPrinter, QStringLiteral("Biuro"));
    // The mode 5 and a missing report both end quietly in the same empty result.
    EXPECT_EQ(outputReport(5, bill.get(), QStringLiteral("x")),
              TFormReports::Result(false, QString()));
    EXPECT_EQ(outputReport(ReportPdf, nullptr, QStringLiteral("x")),
              TFormReports::Result(false, QString()));
}

// A PDF-format printer that tells, when the host lets it go, how it was set up.
class RecordingPrinter : public QPrinter
{
public:
    // The two pointers are written only on destruction, so their targets must outlive the printer.
    RecordingPrinter(const QString &file, int *copies, QString *name)
        : QPrinter(QPrinter::HighResolution), m_copies(copies), m_name(name)
    {
        // With the PDF format and a file name set, printing needs no real device and leaves a file
        // whose pages can be counted.
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(file);
    }
    // The host owns the printer and the test cannot reach it afterwards, so the final settings are
    // read at the last moment they exist.
    ~RecordingPrinter() override
    {
        *m_copies = copyCount();
        *m_name = printerName();
    }

private:
    int *m_copies;
    QString *m_name;
};

TEST_F(ReportHost, printGoesToThePrinterWithTheCopiesAndNoDialog)
{
    const QString file = env.path(QStringLiteral("printed.pdf"));
    // Neither start value is an expected result, so a printer that was never created or never
    // released would make the checks below fail.
    int copies = 0;
    QString printerName = QStringLiteral("unset");
    // The factory captures locals of this test by reference, so it may be called only while the
    // test body runs.
    host.setPrinterFactory([&] {
        return std::make_unique<RecordingPrinter>(file, &copies, &printerName);
    });
    settings.setCopies(3);
    auto bill = getReport(16);
    ASSERT_TRUE(bill);
    const auto result = outputReport(ReportPrint, bill.get(), QStringLiteral("x"));
    EXPECT_EQ(result, TFormReports::Result(true, QString()));
    // Reading this here relies on the host having destroyed the printer before outputReport
    // returned; until then the value is still 0.
    EXPECT_EQ(copies, 3);
    // An empty printer setting keeps the printer the program was given.
    EXPECT_EQ(printerName, QString());
    // A PDF printer cannot make copies itself, so each copy is a set of pages.
    EXPECT_EQ(pdfPageCount(file), 3);
    // One page printed three times gives the three pages counted above, and each copy keeps its
    // own "1/1" numbering.
    EXPECT_TRUE(pdfText(file).contains(QStringLiteral("Strona 1/1")));
    // Nothing was shown.
    EXPECT_EQ(previewedPages, -1);
    EXPECT_TRUE(suggestedPath.isEmpty());
}

TEST_F(ReportHost, printWithoutAPrinterFailsAndSaysWhy)
{
    auto bill = getReport(16);
    ASSERT_TRUE(bill);
    // A system without printers hands out a PDF printer with nowhere to write.
    host.setPrinterFactory([] {
        // No output file name is set, which is what marks this printer as having nowhere to write.
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        return printer;
    });
    EXPECT_EQ(outputReport(ReportPrint, bill.get(), QStringLiteral("x")),
              TFormReports::Result(false, QString()));
    EXPECT_EQ(host.outputError(), QStringLiteral("Brak drukarki."));

    // A printer named in the settings but not found has its own message with the name in it, and
    // it replaces the one from the previous output.
    settings.setPrinter(QStringLiteral("Nie ma takiej"));
    EXPECT_FALSE(outputReport(ReportPrint, bill.get(), QStringLiteral("x")).first);
    EXPECT_EQ(host.outputError(), QStringLiteral("Nie znaleziono drukarki \"Nie ma takiej\"."));
}

// The preview window reached from the issuing page, its pages, find and its exports,
// each export read back by a reader that shares nothing with the program.
#include "filedialoganswer.h"
#include "issuingwindowfixture.h"
#include "whenmodal.h"

#include <printing/ui/reportpreview.h>
#include <printing/ui/reportpreviewwindow.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>

namespace {

QString python()
{
    // The fixed path wins over PATH. The choice matters because the xlsx reader needs openpyxl in
    // the interpreter that runs it.
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    // Empty when there is no python3; the process then fails to start and readBack returns its
    // failure line.
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Every text and cell value the file holds, one a line, as its own reader sees them.
const char *const s_readers = R"PY(
import csv, sys, subprocess
from html.parser import HTMLParser
import xml.etree.ElementTree as ET
kind, path = sys.argv[1], sys.argv[2]
out = []
def value(v):
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return str(v)
if kind == 'csv':
    with open(path, encoding='utf-8-sig', newline='') as f:
        for row in csv.reader(f, delimiter=';'):
            out.extend(row)
elif kind == 'html':
    class Texts(HTMLParser):
        def handle_data(self, data):
            if data.strip():
                out.append(data.strip())
    Texts().feed(open(path, encoding='utf-8').read())
elif kind == 'rtf':
    import html, re
    page = subprocess.run(['unrtf', '--html', path], capture_output=True, check=True).stdout
    body = page.decode('utf-8', 'replace')
    for line in re.split(r'<br>|</p>', body):
        text = html.unescape(re.sub(r'<[^>]*>', '', line)).replace('\xa0', ' ').strip()
        if text:
            out.append(text)
elif kind == 'xml':
    ns = {'ss': 'urn:schemas-microsoft-com:office:spreadsheet'}
    for data in ET.parse(path).getroot().iterfind('.//ss:Data', ns):
        out.append(value(float(data.text)) if data.get('{%s}Type' % ns['ss']) == 'Number'
                   else data.text)
elif kind == 'xlsx':
    import openpyxl
    for row in openpyxl.load_workbook(path).active.iter_rows(values_only=True):
        out.extend(value(v) for v in row if v is not None)
print('\n'.join(out))
)PY";

QStringList readBack(const QString &kind, const QString &path)
{
    QProcess process;
    // With -c the script sees kind as sys.argv[1] and path as sys.argv[2].
    process.start(python(), {QStringLiteral("-c"), QString::fromUtf8(s_readers), kind, path});
    process.closeWriteChannel();
    // A reader that raises exits with a non-zero code. Its error output becomes the only line
    // returned, so the failed check in the test prints the cause.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("<reader failed: ")
                + QString::fromUtf8(process.readAllStandardError()) + QLatin1Char('>')};
    // print ends with a line feed, so the last entry is an empty string, harmless to a search for
    // a non-empty text.
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
}

// Looks for a part of a line, as a reader may return the wanted text together with its neighbours;
// case counts.
bool holds(const QStringList &texts, const QString &wanted)
{
    for (const QString &text : texts) {
        if (text.contains(wanted))
            return true;
    }
    return false;
}

class ReportPreviewWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        // The base goes first, so that the previewer set below is the one that stays.
        IssuingWindowTest::SetUp();
        // The real preview window instead of the fixture's counter.
        host.setPreviewer(showReportPreview);
    }
};

} // namespace

TEST_F(ReportPreviewWindowTest, ABillsPreviewFindsItsTextAndExportsIntoFiveFormats)
{
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    // The expected total comes from these lines: 2 × 1500 + 1 × 99,50 = 3 099,50.
    addLine(QStringLiteral("Usługa księgowa"), "2", "1500");
    addLine(QStringLiteral("Doradztwo podatkowe"), "1", "99,5");
    // The bill composed on the page is previewed under the number proposed for it.
    const QString number = QStringLiteral("1/01/2017");

    struct Export
    {
        const char *action;
        const char *reader;
        const char *suffix;
        // The total as the reader shows it: the printed text, or the number a
        // spreadsheet cell holding only the amount becomes.
        QStringList gross;
    };
    // The two spreadsheet formats accept either form: the reader turns a numeric cell of 3099.5
    // into "3099.5", while a text cell keeps the printed "3 099,50".
    const Export exports[] = {
        {"actExportCsv", "csv", "csv", {QStringLiteral("3 099,50")}},
        {"actExportHtml", "html", "html", {QStringLiteral("3 099,50")}},
        {"actExportRtf", "rtf", "rtf", {QStringLiteral("3 099,50")}},
        {"actExportXml", "xml", "xml", {QStringLiteral("3099.5"), QStringLiteral("3 099,50")}},
        {"actExportXlsx", "xlsx", "xlsx",
         {QStringLiteral("3099.5"), QStringLiteral("3 099,50")}},
    };
    QStringList dialogs;
    int pages = 0;
    bool found = false;
    bool missing = true;
    // Set up before the button is pressed, since the preview is modal and the steps must run while
    // it is open. If it never opens, pages stays 0 and found stays false, which the checks after
    // the press report.
    whenModal<ReportPreviewWindow>([&](ReportPreviewWindow *window) {
        pages = window->pageCount();
        EXPECT_EQ(window->findChild<QListWidget *>(QStringLiteral("lstOutline"))->count(), pages);
        auto *search = window->findChild<QLineEdit *>(QStringLiteral("edtFind"));
        search->setFocus();
        // Lower case on purpose of the check: the bill has "Doradztwo", so the find must ignore
        // case. keyClicks takes ASCII only, which both searched texts keep to.
        QTest::keyClicks(search, QStringLiteral("doradztwo"));
        QTest::keyClick(search, Qt::Key_Return);
        found = window->foundItem() >= 0;
        // Without this the second text would be appended to the first.
        search->clear();
        QTest::keyClicks(search, QStringLiteral("nie ma takiego tekstu"));
        QTest::keyClick(search, Qt::Key_Return);
        // A miss has to show twice, as a negative item and as a message in the status line.
        missing = window->foundItem() < 0
                  && window->status()->text().startsWith(QStringLiteral("Nie znaleziono"));
        auto *zoom = window->findChild<QComboBox *>(QStringLiteral("cbbZoom"));
        zoom->setFocus();
        // Down moves to the next entry of the list, so the expected 1.25 depends on the zoom the
        // window opens with and on the order of the entries.
        QTest::keyClick(zoom, Qt::Key_Down);
        EXPECT_DOUBLE_EQ(window->zoom(), 1.25);

        auto *menu = window->findChild<QToolButton *>(QStringLiteral("btnExport"))->menu();
        for (const Export &format : exports) {
            QString dialogName;
            // The answer is prepared before the action, because the file dialog holds up trigger()
            // until it is closed.
            answerFileDialog(env.path(QStringLiteral("eksport.") + QLatin1String(format.suffix)),
                             &dialogName);
            QAction *action = nullptr;
            for (QAction *candidate : menu->actions()) {
                if (candidate->objectName() == QLatin1String(format.action))
                    action = candidate;
            }
            // Inside the lambda a failed ASSERT leaves the lambda alone: the remaining exports and
            // the click on the close button are skipped, and the test body continues.
            ASSERT_NE(action, nullptr) << format.action;
            // Runs the action directly, without opening the button's menu.
            action->trigger();
            dialogs.append(dialogName);
        }
        QString pdfDialog;
        // PDF has its own button, and its dialog is kept out of the list, which therefore counts
        // only the menu's exports.
        answerFileDialog(env.path(QStringLiteral("podglad.pdf")), &pdfDialog);
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("btnPdf")),
                          Qt::LeftButton);
        // Must stay the last step, as the window is not to be used once closed.
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("btnClose")),
                          Qt::LeftButton);
    });
    press("btnPodglad");
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(found);
    EXPECT_TRUE(missing);
    // One dialog for each entry of exports; a format added there changes this number too.
    EXPECT_EQ(dialogs.size(), 5);
    // The PDF is checked for existence only; the readers have no branch for it.
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("podglad.pdf"))));

    for (const Export &format : exports) {
        SCOPED_TRACE(format.reader);
        const QString path = env.path(QStringLiteral("eksport.") + QLatin1String(format.suffix));
        // Here ASSERT ends the whole test, so the formats after a missing file are not read.
        ASSERT_TRUE(QFile::exists(path));
        const QStringList texts = readBack(QLatin1String(format.reader), path);
        EXPECT_TRUE(holds(texts, number)) << texts.join(QLatin1Char('|')).toStdString();
        // The Polish letters make this a check of the encoding as well: they match only if the
        // export and its reader agree on it.
        EXPECT_TRUE(holds(texts, QStringLiteral("Usługa księgowa")))
                << texts.join(QLatin1Char('|')).toStdString();
        bool total = false;
        // One accepted form is enough.
        for (const QString &gross : format.gross)
            total = total || holds(texts, gross);
        EXPECT_TRUE(total) << texts.join(QLatin1Char('|')).toStdString();
    }
}

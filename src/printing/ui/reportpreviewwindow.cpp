#include "reportpreviewwindow.h"

#include <frame/messages.h>
#include <printing/reportoutput.h>
#include <printing/reportpainter.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int s_zoomPercents[] = {50, 75, 100, 125, 150, 200};

QToolButton *toolButton(const char *name, const QString &text, const QString &hint,
                        QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

} // namespace

ReportPreviewWindow::ReportPreviewWindow(const PreparedPages &pages, const QString &printerName,
                                         const QString &title, QWidget *parent)
    : QDialog(parent), m_pages(pages), m_printerName(printerName), m_title(title)
{
    setObjectName(QStringLiteral("ReportPreviewWindow"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Podgląd wydruku") : title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    buildTools();

    auto *splitter = new QSplitter(this);
    m_outline = new QListWidget(splitter);
    m_outline->setObjectName(QStringLiteral("lstOutline"));
    for (int i = 0; i < pageCount(); ++i)
        m_outline->addItem(QStringLiteral("Strona %1").arg(i + 1));
    m_outline->setMaximumWidth(140);
    m_scroll = new QScrollArea(splitter);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("lblPage"));
    m_scroll->setWidget(m_view);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(m_status);
    connect(m_outline, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_page)
            showPage(row);
    });
    resize(900, 760);
    showPage(0);
}

void ReportPreviewWindow::buildTools()
{
    auto *bar = new QWidget(this);
    auto *tools = new QHBoxLayout(bar);
    tools->setContentsMargins(0, 0, 0, 0);
    QToolButton *print = toolButton("btnPrint", QStringLiteral("Drukuj"),
                                    QStringLiteral("Drukuj raport"), bar);
    QToolButton *pdf = toolButton("btnPdf", QStringLiteral("PDF"),
                                  QStringLiteral("Zapisz raport do pliku PDF"), bar);
    QToolButton *exports = toolButton("btnExport", QStringLiteral("Eksport"),
                                      QStringLiteral("Eksportuj raport do pliku"), bar);
    exports->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(exports);
    const std::pair<const char *, ReportExportFormat> formats[] = {
        {"actExportCsv", ReportExportFormat::Csv},
        {"actExportHtml", ReportExportFormat::Html},
        {"actExportRtf", ReportExportFormat::Rtf},
        {"actExportXml", ReportExportFormat::XmlSpreadsheet},
        {"actExportXlsx", ReportExportFormat::Xlsx}};
    for (const auto &[name, format] : formats) {
        QAction *action = menu->addAction(reportExportFilter(format));
        action->setObjectName(QLatin1String(name));
        const ReportExportFormat chosen = format;
        connect(action, &QAction::triggered, this, [this, chosen] { exportAs(chosen); });
    }
    exports->setMenu(menu);
    QToolButton *first = toolButton("btnFirst", QStringLiteral("|◀"),
                                    QStringLiteral("Pierwsza strona"), bar);
    QToolButton *prior = toolButton("btnPrior", QStringLiteral("◀"),
                                    QStringLiteral("Poprzednia strona"), bar);
    m_pageNumber = new QSpinBox(bar);
    m_pageNumber->setObjectName(QStringLiteral("spinPage"));
    m_pageNumber->setRange(1, qMax(1, pageCount()));
    m_pageCount = new QLabel(QStringLiteral("/ %1").arg(qMax(1, pageCount())), bar);
    QToolButton *next = toolButton("btnNext", QStringLiteral("▶"),
                                   QStringLiteral("Następna strona"), bar);
    QToolButton *last = toolButton("btnLast", QStringLiteral("▶|"),
                                   QStringLiteral("Ostatnia strona"), bar);
    m_zoomChoice = new QComboBox(bar);
    m_zoomChoice->setObjectName(QStringLiteral("cbbZoom"));
    for (int percent : s_zoomPercents)
        m_zoomChoice->addItem(QStringLiteral("%1%").arg(percent), percent);
    m_zoomChoice->setCurrentIndex(2);
    m_findText = new QLineEdit(bar);
    m_findText->setObjectName(QStringLiteral("edtFind"));
    m_findText->setPlaceholderText(QStringLiteral("Szukaj"));
    QToolButton *find = toolButton("btnFind", QStringLiteral("Znajdź"),
                                   QStringLiteral("Znajdź następny"), bar);
    QToolButton *close = toolButton("btnClose", QStringLiteral("Zamknij"),
                                    QStringLiteral("Zamknij podgląd"), bar);
    for (QWidget *widget : std::initializer_list<QWidget *>{print, pdf, exports, first, prior,
                                                            m_pageNumber, m_pageCount, next,
                                                            last, m_zoomChoice, m_findText,
                                                            find})
        tools->addWidget(widget);
    tools->addStretch();
    tools->addWidget(close);
    static_cast<QVBoxLayout *>(layout())->addWidget(bar);

    connect(print, &QToolButton::clicked, this, &ReportPreviewWindow::printPages);
    connect(pdf, &QToolButton::clicked, this, &ReportPreviewWindow::savePdf);
    connect(first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(prior, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int value) {
        if (value - 1 != m_page)
            showPage(value - 1);
    });
    connect(m_zoomChoice, &QComboBox::activated, this, [this](int index) {
        setZoom(m_zoomChoice->itemData(index).toInt() / 100.0);
    });
    connect(m_findText, &QLineEdit::returnPressed, this,
            [this] { findNext(m_findText->text()); });
    connect(find, &QToolButton::clicked, this, [this] { findNext(m_findText->text()); });
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
}

void ReportPreviewWindow::showPage(int index)
{
    m_page = qBound(0, index, qMax(0, pageCount() - 1));
    if (m_foundPage != m_page)
        m_foundItem = -1;
    {
        const QSignalBlocker quietNumber(m_pageNumber);
        const QSignalBlocker quietOutline(m_outline);
        m_pageNumber->setValue(m_page + 1);
        m_outline->setCurrentRow(m_page);
    }
    render();
}

void ReportPreviewWindow::setZoom(qreal zoom)
{
    m_zoom = qBound(0.25, zoom, 4.0);
    render();
}

void ReportPreviewWindow::render()
{
    if (m_pages.empty()) {
        m_view->setText(QStringLiteral("Raport nie ma stron."));
        m_view->adjustSize();
        return;
    }
    const PreparedPage &page = m_pages.at(std::size_t(m_page));
    const qreal dpi = 96.0 * m_zoom;
    QImage image(qRound(page.width * m_zoom), qRound(page.height * m_zoom),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ReportPainter(dpi).paint(painter, page);
    if (m_foundPage == m_page && m_foundItem >= 0
        && m_foundItem < int(page.items.size())) {
        const QRectF found = page.items.at(std::size_t(m_foundItem)).rect;
        painter.fillRect(QRectF(found.topLeft() * m_zoom, found.size() * m_zoom),
                         QColor(255, 230, 0, 110));
    }
    painter.end();
    m_view->setPixmap(QPixmap::fromImage(image));
    m_view->adjustSize();
}

bool ReportPreviewWindow::findNext(const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty() || m_pages.empty())
        return false;
    const int pages = pageCount();
    // From the item after the last found one on the page shown, round the pages once.
    int startItem = m_foundPage == m_page ? m_foundItem + 1 : 0;
    for (int step = 0; step <= pages; ++step) {
        const int pageIndex = (m_page + step) % pages;
        const PreparedPage &page = m_pages.at(std::size_t(pageIndex));
        for (int i = step == 0 ? startItem : 0; i < int(page.items.size()); ++i) {
            const PreparedItem &item = page.items.at(std::size_t(i));
            if (item.kind == ReportObjectKind::Text
                && item.text().contains(wanted, Qt::CaseInsensitive)) {
                m_foundPage = pageIndex;
                m_foundItem = i;
                m_status->setText(QStringLiteral("Znaleziono na stronie %1").arg(pageIndex + 1));
                showPage(pageIndex);
                return true;
            }
        }
        startItem = 0;
    }
    m_foundPage = -1;
    m_foundItem = -1;
    m_status->setText(QStringLiteral("Nie znaleziono: ") + wanted);
    render();
    return false;
}

void ReportPreviewWindow::printPages()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printerName.isEmpty())
        printer.setPrinterName(m_printerName);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printReportPages(m_pages, printer))
        showMessageText(MessageType::Error, QStringLiteral("Nie udało się wydrukować raportu."));
}

QString ReportPreviewWindow::askFileName(const QString &filter, const QString &suffix)
{
    QFileDialog dialog(this, QString(), QDir::homePath(), filter);
    dialog.setObjectName(QStringLiteral("ReportExportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    QString name = m_title.isEmpty() ? QStringLiteral("raport") : m_title;
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        name.replace(c, QLatin1Char('_'));
    dialog.selectFile(name + QLatin1Char('.') + suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void ReportPreviewWindow::savePdf()
{
    const QString path = askFileName(QStringLiteral("PDF (*.pdf *.PDF)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    QString error;
    if (writeReportPdf(m_pages, path, &error, m_title))
        m_status->setText(QStringLiteral("Zapisano: ") + path);
    else
        showMessageText(MessageType::Error,
                        QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(path, error));
}

void ReportPreviewWindow::exportAs(ReportExportFormat format)
{
    const QString path = askFileName(reportExportFilter(format), reportExportSuffix(format));
    if (path.isEmpty())
        return;
    QString error;
    if (writeReportExport(m_pages, format, path, &error))
        m_status->setText(QStringLiteral("Zapisano: ") + path);
    else
        showMessageText(MessageType::Error,
                        QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(path, error));
}
